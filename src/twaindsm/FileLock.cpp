/*
 * Opens, checks, locks and releases the shared file for TFileLock. Open tries an exclusive create
 * first, so JustCreated tells whether this call made the file. It keeps the descriptor only if
 * fstat shows a regular file owned by the effective user with no group or other permission bits.
 * Lock polls a non-blocking flock, and Close, also run by the destructor, resets every field so
 * the object can be opened again.
 */
#include "twaindsm/FileLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace acq {

TFileLock::~TFileLock()
{
    Close();
}

bool TFileLock::Open(const std::string& path)
{
    Close();
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    m_fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    m_created = m_fd >= 0;
    if (m_fd < 0 && errno == EEXIST) m_fd = ::open(path.c_str(), kFlags);
    if (m_fd < 0) return false;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 0077) != 0) {
        Close();
        return false;
    }
    return true;
}

bool TFileLock::Lock(int attempts, void (*onSlow)())
{
    if (m_fd < 0) return false;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return true;
        }
        // EWOULDBLOCK means another holder and EINTR an interruption; both retry after 10 ms, and
        // any other error fails at once.
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (attempt == 100 && onSlow) onSlow();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void TFileLock::Unlock()
{
    if (m_fd >= 0 && m_locked) ::flock(m_fd, LOCK_UN);
    m_locked = false;
}

void TFileLock::Close()
{
    Unlock();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_created = false;
}

} // namespace acq
