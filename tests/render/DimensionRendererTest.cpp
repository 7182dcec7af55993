// The dimension renderer: where the lines, arrowheads and texts of a
// dimension land in pixels, its hit region, XOR rubber bands and degenerate
// dimensions.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace enginetest;

namespace {


bool Contains(const TPixelSet& pixels, int x, int y) { return pixels.count({x, y}) > 0; }

TDimensionDrawing Horizontal(const QString& text) {
    TDimensionDrawing d;
    d.Layout = TDimensionLayout::Horizontal;
    d.P1 = DoublePoint(10, 30);
    d.P2 = DoublePoint(50, 30);
    d.P3 = DoublePoint(30, 20);
    d.Text = text;
    d.Font.Name = QStringLiteral("Courier New");
    return d;
}

struct TDrawn {
    QImage Image;
    TRegionSlot Region;
};

TDrawn Draw(const TDimensionDrawing& d, int width = 300, int height = 200) {
    TDrawn drawn;
    drawn.Image = Render(width, height, [&](TVXDrawEngine& engine, TCanvas&) { engine.DrawDimension(d, &drawn.Region); });
    return drawn;
}

// The pixels the dimension's text puts on the picture.
TPixelSet TextPixels(const TDimensionDrawing& d) {
    TDimensionDrawing plain = d;
    plain.Text.clear();
    return Changed(Draw(d).Image, Draw(plain).Image);
}

// True when a pixel of the set lies within one pixel of (x, y).
bool Near(const TPixelSet& pixels, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (pixels.count({x + dx, y + dy})) return true;
    return false;
}

// A horizontal dimension at 100 %: P1 (10, 30) and P2 (50, 30) are the
// pixels (40, 120) and (200, 120); the dimension line is at y = 80.
TEST(DimensionRenderer, HorizontalDimensionAtFullSize) {
    const TDrawn drawn = Draw(Horizontal(QStringLiteral("40")));
    const TPixelSet black = WithColor(drawn.Image, kBlack);
    // Extension lines from 1 mm off the points to 1 mm past the line.
    for (int y = 77; y <= 116; ++y) {
        EXPECT_TRUE(Contains(black, 40, y)) << y;
        EXPECT_TRUE(Contains(black, 200, y)) << y;
    }
    EXPECT_FALSE(Contains(black, 40, 118));
    EXPECT_FALSE(Contains(black, 40, 74));
    // The dimension line between them.
    for (int x = 41; x < 200; x += 7) EXPECT_TRUE(Contains(black, x, 80)) << x;
    // Arrowheads 3.5 mm long and 2 × 1.2 mm wide with their tips at the ends,
    // pointing outwards: filled near the base, nothing beside it.
    for (const auto& [x, y] : {std::pair{50, 83}, std::pair{50, 77}, std::pair{44, 81}, std::pair{190, 83},
                               std::pair{190, 77}, std::pair{196, 79}})
        EXPECT_TRUE(Contains(black, x, y)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{50, 87}, std::pair{50, 73}, std::pair{190, 87}, std::pair{36, 80},
                               std::pair{204, 80}})
        EXPECT_FALSE(Contains(black, x, y)) << x << "," << y;
    // The text: 16 pixels high, above the line, centred between the ends.
    const TPixelSet text = TextPixels(Horizontal(QStringLiteral("40")));
    ASSERT_FALSE(text.empty());
    const TBox box = BoundsOf(text);
    EXPECT_GE(box.MinY, 64);
    EXPECT_LE(box.MaxY, 79);
    EXPECT_NEAR((box.MinX + box.MaxX) / 2.0, 120, 3);
    EXPECT_LT(box.MaxX - box.MinX, 30);
    // Hit region: around the lines, the arrowheads and the text's box.
    ASSERT_NE(drawn.Region, nullptr);
    for (const auto& [x, y] : {std::pair{120, 81}, std::pair{120, 78}, std::pair{41, 100}, std::pair{199, 100},
                               std::pair{120, 70}, std::pair{50, 83}})
        EXPECT_TRUE(drawn.Region->Contains(x, y)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{120, 100}, std::pair{120, 60}, std::pair{30, 80}, std::pair{46, 100}})
        EXPECT_FALSE(drawn.Region->Contains(x, y)) << x << "," << y;
}

TEST(DimensionRenderer, TextOnTheLineInterruptsIt) {
    TDimensionDrawing d = Horizontal(QStringLiteral("888"));
    d.TextPosition = 0;
    const TDrawn drawn = Draw(d);
    // An opaque white cell around the text breaks the line in the middle.
    EXPECT_EQ(Raw(drawn.Image, 120, 80) | 0xFF000000u, kWhite);
    EXPECT_NE(Raw(drawn.Image, 70, 80) | 0xFF000000u, kWhite);
    // Below the line: the text band runs from the line down.
    d.TextPosition = 2;
    const TDrawn below = Draw(d);
    const TBox box = BoundsOf(TextPixels(d));
    EXPECT_GE(box.MinY, 81);
    EXPECT_LE(box.MaxY, 96);
    EXPECT_NEAR((box.MinX + box.MaxX) / 2.0, 120, 3);
}

TEST(DimensionRenderer, LabelsBesideTheEnds) {
    struct TCase {
        int Labeling;
        // Where the text's pixels must lie (x range).
        int MinX, MaxX;
    };
    // Leaders of 2.5 mm (10 pixels) outside the ends; no line between them.
    const TCase cases[] = {{2, 200 + 8 + 4, 300}, {1, 0, 40 - 10 + 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Labeling);
        TDimensionDrawing d = Horizontal(QStringLiteral("40"));
        d.Labeling = c.Labeling;
        const TDrawn drawn = Draw(d);
        const TPixelSet black = WithColor(drawn.Image, kBlack);
        EXPECT_FALSE(Contains(black, 120, 80)) << "nothing between the ends";
        EXPECT_TRUE(Contains(black, c.Labeling == 2 ? 205 : 35, 80)) << "the leader";
        const TPixelSet text = TextPixels(d);
        ASSERT_FALSE(text.empty());
        const TBox box = BoundsOf(text);
        EXPECT_GE(box.MinX, c.MinX - 1);
        EXPECT_LE(box.MaxX, c.MaxX + 1);
    }
    // Upward leader on the right: the text turned, running up beside it.
    TDimensionDrawing d = Horizontal(QStringLiteral("40"));
    d.Labeling = 5;
    const TDrawn drawn = Draw(d);
    const TPixelSet black = WithColor(drawn.Image, kBlack);
    EXPECT_TRUE(Contains(black, 210, 75)) << "the vertical leader at b + 10";
    const TBox box = BoundsOf(TextPixels(d));
    EXPECT_GT(box.MaxY - box.MinY, box.MaxX - box.MinX) << "taller than wide: turned";
    // Left of the leader ("above" it), within the band of its height, and
    // along the leader above the line.
    EXPECT_GE(box.MinX, 210 - 16 - 1);
    EXPECT_LE(box.MaxX, 210);
    EXPECT_LT(box.MaxY, 80);
}

TEST(DimensionRenderer, EndMarksOtherThanArrowheads) {
    TDimensionDrawing d = Horizontal(QString());
    d.EndType = 2;
    TPixelSet black = WithColor(Draw(d).Image, kBlack);
    // Dots of 1 mm radius at the ends of the line.
    EXPECT_TRUE(Contains(black, 40, 83));
    EXPECT_TRUE(Contains(black, 197, 80));
    EXPECT_FALSE(Contains(black, 50, 83)) << "no arrowhead";
    d.EndType = 3;
    black = WithColor(Draw(d).Image, kBlack);
    // Oblique strokes from (x + 7.5, y − 7.5) to (x − 7.5, y + 7.5).
    EXPECT_TRUE(Contains(black, 44, 76));
    EXPECT_TRUE(Contains(black, 36, 84));
    EXPECT_TRUE(Contains(black, 204, 76));
    d.EndType = 0;
    black = WithColor(Draw(d).Image, kBlack);
    EXPECT_FALSE(Contains(black, 50, 83));
    EXPECT_TRUE(Contains(black, 50, 80));
}

TEST(DimensionRenderer, VerticalDimensionTurnsItsText) {
    TDimensionDrawing d;
    d.Layout = TDimensionLayout::Vertical;
    d.P1 = DoublePoint(30, 10);
    d.P2 = DoublePoint(30, 40);
    d.P3 = DoublePoint(50, 25);
    d.Text = QStringLiteral("30");
    const TDrawn drawn = Draw(d);
    const TPixelSet black = WithColor(drawn.Image, kBlack);
    // Horizontal extension lines to the line at x = 200, 1 mm past it.
    EXPECT_TRUE(Contains(black, 150, 40));
    EXPECT_TRUE(Contains(black, 203, 160));
    EXPECT_TRUE(Contains(black, 200, 100));
    // The text turned, on the left of the line ("above" it), centred.
    const TBox box = BoundsOf(TextPixels(d));
    EXPECT_GE(box.MinX, 200 - 16);
    EXPECT_LE(box.MaxX, 199);
    EXPECT_GT(box.MaxY - box.MinY, box.MaxX - box.MinX);
    EXPECT_NEAR((box.MinY + box.MaxY) / 2.0, 100, 3);
}

TEST(DimensionRenderer, AlignedDimensionIsLaidOutAlongItsPoints) {
    TDimensionDrawing d;
    d.Layout = TDimensionLayout::Aligned;
    d.P1 = DoublePoint(10, 10);
    d.P2 = DoublePoint(40, 40);
    // 5 mm off the line on the upper right.
    d.P3 = DoublePoint(25 + 5 * std::sqrt(0.5), 25 - 5 * std::sqrt(0.5));
    d.Text = QStringLiteral("42");
    const TDrawn drawn = Draw(d);
    const TPixelSet black = WithColor(drawn.Image, kBlack);
    // The dimension line parallel to the points, through P3.
    const double qx = d.P3.X * 4, qy = d.P3.Y * 4;
    EXPECT_TRUE(Contains(black, static_cast<int>(std::lround(qx)), static_cast<int>(std::lround(qy))));
    EXPECT_TRUE(Contains(black, static_cast<int>(std::lround(qx - 20)), static_cast<int>(std::lround(qy - 20))));
    // Nothing on the measured points' own line between them.
    EXPECT_FALSE(Contains(black, 100, 100));
    ASSERT_NE(drawn.Region, nullptr);
    EXPECT_TRUE(drawn.Region->Contains(static_cast<int>(qx + 20), static_cast<int>(qy + 20)));
    EXPECT_FALSE(drawn.Region->Contains(100, 100));
    // Always horizontal: the text stays upright, its box axis-parallel.
    d.AlwaysHorizontal = true;
    EXPECT_FALSE(Changed(Draw(d).Image, drawn.Image).empty());
}

TEST(DimensionRenderer, DiameterGuides) {
    TDimensionDrawing d;
    d.Layout = TDimensionLayout::Diameter;
    d.P1 = DoublePoint(20, 30);
    d.P2 = DoublePoint(40, 30);
    d.P3 = DoublePoint(30, 30);
    d.AlwaysHorizontal = true;
    // Outer guides only: leaders outside both points with arrowheads, nothing between.
    TPixelSet black = WithColor(Draw(d).Image, kBlack);
    EXPECT_FALSE(Contains(black, 120, 120));
    EXPECT_TRUE(Contains(black, 75, 120));
    EXPECT_TRUE(Contains(black, 165, 120));
    EXPECT_TRUE(Contains(black, 70, 122)) << "arrowhead at P1 from outside";
    // Inner guide: the line between them, arrowheads at its ends; leaders without heads.
    d.InnerGuide = true;
    d.OuterGuide = false;
    black = WithColor(Draw(d).Image, kBlack);
    EXPECT_TRUE(Contains(black, 120, 120));
    EXPECT_TRUE(Contains(black, 90, 122));
    EXPECT_FALSE(Contains(black, 75, 120));
}

TEST(DimensionRenderer, RubberBandsDrawInXorAndKeepNoRegion) {
    TDimensionDrawing d = Horizontal(QString());
    d.Persistent = false;
    d.PenColor = 0x00FF00;
    TRegionSlot region;
    QImage image = Render(300, 200, [&](TVXDrawEngine& engine, TCanvas&) { engine.DrawDimension(d, &region); });
    EXPECT_FALSE(Differing(image).empty());
    EXPECT_EQ(region, nullptr);
    // Drawn again it is gone.
    image = RenderInto(image, [&](TVXDrawEngine& engine, TCanvas&) { engine.DrawDimension(d, &region); });
    EXPECT_TRUE(Differing(image).empty());

    TArcDimensionDrawing arc;
    arc.Centre = DoublePoint(30, 30);
    arc.Radius = 10;
    arc.EndAngle = std::numbers::pi / 2;
    arc.GuideLength = 10;
    arc.Persistent = false;
    arc.PenColor = 0x00FF00;
    image = Render(300, 200, [&](TVXDrawEngine& engine, TCanvas&) { engine.DrawArcDimension(arc, &region); });
    EXPECT_FALSE(Differing(image).empty());
    EXPECT_EQ(region, nullptr);
}

TEST(DimensionRenderer, ArcDimensionWithGuidesAndText) {
    TArcDimensionDrawing arc;
    arc.Centre = DoublePoint(20, 20);
    arc.Radius = 20;
    arc.StartAngle = 0;
    arc.EndAngle = std::numbers::pi / 2;
    arc.GuideLength = 20;
    arc.Text = QStringLiteral("90°");
    TRegionSlot region;
    const QImage image =
        Render(300, 300, [&](TVXDrawEngine& engine, TCanvas&) { engine.DrawArcDimension(arc, &region); });
    const TPixelSet black = WithColor(image, kBlack);
    // The arc at 80 pixels about (80, 80); the guides from 1.5 mm beyond the
    // ends to the centre.
    EXPECT_TRUE(Near(black, 80 + static_cast<int>(std::lround(80 * std::cos(std::numbers::pi / 3))),
                     80 + static_cast<int>(std::lround(80 * std::sin(std::numbers::pi / 3)))));
    EXPECT_TRUE(Contains(black, 164, 80));
    EXPECT_TRUE(Contains(black, 100, 80));
    EXPECT_TRUE(Contains(black, 80, 164));
    EXPECT_FALSE(Contains(black, 168, 80));
    // The text centred 3 mm beyond the arc on the middle angle.
    const double at = 23 * 4 * std::cos(std::numbers::pi / 4);
    TArcDimensionDrawing plain = arc;
    plain.Text.clear();
    const TBox box = BoundsOf(Changed(
        image, Render(300, 300, [&](TVXDrawEngine& engine, TCanvas&) { engine.DrawArcDimension(plain, nullptr); })));
    EXPECT_NEAR((box.MinX + box.MaxX) / 2.0, 80 + at, 4);
    EXPECT_NEAR((box.MinY + box.MaxY) / 2.0, 80 + at, 5);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->Contains(120, 81));
    EXPECT_TRUE(region->Contains(static_cast<int>(80 + at), static_cast<int>(80 + at)));
    // The arc itself is hit by the figure's own test, not by the region.
    EXPECT_FALSE(region->Contains(80 + static_cast<int>(std::lround(80 * std::cos(std::numbers::pi / 3))),
                                  80 + static_cast<int>(std::lround(80 * std::sin(std::numbers::pi / 3)))));

    // Outside arcs: short arcs beyond the ends, nothing in the middle of the sweep.
    arc.ArcPosition = 1;
    arc.Text.clear();
    const TPixelSet outer =
        WithColor(Render(300, 300, [&](TVXDrawEngine& engine, TCanvas&) { engine.DrawArcDimension(arc, nullptr); }),
                  kBlack);
    EXPECT_FALSE(Contains(outer, 80 + static_cast<int>(std::lround(80 * std::cos(std::numbers::pi / 4))),
                          80 + static_cast<int>(std::lround(80 * std::sin(std::numbers::pi / 4)))));
    EXPECT_FALSE(Within(outer, 140, 40, 170, 78).empty()) << "the short arc before the start";
}

// Coincident points, no radius, no sweep, far-away points: nothing divides
// by zero and no coordinate is NaN or infinite.
TEST(DimensionRenderer, DegenerateDimensionsDrawFinitely) {
    const double huge = std::numeric_limits<double>::max() / 4;
    struct TCase {
        const char* Name;
        std::function<void(TVXDrawEngine&, TRegionSlot&)> Draw;
    };
    const auto straight = [](TDimensionLayout layout, TDoublePoint p1, TDoublePoint p2, TDoublePoint p3, int labeling) {
        return [=](TVXDrawEngine& engine, TRegionSlot& region) {
            TDimensionDrawing d;
            d.Layout = layout;
            d.P1 = p1;
            d.P2 = p2;
            d.P3 = p3;
            d.Labeling = labeling;
            d.EndType = 1;
            d.Text = QStringLiteral("0");
            engine.DrawDimension(d, &region);
        };
    };
    const auto angle = [](double radius, double start, double end, int position) {
        return [=](TVXDrawEngine& engine, TRegionSlot& region) {
            TArcDimensionDrawing d;
            d.Centre = DoublePoint(30, 30);
            d.Radius = radius;
            d.StartAngle = start;
            d.EndAngle = end;
            d.GuideLength = radius;
            d.ArcPosition = position;
            d.Text = QStringLiteral("0°");
            engine.DrawArcDimension(d, &region);
        };
    };
    const TDoublePoint p = DoublePoint(30, 30);
    const TCase cases[] = {
        {"horizontal, same X", straight(TDimensionLayout::Horizontal, p, DoublePoint(30, 40), DoublePoint(30, 20), 0)},
        {"vertical, same Y", straight(TDimensionLayout::Vertical, p, DoublePoint(40, 30), DoublePoint(20, 30), 6)},
        {"aligned, one point", straight(TDimensionLayout::Aligned, p, p, p, 1)},
        {"diameter of a point", straight(TDimensionLayout::Diameter, p, p, p, 2)},
        {"labelling out of range", straight(TDimensionLayout::Horizontal, p, DoublePoint(50, 30), p, 200)},
        {"far away", straight(TDimensionLayout::Aligned, DoublePoint(-huge, -huge), DoublePoint(huge, huge), p, 0)},
        {"arc without radius", angle(0, 0, 1, 1)},
        {"arc without sweep", angle(10, 1, 1, 1)},
        {"tiny arc outside", angle(1e-300, 0, 1, 1)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRegionSlot region;
        Render(200, 200, [&](TVXDrawEngine& engine, TCanvas&) { c.Draw(engine, region); });
        ASSERT_NE(region, nullptr);
        const QRectF bounds = region->Path().boundingRect();
        EXPECT_TRUE(std::isfinite(bounds.left()) && std::isfinite(bounds.right()) && std::isfinite(bounds.top()) &&
                    std::isfinite(bounds.bottom()));
        for (int i = 0; i < region->Path().elementCount(); ++i) {
            const QPainterPath::Element e = region->Path().elementAt(i);
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y)) << i;
        }
    }
}

} // namespace
