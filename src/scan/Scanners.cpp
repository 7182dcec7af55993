/*
 * Lists the product names of the sources the open manager reports, walking its identity list from
 * the first entry to the end; a manager that says it has no source gives an empty list.
 */
#include "scan/Scanners.h"

#include "scan/Twain.h"
#include "twaindsm/protocol/Identity.h"

QStringList ScannerNames(TTwain& twain) {
    if (!twain.ManagerOpen()) throw ETwainError(QLatin1String(TwainText::kManagerMustBeOpen));
    QStringList names;
    TW_IDENTITY source{};
    TW_UINT16 rc = twain.Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source);
    // A manager without sources answers the first query with a failure.
    if (rc == TWRC_FAILURE) {
        TW_STATUS status{};
        if (twain.Call(nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS)
            throw ETwainError(QLatin1String(TwainText::kCantGetStatus));
        // TWCC_NODS is the only failure condition taken as an empty list; any other condition
        // raises the manager's error for this step.
        if (status.ConditionCode == TWCC_NODS) return names;
        throw ETwainError(TwainText::ManagerError(QStringLiteral("List Sources"), status.ConditionCode));
    }
    // Guards against a manager that never says the list has ended.
    constexpr int kMostSources = 1000;
    while (rc == TWRC_SUCCESS && names.size() < kMostSources) {
        names << QString::fromStdString(acq::TextOf(source.ProductName));
        source = TW_IDENTITY{};
        rc = twain.Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &source);
    }
    // A loop cut off at kMostSources leaves rc at TWRC_SUCCESS and returns the names so far; any
    // code other than the end of the list is raised through Check with the manager's status.
    if (rc != TWRC_SUCCESS && rc != TWRC_ENDOFLIST) twain.Check(rc, QStringLiteral("List Sources"), false);
    return names;
}
