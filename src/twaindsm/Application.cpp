/*
 * Checks for and removes source Ids in an application's list of open sources.
 */
#include "twaindsm/Application.h"

#include <algorithm>

namespace acq {

bool CApplication::HasOpen(TW_UINT32 sourceId) const
{
    return std::find(openSources.begin(), openSources.end(), sourceId) != openSources.end();
}

void CApplication::RemoveOpen(TW_UINT32 sourceId)
{
    // Erase-remove drops every copy of the Id; an absent Id leaves the list as it was.
    openSources.erase(std::remove(openSources.begin(), openSources.end(), sourceId), openSources.end());
}

} // namespace acq
