// The capabilities a source negotiates: one table row per capability says
// its item type, whether it can be set, and how its values are read and set.
#include "twaindsm/protocol/Containers.h"
#include "twaindsm/sources/common/Source.h"

#include <cstdlib>
#include <iterator>

namespace acq::source {

namespace {

using TCapResult = TSource::TResult;

// Every refusal is TWRC_FAILURE; only the condition code differs.
TCapResult CapFailure(TW_UINT16 cc)
{
    return {TWRC_FAILURE, cc};
}

// Both the gate for every request and, in this order, the array reported for CAP_SUPPORTEDCAPS.
constexpr TW_UINT16 kSupportedCaps[] = {CAP_XFERCOUNT,     ICAP_XFERMECH,       ICAP_PIXELTYPE,
                                        ICAP_UNITS,        ICAP_XRESOLUTION,    ICAP_YRESOLUTION,
                                        ICAP_PHYSICALWIDTH, ICAP_PHYSICALHEIGHT, CAP_SUPPORTEDCAPS,
                                        CAP_UICONTROLLABLE};

bool CapSupported(TW_UINT16 id)
{
    return std::find(std::begin(kSupportedCaps), std::end(kSupportedCaps), id) != std::end(kSupportedCaps);
}

// The default covers ICAP_XFERMECH, ICAP_PIXELTYPE, ICAP_UNITS and CAP_SUPPORTEDCAPS.
TW_UINT16 CapItemType(TW_UINT16 id)
{
    switch (id) {
    case CAP_XFERCOUNT: return TWTY_INT16;
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION:
    case ICAP_PHYSICALWIDTH:
    case ICAP_PHYSICALHEIGHT: return TWTY_FIX32;
    case CAP_UICONTROLLABLE: return TWTY_BOOL;
    default: return TWTY_UINT16;
    }
}

// An integer item of any integer item type.
std::optional<long long> CapIntegerItem(TW_UINT16 itemType, TW_UINT32 item)
{
    // The item is cut to the type's width and then sign- or zero-extended: 0xFFFF as TWTY_INT16
    // gives -1, and as TWTY_UINT16 gives 65535; non-integer types give nullopt.
    switch (itemType) {
    case TWTY_INT8: return static_cast<TW_INT8>(item & 0xff);
    case TWTY_UINT8: return static_cast<TW_UINT8>(item & 0xff);
    case TWTY_INT16: return static_cast<TW_INT16>(item & 0xffff);
    case TWTY_UINT16:
    case TWTY_BOOL: return static_cast<TW_UINT16>(item & 0xffff);
    case TWTY_INT32: return static_cast<TW_INT32>(item);
    case TWTY_UINT32: return item;
    default: return std::nullopt;
    }
}

// Returns a new container into the caller's record.
TCapResult CapHandOut(TW_CAPABILITY& cap, TW_UINT16 conType, void* container)
{
    // On a failed allocation the caller's record is left untouched.
    if (!container) return CapFailure(TWCC_LOWMEMORY);
    cap.ConType = conType;
    cap.hContainer = container;
    return {TWRC_SUCCESS, TWCC_SUCCESS};
}

} // namespace

TSource::TResult TSource::GetCapability(TW_UINT16 msg, TW_CAPABILITY& cap) const
{
    const TW_UINT16 id = cap.Cap;
    if (!CapSupported(id)) return CapFailure(TWCC_CAPUNSUPPORTED);
    const TW_UINT16 type = CapItemType(id);
    // MSG_GET, MSG_GETCURRENT and MSG_GETDEFAULT differ only in the container chosen and in
    // whether current or default values are reported.
    const bool wantDefault = msg == MSG_GETDEFAULT;
    switch (id) {
    case CAP_SUPPORTEDCAPS:
        return CapHandOut(cap, TWON_ARRAY,
                          MakeArray(TWTY_UINT16, std::vector<TW_UINT32>(std::begin(kSupportedCaps),
                                                                        std::end(kSupportedCaps))));
    // The scan dialog can always be hidden, so this is reported as true for every message.
    case CAP_UICONTROLLABLE: return CapHandOut(cap, TWON_ONEVALUE, MakeOneValue(type, 1));
    case CAP_XFERCOUNT: {
        const int count = wantDefault ? 1 : m_xferCount;
        // The cast keeps the low 16 bits, so -1 goes out as 0xFFFF, which an INT16 reader takes as
        // -1.
        return CapHandOut(cap, TWON_ONEVALUE, MakeOneValue(type, static_cast<TW_UINT16>(count)));
    }
    case ICAP_PHYSICALWIDTH: return CapHandOut(cap, TWON_ONEVALUE, MakeOneValue(type, Fix32Item(m_info.widthInches)));
    case ICAP_PHYSICALHEIGHT:
        return CapHandOut(cap, TWON_ONEVALUE, MakeOneValue(type, Fix32Item(m_info.heightInches)));
    case ICAP_XFERMECH:
    case ICAP_UNITS: {
        const TW_UINT32 only = id == ICAP_XFERMECH ? TWSX_NATIVE : TWUN_INCHES;
        // These have one allowed value: MSG_GET returns an enumeration of that one item with
        // current and default at index 0.
        if (msg != MSG_GET) return CapHandOut(cap, TWON_ONEVALUE, MakeOneValue(type, only));
        return CapHandOut(cap, TWON_ENUMERATION, MakeEnumeration(type, {only}, 0, 0));
    }
    case ICAP_PIXELTYPE: {
        if (msg != MSG_GET)
            return CapHandOut(cap, TWON_ONEVALUE,
                              MakeOneValue(type, wantDefault ? m_info.defaultPixelType : m_settings.pixelType));
        std::vector<TW_UINT32> items(m_info.pixelTypes.begin(), m_info.pixelTypes.end());
        // Current and default are given as positions in the device's list of pixel types.
        const auto indexOf = [&](TW_UINT16 value) {
            return static_cast<TW_UINT32>(std::find(items.begin(), items.end(), value) - items.begin());
        };
        return CapHandOut(cap, TWON_ENUMERATION,
                          MakeEnumeration(type, items, indexOf(m_settings.pixelType), indexOf(m_info.defaultPixelType)));
    }
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION: {
        if (msg != MSG_GET)
            return CapHandOut(cap, TWON_ONEVALUE,
                              MakeOneValue(type, Fix32Item(wantDefault ? m_info.defaultDpi : m_settings.dpi)));
        // Any whole dpi from minimum to maximum is allowed, hence the step of 1.
        return CapHandOut(cap, TWON_RANGE,
                          MakeRange(type, Fix32Item(m_info.minDpi), Fix32Item(m_info.maxDpi), Fix32Item(1),
                                    Fix32Item(m_info.defaultDpi), Fix32Item(m_settings.dpi)));
    }
    default: return CapFailure(TWCC_CAPUNSUPPORTED);
    }
}

TSource::TResult TSource::SetCapability(TW_CAPABILITY& cap)
{
    const TW_UINT16 id = cap.Cap;
    if (!CapSupported(id)) return CapFailure(TWCC_CAPUNSUPPORTED);
    // Settings are only negotiated in state 4, after the source is opened and before the user
    // interface is enabled.
    if (m_state != 4) return CapFailure(TWCC_SEQERROR);
    // The container is the caller's: read it only as far as it reaches.
    const void* block = cap.hContainer;
    if (!block || !CheckContainer(cap.ConType, block, BlockSize(block))) return CapFailure(TWCC_BADVALUE);
    const auto item = CurrentItem(cap.ConType, block, BlockSize(block));
    if (!item) return CapFailure(TWCC_BADVALUE);
    TW_UINT16 itemType = 0;
    // Every TWAIN container starts with its item type, which is read here from the block.
    std::memcpy(&itemType, block, sizeof itemType);
    if (CapItemType(id) == TWTY_FIX32) {
        if (itemType != TWTY_FIX32) return CapFailure(TWCC_BADVALUE);
        // Both resolutions set the one shared dpi, so setting X also changes Y.
        if (id == ICAP_XRESOLUTION || id == ICAP_YRESOLUTION) return SetDpi(ItemFix32(*item));
        return CapFailure(TWCC_BADVALUE); // the bed's size is the device's
    }
    const auto value = CapIntegerItem(itemType, *item);
    if (!value) return CapFailure(TWCC_BADVALUE);
    switch (id) {
    case CAP_XFERCOUNT:
        // -1 stands for any number of images; 0, or anything above 32767, is refused.
        if (*value != -1 && (*value < 1 || *value > 0x7fff)) return CapFailure(TWCC_BADVALUE);
        m_xferCount = static_cast<int>(*value);
        return {TWRC_SUCCESS, TWCC_SUCCESS};
    case ICAP_XFERMECH:
        return *value == TWSX_NATIVE ? TCapResult{TWRC_SUCCESS, TWCC_SUCCESS} : CapFailure(TWCC_BADVALUE);
    case ICAP_UNITS:
        return *value == TWUN_INCHES ? TCapResult{TWRC_SUCCESS, TWCC_SUCCESS} : CapFailure(TWCC_BADVALUE);
    case ICAP_PIXELTYPE:
        // The value may come from a 32-bit item, so it is range-checked before narrowing.
        if (*value < 0 || *value > 0xffff) return CapFailure(TWCC_BADVALUE);
        return SetPixelType(static_cast<TW_UINT16>(*value));
    // Only CAP_SUPPORTEDCAPS and CAP_UICONTROLLABLE reach this case.
    default: return CapFailure(TWCC_BADVALUE); // read only
    }
}

TSource::TResult TSource::ResetCapability(TW_CAPABILITY& cap)
{
    const TW_UINT16 id = cap.Cap;
    if (!CapSupported(id)) return CapFailure(TWCC_CAPUNSUPPORTED);
    if (m_state != 4) return CapFailure(TWCC_SEQERROR);
    switch (id) {
    case CAP_XFERCOUNT: m_xferCount = 1; break;
    case ICAP_PIXELTYPE: SetPixelType(m_info.defaultPixelType); break;
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION: SetDpi(m_info.defaultDpi); break;
    // The remaining capabilities have fixed values, so there is nothing to reset.
    default: break;
    }
    // The reply carries the value now in force as a one-value container, as MSG_GETCURRENT would.
    return GetCapability(MSG_GETCURRENT, cap);
}

} // namespace acq::source
