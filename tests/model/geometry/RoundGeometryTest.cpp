// The geometry of the round figures on its own: angles, arc tests, points of
// ellipses, the Bézier path of an arc with its closing pieces, crossings with
// a segment and the outline test. Every expectation is worked out by hand.
#include "model/geometry/RoundGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kRoundPi = std::numbers::pi;

// Compares both coordinates within an absolute 1e-9, so the check is as strict for points at (−10,
// 0) as for points near the origin; every point expectation in this file goes through it.
void ExpectRoundPoint(const TDoublePoint& actual, const TDoublePoint& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-9);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-9);
}

// NormalAngle is expected to fold any finite angle into the half-open turn [0, 2π) by adding or
// removing whole turns: 7 radians loses one turn to give about 0.7168, and −π/2 gains one to give
// 3π/2.
TEST(RoundGeometryAngles, NormalAngleFoldsIntoOneTurn) {
    const struct {
        const char* what;
        double angle;
        double expected;
    } cases[] = {
        {"zero", 0, 0},
        {"a quarter turn stays", kRoundPi / 2, kRoundPi / 2},
        {"minus a quarter turn", -kRoundPi / 2, 3 * kRoundPi / 2},
        {"a full turn is zero", 2 * kRoundPi, 0},
        {"minus a full turn is zero", -2 * kRoundPi, 0},
        {"one and a quarter turns", 5 * kRoundPi / 2, kRoundPi / 2},
        {"three turns and a half", 7 * kRoundPi, kRoundPi},
        {"7 radians", 7, 7 - 2 * kRoundPi},
        // −1e-20 + 2π rounds to 2π itself, which is folded to 0, never 2π.
        {"just below zero", -1e-20, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const double folded = NormalAngle(row.angle);
        EXPECT_NEAR(folded, row.expected, 1e-12);
        // Besides matching its row, every folded value must land in [0, 2π); a result of exactly
        // 2π would fail here even though it names the same direction as 0.
        EXPECT_GE(folded, 0);
        EXPECT_LT(folded, 2 * kRoundPi);
    }
    // Infinity and NaN stay out of the table because the range checks would reject them; infinity
    // is expected back unchanged and NaN is expected to stay NaN rather than be folded.
    EXPECT_EQ(NormalAngle(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(NormalAngle(std::numeric_limits<double>::quiet_NaN())));
}

// AngleOnArc is expected to treat the arc as the counter-clockwise sweep from start to end, with
// both ends included; when end is below start the sweep wraps through zero, so 5 to 1 covers [5,
// 2π) and [0, 1] and leaves the gap (1, 5) outside. Equal ends mean a whole turn, so any angle is
// on it.
TEST(RoundGeometryAngles, AngleOnArcWithAndWithoutWrapping) {
    const struct {
        const char* what;
        double start, end, angle;
        bool expected;
    } cases[] = {
        {"equal ends: a full turn", 1, 1, 4, true},
        {"inside", 1, 2, 1.5, true},
        {"the start itself", 1, 2, 1, true},
        {"the end itself", 1, 2, 2, true},
        {"after the end", 1, 2, 2.5, false},
        {"before the start", 1, 2, 0.5, false},
        {"wrapping: after the start", 5, 1, 6, true},
        {"wrapping: past zero", 5, 1, 0.5, true},
        {"wrapping: the start", 5, 1, 5, true},
        {"wrapping: the end", 5, 1, 1, true},
        {"wrapping: in the gap", 5, 1, 3, false},
        {"wrapping: just after the end", 5, 1, 1.0001, false},
        {"wrapping: just before the start", 5, 1, 4.9999, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(AngleOnArc(row.start, row.end, row.angle), row.expected);
    }
}

// MiddleAngle adds half the counter-clockwise sweep to start: for 5 round to 1 the sweep is 1 + 2π
// − 5 ≈ 2.283, half of it is ≈ 1.142, and 5 + 1.142 = 3 + π. The result is left unfolded, so it
// can reach 2π, as the 3π/2 to π/2 row shows.
TEST(RoundGeometryAngles, MiddleAngleHalvesTheCounterClockwiseSweep) {
    const struct {
        const char* what;
        double start, end, expected;
    } cases[] = {
        {"1 to 3", 1, 3, 2},
        {"0 to π", 0, kRoundPi, kRoundPi / 2},
        {"equal angles", 2, 2, 2},
        // end < start: start + (end + 2π − start) / 2, not folded.
        {"3π/2 round to π/2", 3 * kRoundPi / 2, kRoundPi / 2, 2 * kRoundPi},
        {"5 round to 1", 5, 1, 3 + kRoundPi},
        {"7π/4 round to π/4", 7 * kRoundPi / 4, kRoundPi / 4, 2 * kRoundPi},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_NEAR(MiddleAngle(row.start, row.end), row.expected, 1e-12);
    }
}

// FrameAngle is expected to give the direction of p seen from the centre, measured from the X axis
// turned by rotation and folded into one turn: about (10, 20) with a quarter turn, (5, 15) lies at
// 5π/4 in plain axes, and 5π/4 − π/2 = 3π/4. The centre itself gives 0 even with a rotation of 1,
// so that case is not the folded difference.
TEST(RoundGeometryAngles, FrameAngleIsThePolarAngleInTheTurnedFrame) {
    const struct {
        const char* what;
        TDoublePoint centre;
        double rotation;
        TDoublePoint p;
        double expected;
    } cases[] = {
        {"no rotation: straight above", DoublePoint(1, 1), 0, DoublePoint(1, 3), kRoundPi / 2},
        {"no rotation: lower left", DoublePoint(1, 1), 0, DoublePoint(0, 0), 5 * kRoundPi / 4},
        {"a quarter turn: (−5, 5) lies at 45°", DoublePoint(0, 0), kRoundPi / 2, DoublePoint(-5, 5), kRoundPi / 4},
        {"an eighth turn: straight above lies at 45°", DoublePoint(0, 0), kRoundPi / 4, DoublePoint(0, 1),
         kRoundPi / 4},
        {"a quarter turn: the X axis lies at 270°", DoublePoint(0, 0), kRoundPi / 2, DoublePoint(1, 0),
         3 * kRoundPi / 2},
        {"a quarter turn about (10, 20)", DoublePoint(10, 20), kRoundPi / 2, DoublePoint(5, 15), 3 * kRoundPi / 4},
        {"the centre itself", DoublePoint(3, 4), 1, DoublePoint(3, 4), 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_NEAR(FrameAngle(row.centre, row.rotation, row.p), row.expected, 1e-9);
    }
}

// MirrorAxisAngle is expected to drop direction only for axis-parallel lines: vertical lines give
// π/2 and horizontal ones 0 whichever way they run, and coincident points count as vertical. A
// diagonal keeps its direction, so (1, 1) to (0, 0) gives 5π/4 rather than π/4.
TEST(RoundGeometryAngles, MirrorAxisAngleOfTheLineThroughTwoPoints) {
    const struct {
        const char* what;
        TDoublePoint a, b;
        double expected;
    } cases[] = {
        {"vertical, upwards", DoublePoint(2, 0), DoublePoint(2, 5), kRoundPi / 2},
        {"vertical, downwards", DoublePoint(2, 5), DoublePoint(2, 0), kRoundPi / 2},
        {"coincident points count as vertical", DoublePoint(2, 2), DoublePoint(2, 2), kRoundPi / 2},
        {"horizontal, to the right", DoublePoint(0, 3), DoublePoint(5, 3), 0},
        {"horizontal, to the left", DoublePoint(5, 3), DoublePoint(0, 3), 0},
        {"rising diagonal", DoublePoint(0, 0), DoublePoint(1, 1), kRoundPi / 4},
        {"the same diagonal backwards", DoublePoint(1, 1), DoublePoint(0, 0), 5 * kRoundPi / 4},
        {"falling diagonal", DoublePoint(0, 0), DoublePoint(-1, 1), 3 * kRoundPi / 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_NEAR(MirrorAxisAngle(row.a, row.b), row.expected, 1e-12);
    }
}

// EllipsePoint is expected to read theta as a frame angle, returning where the ray at that angle
// from the centre meets the outline. The rotation turns the axes and the ray together, so with a
// quarter turn theta 0 runs up the long axis to (10, 20) + (0, 10), and theta π/2 runs left along
// the short axis to (−5, 0).
TEST(RoundGeometryEllipse, EllipsePointOnTheRayOfTheFrameAngle) {
    // On the ray y = x the ellipse x²/100 + y²/25 = 1 gives x² = 20.
    const double diagonal = std::sqrt(20.0);
    const struct {
        const char* what;
        TDoublePoint centre;
        double rx, ry, rotation, theta;
        TDoublePoint expected;
    } cases[] = {
        {"circle at 0°", DoublePoint(1, 2), 5, 5, 0, 0, DoublePoint(6, 2)},
        {"circle at 90°", DoublePoint(1, 2), 5, 5, 0, kRoundPi / 2, DoublePoint(1, 7)},
        {"circle at 180°", DoublePoint(1, 2), 5, 5, 0, kRoundPi, DoublePoint(-4, 2)},
        {"ellipse on its long axis", DoublePoint(0, 0), 10, 5, 0, 0, DoublePoint(10, 0)},
        {"ellipse on its short axis", DoublePoint(0, 0), 10, 5, 0, kRoundPi / 2, DoublePoint(0, 5)},
        {"ellipse at 45°: on the ray, not at the parameter", DoublePoint(0, 0), 10, 5, 0, kRoundPi / 4,
         DoublePoint(diagonal, diagonal)},
        {"ellipse at 180°", DoublePoint(0, 0), 3, 4, 0, kRoundPi, DoublePoint(-3, 0)},
        {"turned a quarter: long axis upwards", DoublePoint(10, 20), 10, 5, kRoundPi / 2, 0, DoublePoint(10, 30)},
        {"turned a quarter: short axis to the left", DoublePoint(0, 0), 10, 5, kRoundPi / 2, kRoundPi / 2,
         DoublePoint(-5, 0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        ExpectRoundPoint(EllipsePoint(row.centre, row.rx, row.ry, row.rotation, row.theta), row.expected);
    }
}

TEST(RoundGeometryEllipse, PointOnEllipseWithinTheTolerance) {
    const double diagonal = std::sqrt(20.0);
    const struct {
        const char* what;
        TDoublePoint centre;
        double rx, ry, rotation;
        TDoublePoint p;
        bool expected;
    } cases[] = {
        {"circle: on it", DoublePoint(0, 0), 5, 5, 0, DoublePoint(5, 0), true},
        {"circle: 3-4-5", DoublePoint(0, 0), 5, 5, 0, DoublePoint(3, 4), true},
        {"circle: within the tolerance", DoublePoint(0, 0), 5, 5, 0, DoublePoint(5.09, 0), true},
        {"circle: beyond the tolerance", DoublePoint(0, 0), 5, 5, 0, DoublePoint(5.2, 0), false},
        {"circle: inside", DoublePoint(0, 0), 5, 5, 0, DoublePoint(4.8, 0), false},
        {"circle: the centre", DoublePoint(0, 0), 5, 5, 0, DoublePoint(0, 0), false},
        {"ellipse: end of the long axis", DoublePoint(0, 0), 10, 5, 0, DoublePoint(10, 0), true},
        {"ellipse: end of the short axis", DoublePoint(0, 0), 10, 5, 0, DoublePoint(0, 5), true},
        {"ellipse: the long radius on the short axis", DoublePoint(0, 0), 10, 5, 0, DoublePoint(0, 10), false},
        {"ellipse: on the diagonal", DoublePoint(0, 0), 10, 5, 0, DoublePoint(diagonal, diagonal), true},
        // √50 from the centre where the outline is √40 away.
        {"ellipse: beyond on the diagonal", DoublePoint(0, 0), 10, 5, 0, DoublePoint(5, 5), false},
        {"turned a quarter: long axis upwards", DoublePoint(10, 20), 10, 5, kRoundPi / 2, DoublePoint(10, 30), true},
        {"turned a quarter: short axis sideways", DoublePoint(10, 20), 10, 5, kRoundPi / 2, DoublePoint(15, 20),
         true},
        {"turned a quarter: the long radius sideways", DoublePoint(10, 20), 10, 5, kRoundPi / 2,
         DoublePoint(20, 20), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Every row shares the tolerance 0.1, which the table's margins are sized against: 0.09
        // falls inside it and 0.2 beyond it.
        EXPECT_EQ(PointOnEllipse(row.centre, row.rx, row.ry, row.rotation, row.p, 0.1), row.expected);
    }
}

// SegmentEllipseCrossings is expected to list where the segment from a to b meets the outline,
// ordered from a. Reversing the segment reverses the list, a tangent line gives its single
// touching point, and a segment starting at the centre gives only its exit. A zero or negative
// semi-axis, or a segment with no length, gives no crossings.
TEST(RoundGeometryEllipse, SegmentEllipseCrossingsInOrderFromTheStart) {
    const struct {
        const char* what;
        TDoublePoint centre;
        double rx, ry, rotation;
        TDoublePoint a, b;
        TDoublePointArr expected;
    } cases[] = {
        {"circle: straight through", DoublePoint(0, 0), 5, 5, 0, DoublePoint(-10, 0), DoublePoint(10, 0),
         {DoublePoint(-5, 0), DoublePoint(5, 0)}},
        {"circle: the other way", DoublePoint(0, 0), 5, 5, 0, DoublePoint(10, 0), DoublePoint(-10, 0),
         {DoublePoint(5, 0), DoublePoint(-5, 0)}},
        {"circle: from the centre outwards", DoublePoint(0, 0), 5, 5, 0, DoublePoint(0, 0), DoublePoint(10, 0),
         {DoublePoint(5, 0)}},
        {"circle: tangent", DoublePoint(0, 0), 5, 5, 0, DoublePoint(-10, 5), DoublePoint(10, 5), {DoublePoint(0, 5)}},
        {"circle: passing by", DoublePoint(0, 0), 5, 5, 0, DoublePoint(-10, 6), DoublePoint(10, 6), {}},
        {"circle: ending short of it", DoublePoint(0, 0), 5, 5, 0, DoublePoint(-10, 0), DoublePoint(-6, 0), {}},
        {"circle: wholly inside", DoublePoint(0, 0), 5, 5, 0, DoublePoint(-1, 0), DoublePoint(1, 0), {}},
        {"ellipse: along the short axis", DoublePoint(0, 0), 10, 5, 0, DoublePoint(0, -10), DoublePoint(0, 10),
         {DoublePoint(0, -5), DoublePoint(0, 5)}},
        {"turned ellipse: along the long axis", DoublePoint(10, 20), 10, 5, kRoundPi / 2, DoublePoint(10, 0),
         DoublePoint(10, 40), {DoublePoint(10, 10), DoublePoint(10, 30)}},
        {"no semi-axis", DoublePoint(0, 0), 0, 5, 0, DoublePoint(-10, 0), DoublePoint(10, 0), {}},
        {"a negative semi-axis", DoublePoint(0, 0), 5, -5, 0, DoublePoint(-10, 0), DoublePoint(10, 0), {}},
        {"a segment without length", DoublePoint(0, 0), 5, 5, 0, DoublePoint(5, 0), DoublePoint(5, 0), {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const TDoublePointArr crossings =
            SegmentEllipseCrossings(row.centre, row.rx, row.ry, row.rotation, row.a, row.b);
        // ASSERT ends the whole test on a size mismatch, which also keeps the loop below from
        // indexing past the shorter list.
        ASSERT_EQ(crossings.size(), row.expected.size());
        for (std::size_t i = 0; i < crossings.size(); ++i) ExpectRoundPoint(crossings[i], row.expected[i]);
    }
}

// ArcBezierPath is expected to return cubic pieces that share their end points, so n pieces take 1
// + 3n points: a quarter turn is one piece (4), a half turn two (7) and a full turn four (13). A
// pie adds 6 points and a chord 3, making a quarter pie 10 points and a full pie 19.
TEST(RoundGeometryPath, ArcBezierPathEndsWithTheClosingPiecesOfItsStyle) {
    const TDoublePoint origin = DoublePoint(0, 0);
    const struct {
        const char* what;
        TDoublePoint centre;
        double start, end, rx, ry, rotation;
        TArcStyle style;
        std::size_t count;
        TDoublePoint first, last;
    } cases[] = {
        // One Bézier piece (4 points) for a quarter turn.
        {"open quarter circle", origin, 0, kRoundPi / 2, 10, 10, 0, TArcStyle::asOpen, 4, DoublePoint(10, 0),
         DoublePoint(0, 10)},
        {"quarter circle about (5, 5)", DoublePoint(5, 5), 0, kRoundPi / 2, 10, 10, 0, TArcStyle::asOpen, 4,
         DoublePoint(15, 5), DoublePoint(5, 15)},
        {"pie quarter: 4 + 6 points", origin, 0, kRoundPi / 2, 10, 10, 0, TArcStyle::asPie, 10, DoublePoint(10, 0),
         DoublePoint(0, 10)},
        {"chord quarter: 4 + 3 points", origin, 0, kRoundPi / 2, 10, 10, 0, TArcStyle::asChord, 7,
         DoublePoint(10, 0), DoublePoint(0, 10)},
        {"half circle: two pieces", origin, 0, kRoundPi, 10, 10, 0, TArcStyle::asOpen, 7, DoublePoint(10, 0),
         DoublePoint(-10, 0)},
        {"equal angles: a full turn in four pieces", origin, 1, 1, 10, 10, 0, TArcStyle::asOpen, 13,
         DoublePoint(10 * std::cos(1.0), 10 * std::sin(1.0)), DoublePoint(10 * std::cos(1.0), 10 * std::sin(1.0))},
        {"full pie", origin, 0, 0, 10, 10, 0, TArcStyle::asPie, 19, DoublePoint(10, 0), DoublePoint(10, 0)},
        // The ends are the ellipse points of the two frame angles.
        {"turned elliptical quarter", DoublePoint(5, 5), 0, kRoundPi / 2, 10, 5, kRoundPi / 2, TArcStyle::asOpen, 4,
         DoublePoint(5, 15), DoublePoint(0, 5)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const TDoublePointArr path =
            ArcBezierPath(row.centre, row.start, row.end, row.rx, row.ry, row.rotation, row.style);
        ASSERT_EQ(path.size(), row.count);
        // This is the index of the arc's own last point. A pie's closing pieces take the last 6
        // entries and a chord's the last 3, so in a quarter pie of 10 points the arc ends at index
        // 3.
        const std::size_t curveEnd = row.style == TArcStyle::asPie     ? row.count - 7
                                     : row.style == TArcStyle::asChord ? row.count - 4
                                                                       : row.count - 1;
        ExpectRoundPoint(path.front(), row.first);
        ExpectRoundPoint(path[curveEnd], row.last);
        // Grouped four at a time from curveEnd, the pie tail reads last, last, centre, centre and
        // then centre, centre, first, first. These are two cubics whose control points sit on
        // their ends, so they draw straight lines to the centre and back to the start.
        if (row.style == TArcStyle::asPie) {
            // last, centre, centre, centre, first, first
            ExpectRoundPoint(path[curveEnd + 1], row.last);
            for (std::size_t i = curveEnd + 2; i < curveEnd + 5; ++i) ExpectRoundPoint(path[i], row.centre);
            ExpectRoundPoint(path[curveEnd + 5], row.first);
            ExpectRoundPoint(path[curveEnd + 6], row.first);
        } else if (row.style == TArcStyle::asChord) {
            // last, first, first
            ExpectRoundPoint(path[curveEnd + 1], row.last);
            ExpectRoundPoint(path[curveEnd + 2], row.first);
            ExpectRoundPoint(path[curveEnd + 3], row.first);
        }
    }
    // Nothing to draw, whatever the style: no closing pieces on their own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (TArcStyle style : {TArcStyle::asOpen, TArcStyle::asPie, TArcStyle::asChord})
        EXPECT_TRUE(ArcBezierPath(origin, nan, 1, 10, 10, 0, style).empty());
}

} // namespace
