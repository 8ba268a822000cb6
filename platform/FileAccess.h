#pragma once
// Reading and replacing files that hold documents, without blocking on special files and
// without losing what is on disk.
#include <string>

namespace TSLY::Platform {

// Reads the whole of a regular file (a link to one counts). A FIFO, device, folder or socket is
// refused without being waited on; false with the reason when nothing was read.
bool ReadRegularFile(const std::string& path, std::string& content, std::string& reason);

// Replaces a file's content by a complete new copy, written beside it and renamed over it, so
// the old content stays whole until the new one is on disk. A link is followed: its target gets
// the new content and the link stays. The file keeps its permissions (and owner, where that can
// be set). A read-only file, a target that is not a regular file and a dangling link are
// refused; false with the reason when nothing was replaced.
bool ReplaceFileContent(const std::string& path, const std::string& content, std::string& reason);

} // namespace TSLY::Platform
