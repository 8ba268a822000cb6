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

} // namespace TSLY::Platform
