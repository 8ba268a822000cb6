#include "platform/NamedMutex.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace TSLY::Platform {
namespace {
std::string RuntimeDir() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return dir;
    return "/tmp";
}
std::string SafeName(const std::string& name) {
    std::string out;
    for (char c : name)
        out += (c == '/' || c == '\\' || c == '.') ? '_' : c;
    return out;
}
} // namespace

NamedMutex::NamedMutex(const std::string& name)
    : m_path(RuntimeDir() + "/tessaly-" + std::to_string(getuid()) + "-" + SafeName(name) + ".lock") {}

NamedMutex::~NamedMutex() {
    unlock();
    if (m_fd >= 0)
        close(m_fd);
}

bool NamedMutex::Open() {
    if (m_fd < 0)
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return m_fd >= 0;
}

bool NamedMutex::lock() {
    if (!Open())
        return false;
    int rc;
    do {
        rc = flock(m_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    m_locked = rc == 0;
    return m_locked;
}

bool NamedMutex::try_lock() {
    if (!Open())
        return false;
    m_locked = flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    return m_locked;
}

void NamedMutex::unlock() {
    if (m_locked && m_fd >= 0)
        flock(m_fd, LOCK_UN);
    m_locked = false;
}

} // namespace TSLY::Platform
