#pragma once
// A system-wide named mutex: an advisory lock on a file named after the mutex in the
// user's runtime folder, so that two running programs exclude each other.
#include <string>

namespace TSLY::Platform {

class NamedMutex {
public:
    explicit NamedMutex(const std::string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool lock();     // waits; false when the lock file cannot be opened
    bool try_lock(); // false when another holder has it
    void unlock();
    const std::string& path() const { return m_path; }

private:
    bool Open();
    std::string m_path;
    int m_fd = -1;
    bool m_locked = false;
};

} // namespace TSLY::Platform
