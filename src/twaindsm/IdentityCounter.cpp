/*
 * Hands out Ids from a decimal number kept in a locked file. NextIdentity opens and locks the
 * file, seeds a newly created file with 1, then reads and checks the number. It returns that
 * number and writes back CounterAfter of it. The lock is released when the TFileLock leaves scope
 * on each return.
 */
#include "twaindsm/IdentityCounter.h"

#include "twaindsm/FileLock.h"
#include "twaindsm/Log.h"

#include <charconv>
#include <unistd.h>

namespace acq {

namespace {

void WarnSlowCounter()
{
    LogMessage("FileLock::Lock - waiting for Twain001.Mtx");
}

bool WriteCounter(int fd, std::uint32_t value)
{
    const std::string text = std::to_string(value);
    if (::ftruncate(fd, 0) != 0) return false;
    return ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

} // namespace

std::uint32_t CounterAfter(std::uint64_t n)
{
    // Example: 41 gives 42 and 65534 gives 65535, while 65535 or anything larger gives 1, so the
    // file never holds more than 65535.
    if (n > 0x7FFFFFFEull || n + 1 > 0xFFFFull) return 1;
    return static_cast<std::uint32_t>(n + 1);
}

std::optional<std::uint32_t> NextIdentity(const std::string& folder)
{
    TFileLock file;
    if (!file.Open(folder + "/Twain001.Mtx")) {
        LogError("FileLock::Open - _sopen Failed");
        return std::nullopt;
    }
    if (!file.Lock(3000, &WarnSlowCounter)) {
        LogError("FileLock::Lock - _locking Failed");
        return std::nullopt;
    }
    const int fd = file.Descriptor();
    // Seeded before the read, so the first caller gets 1.
    if (file.JustCreated() && !WriteCounter(fd, 1)) {
        LogError("Cmessngr--IMessenger - write Failed");
        return std::nullopt;
    }
    char text[21] = {};
    const ssize_t got = ::pread(fd, text, 20, 0);
    std::uint64_t n = 0;
    const char* end = text + (got > 0 ? got : 0);
    const char* first = text;
    while (first < end && (*first == ' ' || *first == '\t')) ++first;
    const auto [stop, error] = std::from_chars(first, end, n);
    // A number must be there, followed by nothing but a line end or blanks.
    bool sound = error == std::errc() && stop != first && n >= 1;
    for (const char* rest = stop; sound && rest < end; ++rest)
        sound = *rest == '\n' || *rest == '\r' || *rest == ' ' || *rest == '\t';
    if (!sound) {
        LogError("Cmessngr--IMessenger - atol Failed");
        return std::nullopt;
    }
    // A value above 32 bits is clamped here, and CounterAfter resets the file to 1 for it.
    const auto id = static_cast<std::uint32_t>(n > 0xFFFFFFFFull ? 0xFFFFFFFFull : n);
    if (!WriteCounter(fd, CounterAfter(n))) {
        LogError("Cmessngr--IMessenger - write Failed");
        return std::nullopt;
    }
    return id;
}

} // namespace acq
