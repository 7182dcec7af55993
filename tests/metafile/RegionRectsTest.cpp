// Regions as bands of rectangles: the pixels whose centres the path covers,
// exactly once each, in as few bands as the shape allows.
#include "metafile/RegionRects.h"

#include <gtest/gtest.h>
#include <QImage>
#include <chrono>
#include <set>

namespace {

using TPixels = std::set<std::pair<int, int>>;

TPixels Covered(const std::vector<QRect>& rects) {
    TPixels pixels;
    for (const QRect& r : rects)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) EXPECT_TRUE(pixels.emplace(x, y).second) << "pixel covered twice: " << x << "," << y;
    return pixels;
}

// Curves count as the polygons Qt flattens them to.
TPixels Expected(const QPainterPath& curved) {
    QPainterPath path;
    path.setFillRule(curved.fillRule());
    for (const QPolygonF& polygon : curved.toSubpathPolygons()) path.addPolygon(polygon);
    TPixels pixels;
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (path.contains(QPointF(x + 0.5, y + 0.5))) pixels.emplace(x, y);
    return pixels;
}

struct TShape {
    const char* Name;
    QPainterPath Path;
};

std::vector<TShape> Shapes() {
    std::vector<TShape> shapes;
    QPainterPath triangle;
    triangle.moveTo(1.2, 1.3);
    triangle.lineTo(40.7, 9.1);
    triangle.lineTo(17.4, 52.6);
    triangle.closeSubpath();
    shapes.push_back({"triangle", triangle});

    QPainterPath ring; // even-odd: the inner square is a hole
    ring.addRect(QRectF(2.2, 2.2, 40, 40));
    ring.addRect(QRectF(12.2, 12.2, 20, 20));
    shapes.push_back({"ring, even-odd", ring});

    QPainterPath overlap; // winding, same direction: the overlap is filled once
    overlap.setFillRule(Qt::WindingFill);
    overlap.addRect(QRectF(0.3, 0.3, 30, 20));
    overlap.addRect(QRectF(10.3, 10.3, 30, 20));
    shapes.push_back({"overlapping squares, winding", overlap});

    QPainterPath circle;
    circle.addEllipse(QPointF(30.1, 25.2), 22.3, 18.7);
    shapes.push_back({"ellipse", circle});

    QPainterPath mixed; // a vertical band beside a slanted edge
    mixed.moveTo(5.4, 0.6);
    mixed.lineTo(5.4, 60.6);
    mixed.lineTo(50.4, 60.6);
    mixed.lineTo(20.4, 0.6);
    mixed.closeSubpath();
    shapes.push_back({"trapezoid with a vertical side", mixed});
    return shapes;
}

TEST(RegionRects, CoverExactlyThePixelCentresInsideThePath) {
    for (const TShape& shape : Shapes()) {
        SCOPED_TRACE(shape.Name);
        const std::vector<QRect> rects = Emf::PathToRects(shape.Path);
        EXPECT_EQ(Covered(rects), Expected(shape.Path));
    }
}

TEST(RegionRects, RowsOfEqualSpansFormOneBand) {
    QPainterPath frame; // a frame: three bands (top bar, two posts, bottom bar)
    frame.addRect(QRectF(0, 0, 100, 100));
    frame.addRect(QRectF(10, 10, 80, 80));
    const std::vector<QRect> rects = Emf::PathToRects(frame);
    const std::vector<QRect> expected = {QRect(0, 0, 100, 10), QRect(0, 10, 10, 80), QRect(90, 10, 10, 80), QRect(0, 90, 100, 10)};
    EXPECT_EQ(rects, expected);
}

TEST(RegionRects, TallRegionsAreQuickAndCutToTheRowLimit) {
    // Hundreds of upright rectangles over 60000 rows, as a damaged clip
    // record may ask for: the sweep skips the rows where nothing changes.
    QPainterPath columns;
    for (int i = 0; i < 400; ++i) columns.addRect(QRectF(i * 3, i * 2, 2, 60000 - i * 4));
    const auto start = std::chrono::steady_clock::now();
    const std::vector<QRect> rects = Emf::PathToRects(columns);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    long long area = 0;
    for (const QRect& r : rects) area += static_cast<long long>(r.width()) * r.height();
    long long expected = 0;
    for (int i = 0; i < 400; ++i) expected += 2LL * (60000 - i * 4);
    EXPECT_EQ(area, expected);

    const std::vector<QRect> cut = Emf::PathToRects(columns, 100);
    ASSERT_FALSE(cut.empty());
    for (const QRect& r : cut) EXPECT_LT(r.bottom(), 100);
}

TEST(RegionRects, EmptyAndNonFinitePathsGiveNoRectangles) {
    EXPECT_TRUE(Emf::PathToRects(QPainterPath()).empty());
    QPainterPath flat;
    flat.moveTo(0, 5);
    flat.lineTo(100, 5);
    flat.lineTo(50, 5);
    flat.closeSubpath();
    EXPECT_TRUE(Emf::PathToRects(flat).empty());
}

TEST(RegionRects, CoordinatesBeyondTheIntRangeAreHeldAtItsEdge) {
    // A damaged record's region may reach billions of pixels to the side.
    QPainterPath far;
    far.addRect(QRectF(-5, 0, 6.7e9, 3));
    const std::vector<QRect> rects = Emf::PathToRects(far);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].left(), -5);
    EXPECT_EQ(rects[0].height(), 3);
    EXPECT_GT(rects[0].right(), 1 << 29);
    // Rows far below any device: nothing.
    QPainterPath low;
    low.addRect(QRectF(0, 2.5e11, 10, 10));
    EXPECT_TRUE(Emf::PathToRects(low).empty());
}

} // namespace
