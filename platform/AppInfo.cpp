/*
 * Keeps the installation folder and the title, and holds the path helpers. ReadInstallPath only
 * reads the registry; GetAppPath stays empty until SetAppPath is called. Both folder functions
 * turn the separators into "/" first, so that one test for a final "/" is enough.
 */
#include "platform/AppInfo.h"

#include "platform/InstallKey.h"
#include "platform/ProductName.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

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

const std::string& GetAppPath() {
    return AppPath();
}

void SetAppPath(const std::string& path) {
    std::string p = NormalisePath(path);
    if (!p.empty() && p.back() != '/')
        p += '/';
    AppPath() = p;
}

const std::string& GetAppTitle() {
    static const std::string title = std::string("Vornel ") + PRODUCT_NAME;
    return title;
}

std::string NormalisePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsPlainName(const std::string& name) {
    // A zero byte is refused too, as a C file function would end the name there.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string ResolvePathIgnoringCase(const std::string& base, const std::string& relative) {
    namespace fs = std::filesystem;
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    fs::path result(base);
    const std::string rel = NormalisePath(relative);
    size_t start = 0;
    // "Data/Parts.xml" has 14 characters: start goes 0, 5, then 15, which ends the loop; size()
    // itself would not.
    while (start <= rel.size()) {
        size_t slash = rel.find('/', start);
        const std::string part =
            rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? rel.size() + 1 : slash + 1;
        // Skipping empty parts also keeps a leading "/" from making the path absolute and dropping
        // the base.
        if (part.empty())
            continue;
        std::error_code ec;
        fs::path exact = result / part;
        if (!fs::exists(exact, ec) && part != "." && part != "..") {
            // With the error code, a folder that cannot be opened gives an empty range, and the
            // part stays as given. Among several matches the first one listed wins.
            for (const auto& entry : fs::directory_iterator(result, ec)) {
                if (lower(entry.path().filename().string()) == lower(part)) {
                    exact = entry.path();
                    break;
                }
            }
        }
        // The next part is looked up inside the entry found here, with its real spelling.
        result = exact;
    }
    std::string out = result.string();
    if (!rel.empty() && rel.back() == '/' && (out.empty() || out.back() != '/'))
        out += '/';
    return out;
}

} // namespace TSLY::Platform
