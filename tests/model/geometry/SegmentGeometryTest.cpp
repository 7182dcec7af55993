// The straight and arc helpers of polyline segments, the derivative of a
// cubic, the kinds of a segment and the cross product the geometry shares.
// Every expectation is worked out by hand.
#include "model/geometry/GeometryConstants.h"
#include "model/geometry/PolylineGeometry.h"
#include "model/geometry/PolylineSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kSegPi = std::numbers::pi;
// ArcAngles draws a zero end angle this far below a full turn.
constexpr double kSegAlmostFullTurn = 2 * std::numbers::pi - 1e-9;

// Cross is expected to be ax·by − ay·bx, which is positive when b turns counter-clockwise from a
// and zero for parallel or opposite vectors. The general row gives 3·7 − (−2)·5 = 21 + 10 = 31.
TEST(SegmentGeometryCross, ZComponentOfTheCrossProduct) {
    const struct {
        const char* what;
        double ax, ay, bx, by, expected;
    } cases[] = {
        {"x then y: counter-clockwise", 1, 0, 0, 1, 1},
        {"y then x: clockwise", 0, 1, 1, 0, -1},
        {"parallel", 2, 3, 4, 6, 0},
        {"opposite", 2, 3, -2, -3, 0},
        {"general", 3, -2, 5, 7, 31},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(GeometryValues::Cross(row.ax, row.ay, row.bx, row.by), row.expected);
    }
    // This is compared exactly, not within a tolerance, so TwoPi must be the very same double as
    // twice Pi.
    EXPECT_EQ(GeometryValues::TwoPi, 2 * GeometryValues::Pi);
}

// Each kind must answer true to exactly one of the three kind tests, and Centre must return Ctrl1
// whatever the kind.
TEST(SegmentGeometryKinds, OneKindPerSegment) {
    const struct {
        const char* what;
        std::uint8_t kind;
        bool straight, bezier, arc;
    } cases[] = {
        {"straight", SegmentKind::Straight, true, false, false},
        {"Bézier", SegmentKind::Bezier, false, true, false},
        {"arc", SegmentKind::Arc, false, false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        TPlSegment segment;
        segment.Kind = row.kind;
        segment.Ctrl1 = DoublePoint(3, 4);
        segment.Ctrl2 = DoublePoint(5, 6);
        EXPECT_EQ(segment.IsStraight(), row.straight);
        EXPECT_EQ(segment.IsBezier(), row.bezier);
        EXPECT_EQ(segment.IsArc(), row.arc);
        // The centre of an arc is the first control point.
        EXPECT_EQ(segment.Centre(), DoublePoint(3, 4));
    }
    // A default-constructed segment is expected to be straight and smooth, not inverted and
    // without a dimension.
    const TPlSegment fresh;
    EXPECT_TRUE(fresh.IsStraight());
    EXPECT_TRUE(fresh.Smooth);
    EXPECT_FALSE(fresh.Inverted);
    EXPECT_FALSE(fresh.HasDimension);
}

// ArcAngles is expected to give the polar angles of the nodes about the centre, from the start
// node to the end node, or from end to start when inverted. A to angle of exactly 0 becomes 2π −
// 1e-9 so the counter-clockwise sweep can reach it. About (5, 5) inverted, the end (−5, 5) gives
// from = π and the start (5, 15) gives to = π/2, a sweep that wraps through zero.
TEST(SegmentGeometryArcs, ArcAnglesRunCounterClockwiseUnlessInverted) {
    const struct {
        const char* what;
        TDoublePoint centre, start, end;
        bool inverted;
        double from, to;
    } cases[] = {
        {"first quadrant", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(0, 10), false, 0, kSegPi / 2},
        // From the end node round to the start node, whose angle 0 becomes
        // just below a full turn.
        {"first quadrant inverted", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(0, 10), true, kSegPi / 2,
         kSegAlmostFullTurn},
        {"second quadrant", DoublePoint(0, 0), DoublePoint(0, 10), DoublePoint(-10, 0), false, kSegPi / 2, kSegPi},
        {"fourth quadrant ending at 0", DoublePoint(0, 0), DoublePoint(0, -10), DoublePoint(10, 0), false,
         3 * kSegPi / 2, kSegAlmostFullTurn},
        {"about (5, 5)", DoublePoint(5, 5), DoublePoint(5, 15), DoublePoint(-5, 5), false, kSegPi / 2, kSegPi},
        {"about (5, 5) inverted", DoublePoint(5, 5), DoublePoint(5, 15), DoublePoint(-5, 5), true, kSegPi,
         kSegPi / 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Both outputs are preset to −1, which no row expects, so a call that leaves either one
        // unwritten fails.
        double from = -1, to = -1;
        ArcAngles(row.centre, row.start, row.end, row.inverted, from, to);
        EXPECT_NEAR(from, row.from, 1e-12);
        EXPECT_NEAR(to, row.to, 1e-12);
    }
}

// AngleInSweep is expected to fold the angle into one turn and accept it on the counter-clockwise
// sweep from from to to. It allows a slack at both ends that is larger than 1e-10 but below 1e-6.
// Equal ends accept any angle, and a from above to wraps through zero.
TEST(SegmentGeometryArcs, AngleInSweepWithItsSlack) {
    const struct {
        const char* what;
        double angle, from, to;
        bool expected;
    } cases[] = {
        {"inside", kSegPi / 4, 0, kSegPi / 2, true},
        {"outside", kSegPi, 0, kSegPi / 2, false},
        {"the start", 0, 0, kSegPi / 2, true},
        {"the end", kSegPi / 2, 0, kSegPi / 2, true},
        {"within the slack after the end", kSegPi / 2 + 1e-10, 0, kSegPi / 2, true},
        {"beyond the slack after the end", kSegPi / 2 + 1e-6, 0, kSegPi / 2, false},
        {"within the slack before the start", -1e-10, 0, kSegPi / 2, true},
        {"beyond the slack before the start", -1e-6, 0, kSegPi / 2, false},
        {"wrapping sweep: zero", 0, 3 * kSegPi / 2, kSegPi / 2, true},
        {"wrapping sweep: 315°", 7 * kSegPi / 4, 3 * kSegPi / 2, kSegPi / 2, true},
        {"wrapping sweep: in the gap", kSegPi, 3 * kSegPi / 2, kSegPi / 2, false},
        {"a negative angle is folded", -kSegPi / 4, 3 * kSegPi / 2, kSegPi / 2, true},
        {"an angle beyond a turn is folded", 2 * kSegPi + kSegPi / 4, 0, kSegPi / 2, true},
        {"equal ends: a full turn", 2, 1, 1, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(AngleInSweep(row.angle, row.from, row.to), row.expected);
    }
}

// PointOnArcSegment is expected to accept p when its distance from the centre is within the
// tolerance of the nodes' radius and its angle lies on the sweep, or on the complementary sweep
// when inverted. (7.1, 7.1) lies about 10.041 from the centre, inside 0.1 of the radius 10, while
// (7.5, 7.5) lies about 10.607 away. With no radius, only points within the tolerance of the node
// pass.
TEST(SegmentGeometryArcs, PointOnArcSegmentOnlyOnItsSweep) {
    const double d = std::sqrt(50.0); // 45° on a radius of 10
    const TDoublePoint o = DoublePoint(0, 0), s = DoublePoint(10, 0), e = DoublePoint(0, 10);
    const struct {
        const char* what;
        TDoublePoint centre, start, end;
        bool inverted;
        TDoublePoint p;
        double tolerance;
        bool expected;
    } cases[] = {
        {"middle of the quarter", o, s, e, false, DoublePoint(d, d), 0.01, true},
        {"opposite the quarter", o, s, e, false, DoublePoint(-d, -d), 0.01, false},
        {"inverted: the other three quarters", o, s, e, true, DoublePoint(-d, -d), 0.01, true},
        {"inverted: not the quarter", o, s, e, true, DoublePoint(d, d), 0.01, false},
        {"the end node", o, s, e, false, e, 0.01, true},
        {"near the start node", o, s, e, false, DoublePoint(10.005, 0), 0.01, true},
        {"off the radius", o, s, e, false, DoublePoint(7.5, 7.5), 0.01, false},
        {"off the radius within the tolerance", o, s, e, false, DoublePoint(7.1, 7.1), 0.1, true},
        {"no radius", o, o, o, false, DoublePoint(1, 1), 0.1, false},
        {"no radius, on the node", o, o, o, false, DoublePoint(0.05, 0), 0.1, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(PointOnArcSegment(row.centre, row.start, row.end, row.inverted, row.p, row.tolerance),
                  row.expected);
    }
}

// SegmentsIntersect is expected to count touching ends as crossings and write the meeting point to
// p. It reports no crossing for parallel segments, for collinear overlapping ones and for a
// segment without length. In the quarter row, the point (2, 0) lies a quarter of the way along
// both segments.
TEST(SegmentGeometryStraight, SegmentsIntersectEndsIncluded) {
    const struct {
        const char* what;
        TDoublePoint a, b, c, d;
        bool expected;
        TDoublePoint p;
    } cases[] = {
        {"diagonals cross", DoublePoint(0, 0), DoublePoint(10, 10), DoublePoint(0, 10), DoublePoint(10, 0), true,
         DoublePoint(5, 5)},
        {"T: an end on the other", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 0), DoublePoint(5, 5), true,
         DoublePoint(5, 0)},
        {"shared end", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(10, 0), DoublePoint(10, 10), true,
         DoublePoint(10, 0)},
        {"crossing at a quarter", DoublePoint(0, 0), DoublePoint(8, 0), DoublePoint(2, -1), DoublePoint(2, 3), true,
         DoublePoint(2, 0)},
        {"short of the other", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 1), DoublePoint(5, 5), false,
         DoublePoint(0, 0)},
        {"the lines meet beyond the end", DoublePoint(0, 0), DoublePoint(4, 4), DoublePoint(0, 10),
         DoublePoint(10, 0), false, DoublePoint(0, 0)},
        {"parallel", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(0, 1), DoublePoint(10, 1), false,
         DoublePoint(0, 0)},
        {"collinear and overlapping", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 0), DoublePoint(15, 0),
         false, DoublePoint(0, 0)},
        {"one without length", DoublePoint(1, 1), DoublePoint(1, 1), DoublePoint(0, 0), DoublePoint(2, 2), false,
         DoublePoint(0, 0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // p is preset to a point no row expects and is checked only for rows that cross, since
        // these expectations promise nothing about it otherwise.
        TDoublePoint p = DoublePoint(-99, -99);
        ASSERT_EQ(SegmentsIntersect(row.a, row.b, row.c, row.d, p), row.expected);
        if (!row.expected) continue;
        EXPECT_NEAR(p.X, row.p.X, 1e-12);
        EXPECT_NEAR(p.Y, row.p.Y, 1e-12);
    }
}

// DistanceToSegment is expected to project p onto the segment, clamp the parameter t to [0, 1] and
// return the distance to that nearest point: (−3, 4) projects at t = −0.3, which clamps to 0, and
// lies 5 from (0, 0). A segment without length gives t = 0 and the distance to a, here from (1, 1)
// to (4, 5), again 5.
TEST(SegmentGeometryStraight, DistanceToSegmentAndTheNearestParameter) {
    const struct {
        const char* what;
        TDoublePoint a, b, p;
        double distance, t;
    } cases[] = {
        {"beside the middle", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(5, 3), 3, 0.5},
        {"before the start", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(-3, 4), 5, 0},
        {"beyond the end", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(13, 4), 5, 1},
        {"on it", DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(2, 0), 0, 0.2},
        {"beside a diagonal", DoublePoint(0, 0), DoublePoint(10, 10), DoublePoint(10, 0), std::sqrt(50.0), 0.5},
        {"without length", DoublePoint(1, 1), DoublePoint(1, 1), DoublePoint(4, 5), 5, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        double t = -1;
        EXPECT_NEAR(DistanceToSegment(row.a, row.b, row.p, t), row.distance, 1e-12);
        EXPECT_NEAR(t, row.t, 1e-12);
    }
}

// At t = 0.25 the arch's weights are 3·0.5625, 6·0.1875 and 3·0.0625, giving (16.875, 33.75) +
// (22.5, 0) + (1.875, −3.75) = (41.25, 30). For the evenly spaced line every difference is (1, 0)
// and the weights sum to 3, so the derivative is (3, 0) at any t.
TEST(SegmentGeometryCubic, CubicDerivativeFromTheControlPoints) {
    // B'(t) = 3(1 − t)²(P1 − P0) + 6(1 − t)t(P2 − P1) + 3t²(P3 − P2).
    const TCubic arch{DoublePoint(0, 0), DoublePoint(10, 20), DoublePoint(30, 20), DoublePoint(40, 0)};
    const TCubic evenLine{DoublePoint(0, 0), DoublePoint(1, 0), DoublePoint(2, 0), DoublePoint(3, 0)};
    const struct {
        const char* what;
        TCubic cubic;
        double t;
        TDoublePoint expected;
    } cases[] = {
        {"arch at the start: 3(P1 − P0)", arch, 0, DoublePoint(30, 60)},
        {"arch at the end: 3(P3 − P2)", arch, 1, DoublePoint(30, -60)},
        {"arch at the top", arch, 0.5, DoublePoint(45, 0)},
        {"arch at a quarter", arch, 0.25, DoublePoint(41.25, 30)},
        {"evenly spaced line: constant", evenLine, 0.3, DoublePoint(3, 0)},
        {"evenly spaced line at the end", evenLine, 1, DoublePoint(3, 0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const TDoublePoint v = CubicDerivative(row.cubic, row.t);
        EXPECT_NEAR(v.X, row.expected.X, 1e-12);
        EXPECT_NEAR(v.Y, row.expected.Y, 1e-12);
    }
}

} // namespace
