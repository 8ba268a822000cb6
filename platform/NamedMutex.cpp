#include "platform/NamedMutex.h"

#include "platform/AppInfo.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
        out += (c == '/' || c == '\\' || c == '.' || c == '\0') ? '_' : c;
    return out;
}
// The installation the program runs on: the one it keeps, else the one the machine hive names.
std::string Installation() {
    const std::string& kept = GetAppPath();
    return kept.empty() ? ReadInstallPath() : kept;
}
} // namespace

NamedMutex::NamedMutex(const std::string& name) : m_name(name) {}

NamedMutex::~NamedMutex() {
    unlock();
    if (m_fd >= 0)
        close(m_fd);
}

const std::string& NamedMutex::path() const {
    if (m_path.empty()) {
        const std::string installation = Installation();
        m_bShared = !installation.empty();
        m_path = m_bShared ? ResolvePathIgnoringCase(installation, "Settings/") + SafeName(m_name) + ".lock"
                           : RuntimeDir() + "/tessaly-" + std::to_string(getuid()) + "-" + SafeName(m_name) +
                                 ".lock";
    }
    return m_path;
}

bool NamedMutex::Open() {
    if (m_fd >= 0)
        return true;
    const char* file = path().c_str();
    const mode_t mode = m_bShared ? 0664 : 0600;
    // Two rounds: another program may create the file between the open and the create.
    for (int round = 0; round < 2 && m_fd < 0; ++round) {
        m_fd = ::open(file, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        // A lock file of another user that this one may only read still takes the lock.
        if (m_fd < 0 && errno == EACCES)
            m_fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd >= 0 || errno != ENOENT)
            break;
        m_fd = ::open(file, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (m_fd >= 0)
            fchmod(m_fd, mode); // whatever the umask left off
        else if (errno != EEXIST)
            break;
    }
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
