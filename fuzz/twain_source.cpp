// Fuzz target: the virtual scanner's DS_Entry fed any sequence of triplets.
// Each step of the input is four bytes (flags, data argument type, message,
// record length) and the record's bytes; pointers inside a record are set
// to valid blocks (a malloc'ed container from the record's bytes, an
// application event, the manager's entry point). Every container and
// bitmap the source hands back must check and is freed; the source is
// closed and dropped after each input.
#include "twaindsm/protocol/Containers.h"
#include "twaindsm/protocol/Dib.h"
#include "twaindsm/sources/virtual/VirtualScanner.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The largest image an input may ask the page function to compute.
constexpr long long kFuzzMostPixels = 1 << 21;

TW_UINT16 FuzzDsmEntry(pTW_IDENTITY, pTW_IDENTITY, TW_UINT32, TW_UINT16, TW_UINT16, TW_MEMREF)
{
    return TWRC_SUCCESS;
}

void FuzzPost(void*, uint32_t, void*) {}

constexpr TW_UINT16 kFuzzDats[] = {DAT_NULL,        DAT_CAPABILITY,  DAT_EVENT,      DAT_IDENTITY,
                                   DAT_PENDINGXFERS, DAT_STATUS,     DAT_USERINTERFACE, DAT_ENTRYPOINT,
                                   DAT_IMAGEINFO,   DAT_IMAGELAYOUT, DAT_IMAGENATIVEXFER, DAT_IMAGEMEMXFER,
                                   0x7777};
constexpr TW_UINT16 kFuzzMsgs[] = {MSG_GET,     MSG_GETCURRENT, MSG_GETDEFAULT, MSG_GETFIRST, MSG_GETNEXT,
                                   MSG_SET,     MSG_RESET,      MSG_OPENDS,     MSG_CLOSEDS,  MSG_ENABLEDS,
                                   MSG_DISABLEDS, MSG_PROCESSEVENT, MSG_ENDXFER, MSG_QUERYSUPPORT, 0x9999};

// The image a transfer would bring is small enough to compute.
bool FuzzTransferAffordable(acq::source::TSource& source, pTW_IDENTITY app)
{
    TW_IMAGEINFO info{};
    if (source.Entry(app, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS) return true;
    return (long long)info.ImageWidth * info.ImageLength <= kFuzzMostPixels;
}

void FuzzCheckContainer(const TW_CAPABILITY& cap)
{
    if (!acq::CheckContainer(cap.ConType, cap.hContainer, acq::BlockSize(cap.hContainer))) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<acq::source::TSource> source = acq::virt::MakeVirtualSource();
    TW_IDENTITY app{};
    app.Id = 1;
    TW_POSTTARGET target{&FuzzPost, nullptr};
    TW_APPEVENT appEvent{7, nullptr};
    std::size_t pos = 0;
    while (size - pos >= 4) {
        const std::uint8_t flags = data[pos];
        const TW_UINT32 dg = (flags & 1) ? DG_IMAGE : DG_CONTROL;
        const TW_UINT16 dat = kFuzzDats[data[pos + 1] % std::size(kFuzzDats)];
        const TW_UINT16 msg = kFuzzMsgs[data[pos + 2] % std::size(kFuzzMsgs)];
        const std::size_t length = std::min<std::size_t>(data[pos + 3], size - pos - 4);
        pos += 4;
        // Every record is at least as large as the largest the source reads.
        std::vector<unsigned char> record(std::max<std::size_t>(length, 512), 0);
        std::memcpy(record.data(), data + pos, length);
        pos += length;
        void* mine = nullptr;
        switch (dat) {
        case DAT_CAPABILITY: {
            TW_CAPABILITY cap{};
            std::memcpy(&cap.Cap, record.data(), 2);
            cap.ConType = (record[3] & 0x80) ? TW_UINT16(record[2]) : TW_UINT16(TWON_ARRAY + (record[2] & 3));
            if (length > 4) {
                mine = std::malloc(length - 4);
                std::memcpy(mine, record.data() + 4, length - 4);
            }
            cap.hContainer = mine;
            std::memcpy(record.data(), &cap, sizeof cap);
            break;
        }
        case DAT_USERINTERFACE: {
            const TW_HANDLE parent = &target;
            std::memcpy(record.data() + offsetof(TW_USERINTERFACE, hParent), &parent, sizeof parent);
            break;
        }
        case DAT_EVENT: {
            const TW_MEMREF event = &appEvent;
            std::memcpy(record.data() + offsetof(TW_EVENT, pEvent), &event, sizeof event);
            break;
        }
        case DAT_ENTRYPOINT: {
            const DSMENTRYPROC entry = (record[4] & 1) ? &FuzzDsmEntry : nullptr;
            std::memcpy(record.data() + offsetof(TW_ENTRYPOINT, DSM_Entry), &entry, sizeof entry);
            break;
        }
        case DAT_IMAGENATIVEXFER:
            std::memset(record.data(), 0, sizeof(TW_HANDLE));
            if (dg == DG_IMAGE && !FuzzTransferAffordable(*source, &app)) continue;
            break;
        default: break;
        }
        pTW_IDENTITY origin = (flags & 2) ? nullptr : &app;
        void* pData = (flags & 4) ? nullptr : record.data();
        const TW_UINT16 rc = source->Entry(origin, dg, dat, msg, pData);
        if (dat == DAT_CAPABILITY && pData) {
            TW_CAPABILITY cap;
            std::memcpy(&cap, record.data(), sizeof cap);
            if (cap.hContainer != mine) {
                if (rc != TWRC_SUCCESS || !cap.hContainer) std::abort(); // only a success hands one out
                FuzzCheckContainer(cap);
                std::free(cap.hContainer);
            }
        }
        std::free(mine);
        if (dat == DAT_IMAGENATIVEXFER && pData) {
            TW_HANDLE dib = nullptr;
            std::memcpy(&dib, record.data(), sizeof dib);
            if ((rc == TWRC_XFERDONE) != (dib != nullptr)) std::abort();
            if (dib) {
                acq::TDibLayout layout;
                if (!acq::CheckDib(dib, acq::BlockSize(dib), layout, nullptr)) std::abort();
                std::free(dib);
            }
        }
    }
    // Closed the way an application closes it; the rest goes with the source.
    TW_PENDINGXFERS pending{};
    TW_USERINTERFACE ui{};
    source->Entry(&app, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    source->Entry(&app, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
    source->Entry(&app, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    source->Entry(&app, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr);
    return 0;
}
