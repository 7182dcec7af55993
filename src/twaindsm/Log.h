// The manager's log TWAIN.LOG in the temporary folder. Every line is the
// library's file name, the kind and the text:
//   libacqmgr_32.so - ERROR   - FileLock::Open - _sopen Failed
// Writers in every process take turns through the file's lock; a log past
// 1 MiB starts anew.
#pragma once

#include <string>

namespace acq {

enum class ELogKind { Error, Message };

class TLog {
public:
    // Opens the log (creating it); false when it cannot be opened safely.
    bool Open(const std::string& folder, const std::string& moduleName);
    void Close();
    bool IsOpen() const;
    // Empties the log (an application connected).
    void Reset();
    void Write(ELogKind kind, const std::string& text);

    // The name written at the start of each line: at most 19 characters.
    static std::string LineName(const std::string& moduleName);

    static constexpr long kLimit = 1 << 20;

private:
    int m_fd = -1;
    std::string m_name;
};

// The one log of the process.
TLog& Log();
void LogError(const std::string& text);
void LogMessage(const std::string& text);

} // namespace acq
