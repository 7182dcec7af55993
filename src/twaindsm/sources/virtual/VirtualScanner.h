// The virtual scanner: an A4 flat bed that scans the computed test page.
#pragma once

#include "twaindsm/sources/common/Source.h"

#include <memory>

namespace acq::virt {

// A new source around a virtual scanner, closed (state 3).
std::unique_ptr<acq::source::TSource> MakeVirtualSource();

// The identity the virtual scanner answers with.
TW_IDENTITY VirtualIdentity();

} // namespace acq::virt
