// The device behind a scanner source: what the shared source code (the state
// machine, the capabilities, the dialog) asks of the virtual scanner and of
// the bridge to SANE.
#pragma once

#include <acqmgr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace acq::source {

// What an open device offers; fixed while it is open.
struct TDeviceInfo {
    double widthInches = 0;  // the bed
    double heightInches = 0;
    int minDpi = 25;
    int maxDpi = 1200;
    int defaultDpi = 150;
    std::vector<TW_UINT16> pixelTypes; // TWPT_ values, ascending
    TW_UINT16 defaultPixelType = TWPT_RGB;
};

// The scan area in inches from the bed's top left corner.
struct TArea {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct TScanSettings {
    int dpi = 150; // the same across and down
    TW_UINT16 pixelType = TWPT_RGB;
    TArea area;
};

// What a transfer will bring.
struct TImageShape {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The end of a scan: rc TWRC_XFERDONE with a malloc'ed bitmap, TWRC_CANCEL,
// or TWRC_FAILURE with the condition.
struct TScanOutcome {
    TW_UINT16 rc = TWRC_FAILURE;
    TW_UINT16 cc = TWCC_BUMMER;
    void* dib = nullptr;
};

class TScanDevice {
public:
    virtual ~TScanDevice() = default;
    // The identity MSG_GET answers while the source is closed; false with
    // *cc when there is none.
    virtual bool DefaultIdentity(TW_IDENTITY& identity, TW_UINT16& cc) = 0;
    // One identity per device for MSG_GETFIRST/MSG_GETNEXT; nullopt when the
    // file drives one device only.
    virtual std::optional<std::vector<TW_IDENTITY>> Identities() { return std::nullopt; }
    // Opens the device named by identity; returns the condition (TWCC_SUCCESS).
    virtual TW_UINT16 Open(const TW_IDENTITY& identity, TDeviceInfo& info) = 0;
    virtual void Close() = 0;
    // The size of the image a scan with settings brings; returns the condition.
    virtual TW_UINT16 Shape(const TScanSettings& settings, TImageShape& shape) = 0;
    virtual TScanOutcome Scan(const TScanSettings& settings) = 0;
    // Ends a scan that was started and not read to its end.
    virtual void Cancel() {}
};

// Bits per pixel of a native transfer of a pixel type.
inline int BitCountOf(TW_UINT16 pixelType)
{
    return pixelType == TWPT_BW ? 1 : pixelType == TWPT_GRAY ? 8 : 24;
}

// Pixels along a side of `inches` at dpi: at least one.
inline std::int32_t PixelsAlong(double inches, int dpi)
{
    return static_cast<std::int32_t>(std::max<long>(1, std::lround(inches * dpi)));
}

} // namespace acq::source
