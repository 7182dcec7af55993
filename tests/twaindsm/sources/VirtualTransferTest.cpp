// The virtual scanner's native transfer: the bitmap's form, its size and
// resolution, and every pixel against the test page.
#include "support/PackedValue.h"
#include "twaindsm/sources/SourceHarness.h"
#include "twaindsm/sources/virtual/TestPage.h"

#include "twaindsm/protocol/Dib.h"

#include <cmath>

using namespace sourcetest;

namespace {

// Each test runs against the virtual data source, so every transfer compares against the pixels
// that the test page functions predict.
class VirtualTransfer : public SourceFixture {
protected:
    VirtualTransfer() : SourceFixture(KELDRA_VIRTUAL_DS) {}
};

// One row of the table: the settings a scan is made with, and the bitmap depth expected from them.
struct TTransferCase {
    TW_UINT16 pixelType;
    int dpi;
    double left, top, right, bottom; // mm; right 0: the whole bed
    // Expected bits per pixel: 24 for the RGB cases, 8 for grey and 1 for black and white.
    int bitCount;
};

// The colour pixel (x, y) of a scan must have, as the bitmap's palette shows it.
TDibPixel ExpectedPixel(const TTransferCase& c, double leftInches, double topInches, int x, int y)
{
    // The page colour is sampled at each pixel's centre in millimetres, counted from the frame's
    // left and top edges, which are given in inches.
    const acq::source::TRgb colour = acq::virt::PageColour(acq::virt::PixelCentreMm(leftInches, c.dpi, x),
                                                           acq::virt::PixelCentreMm(topInches, c.dpi, y));
    if (c.bitCount == 24) return {colour.r, colour.g, colour.b};
    unsigned grey = acq::source::GreyOf(colour);
    // One-bit scans keep only black or white: grey at or above kWhiteFrom becomes 255 and anything
    // darker becomes 0.
    if (c.bitCount == 1) grey = grey >= acq::source::kWhiteFrom ? 255 : 0;
    return {grey, grey, grey};
}

TEST_F(VirtualTransfer, BitmapMatchesSettingsAndTestPage)
{
    const TTransferCase cases[] = {
        {TWPT_RGB, 150, 0, 0, 0, 0, 24},
        {TWPT_GRAY, 100, 20, 10, 120, 90, 8},
        {TWPT_BW, 72, 50, 100, 160, 200, 1},
        {TWPT_RGB, 300, 95, 138, 115, 158, 24},
        {TWPT_RGB, 25, 0.5, 0.5, 209.5, 296.5, 24},
    };
    // Each case opens the source, scans and ends the transfer, so no capability setting carries
    // over to the next case.
    for (const TTransferCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel type " << c.pixelType << " at " << c.dpi << " dpi");
        ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
        ASSERT_EQ(Source().SetOne(ICAP_PIXELTYPE, TWTY_UINT16, c.pixelType), TWRC_SUCCESS);
        ASSERT_EQ(Source().SetOne(ICAP_XRESOLUTION, TWTY_FIX32, acq::Fix32Item(c.dpi)), TWRC_SUCCESS);
        // A right edge of 0 keeps the source's default frame, which the row's comment gives as the
        // whole bed.
        if (c.right > 0) {
            ASSERT_EQ(Source().SetFrameMm(c.left, c.top, c.right, c.bottom), TWRC_SUCCESS);
        }
        // The frame is read back rather than taken from the requested millimetres, so the expected
        // size follows the frame the source actually holds. For example, 20 to 120 mm at 100 dpi
        // spans about 3.937 inches, or 393.7 pixels, which rounds to 394.
        const TW_FRAME frame = Source().Frame();
        const double left = acq::FromFix32(frame.Left), top = acq::FromFix32(frame.Top);
        const auto width = static_cast<std::int32_t>(std::lround((acq::FromFix32(frame.Right) - left) * c.dpi));
        const auto height = static_cast<std::int32_t>(std::lround((acq::FromFix32(frame.Bottom) - top) * c.dpi));
        ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);

        TW_IMAGEINFO info{};
        ASSERT_EQ(Source().Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
        EXPECT_EQ(PackedValue(info.ImageWidth), width);
        EXPECT_EQ(PackedValue(info.ImageLength), height);
        EXPECT_EQ(acq::FromFix32(info.XResolution), c.dpi);
        EXPECT_EQ(acq::FromFix32(info.YResolution), c.dpi);
        EXPECT_EQ(info.BitsPerPixel, c.bitCount);
        EXPECT_EQ(info.SamplesPerPixel, c.bitCount == 24 ? 3 : 1);
        EXPECT_EQ(info.PixelType, c.pixelType);
        EXPECT_EQ(info.Compression, 0);

        TW_HANDLE dib = nullptr;
        // A native transfer of the single page must report XFERDONE and hand back the bitmap's
        // handle.
        ASSERT_EQ(Source().Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_XFERDONE);
        ASSERT_NE(dib, nullptr);
        acq::TDibLayout layout;
        const char* reason = nullptr;
        // CheckDib fills the layout that PixelAt needs, and it names the reason when the header or
        // size is inconsistent.
        ASSERT_TRUE(acq::CheckDib(dib, acq::BlockSize(dib), layout, &reason)) << reason;
        EXPECT_EQ(layout.width, width);
        EXPECT_EQ(layout.height, height);
        EXPECT_TRUE(layout.bottomUp);
        EXPECT_EQ(layout.bitCount, c.bitCount);
        EXPECT_EQ(layout.xPelsPerMeter, acq::PixelsPerMeter(c.dpi));
        EXPECT_EQ(acq::DotsPerInch(layout.xPelsPerMeter), c.dpi);
        // The Y resolution and compression are read straight from the header, because the layout
        // checks above only cover the X resolution.
        const auto* header = static_cast<const TW_DIBHEADER*>(dib);
        EXPECT_EQ(PackedValue(header->biYPelsPerMeter), acq::PixelsPerMeter(c.dpi));
        EXPECT_EQ(PackedValue(header->biCompression), 0u);

        int wrong = 0;
        // Reporting stops after five mismatched pixels so that one broken case does not flood the
        // output.
        for (std::int32_t y = 0; y < height && wrong < 5; ++y)
            for (std::int32_t x = 0; x < width && wrong < 5; ++x) {
                const TDibPixel expected = ExpectedPixel(c, left, top, x, y);
                const TDibPixel got = PixelAt(dib, layout, x, y);
                if (got != expected) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << got << " instead of " << expected;
                    ++wrong;
                }
            }
        std::free(dib);
        TW_PENDINGXFERS pending{};
        // Ending the transfer must leave no pending images, since each scan yields exactly one
        // page.
        ASSERT_EQ(Source().Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
        EXPECT_EQ(PackedValue(pending.Count), 0);
        // The source is returned to its starting state before the next case opens it again.
        Source().Unwind();
    }
}

// Landmarks of the page found where they lie, independent of the page
// function: at 100 dpi a pixel is 0.254 mm wide.
TEST_F(VirtualTransfer, LandmarksOfTheTestPage)
{
    ASSERT_EQ(Source().Open(), TWRC_SUCCESS);
    ASSERT_EQ(Source().SetOne(ICAP_XRESOLUTION, TWTY_FIX32, acq::Fix32Item(100)), TWRC_SUCCESS);
    ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
    TW_HANDLE dib = nullptr;
    ASSERT_EQ(Source().Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_XFERDONE);
    acq::TDibLayout layout;
    ASSERT_TRUE(acq::CheckDib(dib, acq::BlockSize(dib), layout, nullptr));
    // 210 mm is 8.27 inches, which is 826.8 pixels at 100 dpi and rounds to 827. Likewise, 297 mm
    // gives 1169.3 pixels, which rounds to 1169.
    EXPECT_EQ(layout.width, 827);  // 210 mm
    EXPECT_EQ(layout.height, 1169); // 297 mm
    const auto at = [&](double xMm, double yMm) {
        // Truncating the coordinates picks the pixel that holds the point. For example, 105 mm
        // divided by 0.254 is 413.4, so the point falls in column 413.
        return PixelAt(dib, layout, static_cast<int>(xMm / 0.254), static_cast<int>(yMm / 0.254));
    };
    EXPECT_EQ(at(0.5, 0.5), (TDibPixel{0, 0, 0}));       // the frame
    EXPECT_EQ(at(209, 150), (TDibPixel{0, 0, 0}));
    EXPECT_EQ(at(105, 148.5), (TDibPixel{255, 0, 0}));   // the crosshair
    EXPECT_EQ(at(105, 135), (TDibPixel{255, 0, 0}));
    EXPECT_EQ(at(120, 148.5), (TDibPixel{255, 0, 0}));
    EXPECT_EQ(at(30, 65), (TDibPixel{255, 0, 0}));       // the bars
    EXPECT_EQ(at(60, 65), (TDibPixel{0, 255, 0}));
    EXPECT_EQ(at(90, 65), (TDibPixel{0, 0, 255}));
    EXPECT_EQ(at(180, 65), (TDibPixel{255, 255, 0}));
    EXPECT_EQ(at(25.5, 100.1), (TDibPixel{0, 128, 255}));  // a grid line
    EXPECT_EQ(at(25, 105), (TDibPixel{255, 255, 255})); // between the lines
    // Only the ends of the ramp are checked: near black on the left with equal channels, and near
    // white on the right.
    const TDibPixel dark = at(16, 30); // the ramp
    const TDibPixel light = at(194, 30);
    EXPECT_EQ(dark.r, dark.g);
    EXPECT_LT(dark.r, 10u);
    EXPECT_GT(light.r, 245u);
    std::free(dib);
}

} // namespace
