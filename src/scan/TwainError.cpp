/*
 * Builds the texts that ETwainError carries. ConditionText maps a manager or source condition code
 * to a sentence, and ManagerError, SourceError and CallFailed put the step name in front of it,
 * with a carriage return between the two lines.
 */
#include "scan/TwainError.h"

// The text is kept twice: what() gets the std::string made by toStdString, and Message returns the
// QString unchanged.
ETwainError::ETwainError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}

namespace TwainText {

QString ConditionText(TW_UINT16 condition) {
    switch (condition) {
    case TWCC_SUCCESS: return QStringLiteral("Operation läuft.");
    case TWCC_BUMMER: return QStringLiteral("General failure. Unload Source immediately.");
    case TWCC_LOWMEMORY: return QStringLiteral("Not enough memory to complete operation.");
    case TWCC_NODS: return QStringLiteral("Source Manager unable to find the specified Source.");
    case TWCC_MAXCONNECTIONS: return QStringLiteral("Source is connected to maximum supported number of applications.");
    case TWCC_OPERATIONERROR:
        return QStringLiteral("Source or Source Manager reported an error to the\ruser and handled the error; no "
                              "application action required.");
    case TWCC_BADCAP:
        return QStringLiteral("Capability not supported by Source or operation (get,\rset) is not supported on "
                              "capability, or capability had\rdependencies on other capabilities and cannot be\r"
                              "operated upon at this time");
    case TWCC_BADPROTOCOL: return QStringLiteral("Unrecognized operation triplet.");
    case TWCC_BADVALUE: return QStringLiteral("Data parameter out of supported range.");
    case TWCC_SEQERROR: return QStringLiteral("Illegal operation for current Source Manager\rSource state.");
    case TWCC_BADDEST: return QStringLiteral("Unknown destination in DSM_Entry.");
    case TWCC_CAPUNSUPPORTED: return QStringLiteral("Capability not supported by Source.");
    case TWCC_CAPBADOPERATION: return QStringLiteral("Operation not supported on capability.");
    case TWCC_CAPSEQERROR:
        return QStringLiteral("Capability has dependencies on other capabilities and \rcannot be operated upon at "
                              "this time.");
    case TWCC_DENIED: return QStringLiteral("File System operation is denied (file is protected).");
    case TWCC_FILEEXISTS: return QStringLiteral("Operation failed because file already exists.");
    case TWCC_FILENOTFOUND: return QStringLiteral("Datei nicht gefunden.");
    case TWCC_NOTEMPTY: return QStringLiteral("Operation failed because directory is not empty.");
    // Both feeder conditions share one text.
    case TWCC_PAPERJAM:
    case TWCC_PAPERDOUBLEFEED: return QStringLiteral("Transfer failed because of a feeder error");
    // Codes without a text show their number as at least four hex digits, zero-padded: code 0x1f
    // gives "Unknown Condition 001f".
    default: return QString::asprintf("Unknown Condition %.04x", static_cast<unsigned>(condition));
    }
}

QString ManagerError(const QString& step, TW_UINT16 condition) {
    // Example: step "TWOpenDS" with TWCC_BADVALUE gives "DSM Error at TWOpenDS:", then after the
    // carriage return "Data parameter out of supported range.".
    return QStringLiteral("DSM Error at %1:\r%2").arg(step, ConditionText(condition));
}

QString SourceError(const QString& step, TW_UINT16 condition) {
    return QStringLiteral("DS Error at %1:\r%2").arg(step, ConditionText(condition));
}

QString CallFailed(const QString& step, TW_UINT16 returnCode) {
    // The code is formatted apart from arg, zero-padded to four hex digits: step "TWEnableDS" with
    // code 2 gives "DSM Call failed in TWEnableDS: Code 0002".
    return QStringLiteral("DSM Call failed in %1: Code ").arg(step) +
           QString::asprintf("%.04x", static_cast<unsigned>(returnCode));
}

} // namespace TwainText
