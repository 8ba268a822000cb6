#include "platform/CompInfoFile.h"

#include "platform/AppInfo.h"

#include <fstream>

namespace TSLY::Platform {
namespace {
std::string& Path() {
    static std::string path;
    return path;
}
} // namespace

std::string GetCompInfoPath() {
    if (!Path().empty())
        return Path();
    // Without an installation folder there is no place for it (never the working folder).
    return GetAppPath().empty() ? std::string() : GetAppPath() + "Settings/CompInfo.txt";
}

void SetCompInfoPath(const std::string& path) {
    Path() = path;
}

void WriteCompInfo(const std::string& text) {
    const std::string path = GetCompInfoPath();
    if (path.empty())
        return;
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (file)
        file << text;
}

void WriteCompInfoNewLine() {
    WriteCompInfo("\n");
}

} // namespace TSLY::Platform
