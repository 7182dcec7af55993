/*
 * Appends lines to TWAIN.LOG in a folder through one process-wide TFileLock. Every write and reset
 * takes the file's flock, so lines from several processes do not interleave. A line that would
 * take the file past kLimit empties it first. Log() returns the single TLog, which drops every
 * line until Open succeeds.
 */
#include "twaindsm/Log.h"

#include "twaindsm/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace acq {

namespace {

TFileLock& LogFile()
{
    static TFileLock file;
    return file;
}

} // namespace

std::string TLog::LineName(const std::string& moduleName)
{
    // A module name longer than 19 characters is replaced rather than cut.
    return moduleName.size() > 19 ? std::string("Invalid Name Len") : moduleName;
}

bool TLog::Open(const std::string& folder, const std::string& moduleName)
{
    m_name = LineName(moduleName);
    if (!LogFile().Open(folder + "/TWAIN.LOG")) return false;
    m_fd = LogFile().Descriptor();
    return true;
}

void TLog::Close()
{
    LogFile().Close();
    m_fd = -1;
}

bool TLog::IsOpen() const
{
    return m_fd >= 0;
}

void TLog::Reset()
{
    if (m_fd < 0) return;
    if (!LogFile().Lock()) return;
    if (::ftruncate(m_fd, 0) != 0) { /* the next line still goes to the end */ }
    LogFile().Unlock();
}

void TLog::Write(ELogKind kind, const std::string& text)
{
    if (m_fd < 0) return;
    const std::string line =
        m_name + (kind == ELogKind::Error ? " - ERROR   - " : " - MESSAGE - ") + text + "\n";
    if (!LogFile().Lock()) return;
    struct stat info {};
    // Example: with kLimit at 100, a 90-byte file and a 20-byte line empty the file before the
    // line is written.
    if (::fstat(m_fd, &info) == 0 && info.st_size + static_cast<long>(line.size()) > kLimit) {
        if (::ftruncate(m_fd, 0) != 0) { /* written after the old lines then */ }
    }
    ::lseek(m_fd, 0, SEEK_END);
    std::size_t done = 0;
    // write may take only part of the line; the loop continues from there and stops on an error.
    while (done < line.size()) {
        const ssize_t written = ::write(m_fd, line.data() + done, line.size() - done);
        if (written <= 0) break;
        done += std::size_t(written);
    }
    LogFile().Unlock();
}

TLog& Log()
{
    static TLog log;
    return log;
}

void LogError(const std::string& text)
{
    Log().Write(ELogKind::Error, text);
}

void LogMessage(const std::string& text)
{
    Log().Write(ELogKind::Message, text);
}

} // namespace acq
