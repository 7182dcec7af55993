#include "twaindsm/sources/virtual/VirtualScanner.h"

#include "twaindsm/protocol/Dib.h"
#include "twaindsm/protocol/Identity.h"
#include "twaindsm/sources/virtual/TestPage.h"

namespace acq::virt {

namespace {

using namespace acq::source;

class TVirtualDevice final : public TScanDevice {
public:
    bool DefaultIdentity(TW_IDENTITY& identity, TW_UINT16&) override
    {
        identity = VirtualIdentity();
        return true;
    }

    TW_UINT16 Open(const TW_IDENTITY&, TDeviceInfo& info) override
    {
        info.widthInches = kPageWidthMm / 25.4;
        info.heightInches = kPageHeightMm / 25.4;
        info.minDpi = 25;
        info.maxDpi = 1200;
        info.defaultDpi = 150;
        info.pixelTypes = {TWPT_BW, TWPT_GRAY, TWPT_RGB};
        info.defaultPixelType = TWPT_RGB;
        return TWCC_SUCCESS;
    }

    void Close() override {}

    TW_UINT16 Shape(const TScanSettings& settings, TImageShape& shape) override
    {
        shape.width = PixelsAlong(settings.area.right - settings.area.left, settings.dpi);
        shape.height = PixelsAlong(settings.area.bottom - settings.area.top, settings.dpi);
        return TWCC_SUCCESS;
    }

    TScanOutcome Scan(const TScanSettings& settings) override
    {
        TImageShape shape;
        Shape(settings, shape);
        std::size_t size = 0;
        void* dib = MakeDib(shape.width, shape.height, BitCountOf(settings.pixelType), settings.dpi, &size);
        if (!dib) return {TWRC_FAILURE, TWCC_LOWMEMORY, nullptr};
        const TDibWriter writer(dib, size);
        if (!writer.Valid()) {
            std::free(dib);
            return {TWRC_FAILURE, TWCC_BUMMER, nullptr};
        }
        std::vector<double> across(static_cast<std::size_t>(shape.width));
        for (std::int32_t x = 0; x < shape.width; ++x) across[std::size_t(x)] = PixelCentreMm(settings.area.left, settings.dpi, x);
        for (std::int32_t y = 0; y < shape.height; ++y) {
            unsigned char* row = writer.Row(y);
            const double down = PixelCentreMm(settings.area.top, settings.dpi, y);
            for (std::int32_t x = 0; x < shape.width; ++x) writer.PutRgb(row, x, PageColour(across[std::size_t(x)], down));
        }
        return {TWRC_XFERDONE, TWCC_SUCCESS, dib};
    }
};

} // namespace

TW_IDENTITY VirtualIdentity()
{
    return ImageIdentity(TWCY_GERMANY, "1.0", "KELDRA", "Testscanner", "KELDRA Virtueller Scanner");
}

std::unique_ptr<TSource> MakeVirtualSource()
{
    return std::make_unique<TSource>(std::make_unique<TVirtualDevice>());
}

} // namespace acq::virt
