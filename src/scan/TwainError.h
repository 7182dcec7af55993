#pragma once
// The errors of the scanner client: ETwainError carries the text the user is
// shown. The texts are the client's own (English, as the protocol's).

#include <acqmgr.h>

#include <QString>
#include <stdexcept>

class ETwainError : public std::runtime_error {
public:
    explicit ETwainError(const QString& message);
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

namespace TwainText {

// The text of a condition code (DAT_STATUS); "Unknown Condition %.04x" for
// codes without one.
QString ConditionText(TW_UINT16 condition);

// "DSM Error at %s:\r%s" and "DS Error at %s:\r%s": a failed call of the
// manager or of the source with the condition it reported.
QString ManagerError(const QString& step, TW_UINT16 condition);
QString SourceError(const QString& step, TW_UINT16 condition);
// "DSM Call failed in %s: Code %.04x": a call that returned an unexpected code.
QString CallFailed(const QString& step, TW_UINT16 returnCode);

// The texts of the client's own checks.
inline constexpr const char* kCantGetStatus = "Can't get Status";
inline constexpr const char* kLibraryNotLoaded = "Twain DLL couldn't be loaded";
inline constexpr const char* kEntryNotFound = "DSMEntry not found in Twain DLL";
inline constexpr const char* kManagerMustBeOpen = "DSM must be open";
inline constexpr const char* kSourceMustBeOpen = "DS must be open";
inline constexpr const char* kSourceMustNotBeOpen = "Source must not be open";
inline constexpr const char* kSourceStillOpen = "Cannot Close Source Manager: A Source is Currently Open";

} // namespace TwainText
