// SPLINE entities: cubics made of Bézier pieces keep their control points as
// Bézier segments; every other spline becomes straight pieces along the curve;
// splines that describe no curve are counted as not supported.
#include "DxfImportFixture.h"

#include "model/figures/Line.h"
#include "model/figures/Polyline.h"

#include <cmath>
#include <functional>
#include <numbers>

using namespace dxftest;

namespace {

struct TPt {
    double X, Y;
};

std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

TGroups Spline(int flags, int degree, const std::vector<double>& knots, const std::vector<TPt>& controls,
               const std::vector<double>& weights = {}) {
    TGroups g{{0, "SPLINE"}, {8, "0"}, {62, "1"}, {100, "AcDbSpline"}, {210, "0"}, {220, "0"}, {230, "1"},
              {70, std::to_string(flags)}, {71, std::to_string(degree)}, {72, std::to_string(knots.size())},
              {73, std::to_string(controls.size())}, {74, "0"}, {42, "1E-7"}, {43, "1E-7"}};
    for (const double k : knots) g.push_back({40, Num(k)});
    for (const double w : weights) g.push_back({41, Num(w)});
    for (const TPt& p : controls) g = g + TGroups{{10, Num(p.X)}, {20, Num(p.Y)}, {30, "0"}};
    return g;
}

class DxfImportSpline : public DxfImportTest {
protected:
    TDoublePoint Page(const TPt& p) const { return {p.X + W() / 2, p.Y + H() / 2, 0}; }
    static bool Same(const TDoublePoint& a, const TDoublePoint& b) {
        return std::abs(a.X - b.X) < 1e-9 && std::abs(a.Y - b.Y) < 1e-9;
    }
};

// Two cubic pieces (0,0) (0,10) (10,10) (10,0) and (10,0) (10,-10) (20,-10) (20,0).
const std::vector<TPt> kTwoPieces{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {20, -10}, {20, 0}};

} // namespace

TEST_F(DxfImportSpline, BezierPiecesKeepTheirControlPoints) {
    const std::vector<TPt>& p = kTwoPieces;
    struct TCase {
        const char* what;
        TGroups spline;
        std::vector<TPt> nodes;           // in order
        std::vector<std::array<TPt, 2>> controls; // per segment
        bool closed;
    };
    // Our own writer's form: k = 2 pieces, m = 4k = 8 control points (the
    // junction written twice), knots 0 ×4, 1/8 ×4, 1 ×4.
    const std::vector<TPt> exported{p[0], p[1], p[2], p[3], p[3], p[4], p[5], p[6]};
    const std::vector<double> exportedKnots{0, 0, 0, 0, 0.125, 0.125, 0.125, 0.125, 1, 1, 1, 1};
    // A closed loop of two pieces, each end on the other's start.
    const std::vector<TPt> loop{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, 0}, {10, -10}, {0, -10}, {0, 0}};
    const TCase cases[] = {
        {"our writer's form", Spline(8, 3, exportedKnots, exported), {p[0], p[3], p[6]},
         {{p[1], p[2]}, {p[4], p[5]}}, false},
        {"one knot span", Spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {p[0], p[1], p[2], p[3]}), {p[0], p[3]},
         {{p[1], p[2]}}, false},
        {"threefold inner knot", Spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, p), {p[0], p[3], p[6]},
         {{p[1], p[2]}, {p[4], p[5]}}, false},
        {"equal weights", Spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {p[0], p[1], p[2], p[3]}, {2, 2, 2, 2}),
         {p[0], p[3]}, {{p[1], p[2]}}, false},
        {"closed", Spline(9, 3, exportedKnots, loop), {loop[0], loop[3]}, {{loop[1], loop[2]}, {loop[5], loop[6]}},
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(EntitiesOnly(c.spline)));
        const auto lines = ImportedOf<TPolyline>();
        ASSERT_EQ(lines.size(), 1u);
        TPolyline* line = lines[0];
        EXPECT_EQ(line->Closed(), c.closed);
        EXPECT_EQ(line->FPenColor, 0x0000FF);
        ASSERT_EQ(line->NodeCount(), static_cast<int>(c.nodes.size()));
        for (int i = 1; i <= line->NodeCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Same(line->GetPoint(i), Page(c.nodes[static_cast<std::size_t>(i - 1)])));
            if (i > static_cast<int>(c.controls.size())) continue;
            ASSERT_EQ(line->GetSegmentKind(i), SegmentKind::Bezier);
            EXPECT_TRUE(Same(line->Segment(i)->Ctrl1, Page(c.controls[static_cast<std::size_t>(i - 1)][0])));
            EXPECT_TRUE(Same(line->Segment(i)->Ctrl2, Page(c.controls[static_cast<std::size_t>(i - 1)][1])));
        }
        EXPECT_EQ(line->DrawnSegmentCount(), static_cast<int>(c.controls.size()));
        EXPECT_EQ(Ui.Messages().size(), 0u);
    }
}

TEST_F(DxfImportSpline, OtherSplinesBecomePointsOnTheCurve) {
    const double r = std::numbers::sqrt2 / 2;
    struct TCase {
        const char* what;
        TGroups spline;
        std::size_t points;
        bool closed;
        // Whether a point of the page lies on the curve.
        std::function<bool(double x, double y)> onCurve;
    };
    // Quadratic Bézier (0,0) (10,20) (20,0): y = 40 t (1 − t), x = 20 t.
    const auto parabola = [](double x, double y) {
        const double t = x / 20;
        return t >= -1e-9 && t <= 1 + 1e-9 && std::abs(y - 40 * t * (1 - t)) < 1e-9;
    };
    const auto unitCircle = [](double x, double y) { return std::abs(std::hypot(x, y) - 1) < 1e-9; };
    const TCase cases[] = {
        {"degree 2, one span", Spline(8, 2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {10, 20}, {20, 0}}), 17, false, parabola},
        // A quarter of the unit circle, exactly: weights 1, √2/2, 1.
        {"rational quarter circle", Spline(8 | 4, 2, {0, 0, 0, 1, 1, 1}, {{1, 0}, {1, 1}, {0, 1}}, {1, r, 1}), 17,
         false, unitCircle},
        // A full circle of four rational quarters, closed: the end point on the start is dropped.
        {"closed rational circle",
         Spline(1 | 4 | 8, 2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
                {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}},
                {1, r, 1, r, 1, r, 1, r, 1}),
         64, true, unitCircle},
        // The knots repeat the end value inside: the second piece has no length and is not drawn.
        {"inner knots on the end value",
         Spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, {{0, 0}, {10, 20}, {10, 20}, {20, 0}, {50, 50}, {60, 60}, {70, 70}, {80, 80}}),
         17, false,
         [](double x, double y) {
             // The cubic (0,0) (10,20) (10,20) (20,0) is symmetric: y at x is that of 20 − x.
             return x >= -1e-9 && x <= 20 + 1e-9 && y >= -1e-9 && y <= 15 + 1e-9;
         }},
        // A fourfold knot between pieces that do not meet: no Bézier chain (it would close the gap).
        {"pieces with a gap",
         Spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2},
                {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {20, 0}, {20, 10}, {30, 10}, {30, 0}}),
         33, false, [](double x, double y) { return x >= -1e-9 && x <= 30 + 1e-9 && y >= -1e-9 && y <= 7.5 + 1e-9; }},
        // Degree 1 is the control polygon itself.
        {"degree 1", Spline(8, 1, {0, 0, 1, 2, 2}, {{0, 0}, {10, 0}, {10, 10}}), 33, false,
         [](double x, double y) {
             return (std::abs(y) < 1e-9 && x >= 0 && x <= 10) || (std::abs(x - 10) < 1e-9 && y >= 0 && y <= 10);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(EntitiesOnly(c.spline)));
        const auto lines = ImportedOf<TPolyline>();
        ASSERT_EQ(lines.size(), 1u);
        TPolyline* line = lines[0];
        EXPECT_EQ(line->Closed(), c.closed);
        EXPECT_EQ(static_cast<std::size_t>(line->NodeCount()), c.points);
        for (int i = 1; i <= line->NodeCount(); ++i) {
            const TDoublePoint q = line->GetPoint(i);
            EXPECT_TRUE(c.onCurve(q.X - W() / 2, q.Y - H() / 2)) << i << ": " << q.X - W() / 2 << ", " << q.Y - H() / 2;
            EXPECT_EQ(line->GetSegmentKind(i), SegmentKind::Straight);
        }
        EXPECT_EQ(Ui.Messages().size(), 0u);
    }
}

TEST_F(DxfImportSpline, DamagedSplinesAreCountedAsNotSupported) {
    const std::vector<TPt> four{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const struct {
        const char* what;
        TGroups spline;
    } cases[] = {
        {"too few knots", Spline(8, 3, {0, 0, 0, 0, 1, 1, 1}, four)},
        {"too many knots", Spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 1, 1}, four)},
        {"knots decreasing", Spline(8, 3, {0, 0, 0, 0, 2, 1, 1, 1}, four)},
        {"all knots equal", Spline(8, 3, {1, 1, 1, 1, 1, 1, 1, 1}, four)},
        {"too few control points", Spline(8, 3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}})},
        {"degree 0", Spline(8, 0, {0, 1, 2, 3, 4}, four)},
        {"weight 0", Spline(12, 3, {0, 0, 0, 0, 1, 1, 1, 1}, four, {1, 0, 1, 1})},
        {"a weight missing", Spline(12, 3, {0, 0, 0, 0, 1, 1, 1, 1}, four, {1, 1, 1})},
        {"no points", Spline(8, 3, {}, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FiguresBefore = Doc.FigureCount();
        const std::size_t before = Ui.Messages().size();
        ASSERT_TRUE(Import(EntitiesOnly(c.spline + LineEntity(0, 0, 5, 5))));
        EXPECT_EQ(ImportedOf<TPolyline>().size(), 0u);
        EXPECT_EQ(ImportedOf<TLine>().size(), 1u);
        ASSERT_EQ(Ui.Messages().size(), before + 1);
        EXPECT_EQ(Ui.Messages().back(),
                  QStringLiteral("1 Elemente dieser Datei werden nicht unterstützt und wurden übergangen."));
    }
}

TEST_F(DxfImportSpline, FitPointsOnlyGiveACurveThroughThem) {
    TGroups g{{0, "SPLINE"}, {8, "0"}, {70, "8"}, {71, "3"}, {72, "0"}, {73, "0"}, {74, "4"}};
    const std::vector<TPt> fits{{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    for (const TPt& p : fits) g = g + TGroups{{11, Num(p.X)}, {21, Num(p.Y)}, {31, "0"}};
    ASSERT_TRUE(Import(EntitiesOnly(g)));
    const auto lines = ImportedOf<TPolyline>();
    ASSERT_EQ(lines.size(), 1u);
    // 16 pieces per span; every 16th point is a fit point.
    ASSERT_EQ(lines[0]->NodeCount(), 3 * 16 + 1);
    for (std::size_t i = 0; i < fits.size(); ++i)
        EXPECT_TRUE(Same(lines[0]->GetPoint(static_cast<int>(i) * 16 + 1), Page(fits[i]))) << i;
    // Between them it is a curve, not the straight chord: halfway from (0, 0) to (10, 10) it has left (5, 5).
    const TDoublePoint half = lines[0]->GetPoint(9);
    EXPECT_GT(std::hypot(half.X - W() / 2 - 5, half.Y - H() / 2 - 5), 0.1);
}

TEST_F(DxfImportSpline, InABlockTheControlPointsArePlacedByTheInsert) {
    const std::string blocks =
        Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
        Groups(Spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}})) +
        Groups({{0, "ENDBLK"}, {0, "ENDSEC"}});
    // Scaled by 2 and 1, turned by 90°, placed at (100, 50): (x, y) → (100 − y, 50 + 2x).
    ASSERT_TRUE(Import(blocks + EntitiesOnly({{0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "100"}, {20, "50"},
                                              {41, "2"}, {42, "1"}, {50, "90"}})));
    const auto lines = ImportedOf<TPolyline>();
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<TDoublePoint> expected{Page({100, 50}), Page({90, 50}), Page({90, 70}), Page({100, 70})};
    ASSERT_EQ(lines[0]->NodeCount(), 2);
    ASSERT_EQ(lines[0]->GetSegmentKind(1), SegmentKind::Bezier);
    const TDoublePoint got[4] = {lines[0]->GetPoint(1), lines[0]->Segment(1)->Ctrl1, lines[0]->Segment(1)->Ctrl2,
                                 lines[0]->GetPoint(2)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].X, expected[static_cast<std::size_t>(i)].X, 1e-9) << i;
        EXPECT_NEAR(got[i].Y, expected[static_cast<std::size_t>(i)].Y, 1e-9) << i;
    }
}
