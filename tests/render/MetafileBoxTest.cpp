// Drawing a metafile into a box of four corners: stretched, mirrored, turned
// and unscaled, with the box's region.
#include "EngineTestSupport.h"
#include "metafile/MetafileRecorder.h"
#include "render/MetafileBox.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

constexpr QRgb kRedPixel = 0xFFFF0000;
constexpr QRgb kBluePixel = 0xFF0000FF;

// 40 × 20 pixels: the left half red, the right half blue.
TMetafile HalfAndHalf() {
    TMetafileRecorder recorder(40, 20, 101.6);
    recorder.SetPen({0, 1, TPenStyle::psClear});
    recorder.SetBrush({kRed, TBrushStyle::bsSolid});
    recorder.Rectangle(0, 0, 21, 21);
    recorder.SetBrush({kBlue, TBrushStyle::bsSolid});
    recorder.Rectangle(20, 0, 41, 21);
    return recorder.Finish();
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

QImage DrawBox(const std::array<TDoublePoint, 4>& corners, bool stretch, TRegionSlot& region,
               const TPlayOptions& options = {}) {
    const TMetafile metafile = HalfAndHalf();
    return Render(160, 160, [&](TVXDrawEngine& engine, TCanvas&) {
        DrawMetafileInBox(engine, metafile, corners, {0, 1, TPenStyle::psSolid}, region, stretch, options);
    });
}

TEST(MetafileBox, StretchesIntoTheBoxAndFillsTheRegionSlot) {
    TRegionSlot region;
    // 4 pixels per millimetre: the box covers device (40, 40) … (120, 80).
    const QImage image = DrawBox({{{10, 10}, {30, 10}, {30, 20}, {10, 20}}}, true, region);
    EXPECT_EQ(At(image, 60, 60), kRedPixel);
    EXPECT_EQ(At(image, 100, 60), kBluePixel);
    EXPECT_EQ(At(image, 30, 60), 0xFFFFFFFFu);
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->Contains(80, 60));
    EXPECT_FALSE(region->Contains(80, 90));
}

TEST(MetafileBox, CornersInReverseOrderMirrorThePicture) {
    TRegionSlot region;
    const QImage image = DrawBox({{{30, 10}, {10, 10}, {10, 20}, {30, 20}}}, true, region);
    EXPECT_EQ(At(image, 60, 60), kBluePixel);
    EXPECT_EQ(At(image, 100, 60), kRedPixel);
}

TEST(MetafileBox, TurnedBoxTurnsThePicture) {
    TRegionSlot region;
    // The width runs downwards from P1 (device (80, 40) → (80, 120)), the height to the left.
    const QImage image = DrawBox({{{20, 10}, {20, 30}, {10, 30}, {10, 10}}}, true, region);
    EXPECT_EQ(At(image, 60, 55), kRedPixel);
    EXPECT_EQ(At(image, 60, 105), kBluePixel);
    EXPECT_EQ(At(image, 100, 80), 0xFFFFFFFFu);
}

TEST(MetafileBox, UnscaledPictureKeepsItsPixelSizeAndCallbackSeesRecords) {
    TRegionSlot region = std::make_unique<TDeviceRegion>(TDeviceRegion::FromRect({0, 0, 1, 1}));
    int records = 0;
    TPlayOptions options;
    options.Filter = [&](TPlayedRecord&) {
        ++records;
        return TRecordAction::Play;
    };
    const QImage image = DrawBox({{{10, 10}, {30, 10}, {30, 20}, {10, 20}}}, false, region, options);
    EXPECT_EQ(At(image, 45, 50), kRedPixel);
    EXPECT_EQ(At(image, 70, 50), kBluePixel);
    EXPECT_EQ(At(image, 100, 50), 0xFFFFFFFFu); // beyond the picture's 40 pixels
    EXPECT_EQ(At(image, 70, 70), 0xFFFFFFFFu);  // below its 20 pixels
    EXPECT_GT(records, 4);
    EXPECT_EQ(region->BoundingBox(), (TDeviceRect{0, 0, 1, 1})); // a filled slot is left alone
}

} // namespace
