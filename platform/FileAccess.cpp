/*
 * Reads regular files whole or gives out an open descriptor, and replaces a file through a
 * temporary copy in the same folder. Both forms of reading go through OpenRegularFile, which
 * refuses what is not a regular file within the bound. Replacing keeps a fixed order: resolve a
 * link and check the target, write the copy, carry over owner and mode, sync, close, let the check
 * read the copy, rename. A returned failure comes with a reason for the user, and a failed
 * replacement unlinks its copy.
 */
#include "platform/FileAccess.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace TSLY::Platform {
namespace {

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Owns one descriptor and closes it when the scope ends, so that early returns need no close of
// their own. A negative value stands for none and is left alone.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor on, no longer closed here.
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now, so that a failing close (data not written) is seen.
    bool Close() {
        // The member is cleared before the close, so the destructor cannot close the same number
        // again, when it may already belong to another file.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // A write may take only part of the piece, and the loop goes on from there. On failure
        // errno is left for the caller to read.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string SizeText(std::uint64_t bytes) {
    constexpr std::uint64_t MB = std::uint64_t{1} << 20;
    // 268435456 gives "256 MB", while 1048577 is not a whole number of megabytes and gives
    // "1048577 bytes".
    return bytes >= MB && bytes % MB == 0 ? std::to_string(bytes / MB) + " MB"
                                          : std::to_string(bytes) + " bytes";
}

bool ReadRegularFile(const std::string& path, std::string& content, std::string& reason) {
    return ReadRegularFile(path, content, reason, UINT64_MAX);
}

int OpenRegularFile(const std::string& path, std::uint64_t maxBytes, std::uint64_t& size,
                    std::string& reason) {
    // Looked at before the open, because opening a device can itself have an effect.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        reason = ErrorText(errno);
        return -1;
    }
    if (!S_ISREG(before.st_mode)) {
        reason = "not a regular file";
        return -1;
    }
    // Non-blocking: should a FIFO have taken the file's place since, opening it must not wait
    // for a writer. What was opened is checked again below.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        reason = ErrorText(errno);
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        reason = ErrorText(errno);
        return -1;
    }
    if (!S_ISREG(opened.st_mode)) {
        reason = "not a regular file";
        return -1;
    }
    // The size is given out even when the file is then refused as too large.
    size = static_cast<std::uint64_t>(opened.st_size);
    if (size > maxBytes) {
        reason = LargerThan(maxBytes);
        return -1;
    }
    // The caller owns the descriptor from here on; the returns between the open and this line
    // close it.
    return fd.Release();
}

bool ReadRegularFile(const std::string& path, std::string& content, std::string& reason,
                     std::uint64_t maxBytes) {
    content.clear();
    const auto tooLarge = [&] {
        reason = LargerThan(maxBytes);
        content.clear();
        content.shrink_to_fit();
        return false;
    };
    std::uint64_t size = 0;
    Descriptor fd(OpenRegularFile(path, maxBytes, size, reason));
    if (fd.get() < 0)
        return false;
    // The size only serves to reserve memory. The loop below reads until the file ends, so a file
    // that has grown or shrunk since is taken as it is then.
    if (size > 0)
        content.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = ErrorText(errno);
            content.clear();
            return false;
        }
        if (n == 0)
            break;
        // Tested before the append, so the content never holds more than the bound.
        if (content.size() + static_cast<std::uint64_t>(n) > maxBytes)
            return tooLarge();
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

std::string LargerThan(std::uint64_t maxBytes) {
    return "the file is larger than " + SizeText(maxBytes);
}

bool ReplaceFileContent(const std::string& path, const std::string& content, std::string& reason,
                        const ContentCheck& check) {
    // When the sink returns false, errno still holds the error of the failed write.
    return ReplaceFileContent(
        path,
        [&content](const ContentSink& sink) { return sink(content) ? std::string() : ErrorText(errno); },
        reason, check);
}

bool ReplaceFileContent(const std::string& path,
                        const std::function<std::string(const ContentSink&)>& produce, std::string& reason,
                        const ContentCheck& check) {
    std::string target = path;
    struct stat existing {};
    bool exists = false;
    struct stat link {};
    // lstat looks at the link itself and stat at what it leads to, so a dangling link passes the
    // first and fails the second. ENOENT from lstat means that nothing is there yet, and a new
    // file is made.
    if (::lstat(path.c_str(), &link) == 0) {
        if (::stat(path.c_str(), &existing) != 0) {
            reason = "the link points to nothing (" + ErrorText(errno) + ")";
            return false;
        }
        exists = true;
        if (S_ISLNK(link.st_mode)) {
            // Renaming over the link's own path would put a file in the link's place, so the copy
            // is made beside the real target. realpath allocates the text, which is freed once
            // copied.
            char* real = ::realpath(path.c_str(), nullptr);
            if (!real) {
                reason = ErrorText(errno);
                return false;
            }
            target = real;
            std::free(real);
        }
        if (!S_ISREG(existing.st_mode)) {
            reason = "not a regular file";
            return false;
        }
        // Checked on the mode as well: access() lets the superuser write anything.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
            reason = "the file is read-only";
            return false;
        }
    } else if (errno != ENOENT) {
        reason = ErrorText(errno);
        return false;
    }

    // A fresh name beside the target: never an existing file, never through a link.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        // The process id and the atomic counter keep names apart between processes and threads, as
        // in "doc.xml.4711-0.tmp". A name already taken gives EEXIST and the next one is tried, up
        // to 100 times; another error ends the search at once.
        temp = target + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) {
            reason = ErrorText(errno);
            return false;
        }
    }
    if (raw < 0) {
        reason = "no free name for the temporary file";
        return false;
    }
    Descriptor fd(raw);
    int error = 0;
    std::string stopped;
    try {
        stopped = produce([&fd, &error](std::string_view piece) {
            if (WriteAll(fd.get(), piece))
                return true;
            // Kept at once, as later calls may change errno before the reason is worded.
            error = errno;
            return false;
        });
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The producer's returned text alone decides here, so a producer must return a reason when the
    // sink has failed.
    bool ok = stopped.empty();
    if (ok && exists) {
        // Owner first: changing it may clear the set-id bits that the mode then restores.
        if (::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0) {
            // Only the superuser may give a file away; the new copy is then ours.
        }
        if (::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
            ok = false;
            error = errno;
        }
    }
    // The content has to reach the disk before the rename; otherwise a crash could leave the
    // file's name on an incomplete copy.
    if (ok && ::fsync(fd.get()) != 0) {
        ok = false;
        error = errno;
    }
    // The close comes first in the condition, so it also happens after a failure; its own error
    // counts only when nothing failed before.
    if (!fd.Close() && ok) {
        ok = false;
        error = errno;
    }
    if (ok && check) {
        // An exception from the check counts as a refusal, so the old file stays.
        try {
            stopped = check(temp);
        } catch (...) {
            stopped = "the new copy could not be checked";
        }
        ok = stopped.empty();
    }
    // The copy lies in the target's folder because rename cannot cross file systems. Whoever opens
    // the path finds the old content or the new, not a mixture.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        // A piece that could not be written says why the system refused it.
        reason = error != 0 || stopped.empty() ? ErrorText(error) : stopped;
        return false;
    }
    return true;
}

} // namespace TSLY::Platform
