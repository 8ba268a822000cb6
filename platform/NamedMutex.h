#pragma once
// A system-wide named mutex: an advisory lock on a file named after the mutex. The file lies in
// the installation's "Settings/" folder, so that every user of one installation meets the same
// lock and two running programs exclude each other; a lock file that it creates is left
// group-writable for the other users. Without a known installation the lock is the user's own,
// in the user's runtime folder.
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
    // The lock file, found when first asked for (or locked).
    const std::string& path() const;

private:
    bool Open();
    std::string m_name;
    mutable std::string m_path;
    mutable bool m_bShared = false;
    int m_fd = -1;
    bool m_locked = false;
};

} // namespace TSLY::Platform
