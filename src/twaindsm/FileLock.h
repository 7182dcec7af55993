// A file in the shared temporary folder that the manager's users in every
// process take turns on: opened without following a symbolic link, created
// readable by its owner only, and locked with flock.
#pragma once

#include <string>

namespace acq {

class TFileLock {
public:
    TFileLock() = default;
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Opens (creating it when missing) the file. Fails for a symbolic link,
    // anything but a regular file, and a file of another user.
    bool Open(const std::string& path);
    // Takes the exclusive lock, retrying for at most `attempts` × 10 ms;
    // onSlow is called once at the 100th attempt.
    bool Lock(int attempts = 3000, void (*onSlow)() = nullptr);
    void Unlock();
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    bool JustCreated() const { return m_created; }
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    bool m_created = false;
    bool m_locked = false;
};

} // namespace acq
