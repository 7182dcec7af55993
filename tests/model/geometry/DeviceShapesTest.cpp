/*
 * Tests the device-pixel regions built around a segment and around a turned rectangle, and the
 * rotation helpers that set and reset a canvas world transform. LineRegion results are checked at
 * chosen pixels and against their bounding boxes, then pixel by pixel over a 70 × 70 grid using an
 * independent SegmentFrame measure. RotatedRectRegion is checked at 0, a quarter turn and 45
 * degrees about a fixed origin. RecordingCanvas stands in for a canvas and records only the
 * world-transform calls, so SetDCRotation and ResetDCRotation can be inspected through it.
 */
#include "model/geometry/DeviceShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {


// Distance of the pixel centre (x + 0.5, y + 0.5) along and across the
// segment a–b, measured from a.
struct SegmentFrame {
    // along is negative for pixels before a and exceeds the segment length past b; across is never
    // negative because FrameOf takes its absolute value.
    double along = 0;
    double across = 0;
};

// Projects the pixel centre onto the unit vector of a–b and onto its normal; for a = (10, 10), b =
// (50, 40), u = (0.8, 0.6), and pixel (10, 10) gives p = (0.5, 0.5), along 0.4 + 0.3 = 0.7, across
// |−0.3 + 0.4| = 0.1.
SegmentFrame FrameOf(QPoint a, QPoint b, int x, int y) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len = std::hypot(dx, dy);
    // A zero-length segment falls back to the unit vector (1, 0), so along is the X offset and
    // across the absolute Y offset instead of a division by zero.
    const double ux = len > 0 ? dx / len : 1, uy = len > 0 ? dy / len : 0;
    const double px = x + 0.5 - a.x(), py = y + 0.5 - a.y();
    return SegmentFrame{px * ux + py * uy, std::abs(-px * uy + py * ux)};
}

TEST(LineRegionTest, HorizontalSegment) {
    const QPoint a(10, 10), b(50, 10);
    const TDeviceRegion region = LineRegion(a, b);
    for (int x = 10; x <= 50; ++x) EXPECT_TRUE(region.Contains(x, 10)) << x;
    // 2 pixels to each side and beyond each end (the right and bottom edge
    // of a polygon region are left out, so the last pixel is b.X + 1).
    EXPECT_TRUE(region.Contains(8, 10));
    EXPECT_TRUE(region.Contains(51, 10));
    EXPECT_TRUE(region.Contains(30, 8));
    EXPECT_TRUE(region.Contains(30, 11));
    // Column 7 is three pixels before a, and rows 6 and 14 are four pixels off the line, all past
    // the 2-pixel band.
    EXPECT_FALSE(region.Contains(7, 10));
    EXPECT_FALSE(region.Contains(53, 10));
    EXPECT_FALSE(region.Contains(30, 6));
    EXPECT_FALSE(region.Contains(30, 14));
    // The rectangle reads left, top, right, bottom: 50 + 2 = 52 and 10 + 2 = 12 are the first
    // column and row outside.
    EXPECT_EQ(region.BoundingBox(), (TDeviceRect{8, 8, 52, 12}));
    // The same outline from the other end.
    EXPECT_EQ(LineRegion(b, a).BoundingBox(), (TDeviceRect{8, 8, 52, 12}));
}

TEST(LineRegionTest, EveryPixelAroundSlopedSegments) {
    // Rounding the corners moves the outline by at most √2/2 pixel, so pixels
    // well inside the 2-pixel band are in and pixels 4 pixels off are out.
    const struct {
        // The cases cover a reversed segment, both slopes, a vertical one and a horizontal one
        // running leftwards.
        QPoint a, b;
    } cases[] = {
        {{10, 10}, {50, 40}}, {{50, 40}, {10, 10}}, {{20, 60}, {60, 15}}, {{30, 5}, {30, 45}}, {{40, 20}, {5, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x() << "," << c.a.y() << " - " << c.b.x() << "," << c.b.y());
        const TDeviceRegion region = LineRegion(c.a, c.b);
        const double len = std::hypot(c.b.x() - c.a.x(), c.b.y() - c.a.y());
        int inside = 0;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 70; ++x) {
                const SegmentFrame f = FrameOf(c.a, c.b, x, y);
                // 1.25 stays below 2 − √2/2 ≈ 1.29, so corner rounding cannot push these pixels
                // out.
                if (f.across <= 1.25 && f.along >= -1.25 && f.along <= len + 1.25) {
                    EXPECT_TRUE(region.Contains(x, y)) << x << "," << y;
                    ++inside;
                }
                // Pixels between 1.25 and 4 from the segment are left unchecked, since rounding
                // may put them either side.
                if (f.across >= 4 || f.along <= -4 || f.along >= len + 4) {
                    EXPECT_FALSE(region.Contains(x, y)) << x << "," << y;
                }
            }
        }
        // Guards the test itself: at least as many in-band pixels as the segment is long must have
        // been checked, so the first branch really ran.
        EXPECT_GT(inside, static_cast<int>(len));
    }
}

// A zero-length segment still gets the 2-pixel margin on every side: 5 − 2 = 3 to 5 + 2 = 7.
TEST(LineRegionTest, SinglePointGivesSmallSquare) {
    const TDeviceRegion region = LineRegion(QPoint(5, 5), QPoint(5, 5));
    EXPECT_EQ(region.BoundingBox(), (TDeviceRect{3, 3, 7, 7}));
    EXPECT_TRUE(region.Contains(5, 5));
}

TEST(RotatedRectRegionTest, TurnsAboutTheOrigin) {
    const QPoint origin(100, 100);
    EXPECT_EQ(RotatedRectRegion(origin, 0, 20, 10).BoundingBox(), (TDeviceRect{100, 100, 120, 110}));
    // A quarter turn takes the width along +Y and the height along −X.
    const TDeviceRegion quarter = RotatedRectRegion(origin, std::numbers::pi / 2, 20, 10);
    EXPECT_EQ(quarter.BoundingBox(), (TDeviceRect{90, 100, 100, 120}));
    EXPECT_TRUE(quarter.Contains(95, 110));
    EXPECT_FALSE(quarter.Contains(105, 105));

    // With a 45-degree turn the corners land at (100, 100), (114.1, 114.1), (85.9, 114.1) and
    // (100, 128.3), which the bounding box below rounds to 86..114 by 100..128.
    const TDeviceRegion diagonal = RotatedRectRegion(origin, std::numbers::pi / 4, 20, 20);
    // The square turned by 45 degrees stands on its corner at the origin.
    EXPECT_TRUE(diagonal.Contains(100, 110));
    EXPECT_TRUE(diagonal.Contains(100, 125));
    // (110, 102) lies below the edge from the origin to (114.1, 114.1) and (90, 102) below the
    // mirror edge, so both are outside.
    EXPECT_FALSE(diagonal.Contains(110, 102));
    EXPECT_FALSE(diagonal.Contains(90, 102));
    EXPECT_EQ(diagonal.BoundingBox(), (TDeviceRect{86, 100, 114, 128}));
}

// Records the world transforms it is given; every other call does nothing.
class RecordingCanvas : public TCanvas {
public:
    // One entry per SetWorldTransform call, in call order.
    std::vector<TXForm> Transforms;
    int Resets = 0;

    void SetPen(const TPenSpec&) override {}
    TPenSpec Pen() const override { return {}; }
    void SetBrush(const TBrushSpec&) override {}
    TBrushSpec Brush() const override { return {}; }
    void SetFont(const TFontSpec&) override {}
    TFontSpec Font() const override { return {}; }
    void SetPenMode(TPenMode) override {}
    TPenMode PenMode() const override { return TPenMode::pmCopy; }
    void SetTextCharacterExtra(int) override {}
    int TextCharacterExtra() const override { return 0; }
    void SetBackgroundTransparent(bool) override {}
    bool BackgroundTransparent() const override { return true; }
    void SetBackgroundColor(TColor) override {}
    TColor BackgroundColor() const override { return 0xFFFFFF; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    QPoint PenPosition() const override { return {}; }
    void Polyline(std::span<const QPoint>) override {}
    void Polygon(std::span<const QPoint>, TPolyFillMode) override {}
    void PolyBezier(std::span<const QPoint>) override {}
    void Rectangle(int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void Arc(int, int, int, int, int, int, int, int) override {}
    void Chord(int, int, int, int, int, int, int, int) override {}
    void Pie(int, int, int, int, int, int, int, int) override {}
    void FillRect(const TDeviceRect&, const TBrushSpec&) override {}
    void TextOut(int, int, const QString&) override {}
    QSize TextExtent(const QString&) override { return {}; }
    TTextMetrics TextMetrics() override { return {}; }
    void BeginPath() override {}
    void EndPath() override {}
    void AbortPath() override {}
    void StrokePath() override {}
    void FillPath() override {}
    void StrokeAndFillPath() override {}
    TDeviceRegion PathToRegion() override { return {}; }
    void SelectClipRegion(const TDeviceRegion*) override {}
    void IntersectClipRect(const TDeviceRect&) override {}
    void SetWorldTransform(const TXForm& xform) override { Transforms.push_back(xform); }
    void ResetWorldTransform() override { ++Resets; }
    // Reports the last transform set, or a default TXForm before any call; ResetWorldTransform
    // does not clear the record.
    TXForm WorldTransform() const override { return Transforms.empty() ? TXForm{} : Transforms.back(); }
    void DrawBitmap(int, int, const QImage&) override {}
    void StretchBitmap(const TDeviceRect&, const QImage&) override {}
    void SaveState() override {}
    void RestoreState() override {}
};

TEST(DCRotationTest, PureRotationAndReset) {
    RecordingCanvas canvas;
    SetDCRotation(canvas, std::numbers::pi / 6);
    ASSERT_EQ(canvas.Transforms.size(), 1u);
    const TXForm& x = canvas.Transforms.front();
    EXPECT_DOUBLE_EQ(x.M11, std::cos(std::numbers::pi / 6));
    EXPECT_DOUBLE_EQ(x.M12, 0.5);
    // M12 = sin 30° = 0.5 and M21 = −sin 30°, the rotation matrix for row vectors: (x, y) maps to
    // (x·M11 + y·M21, x·M12 + y·M22).
    EXPECT_DOUBLE_EQ(x.M21, -0.5);
    EXPECT_DOUBLE_EQ(x.M22, std::cos(std::numbers::pi / 6));
    EXPECT_EQ(x.Dx, 0);
    EXPECT_EQ(x.Dy, 0);
    // The transform maps (1, 0) onto the ray of the angle.
    EXPECT_NEAR(1 * x.M11 + 0 * x.M21, std::cos(std::numbers::pi / 6), 1e-15);
    EXPECT_NEAR(1 * x.M12 + 0 * x.M22, std::sin(std::numbers::pi / 6), 1e-15);
    // Setting the rotation alone must not also reset the world transform.
    EXPECT_EQ(canvas.Resets, 0);

    ResetDCRotation(canvas);
    EXPECT_EQ(canvas.Resets, 1);
    // Resetting goes through ResetWorldTransform only; no identity transform is pushed in its
    // place.
    EXPECT_EQ(canvas.Transforms.size(), 1u);
}

} // namespace
