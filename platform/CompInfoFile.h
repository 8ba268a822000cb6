#pragma once
// The application's component-information text file: the catalogue appends the size and
// balance lines of its parts to it. It lies in the installation's settings folder unless a
// path is set.
#include <string>

namespace TSLY::Platform {

// The file written; "Settings/CompInfo.txt" under the installation folder by default, empty
// (nothing is written) while the installation folder is unknown.
std::string GetCompInfoPath();
// An empty path returns to the default.
void SetCompInfoPath(const std::string& path);

// Append a text, or a line break, to the file; a file that cannot be opened takes nothing.
void WriteCompInfo(const std::string& text);
void WriteCompInfoNewLine();

} // namespace TSLY::Platform
