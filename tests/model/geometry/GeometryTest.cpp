/*
 * Tests the free geometry helpers: tolerance comparisons, angles about a centre, Bézier
 * evaluation, ring-shaped hit tests, arc-to-Bézier conversion, distances, point transforms,
 * mirroring, stepping along a line, rounding, and rectangle tests. Most tests are tables of rows
 * checked in a loop, each row named through SCOPED_TRACE so a failure points at its case. The
 * border-value table turns results into doubles with B and Count, so one EXPECT_NEAR covers flags,
 * angles and point counts alike. Segment and rectangle tests run each row in both argument orders
 * to check the helpers are symmetric.
 */
#include "model/geometry/Bezier.h"
#include "model/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {


TDoublePoint P3(double x, double y, double z) { return TDoublePoint{x, y, z}; }

// Converts degrees to radians: Deg(90) is π/2.
double Deg(double degrees) { return degrees * std::numbers::pi / 180; }

// Table rows hold numbers: a test result as 1 or 0, a point list as its size.
double B(bool v) { return v ? 1 : 0; }
double Count(const T2DPointArray& points) { return static_cast<double>(points.size()); }

// The documented border cases of the helpers, one row each.
TEST(GeometryEdgeCases, DocumentedBorderValues) {
    const TDoublePoint c = DoublePoint(5, 5);
    const TDoublePoint q0 = DoublePoint(0, 0), q1 = DoublePoint(1, 2), q2 = DoublePoint(3, 4), q3 = DoublePoint(5, 0);
    // t a hair past 1 returns the point (0, 0) instead of extrapolating; the rows below expect the
    // same for t just below 0 and for NaN, while t = 1 exactly gives the end point.
    const TDoublePoint beyond = BezierPoint(DoublePoint(1, 1), q1, q2, DoublePoint(7, 7), 1.0000001);
    // Border rules the rows fix: SamePoint accepts 0.019 in both axes although that is 0.027 apart
    // in the plane, yet rejects 0.02 in one axis, so its limit is not a plane distance; SameDouble
    // rejects a difference of 0.001. AngleOf counts counter-clockwise from +X with Y up, in [0,
    // 2π), and gives 0 for the centre. HitCircle hits a ring from 0.95 r to 1.04 r, not the disc,
    // and nothing when r is 0. EllipseArcToBezier returns 3n + 1 points for n pieces: 4 for a
    // quarter, 7 for a half, 13 for a full turn in either direction.
    const struct {
        const char* what;
        double actual;
        double expected;
    } cases[] = {
        {"SamePoint 0.019 apart", B(SamePoint(DoublePoint(1, 1), DoublePoint(1.019, 1.019))), 1},
        {"SamePoint 0.02 apart", B(SamePoint(DoublePoint(1, 1), DoublePoint(1.02, 1.02))), 0},
        {"SamePoint 0.02 apart in Y only", B(SamePoint(DoublePoint(1, 1), DoublePoint(1, 1.02))), 0},
        {"SamePoint ignores Z", B(SamePoint(P3(1, 1, 0), P3(1, 1, 50))), 1},
        {"SameDouble 0.0009", B(SameDouble(2, 2.0009)), 1},
        {"SameDouble 0.001", B(SameDouble(0, 0.001)), 0},
        {"AngleOf below the centre", AngleOf(c, DoublePoint(5, 1)), 3 * std::numbers::pi / 2},
        {"AngleOf above the centre", AngleOf(c, DoublePoint(5, 9)), std::numbers::pi / 2},
        {"AngleOf left of the centre", AngleOf(c, DoublePoint(1, 5)), std::numbers::pi},
        {"AngleOf right of the centre", AngleOf(c, DoublePoint(9, 5)), 0},
        {"AngleOf the centre itself", AngleOf(c, c), 0},
        {"AngleOf first quadrant", AngleOf(c, DoublePoint(6, 6)), std::numbers::pi / 4},
        {"AngleOf second quadrant", AngleOf(c, DoublePoint(4, 6)), 3 * std::numbers::pi / 4},
        {"AngleOf third quadrant", AngleOf(c, DoublePoint(4, 4)), 5 * std::numbers::pi / 4},
        {"AngleOf fourth quadrant", AngleOf(c, DoublePoint(6, 4)), 7 * std::numbers::pi / 4},
        {"AngleOf 30 degrees", AngleOf(c, DoublePoint(5 + std::sqrt(3.0), 6)), std::numbers::pi / 6},
        {"BezierPoint at t = 1.0000001: X", beyond.X, 0},
        {"BezierPoint at t = 1.0000001: Y", beyond.Y, 0},
        {"BezierPoint at t = -0.0000001: X", BezierPoint(DoublePoint(1, 1), q1, q2, q3, -0.0000001).X, 0},
        {"BezierPoint at t = NaN: X",
         BezierPoint(DoublePoint(1, 1), q1, q2, q3, std::numeric_limits<double>::quiet_NaN()).X, 0},
        {"BezierPoint at t = 1 is the end", BezierPoint(q0, q1, q2, q3, 1).X, 5},
        {"HitCircle at 1.04 r", B(HitCircle(10, c, DoublePoint(5 + 10.4, 5))), 1},
        {"HitCircle at 1.05 r", B(HitCircle(10, c, DoublePoint(5 + 10.5, 5))), 0},
        {"HitCircle at 0.95 r", B(HitCircle(10, c, DoublePoint(5, 5 - 9.5))), 1},
        {"HitCircle at 0.94 r", B(HitCircle(10, c, DoublePoint(5, 5 - 9.4))), 0},
        {"HitCircle with r = 0", B(HitCircle(0, c, c)), 0},
        {"HitEllipse with ry = 0", B(HitEllipse(0, 10, 0, c, DoublePoint(15, 5))), 0},
        {"quarter circle: points", Count(EllipseArcToBezier(0, std::numbers::pi / 2, 10, 10, 0, 0, 0)), 4},
        {"half circle: points", Count(EllipseArcToBezier(0, std::numbers::pi, 10, 10, 0, 0, 0)), 7},
        {"full turn 0 to 2pi: points", Count(EllipseArcToBezier(0, 2 * std::numbers::pi, 10, 10, 0, 0, 0)), 13},
        {"full turn 2pi to 0: points", Count(EllipseArcToBezier(2 * std::numbers::pi, 0, 10, 10, 0, 0, 0)), 13},
        {"quarter arc from 3 degrees: points",
         Count(EllipseArcToBezier(Deg(3), Deg(93), 10, 10, 0, 0, 0)), 4},
        {"quarter arc from 11 degrees: points",
         Count(EllipseArcToBezier(Deg(11), Deg(101), 10, 10, 0, 0, 0)), 4},
        {"quarter arc from 12 degrees: points",
         Count(EllipseArcToBezier(Deg(12), Deg(102), 10, 10, 0, 0, 0)), 4},
        {"quarter arc from 5 degrees: points", Count(EllipseArcToBezier(Deg(5), Deg(95), 10, 10, 0, 0, 0)), 4},
        {"quarter arc from 9 degrees: points", Count(EllipseArcToBezier(Deg(9), Deg(99), 10, 10, 0, 0, 0)), 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // 1e-12 is tight enough that a flag or point count off by one always fails.
        EXPECT_NEAR(row.actual, row.expected, 1e-12);
    }
}

TEST(GeometryDistance, FlatAndSpatial) {
    // The third argument true measures in the plane (3-4 gives 5); false takes Z in as well
    // (3-4-12 gives 13).
    EXPECT_DOUBLE_EQ(Distance(P3(0, 0, 0), P3(3, 4, 12), true), 5);
    EXPECT_DOUBLE_EQ(Distance(P3(0, 0, 0), P3(3, 4, 12), false), 13);
    // Z values within 0.001 count as equal, so the planar rules apply.
    EXPECT_DOUBLE_EQ(Distance(P3(0, 0, 0), P3(3, 4, 0.0005), false), 5);
    // Points that are the same in the plane are 0 apart unless Z counts.
    EXPECT_EQ(Distance(DoublePoint(1, 1), DoublePoint(1.01, 1.01), true), 0);
    EXPECT_DOUBLE_EQ(Distance(P3(1, 1, 0), P3(1, 1, 2), false), 2);
}

TEST(GeometryTransforms, RotateScaleAndShift) {
    // Turns (3, 1) a quarter turn counter-clockwise about (1, 1): its offset (2, 0) becomes (0,
    // 2), giving (1, 3), and the turned point keeps its Z of 7.
    const TDoublePoint r = RotatePoint(DoublePoint(1, 1), P3(3, 1, 7), std::numbers::pi / 2);
    EXPECT_NEAR(r.X, 1, 1e-12);
    EXPECT_NEAR(r.Y, 3, 1e-12);
    EXPECT_EQ(r.Z, 7);

    // origin + (p − origin) · factor per axis: X 1 + 2·2 = 5, Y 2 + 3·0.5 = 3.5.
    const TDoublePoint s = ScalePoint(DoublePoint(1, 2), DoublePoint(3, 5), 2, 0.5);
    EXPECT_DOUBLE_EQ(s.X, 5);
    EXPECT_DOUBLE_EQ(s.Y, 3.5);
    // A factor of 1 keeps the coordinate bit for bit, even where
    // origin + (p − origin) would round differently.
    const TDoublePoint origin = DoublePoint(-73.127, -73.127);
    const TDoublePoint p = DoublePoint(69.487, 69.487);
    // Confirms the premise with these values, so the test would be meaningless if the plain
    // formula happened to round exactly.
    ASSERT_NE(origin.X + (p.X - origin.X) * 1, p.X);
    EXPECT_EQ(ScalePoint(origin, p, 1, 3).X, p.X);
    EXPECT_EQ(ScalePoint(origin, p, 3, 1).Y, p.Y);

    EXPECT_EQ(MidPoint(P3(0, 2, 4), P3(2, 4, 8)), P3(1, 3, 6));
    // A quarter of the way from (0, 0) to (10, 20) is (2.5, 5).
    EXPECT_EQ(PointAlong(P3(0, 0, 3), DoublePoint(10, 20), 0.25), P3(2.5, 5, 3));
    // With coincident ends any factor, here 5, returns the start point.
    EXPECT_EQ(PointAlong(DoublePoint(4, 4), DoublePoint(4, 4), 5), DoublePoint(4, 4));
    // Offsets add up: 1 + 2 − 1 = 2 in X and 1 + 3 − 1 = 3 in Y.
    EXPECT_EQ(OffsetXY(OffsetY(OffsetX(DoublePoint(1, 1), 2), 3), -1, -1), DoublePoint(2, 3));
    // Each axis moves towards the target; a level axis stays.
    EXPECT_EQ(StepTowards(DoublePoint(5, 5), DoublePoint(0, 9), 1, -2), DoublePoint(4, 7));
    EXPECT_EQ(StepTowards(DoublePoint(5, 5), DoublePoint(5, 0), 1, 2), DoublePoint(5, 3));
    // The third argument is tested against the first two as bounds in either order, inclusively: 3
    // lies between 5 and 1, 5 is the upper bound itself, 5.0001 is past it.
    EXPECT_TRUE(InRange(5, 1, 3));
    EXPECT_TRUE(InRange(1, 5, 5));
    EXPECT_FALSE(InRange(1, 5, 5.0001));
}

TEST(GeometryMirror, VerticalHorizontalAndSlopedLines) {
    // Worked row: the line through (0, 1) and (1, 3) is y = 2x + 1; mirroring (0, 0) gives (−0.8,
    // 0.4), whose midpoint with the original, (−0.4, 0.2), lies on that line.
    const struct {
        const char* what;
        TDoublePoint a, b, p, expected;
    } cases[] = {
        {"vertical line", DoublePoint(2, 0), DoublePoint(2, 5), DoublePoint(5, 1), DoublePoint(-1, 1)},
        {"horizontal line", DoublePoint(0, 3), DoublePoint(5, 3), DoublePoint(1, 5), DoublePoint(1, 1)},
        {"diagonal y = x", DoublePoint(0, 0), DoublePoint(1, 1), DoublePoint(3, 1), DoublePoint(1, 3)},
        {"slope 2 through (0, 1)", DoublePoint(0, 1), DoublePoint(1, 3), DoublePoint(0, 0), DoublePoint(-0.8, 0.4)},
        {"point on the line stays", DoublePoint(0, 1), DoublePoint(1, 3), DoublePoint(2, 5), DoublePoint(2, 5)},
        {"nearly vertical line", DoublePoint(0, 0), DoublePoint(1e-200, 1), DoublePoint(3, 0), DoublePoint(-3, 0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const TDoublePoint m = MirrorPoint(row.p, row.a, row.b);
        EXPECT_NEAR(m.X, row.expected.X, 1e-12);
        EXPECT_NEAR(m.Y, row.expected.Y, 1e-12);
    }
    // Only X and Y are mirrored; the point's Z of 9 is kept.
    EXPECT_EQ(MirrorPoint(P3(5, 1, 9), DoublePoint(2, 0), DoublePoint(2, 5)).Z, 9);
}

TEST(GeometryPointAtDistance, PlanarAndSpatialSteps) {
    // In flat mode the step is measured in the plane and Z follows in proportion (2.5 of 5 is half
    // way, Z 5 of 10); spatial mode steps along the 3-D direction, e.g. (0, 0, 12) to (6, 8, −12)
    // is 26 long, so 13 reaches (3, 4, 0).
    const struct {
        const char* what;
        TDoublePoint a, b;
        bool flat;
        double d;
        TDoublePoint expected;
    } cases[] = {
        {"flat, along 3-4-5", P3(0, 0, 0), P3(3, 4, 0), true, 10, P3(6, 8, 0)},
        {"flat, backwards", P3(1, 1, 0), P3(4, 5, 0), true, -5, P3(-2, -3, 0)},
        {"flat, same point gives a", P3(1, 1, 2), P3(1.01, 1.01, 9), true, 5, P3(1, 1, 2)},
        {"flat moves Z in proportion", P3(0, 0, 0), P3(3, 4, 10), true, 2.5, P3(1.5, 2, 5)},
        {"spatial, equal Z", P3(0, 0, 1), P3(3, 4, 1), false, 5, P3(3, 4, 1)},
        {"spatial, equal Z and coincident points", P3(2, 2, 1), P3(2, 2, 1), false, 5, P3(2, 2, 1)},
        {"spatial, straight up", P3(2, 2, 1), P3(2, 2, 9), false, 3, P3(2, 2, 4)},
        {"spatial, straight down", P3(2, 2, 9), P3(2, 2, 1), false, 3, P3(2, 2, 6)},
        {"spatial, slope 3-4-12", P3(0, 0, 0), P3(3, 4, 12), false, 13, P3(3, 4, 12)},
        {"spatial, slope 3-4-12 falling", P3(0, 0, 12), P3(6, 8, 12 - 24), false, 13, P3(3, 4, 0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const TDoublePoint r = PointAtDistance(row.a, row.b, row.flat, row.d);
        EXPECT_NEAR(r.X, row.expected.X, 1e-12);
        EXPECT_NEAR(r.Y, row.expected.Y, 1e-12);
        EXPECT_NEAR(r.Z, row.expected.Z, 1e-12);
    }
}

TEST(GeometryRounding, RoundToPointAndTruncPoint4) {
    // Halves round to even: 2.5 → 2, 3.5 → 4, −2.5 → −2.
    EXPECT_EQ(RoundToPoint(DoublePoint(2.5, 3.5)), QPoint(2, 4));
    EXPECT_EQ(RoundToPoint(DoublePoint(-2.5, -0.6)), QPoint(-2, -1));
    // NaN becomes 0 and out-of-range values clamp to ±2^30 = ±1073741824.
    EXPECT_EQ(RoundToPoint(DoublePoint(std::numeric_limits<double>::quiet_NaN(), 1e300)), QPoint(0, 1 << 30));
    EXPECT_EQ(RoundToPoint(DoublePoint(-std::numeric_limits<double>::infinity(), 0)), QPoint(-(1 << 30), 0));

    // Truncates towards zero at four decimals in all three coordinates.
    EXPECT_EQ(TruncPoint4(P3(1.23456, -1.23456, 0.99999)), P3(1.2345, -1.2345, 0.9999));
    // 1.2345 · 10000 is 12344.999…98 in binary; the value must not lose its last decimal.
    EXPECT_EQ(TruncPoint4(P3(1.2345, -4.1111, 2)), P3(1.2345, -4.1111, 2));
    // Values below 0.0001 become 0, while a Z of 1e20 passes through unchanged.
    EXPECT_EQ(TruncPoint4(P3(0.00009, -0.00009, 1e20)), P3(0, 0, 1e20));
}

TEST(GeometryRects, RectOfPointsAndPointInRect) {
    // The result is ordered whatever the corner order and grown by the margin on each side: X 1 −
    // 0.5 to 5 + 0.5, Y 1 − 0.5 to 4 + 0.5.
    const TDoubleRect r = RectOfPoints(DoublePoint(5, 1), DoublePoint(1, 4), 0.5);
    EXPECT_EQ(r, (TDoubleRect{0.5, 0.5, 5.5, 4.5}));
    // The edges count as inside, including the grown corners.
    EXPECT_TRUE(PointInDoubleRect(DoublePoint(0.5, 4.5), r));
    EXPECT_TRUE(PointInDoubleRect(DoublePoint(5.5, 0.5), r));
    EXPECT_FALSE(PointInDoubleRect(DoublePoint(5.51, 2), r));
    EXPECT_FALSE(PointInDoubleRect(DoublePoint(2, 0.49), r));
}

TEST(GeometryRects, RectsOverlap) {
    // Touching edges or corners count as overlap, reversed corners are accepted, and a zero-width
    // rectangle or a single point still overlaps when it lies inside.
    const TDoubleRect base{0, 0, 10, 10};
    const struct {
        const char* what;
        TDoubleRect other;
        bool expected;
    } cases[] = {
        {"shared area", {5, 5, 15, 15}, true},
        {"contained", {2, 2, 3, 3}, true},
        {"containing", {-5, -5, 20, 20}, true},
        {"cross shape, no corner inside the other", {3, -5, 6, 15}, true},
        {"corners touch", {10, 10, 20, 20}, true},
        {"edges touch", {10, 2, 20, 4}, true},
        {"apart in X", {10.01, 0, 20, 10}, false},
        {"apart in Y", {0, -5, 10, -0.01}, false},
        {"diagonal neighbour", {10.5, 10.5, 20, 20}, false},
        {"given right to left", {15, 15, 5, 5}, true},
        {"zero-width rectangle crossing", {5, -5, 5, 15}, true},
        {"point inside", {4, 4, 4, 4}, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(RectsOverlap(base, row.other), row.expected);
        EXPECT_EQ(RectsOverlap(row.other, base), row.expected);
    }
}

// The hit needs p within tolerance + width of the line and inside the segment's box grown by the
// tolerance alone. Diagonal rows: (8, 2) is 6/√2 ≈ 4.24 off, within 2 + 3 = 5; (9, 1) is 8/√2 ≈
// 5.66 off, a miss; (6, 4) is ≈ 1.41 off within 1.5, (6.1, 3.9) ≈ 1.56 is not. With coincident
// ends, (9, 1) is 4 off in each axis, within 2 + 2 = 4, while (9.1, 5) is 4.1 off.
TEST(GeometryHitSegment, ReachAndMarginBox) {
    const struct {
        const char* what;
        TDoublePoint a, b, p;
        double tolerance, width;
        bool expected;
    } cases[] = {
        {"coincident ends, within reach", DoublePoint(5, 5), DoublePoint(5, 5), DoublePoint(9, 1), 2, 2, true},
        {"coincident ends, beyond reach", DoublePoint(5, 5), DoublePoint(5, 5), DoublePoint(9.1, 5), 2, 2, false},
        {"on the segment", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 0), 2, 0, true},
        {"horizontal, at the tolerance", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 2), 2, 3, true},
        // The width widens the reach but not the box, so a horizontal segment
        // is hit only within the tolerance.
        {"horizontal, beyond the box", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 2.5), 2, 3, false},
        {"beyond the end within the box", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(11.5, 0), 2, 3, true},
        {"beyond the end outside the box", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(12.5, 0), 2, 3, false},
        {"diagonal, width adds reach", DoublePoint(0, 0), DoublePoint(10, 10), DoublePoint(8, 2), 2, 3, true},
        {"diagonal, beyond the reach", DoublePoint(0, 0), DoublePoint(10, 10), DoublePoint(9, 1), 2, 3, false},
        {"diagonal, tolerance only", DoublePoint(0, 0), DoublePoint(10, 10), DoublePoint(6, 4), 1.5, 0, true},
        {"diagonal, just outside", DoublePoint(0, 0), DoublePoint(10, 10), DoublePoint(6.1, 3.9), 1.5, 0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(HitSegment(row.a, row.b, row.p, row.tolerance, row.width), row.expected);
        EXPECT_EQ(HitSegment(row.b, row.a, row.p, row.tolerance, row.width), row.expected);
    }
}

TEST(GeometryHitEllipse, TurnedEllipse) {
    const TDoublePoint c = DoublePoint(10, 20);
    // Semi-axis 10 along X, 5 along Y, then turned a quarter turn.
    EXPECT_TRUE(HitEllipse(0, 10, 5, c, DoublePoint(20, 20)));
    EXPECT_TRUE(HitEllipse(0, 10, 5, c, DoublePoint(10, 15)));
    EXPECT_FALSE(HitEllipse(0, 10, 5, c, DoublePoint(10, 30)));
    EXPECT_TRUE(HitEllipse(std::numbers::pi / 2, 10, 5, c, DoublePoint(10, 30)));
    EXPECT_TRUE(HitEllipse(std::numbers::pi / 2, 10, 5, c, DoublePoint(5, 20)));
    EXPECT_FALSE(HitEllipse(std::numbers::pi / 2, 10, 5, c, DoublePoint(20, 20)));
    // The centre of the ellipse misses: like HitCircle, only points near the rim are hits.
    EXPECT_FALSE(HitEllipse(std::numbers::pi / 2, 10, 5, c, c));
}

} // namespace
