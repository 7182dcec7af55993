// The SANE bridge's one export. SANE is initialised on first use and left
// (sane_exit) when the source is unloaded.
#include "twaindsm/sources/sane/SaneDevice.h"

namespace {

acq::source::TSource& SaneBridgeSource()
{
    static const std::unique_ptr<acq::source::TSource> source =
        std::make_unique<acq::source::TSource>(std::make_unique<acq::sane::TSaneDevice>());
    return *source;
}

} // namespace

extern "C" __attribute__((visibility("default"))) TW_UINT16 DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT,
                                                                     TW_UINT16 MSG, TW_MEMREF pData)
{
    return SaneBridgeSource().Entry(pOrigin, DG, DAT, MSG, pData);
}
