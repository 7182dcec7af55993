// Reading a scan from SANE into a native transfer's bitmap.
#pragma once

#include "twaindsm/sources/common/ScanDevice.h"

#include <sane/sane.h>

namespace acq::sane {

// Reads the started scan of handle to its end: SANE frames GRAY and RGB of
// depth 1, 8 and 16 (the high byte kept) into a bitmap of bitCount bits (1,
// 8 or 24) labelled dpi. The caller ends the scan with sane_cancel.
acq::source::TScanOutcome ReadSaneImage(SANE_Handle handle, int bitCount, int dpi);

// The condition of a failed SANE call.
TW_UINT16 SaneCondition(SANE_Status status);

} // namespace acq::sane
