#pragma once
// What the core needs to know of the running application: its installation folder and title.
#include <string>

namespace TSLY::Platform {

// The machine hive's "Path" under the installation key, followed by "/", or empty when
// the key or the value cannot be read.
std::string ReadInstallPath();

// The installation folder the application keeps, ending in "/"; set once at start-up.
const std::string& GetAppPath();
void SetAppPath(const std::string& path);

// Caption of every message box.
const std::string& GetAppTitle();

// Paths read from settings and data use "\": turn them into "/" paths.
std::string NormalisePath(std::string path);

// True for a name that can only name an entry of one folder: not empty, no "/" or "\",
// not "." or "..". Names from data that end up in a file name must pass it.
bool IsPlainName(const std::string& name);

// base + relative ("\" or "/" separated), where a part of relative that is missing on disk
// is replaced by the entry of that folder whose name differs only in letter case, as the
// installation's data were written for a file system that ignores case. Parts that match
// nothing are kept as given, so the result names the file the caller would expect.
std::string ResolvePathIgnoringCase(const std::string& base, const std::string& relative);

} // namespace TSLY::Platform
