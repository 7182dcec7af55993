// The trace of the calls through the manager (debug flag 1): for each call
//   CTWTRACE--origin(id) to destination(id):
//   CTWTRACE--CONTROL IDENTITY OPENDS
// with the capability's name after those of capability calls.
#pragma once

#include <acqmgr.h>

#include <string>

namespace acq {

std::string DataGroupName(TW_UINT32 dg);
std::string DataTypeName(TW_UINT16 dat);
std::string MessageName(TW_UINT16 msg);
std::string CapabilityName(TW_UINT16 cap);

// The two lines of a call. capability is read only for DAT_CAPABILITY with
// pData set (the caller's record, whose first field is the capability).
std::string TraceHeadLine(const TW_IDENTITY* origin, const TW_IDENTITY* dest);
std::string TraceCallLine(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, const void* data);

} // namespace acq
