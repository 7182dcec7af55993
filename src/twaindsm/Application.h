// An application connected to the manager.
#pragma once

#include <acqmgr.h>

#include <cstdint>
#include <map>
#include <vector>

namespace acq {

struct CApplication {
    TW_IDENTITY identity{};
    // The window: the application's post target (see TW_POSTTARGET).
    TW_POSTTARGET* window = nullptr;
    // The index of the last source returned by enumeration; -1 = none.
    int enumerationIndex = -1;
    // The condition the next DAT_STATUS to the manager reports.
    TW_UINT16 pendingCondition = TWCC_SUCCESS;
    // Conditions of the manager's own refusals of calls to a source: the
    // next DAT_STATUS to that source reports it (by source Id).
    std::map<TW_UINT32, TW_UINT16> sourceConditions;
    // The Ids of the sources this application has open.
    std::vector<TW_UINT32> openSources;

    bool HasOpen(TW_UINT32 sourceId) const;
    void RemoveOpen(TW_UINT32 sourceId);
};

} // namespace acq
