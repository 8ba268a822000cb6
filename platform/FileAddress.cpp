/*
 * Turns the address of an XML resource into a local path or marks it as remote, and tells whether
 * a path lies below a folder. The folder test compares path text only, so both of its paths should
 * come from CanonicalPath first.
 */
#include "platform/FileAddress.h"

#include "platform/AppInfo.h"

#include <cctype>

namespace fs = std::filesystem;

namespace TSLY::Platform {

std::string FileAddressToPath(std::string address, bool& remote) {
    remote = false;
    if (address.rfind("file://", 0) == 0) {
        address.erase(0, 7);
        if (address.rfind("localhost/", 0) == 0)
            address.erase(0, 9);
        else if (!address.empty() && address[0] != '/') {
            remote = true; // a file on another host
            return {};
        }
        std::string decoded;
        for (std::size_t i = 0; i < address.size(); ++i) {
            // "%20" becomes a space; a "%" without two hex digits after it is kept as it is.
            if (address[i] == '%' && i + 2 < address.size() &&
                std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
                decoded += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += address[i];
            }
        }
        return decoded;
    }
    if (address.rfind("file:", 0) == 0)
        return address.substr(5);
    // A single letter before the colon is a drive of a Windows path, not a scheme.
    const auto colon = address.find(':');
    if (colon != std::string::npos && colon >= 2) {
        bool scheme = std::isalpha(static_cast<unsigned char>(address[0])) != 0;
        for (std::size_t i = 1; i < colon && scheme; ++i) {
            const unsigned char c = static_cast<unsigned char>(address[i]);
            scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }
        if (scheme) {
            remote = true;
            return {};
        }
    }
    return NormalisePath(address);
}

fs::path CanonicalPath(const fs::path& path) {
    std::error_code ec;
    // The part of the path that exists has its links resolved and the rest is tidied as text, so a
    // file need not exist yet.
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path() : p;
}

bool IsInsideFolder(const fs::path& file, const fs::path& folder) {
    if (folder.empty() || file.empty())
        return false;
    const fs::path rel = file.lexically_relative(folder);
    // Below "/a/b", "/a/b/c" gives "c" and is inside, "/a/x" gives "../x" and is not, and the
    // folder itself gives ".".
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

} // namespace TSLY::Platform
