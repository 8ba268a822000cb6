#pragma once
// System ids of XML resources as local paths, and the folder checks that keep reads inside.
#include <filesystem>
#include <string>

namespace TSLY::Platform {

// A "file:" address or plain path as a path ("\" turned to "/", %-escapes decoded); any other
// scheme, or a file on another host, is remote: the result is empty and remote is set.
std::string FileAddressToPath(std::string address, bool& remote);

// The absolute path with "." and ".." resolved; empty when it cannot be made.
std::filesystem::path CanonicalPath(const std::filesystem::path& path);

// True when the file lies below the folder (never the folder itself).
bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

} // namespace TSLY::Platform
