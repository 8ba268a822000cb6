#include "platform/AppInfo.h"

#include "foundation/Globals.h"
#include "platform/Registry.h"

#include <algorithm>

namespace TSLY::Platform {
namespace {
std::string& AppPath() {
    static std::string path;
    return path;
}
} // namespace

std::string ReadInstallPath() {
    std::string value;
    if (!Registry::ReadString(Hive::Machine, INSTALL_KEY, INSTALL_VALUE, value) || value.empty())
        return {};
    value = NormalisePath(value);
    if (value.back() != '/')
        value += '/';
    return value;
}

const std::string& GetAppPath() { return AppPath(); }

void SetAppPath(const std::string& path) {
    std::string p = NormalisePath(path);
    if (!p.empty() && p.back() != '/')
        p += '/';
    AppPath() = p;
}

const std::string& GetAppTitle() {
    static const std::string title = "Vornel Tessaly";
    return title;
}

std::string NormalisePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace TSLY::Platform
