// The virtual scanner's one export.
#include "twaindsm/sources/virtual/VirtualScanner.h"

namespace {

acq::source::TSource& VirtualScannerSource()
{
    static const std::unique_ptr<acq::source::TSource> source = acq::virt::MakeVirtualSource();
    return *source;
}

} // namespace

extern "C" __attribute__((visibility("default"))) TW_UINT16 DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT,
                                                                     TW_UINT16 MSG, TW_MEMREF pData)
{
    return VirtualScannerSource().Entry(pOrigin, DG, DAT, MSG, pData);
}
