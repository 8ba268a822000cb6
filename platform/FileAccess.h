#pragma once
// Reading and replacing files that hold documents, without blocking on special files and
// without losing what is on disk.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace TSLY::Platform {

// Reads the whole of a regular file (a link to one counts). A FIFO, device, folder or socket is
// refused without being waited on; false with the reason when nothing was read.
bool ReadRegularFile(const std::string& path, std::string& content, std::string& reason);
// The same for a file of at most maxBytes: a larger one is refused before any of it is read
// (as is one that grows past it while it is read).
bool ReadRegularFile(const std::string& path, std::string& content, std::string& reason,
                     std::uint64_t maxBytes);

// Opens a regular file (a link to one counts) for reading, without waiting on a FIFO, device,
// folder or socket: the descriptor, and the file's size then; -1 with the reason when it is not
// one or is larger than maxBytes. The caller closes the descriptor.
int OpenRegularFile(const std::string& path, std::uint64_t maxBytes, std::uint64_t& size,
                    std::string& reason);
// Why a file larger than maxBytes is refused, for the user.
std::string LargerThan(std::uint64_t maxBytes);

// A size for the user: whole megabytes as "256 MB", anything else in bytes.
std::string SizeText(std::uint64_t bytes);

// Replaces a file's content by a complete new copy, written beside it and renamed over it, so
// the old content stays whole until the new one is on disk. A link is followed: its target gets
// the new content and the link stays. The file keeps its permissions (and owner, where that can
// be set). A read-only file, a target that is not a regular file and a dangling link are
// refused; false with the reason when nothing was replaced.
// A check, when given, reads the complete copy (by its path) before it replaces the file, and
// says why the copy must not replace it (empty when it may): a file is then never replaced by one
// its reader would refuse.
using ContentCheck = std::function<std::string(const std::string& copy)>;
bool ReplaceFileContent(const std::string& path, const std::string& content, std::string& reason,
                        const ContentCheck& check = nullptr);

// Takes the next piece of the new content; false when it could not be written.
using ContentSink = std::function<bool(std::string_view)>;
// The same, with the new content produced piece by piece into the copy beside the file: the
// producer gives each piece to the sink and returns why it stopped, empty when the content is
// complete. Nothing is replaced unless it is.
bool ReplaceFileContent(const std::string& path,
                        const std::function<std::string(const ContentSink&)>& produce, std::string& reason,
                        const ContentCheck& check = nullptr);

} // namespace TSLY::Platform
