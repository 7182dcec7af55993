// Round figures: the arc angle test, offsets, Bézier conversion, cutting,
// scaling a circle into an ellipse, transformations of arcs that were never
// drawn, hit tests and bounds, and the half-circle spiral.
#include "model/RoundTestSupport.h"

#include "model/figures/Pattern.h"
#include "model/geometry/Geometry.h"
#include "model/geometry/RoundGeometry.h"

#include <algorithm>
#include <numbers>

using namespace round_test;

namespace {


// --- the arc angle test ---

TEST(RoundArcAngles, AngleTestFollowsTheRunningDirection) {
    // Each case gives an arc's start and end angles, a probe angle, and whether AngleOnArc must
    // accept the probe. The run goes from Start towards increasing angles and wraps past 2π. So
    // 3π/2 → π/2 covers 0 but not π, and the reversed pair covers π but not 0.
    struct TCase {
        double Start, End, Angle;
        bool On;
    };
    const TCase cases[] = {
        {3 * std::numbers::pi / 2, std::numbers::pi / 2, 0, true},      {3 * std::numbers::pi / 2, std::numbers::pi / 2, std::numbers::pi, false}, // wraps through 0
        {std::numbers::pi / 2, 3 * std::numbers::pi / 2, std::numbers::pi, true},     {std::numbers::pi / 2, 3 * std::numbers::pi / 2, 0, false},
        {1, 1, 4, true},                                                      // equal angles: a full turn
        {3 * std::numbers::pi / 2, std::numbers::pi / 2, 3 * std::numbers::pi / 2, true}, {3 * std::numbers::pi / 2, std::numbers::pi / 2, std::numbers::pi / 2, true}, // the ends belong to it
    };
    // SCOPED_TRACE labels any failure with the start, end and probe angle of the case that broke.
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << " → " << c.End << " at " << c.Angle);
        EXPECT_EQ(AngleOnArc(c.Start, c.End, c.Angle), c.On);
    }
    // MiddleAngle takes half the span along the running direction. For 3π/2 → π/2 the span through
    // 0 is π, so the middle is 3π/2 + π/2 = 2π, and the test expects that value without reducing
    // it to 0.
    EXPECT_DOUBLE_EQ(MiddleAngle(0, std::numbers::pi), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(MiddleAngle(3 * std::numbers::pi / 2, std::numbers::pi / 2), 2 * std::numbers::pi);
    // NormalAngle maps into the range [0, 2π): −π/2 becomes 3π/2, and 2π itself drops to 0, so the
    // upper end is excluded.
    EXPECT_DOUBLE_EQ(NormalAngle(-std::numbers::pi / 2), 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(NormalAngle(2 * std::numbers::pi), 0);
}

// Points 2 and 3 are the arc's start and end points. InvertArc makes the arc run around the other
// side of the circle, so a second inversion must restore both angles and both points exactly.
TEST(RoundArcAngles, InvertingTwiceRestoresTheArc) {
    auto arc = TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 3 * std::numbers::pi / 2, std::numbers::pi / 2);
    EXPECT_TRUE(arc->ContainsAngle(0));
    EXPECT_FALSE(arc->ContainsAngle(std::numbers::pi));
    // Both points are captured before any inversion so the final checks compare against the
    // untouched originals with exact equality.
    const TDoublePoint start = arc->GetPoint(2), end = arc->GetPoint(3);
    arc->InvertArc();
    EXPECT_TRUE(arc->ContainsAngle(std::numbers::pi));
    EXPECT_FALSE(arc->ContainsAngle(0));
    // After one inversion the start point sits where the end used to be, because the run now
    // starts from the old end angle.
    EXPECT_EQ(arc->GetPoint(2), end);
    arc->InvertArc();
    EXPECT_DOUBLE_EQ(arc->FStartAngle, 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(arc->FEndAngle, std::numbers::pi / 2);
    EXPECT_EQ(arc->GetPoint(2), start);
    EXPECT_EQ(arc->GetPoint(3), end);
}

// --- offsets ---

TEST(RoundOffset, DistanceShrinksOrGrowsByTheZeroCorner) {
    // Each case fixes the document's vertical zero corner and an offset distance. Every figure is
    // radius 10, or a 10 × 6 ellipse, and all radii move by the same amount, which keeps the
    // 4-unit gap between A and B.
    struct TCase {
        TVertZero Zero;
        double Distance;
        double Expected; // radius, or A (B is 4 less)
    };
    // The worked cases: vzTop with distance 2 shrinks 10 to 8, vzBottom with distance 2 grows it
    // to 12, and vzTop with distance −3 grows it to 13.
    const TCase cases[] = {{TVertZero::vzTop, 2, 8}, {TVertZero::vzBottom, 2, 12}, {TVertZero::vzTop, -3, 13}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "zero " << static_cast<int>(c.Zero) << " d " << c.Distance);
        // A fresh document per case keeps one case's zero corner from leaking into the next.
        TFakeDocument doc;
        doc.VertZero = c.Zero;
        TLayer* layer = doc.LayerAt(0);
        auto circle = TCircle::Create(layer, &doc, true, DoublePoint(5, 5), 10, 2, 0xFF, 1, 0x00FF00, 0);
        auto offset = Own<TCircle>(circle->CreateOffsetFigure(c.Distance).release());
        ASSERT_NE(offset, nullptr);
        // Only the radius changes. The centre, pen and brush colours and the persistent flag must
        // carry over unchanged from the source circle.
        EXPECT_DOUBLE_EQ(offset->Radius(), c.Expected);
        EXPECT_EQ(offset->Centre(), circle->Centre());
        EXPECT_EQ(offset->FPenColor, 0xFF);
        EXPECT_EQ(offset->FBrushColor, 0x00FF00);
        EXPECT_TRUE(offset->FPersistent);

        // The ellipse keeps its turn of π/4 while both radii shift. With vzTop and distance 2, 10
        // × 6 becomes 8 × 4.
        auto ellipse = TEllipse::Create(layer, &doc, true, DoublePoint(0, 0), 10, 6, std::numbers::pi / 4);
        auto e = Own<TEllipse>(ellipse->CreateOffsetFigure(c.Distance).release());
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->FRadiusA, c.Expected);
        EXPECT_DOUBLE_EQ(e->FRadiusB, c.Expected - 4);
        EXPECT_DOUBLE_EQ(e->FAngle, std::numbers::pi / 4);

        // The offset arc keeps its pie style and its angles, so only the distance from the centre
        // changes.
        auto arc = TArc::Create(layer, &doc, true, DoublePoint(0, 0), 10, 1, 2, TArcStyle::asPie);
        auto a = Own<TArc>(arc->CreateOffsetFigure(c.Distance).release());
        ASSERT_NE(a, nullptr);
        EXPECT_DOUBLE_EQ(a->Radius(), c.Expected);
        EXPECT_EQ(a->FArcStyle, TArcStyle::asPie);
        EXPECT_DOUBLE_EQ(a->FStartAngle, 1);

        // The arguments after the centre are A, B, frame angle, then start and end angle. The
        // offset applies to both radii, just as for the full ellipse.
        auto elp = TElpArc::Create(layer, &doc, true, DoublePoint(0, 0), 10, 6, 0, 1, 2);
        auto ea = Own<TElpArc>(elp->CreateOffsetFigure(c.Distance).release());
        ASSERT_NE(ea, nullptr);
        EXPECT_DOUBLE_EQ(ea->FRadiusA, c.Expected);
        EXPECT_DOUBLE_EQ(ea->FRadiusB, c.Expected - 4);
    }
}

// Each figure must yield nullptr once shrinking would leave a radius at zero or below. The circle
// goes 2 − 2 = 0, the ellipse's B goes 2 − 3 = −1, the arc goes 1 − 5, and the elliptical arc's A
// goes 3 − 3 = 0 even though its B of 9 would survive. The spiral gives no offset figure here
// either.
TEST(RoundOffset, NoFigureWhereARadiusWouldVanish) {
    TFakeDocument doc; // vzTop: a positive distance shrinks
    EXPECT_EQ(TCircle::Create(nullptr, &doc, true, DoublePoint(0, 0), 2)->CreateOffsetFigure(2), nullptr);
    EXPECT_EQ(TEllipse::Create(nullptr, &doc, true, DoublePoint(0, 0), 10, 2, 0)->CreateOffsetFigure(3), nullptr);
    EXPECT_EQ(TArc::Create(nullptr, &doc, true, DoublePoint(0, 0), 1, 0, 1)->CreateOffsetFigure(5), nullptr);
    EXPECT_EQ(TElpArc::Create(nullptr, &doc, true, DoublePoint(0, 0), 3, 9, 0, 0, 1)->CreateOffsetFigure(3), nullptr);
    EXPECT_EQ(THellical::Create(nullptr, &doc, true, 0, 0, 5, 0)->CreateOffsetFigure(1), nullptr);
}

// --- Bézier conversion ---

TEST(RoundBezier, CircleBecomesAClosedFourNodePolyline) {
    // A radius-10 circle at the origin with pen colour 0xFF and brush style 0, both of which the
    // polyline must inherit.
    auto circle = TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 2, 0xFF, 0, 0x00FF00, 0);
    auto converted = circle->ConvertToBezier();
    auto* polyline = dynamic_cast<TPolyline*>(converted.get());
    ASSERT_NE(polyline, nullptr);
    EXPECT_TRUE(polyline->Closed());
    // Nodes are numbered from 1 and sit on the axes at angles 0, π/2, π and 3π/2, starting from
    // the +X end.
    ASSERT_EQ(polyline->NodeCount(), 4);
    EXPECT_POINT_NEAR(polyline->GetPoint(1), 10, 0, 1e-9);
    EXPECT_POINT_NEAR(polyline->GetPoint(2), 0, 10, 1e-9);
    EXPECT_POINT_NEAR(polyline->GetPoint(3), -10, 0, 1e-9);
    EXPECT_POINT_NEAR(polyline->GetPoint(4), 0, -10, 1e-9);
    // Every segment a quarter circle: controls on the tangents, 0.5523·r out.
    const double k = 4.0 / 3.0 * std::tan(std::numbers::pi / 8) * 10;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(polyline->GetSegmentKind(i), 1);
    // Segment 1 leaves (10, 0) straight up its tangent towards (10, k) and arrives at (0, 10)
    // along the tangent from (k, 10).
    EXPECT_POINT_NEAR(polyline->Segment(1)->Ctrl1, 10, k, 1e-9);
    EXPECT_POINT_NEAR(polyline->Segment(1)->Ctrl2, k, 10, 1e-9);
    // Segment 4 closes back to node 1, so its second control point lies on the tangent at (10, 0),
    // below the axis.
    EXPECT_POINT_NEAR(polyline->Segment(4)->Ctrl2, 10, -k, 1e-9);
    EXPECT_EQ(polyline->FPenColor, 0xFF);
    EXPECT_EQ(polyline->FBrushStyle, 0);
    // A zero-radius circle converts to nothing rather than to a degenerate polyline.
    EXPECT_EQ(TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 0)->ConvertToBezier(), nullptr);
}

TEST(RoundBezier, EllipseAndArcsConvertAlongTheirCurves) {
    // For a 10 × 4 ellipse at (5, 5) turned π/2, the A end is (5, 5) + 10·(cos π/2, sin π/2) = (5,
    // 15). The next node is the B end turned a further quarter: (5, 5) + 4·(−1, 0) = (1, 5).
    auto ellipse = TEllipse::Create(nullptr, nullptr, true, DoublePoint(5, 5), 10, 4, std::numbers::pi / 2);
    auto e = ellipse->ConvertToBezier();
    auto* ep = dynamic_cast<TPolyline*>(e.get());
    ASSERT_NE(ep, nullptr);
    EXPECT_TRUE(ep->Closed());
    ASSERT_EQ(ep->NodeCount(), 4);
    EXPECT_POINT_NEAR(ep->GetPoint(1), 5, 15, 1e-9); // the A end, turned up
    EXPECT_POINT_NEAR(ep->GetPoint(2), 1, 5, 1e-9);

    // An arc converts to an open polyline from its start point at angle 0, (10, 0), to its end at
    // π, (−10, 0).
    auto arc = TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 0, std::numbers::pi);
    auto a = arc->ConvertToBezier();
    auto* ap = dynamic_cast<TPolyline*>(a.get());
    ASSERT_NE(ap, nullptr);
    EXPECT_FALSE(ap->Closed());
    EXPECT_POINT_NEAR(ap->FirstPoint(), 10, 0, 1e-9);
    EXPECT_POINT_NEAR(ap->LastPoint(), -10, 0, 1e-9);

    // The elliptical arc runs in its own frame with frame angle 0. Angle 0 gives (A, 0) = (10, 0)
    // and π/2 gives (0, B) = (0, 5).
    auto elp = TElpArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, 0, 0, std::numbers::pi / 2);
    auto ea = elp->ConvertToBezier();
    auto* eap = dynamic_cast<TPolyline*>(ea.get());
    ASSERT_NE(eap, nullptr);
    EXPECT_POINT_NEAR(eap->FirstPoint(), 10, 0, 1e-9);
    EXPECT_POINT_NEAR(eap->LastPoint(), 0, 5, 1e-9);

    // The spiral has no Bézier conversion and returns nullptr.
    EXPECT_EQ(THellical::Create(nullptr, nullptr, true, 0, 0, 5, 0)->ConvertToBezier(), nullptr);
}

// CollectVectors appends one entry per figure and subtracts the given offset from the centre. The
// circle's (10, 20) − (1, 2) gives (9, 18), and its radius is stored as (3, 0). The ellipse's (5,
// 5) − (5, 0) gives (0, 5), with its radii stored as (8, 2).
TEST(RoundBezier, VectorsOfCircleAndEllipse) {
    std::vector<TVectorObject> list;
    TCircle::Create(nullptr, nullptr, true, DoublePoint(10, 20), 3)->CollectVectors(list, DoublePoint(1, 2));
    TEllipse::Create(nullptr, nullptr, true, DoublePoint(5, 5), 8, 2, 0)->CollectVectors(list, DoublePoint(5, 0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (TVectorObject{TVectorObject::Circle, {DoublePoint(9, 18), DoublePoint(3, 0)}}));
    EXPECT_EQ(list[1], (TVectorObject{TVectorObject::Ellipse, {DoublePoint(0, 5), DoublePoint(8, 2)}}));
}

// --- cutting ---

TEST(RoundCutting, CrossingsWithACuttingSegment) {
    // Each case pairs a figure with a cutting segment A–B and the crossings IntersectLine must
    // report, in order. The call returns true exactly when at least one crossing is found.
    struct TCase {
        const char* Name;
        std::unique_ptr<TFigure> Figure;
        TDoublePoint A, B;
        TDoublePointArr Expected;
    };
    // s is the x where the line y = 5 meets the radius-10 circle: √(100 − 25) = √75.
    const double s = std::sqrt(75.0);
    std::vector<TCase> cases;
    cases.push_back({"circle, through", TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10),
                     DoublePoint(-20, 0), DoublePoint(20, 0), {DoublePoint(-10, 0), DoublePoint(10, 0)}});
    // With one end at the centre, only the crossing within the segment counts. That is (10, 0);
    // (−10, 0) lies on the line beyond A.
    cases.push_back({"circle, one end inside", TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10),
                     DoublePoint(0, 0), DoublePoint(20, 0), {DoublePoint(10, 0)}});
    // A segment along y = 10 touches the circle once at (0, 10), and the one along y = 11 misses
    // it entirely.
    cases.push_back({"circle, tangent", TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10),
                     DoublePoint(-20, 10), DoublePoint(20, 10), {DoublePoint(0, 10)}});
    cases.push_back({"circle, missed", TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10),
                     DoublePoint(-20, 11), DoublePoint(20, 11), {}});
    // Turned upright, A lies along Y, so the X axis crosses the ellipse at ±B = ±5.
    cases.push_back({"ellipse turned upright", TEllipse::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, std::numbers::pi / 2),
                     DoublePoint(-20, 0), DoublePoint(20, 0), {DoublePoint(-5, 0), DoublePoint(5, 0)}});
    // The line y = 5 meets the full circle at (±s, 5), but (−s, 5) lies in the second quarter,
    // outside the run from 0 to π/2.
    cases.push_back({"arc, first quarter", TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2),
                     DoublePoint(-20, 5), DoublePoint(20, 5), {DoublePoint(s, 5)}});
    // With A 10 and B 5, the Y axis meets the full ellipse at (0, ±5). Only (0, 5) lies on the
    // upper half, which runs from 0 to π.
    cases.push_back({"elliptical arc, upper half",
                     TElpArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, 0, 0, std::numbers::pi),
                     DoublePoint(0, -20), DoublePoint(0, 20), {DoublePoint(0, 5)}});
    for (TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoublePointArr points;
        EXPECT_EQ(c.Figure->IntersectLine(c.A, c.B, points), !c.Expected.empty());
        // The size is asserted first so the index loop below never reads past either array.
        ASSERT_EQ(points.size(), c.Expected.size());
        for (std::size_t i = 0; i < points.size(); ++i) EXPECT_POINT_NEAR(points[i], c.Expected[i].X, c.Expected[i].Y, 1e-9);
    }
}

// A split point off the outline is refused. A point on it yields one full-turn arc that starts and
// ends at that point's angle; (0, −10) lies at 3π/2.
TEST(RoundCutting, SplittingACircleGivesOneArcAllTheWayRound) {
    TFakeDocument doc;
    auto circle = TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 2, 0xFF, 0);
    // The same list is reused, so the refused split must leave it empty for the single-piece size
    // check to pass.
    std::vector<TFigure*> list;
    EXPECT_FALSE(circle->SplitAtPoint(DoublePoint(0, 5), list));
    const TDoublePoint p = DoublePoint(0, -10);
    ASSERT_TRUE(circle->SplitAtPoint(p, list));
    ASSERT_EQ(list.size(), 1u);
    // The list hands back raw pointers. Own wraps each in a std::unique_ptr of the arc type so the
    // piece is freed when the test ends.
    auto arc = Own<TArc>(list[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->FStartAngle, 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(arc->FEndAngle, 3 * std::numbers::pi / 2);
    EXPECT_TRUE(arc->IsFullTurn());
    EXPECT_DOUBLE_EQ(arc->Radius(), 10);
    EXPECT_EQ(arc->FPenColor, 0xFF);
    EXPECT_EQ(arc->FArcStyle, TArcStyle::asOpen);
    // The full-turn arc's start point must land back on the split point, within the looser 1e-4
    // tolerance.
    EXPECT_POINT_NEAR(arc->GetPoint(2), 0, -10, 1e-4);

    // A user circle gives a user arc that keeps its custom name.
    auto user = NewFigure(TUserCircle::StaticClass(), nullptr, nullptr);
    // NewFigure builds the user circle from its class alone, so SetCircle supplies the centre and
    // radius afterwards.
    static_cast<TCircle*>(user.get())->SetCircle(DoublePoint(0, 0), 10);
    user->FCName = QStringLiteral("Rad");
    std::vector<TFigure*> userList;
    // (10, 0) is angle 0 on the radius-10 circle, so the split succeeds. The single piece must be
    // a TUserArc carrying the same FCName.
    ASSERT_TRUE(user->SplitAtPoint(DoublePoint(10, 0), userList));
    auto userArc = Own<TUserArc>(userList[0]);
    ASSERT_NE(userArc, nullptr);
    EXPECT_EQ(userArc->FCName, QStringLiteral("Rad"));
}

TEST(RoundCutting, KnifeThroughACircleGivesTwoArcs) {
    auto circle = TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10);
    std::vector<TFigure*> list;
    // The X axis crosses the circle at (±10, 0), giving one arc on each side of the cut.
    ASSERT_TRUE(circle->CutByLine(DoublePoint(-20, 0), DoublePoint(20, 0), list));
    ASSERT_EQ(list.size(), 2u);
    const std::unique_ptr<TArc> first = Own<TArc>(list.front());
    const std::unique_ptr<TArc> second = Own<TArc>(list.back());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The halves: from π to 0 and from 0 to π, in either order.
    std::vector<std::pair<double, double>> angles = {{first->FStartAngle, first->FEndAngle},
                                                     {second->FStartAngle, second->FEndAngle}};
    // Sorting by start angle puts the 0 → π half first whatever order CutByLine produced. The
    // other half wraps through 3π/2 and ends at 0, not at 2π.
    std::sort(angles.begin(), angles.end());
    EXPECT_NEAR(angles[0].first, 0, 1e-12);
    EXPECT_NEAR(angles[0].second, std::numbers::pi, 1e-12);
    EXPECT_NEAR(angles[1].first, std::numbers::pi, 1e-12);
    EXPECT_NEAR(angles[1].second, 0, 1e-12);
}

TEST(RoundCutting, SplittingArcsAndEllipses) {
    // A chord-style arc over the upper half circle, from 0 to π.
    auto arc = TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 0, std::numbers::pi, TArcStyle::asChord);
    std::vector<TFigure*> list;
    EXPECT_FALSE(arc->SplitAtPoint(DoublePoint(0, -10), list)); // on the circle, not on the arc
    EXPECT_FALSE(arc->SplitAtPoint(DoublePoint(10, 0), list));  // its own end
    // (0, 10) lies at π/2, inside the run. The arc splits into 0 → π/2 and π/2 → π in that order,
    // and the pieces keep the chord style.
    ASSERT_TRUE(arc->SplitAtPoint(DoublePoint(0, 10), list));
    ASSERT_EQ(list.size(), 2u);
    auto first = Own<TArc>(list[0]);
    auto second = Own<TArc>(list[1]);
    EXPECT_DOUBLE_EQ(first->FStartAngle, 0);
    EXPECT_DOUBLE_EQ(first->FEndAngle, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(second->FStartAngle, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(second->FEndAngle, std::numbers::pi);
    EXPECT_EQ(second->FArcStyle, TArcStyle::asChord);

    // In the upright ellipse's frame, local angle π/2 gives (0, B), and turning that by the frame
    // angle π/2 gives (−B, 0) = (−5, 0). So the single piece starts at frame angle π/2 and keeps
    // the ellipse's turn.
    auto ellipse = TEllipse::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, std::numbers::pi / 2);
    std::vector<TFigure*> pieces;
    ASSERT_TRUE(ellipse->SplitAtPoint(DoublePoint(-5, 0), pieces)); // the +B end of the upright ellipse
    ASSERT_EQ(pieces.size(), 1u);
    auto elp = Own<TElpArc>(pieces[0]);
    ASSERT_NE(elp, nullptr);
    EXPECT_NEAR(elp->FStartAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_TRUE(elp->IsFullTurn());
    EXPECT_NEAR(elp->FAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_POINT_NEAR(elp->GetPoint(2), -5, 0, 1e-4);

    std::vector<TFigure*> halves;
    // (5, 0) is local angle 3π/2, because (0, −B) turned by π/2 is (B, 0). The full-turn arc
    // therefore splits there into two halves that meet at 3π/2.
    ASSERT_TRUE(elp->SplitAtPoint(DoublePoint(5, 0), halves));
    ASSERT_EQ(halves.size(), 2u);
    auto h1 = Own<TElpArc>(halves[0]);
    auto h2 = Own<TElpArc>(halves[1]);
    EXPECT_NEAR(h1->FEndAngle, 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(h2->FStartAngle, 3 * std::numbers::pi / 2, 1e-12);
}

// --- scaling a circle ---

class RoundScaling : public testing::Test {
protected:
    // AddCircle builds a circle at (10, 10) on layer 0 and registers it in Doc.Owned, which takes
    // ownership, and in Doc.Figures. It returns a raw pointer that stays valid while the document
    // owns the circle.
    TCircle* AddCircle(double radius) {
        auto circle = TCircle::Create(Doc.LayerAt(0), &Doc, true, DoublePoint(10, 10), radius, 2, 0xFF, 0, 0xAA, 0);
        // The raw pointer must be taken before the move, which leaves circle empty.
        TCircle* raw = circle.get();
        Doc.Owned.push_back(std::move(circle));
        Doc.Figures.push_back(raw);
        return raw;
    }
    // The fixture's document outlives every figure that AddCircle registers.
    TFakeDocument Doc;
};

// The line goes in first so the circle sits at index 1. The test can then see the ellipse take the
// circle's slot rather than being appended.
TEST_F(RoundScaling, UnevenFactorsReplaceTheCircleByAnEllipseInItsPlace) {
    auto line = TLine::Create(1, &Doc, true, Doc.LayerAt(0), TRowStyle::rsNone, 0, 0, 0, 0, 1, 1);
    Doc.Figures.push_back(line.get());
    Doc.Owned.push_back(std::move(line));
    TCircle* circle = AddCircle(10);
    TFigure* figure = circle;
    // Scale is called through the base pointer. With factors (2, 1) about its own centre, radius
    // 10 becomes A 20 along X and B 10 at angle 0, and the centre stays at (10, 10).
    figure->Scale(DoublePoint(10, 10), 2, 1);
    ASSERT_EQ(Doc.Owned.size(), 2u);
    auto* ellipse = dynamic_cast<TEllipse*>(Doc.Owned[1].get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(Doc.Figures[1], ellipse);
    EXPECT_DOUBLE_EQ(ellipse->FRadiusA, 20);
    EXPECT_DOUBLE_EQ(ellipse->FRadiusB, 10);
    EXPECT_DOUBLE_EQ(ellipse->FAngle, 0);
    EXPECT_EQ(ellipse->Centre(), DoublePoint(10, 10));
    EXPECT_EQ(ellipse->FPenColor, 0xFF);
    EXPECT_EQ(ellipse->FBrushColor, 0xAA);
    EXPECT_EQ(ellipse->FDrawing, &Doc);
    // The circle lives on, unchanged, for undo.
    ASSERT_EQ(Doc.Disposed.size(), 1u);
    EXPECT_EQ(Doc.Disposed[0].get(), circle);
    EXPECT_DOUBLE_EQ(circle->Radius(), 10);
}

TEST_F(RoundScaling, EvenFactorsAndRefusedReplacementsScaleTheRadius) {
    TCircle* circle = AddCircle(10);
    // Equal factors keep it a circle. About the origin, radius 10 becomes 20 and the centre (10,
    // 10) moves to (20, 20).
    circle->Scale(DoublePoint(0, 0), 2, 2);
    EXPECT_DOUBLE_EQ(circle->Radius(), 20);
    EXPECT_EQ(circle->Centre(), DoublePoint(20, 20));
    // Factors of equal size, here −1 and 1, leave it a circle with no replacement, so nothing is
    // disposed.
    circle->Scale(DoublePoint(0, 0), -1, 1); // a mirror: still a circle
    EXPECT_DOUBLE_EQ(circle->Radius(), 20);
    EXPECT_TRUE(Doc.Disposed.empty());

    // Not in the document's list: the document refuses, the base scaling applies.
    auto loose = TCircle::Create(Doc.LayerAt(0), &Doc, true, DoublePoint(0, 0), 10);
    // The base scaling takes the radius from the Y factor in both cases: 10 · 3 = 30 for this one,
    // and 10 · 0.5 = 5 for the one without a document.
    loose->Scale(DoublePoint(0, 0), 2, 3);
    EXPECT_DOUBLE_EQ(loose->Radius(), 30);
    // Without a document likewise.
    auto free = TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10);
    free->Scale(DoublePoint(0, 0), 3, 0.5);
    EXPECT_DOUBLE_EQ(free->Radius(), 5);
}

TEST_F(RoundScaling, UserCircleBecomesAUserEllipse) {
    auto user = NewFigure(TUserCircle::StaticClass(), Doc.LayerAt(0), &Doc);
    static_cast<TCircle*>(user.get())->SetCircle(DoublePoint(0, 0), 4);
    user->FCName = QStringLiteral("Nabe");
    // The raw pointer is taken before the move into Owned, which empties user.
    TFigure* raw = user.get();
    Doc.Owned.push_back(std::move(user));
    // Factors (1, 2) turn the radius-4 user circle into a user ellipse with A 4 along X and B 8,
    // even though B is the larger. The custom name carries over.
    raw->Scale(DoublePoint(0, 0), 1, 2);
    auto* ellipse = dynamic_cast<TUserEllipse*>(Doc.Owned[0].get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->FCName, QStringLiteral("Nabe"));
    EXPECT_DOUBLE_EQ(ellipse->FRadiusA, 4);
    EXPECT_DOUBLE_EQ(ellipse->FRadiusB, 8);
}

// --- transformations without a draw ---

struct TArcMove {
    const char* Name;
    // A plain function pointer, which the captureless lambdas in the tables convert to.
    void (*Apply)(TFigure& figure);
    TDoublePoint Start, End; // where points 2 and 3 must be afterwards
};

// Each move acts on a fresh arc and checks the end points, the stored angles and the drawn path.
// Angles and points must agree straight after the transformation, with no draw in between to
// recompute them.
TEST(RoundTransform, ArcEndPointsFollowEveryTransformationWithoutADraw) {
    // Centre (10, 0), radius 5, from (15, 0) to (10, 5).
    const TArcMove moves[] = {
        {"rotate a quarter turn about the origin",
         [](TFigure& f) { f.Rotate(DoublePoint(0, 0), std::numbers::pi / 2); }, DoublePoint(0, 15), DoublePoint(-5, 10)},
        {"rotate twice", [](TFigure& f) { f.Rotate(DoublePoint(0, 0), std::numbers::pi / 2); f.Rotate(DoublePoint(0, 0), std::numbers::pi / 2); },
         DoublePoint(-15, 0), DoublePoint(-10, -5)},
        {"mirror in the X axis", [](TFigure& f) { f.Mirror(DoublePoint(0, 0), DoublePoint(1, 0)); },
         DoublePoint(10, -5), DoublePoint(15, 0)},
        {"mirror in a diagonal", [](TFigure& f) { f.Mirror(DoublePoint(0, 0), DoublePoint(1, 1)); },
         DoublePoint(5, 10), DoublePoint(0, 15)},
        {"scale by 2", [](TFigure& f) { f.Scale(DoublePoint(0, 0), 2, 2); }, DoublePoint(30, 0), DoublePoint(20, 10)},
        {"scale by (−1, 1)", [](TFigure& f) { f.Scale(DoublePoint(0, 0), -1, 1); }, DoublePoint(-10, 5),
         DoublePoint(-15, 0)},
        {"move", [](TFigure& f) { f.Move(1, 2); }, DoublePoint(16, 2), DoublePoint(11, 7)},
    };
    // Worked cases: a quarter turn maps (x, y) to (−y, x), so (15, 0) → (0, 15) and (10, 5) → (−5,
    // 10). A mirror reverses the run. In the X axis, (10, 5) → (10, −5) becomes the start and (15,
    // 0) the end; scaling by (−1, 1) likewise makes (−10, 5) the start.
    for (const TArcMove& m : moves) {
        SCOPED_TRACE(m.Name);
        // A new arc for each move keeps transformations from accumulating, except for the
        // deliberate double turn.
        auto arc = TArc::Create(nullptr, nullptr, true, DoublePoint(10, 0), 5, 0, std::numbers::pi / 2);
        m.Apply(*arc);
        EXPECT_POINT_NEAR(arc->GetPoint(2), m.Start.X, m.Start.Y, 1e-4);
        EXPECT_POINT_NEAR(arc->GetPoint(3), m.End.X, m.End.Y, 1e-4);
        const TDoublePoint c = arc->Centre();
        // The stored angles must match the directions from the moved centre to the moved points.
        EXPECT_NEAR(AngleOf(c, m.Start), arc->FStartAngle, 1e-9);
        EXPECT_NEAR(AngleOf(c, m.End), arc->FEndAngle, 1e-9);
        // The start angle must stay normalised into [0, 2π).
        EXPECT_GE(arc->FStartAngle, 0);
        EXPECT_LT(arc->FStartAngle, 2 * std::numbers::pi);
        // The path drawn from the angles ends on the points.
        const TDoublePointArr path = arc->BuildArcPath();
        EXPECT_POINT_NEAR(path.front(), m.Start.X, m.Start.Y, 1e-4);
        EXPECT_POINT_NEAR(path.back(), m.End.X, m.End.Y, 1e-4);
    }
}

TEST(RoundTransform, EllipticalArcFrameFollowsTheTransformation) {
    // Centre (0, 0), A 10, B 5, angle 0, from (10, 0) to (0, 5).
    const TArcMove moves[] = {
        {"rotate a quarter turn", [](TFigure& f) { f.Rotate(DoublePoint(0, 0), std::numbers::pi / 2); }, DoublePoint(0, 10),
         DoublePoint(-5, 0)},
        {"mirror in the Y axis", [](TFigure& f) { f.Mirror(DoublePoint(0, 0), DoublePoint(0, 1)); },
         DoublePoint(0, 5), DoublePoint(-10, 0)},
        {"scale by (2, 3)", [](TFigure& f) { f.Scale(DoublePoint(0, 0), 2, 3); }, DoublePoint(20, 0),
         DoublePoint(0, 15)},
        {"scale by (1, −1)", [](TFigure& f) { f.Scale(DoublePoint(0, 0), 1, -1); }, DoublePoint(0, -5),
         DoublePoint(10, 0)},
    };
    // Worked cases: mirroring in the Y axis sends (10, 0) to (−10, 0) and reverses the run, so (0,
    // 5) becomes the start. Scaling by (2, 3) sends the A end to (20, 0) and the B end to (0, 15).
    // Scaling by (1, −1) mirrors, so (0, −5) starts and (10, 0) ends.
    for (const TArcMove& m : moves) {
        SCOPED_TRACE(m.Name);
        auto arc = TElpArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, 0, 0, std::numbers::pi / 2);
        m.Apply(*arc);
        EXPECT_POINT_NEAR(arc->GetPoint(2), m.Start.X, m.Start.Y, 1e-4);
        EXPECT_POINT_NEAR(arc->GetPoint(3), m.End.X, m.End.Y, 1e-4);
        // Point 4 must still equal the end of the A axis after every move.
        EXPECT_POINT_NEAR(arc->GetPoint(4), arc->AxisEndA().X, arc->AxisEndA().Y, 1e-12);
        const TDoublePointArr path = arc->BuildArcPath();
        EXPECT_POINT_NEAR(path.front(), m.Start.X, m.Start.Y, 1e-4);
        EXPECT_POINT_NEAR(path.back(), m.End.X, m.End.Y, 1e-4);
    }
}

TEST(RoundTransform, ZeroCornerChangesFlipArcsAndEllipses) {
    TFakeDocument doc; // page 297 × 210, figures made with vzTop / vzLeft
    auto arc = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(10, 20), 5, 0, std::numbers::pi / 2);
    // vzBottom flips Y as y' = 210 − y, moving the centre (10, 20) to (10, 190). The flip reverses
    // the run: (10, 185) at 3π/2 becomes the start and (15, 190) at 0 the end.
    arc->ApplyZeroOrigin(TVertZero::vzBottom, THorzZero::vzLeft);
    EXPECT_POINT_NEAR(arc->Centre(), 10, 190, 1e-12);
    EXPECT_POINT_NEAR(arc->GetPoint(2), 10, 185, 1e-4);
    EXPECT_POINT_NEAR(arc->GetPoint(3), 15, 190, 1e-4);
    EXPECT_NEAR(arc->FStartAngle, 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(arc->FEndAngle, 0, 1e-12);

    auto arc2 = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(10, 20), 5, 0, std::numbers::pi / 2);
    // vzRight flips X as x' = 297 − x. Start (15, 20) goes to (282, 20) and end (10, 25) to (287,
    // 25), then the reversed run swaps them.
    arc2->ApplyZeroOrigin(TVertZero::vzTop, THorzZero::vzRight);
    EXPECT_POINT_NEAR(arc2->GetPoint(2), 287, 25, 1e-4);
    EXPECT_POINT_NEAR(arc2->GetPoint(3), 282, 20, 1e-4);

    // The elliptical arc's frame is mirrored by either flip.
    auto elp = TElpArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(50, 50), 10, 5, 0, 0, std::numbers::pi / 2);
    // Centre (50, 50) goes to (247, 50). Start (60, 50) → (237, 50) and end (50, 55) → (247, 55),
    // swapped by the reversal.
    elp->ApplyZeroOrigin(TVertZero::vzTop, THorzZero::vzRight);
    EXPECT_POINT_NEAR(elp->Centre(), 247, 50, 1e-12);
    EXPECT_POINT_NEAR(elp->GetPoint(2), 247, 55, 1e-4);
    EXPECT_POINT_NEAR(elp->GetPoint(3), 237, 50, 1e-4);

    auto ellipse = TEllipse::Create(doc.LayerAt(0), &doc, true, DoublePoint(50, 50), 10, 5, std::numbers::pi / 6);
    // A vertical flip moves the centre to (50, 160) and negates the turn to 2π − π/6. Point 2, the
    // A end, follows with its Y offset negated.
    ellipse->ApplyZeroOrigin(TVertZero::vzBottom, THorzZero::vzLeft);
    EXPECT_NEAR(ellipse->FAngle, 2 * std::numbers::pi - std::numbers::pi / 6, 1e-12);
    EXPECT_POINT_NEAR(ellipse->GetPoint(2), 50 + 10 * std::cos(std::numbers::pi / 6), 160 - 10 * std::sin(std::numbers::pi / 6), 1e-9);
}

TEST(RoundTransform, EllipseTurnsScalesAndMirrorsItsAxes) {
    auto ellipse = TEllipse::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 4, 0);
    // Turning by π/3 from angle 0 puts the A end at 10·(cos π/3, sin π/3) = (5, 8.66).
    ellipse->Rotate(DoublePoint(0, 0), std::numbers::pi / 3);
    EXPECT_NEAR(ellipse->FAngle, std::numbers::pi / 3, 1e-12);
    EXPECT_POINT_NEAR(ellipse->GetPoint(2), 5, 10 * std::sin(std::numbers::pi / 3), 1e-9);
    // Mirroring in the X axis negates the turn, normalised to 2π − π/3.
    ellipse->Mirror(DoublePoint(0, 0), DoublePoint(1, 0));
    EXPECT_NEAR(ellipse->FAngle, 2 * std::numbers::pi - std::numbers::pi / 3, 1e-12);
    auto upright = TEllipse::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 4, std::numbers::pi / 2);
    // The upright ellipse has A along Y, so A takes the Y factor (10 · 2 = 20) and B the X factor
    // (4 · 3 = 12). Its turn stays π/2.
    upright->Scale(DoublePoint(0, 0), 3, 2);
    EXPECT_NEAR(upright->FRadiusA, 20, 1e-9);
    EXPECT_NEAR(upright->FRadiusB, 12, 1e-9);
    EXPECT_NEAR(upright->FAngle, std::numbers::pi / 2, 1e-12);
    // A caller that moves point 2 turns the ellipse.
    upright->SetPoint(2, DoublePoint(-20, 0));
    EXPECT_TRUE(upright->HitTest(-20, 0));
    EXPECT_NEAR(upright->FAngle, std::numbers::pi, 1e-12);
}

// --- hit tests and bounds ---

TEST(RoundHitTest, OutlinesArcsAndFills) {
    // Each case gives a figure, a probe point, and whether HitTest must report a hit.
    struct TCase {
        const char* Name;
        std::unique_ptr<TFigure> Figure;
        TDoublePoint P;
        bool Hit;
    };
    const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
    std::vector<TCase> cases;
    // (0, 10.2) lies 0.2 outside the outline yet counts as a hit, so the outline test allows at
    // least that much slack.
    cases.push_back({"circle outline", TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10),
                     DoublePoint(0, 10.2), true});
    cases.push_back({"circle inside, clear brush", TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10),
                     DoublePoint(1, 1), false});
    // A zero-radius circle is never hit, not even at its centre.
    cases.push_back({"zero circle", TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 0), DoublePoint(0, 0),
                     false});
    // The turned major end lies at 20·(cos π/6, sin π/6). The unturned position (20, 0) must miss,
    // which shows the hit test honours the turn.
    cases.push_back({"turned ellipse, major end",
                     TEllipse::Create(nullptr, nullptr, true, DoublePoint(0, 0), 20, 5, std::numbers::pi / 6),
                     DoublePoint(20 * c30, 20 * s30), true});
    cases.push_back({"turned ellipse, unturned end",
                     TEllipse::Create(nullptr, nullptr, true, DoublePoint(0, 0), 20, 5, std::numbers::pi / 6), DoublePoint(20, 0),
                     false});
    // The run from 3π/2 to π/2 wraps through 0, so (10, 0) is on it and (−10, 0) at π is not.
    cases.push_back({"arc on its run", TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 3 * std::numbers::pi / 2, std::numbers::pi / 2),
                     DoublePoint(10, 0), true});
    cases.push_back({"arc off its run", TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 3 * std::numbers::pi / 2, std::numbers::pi / 2),
                     DoublePoint(-10, 0), false});
    // With a clear brush, the pie's straight edge from the centre to (10, 0) still hits at (5, 0).
    // The chord from (10, 0) to (0, 10) likewise hits at (5, 5).
    cases.push_back({"pie edge with clear brush",
                     TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2, TArcStyle::asPie),
                     DoublePoint(5, 0), true});
    cases.push_back({"chord with clear brush",
                     TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2, TArcStyle::asChord),
                     DoublePoint(5, 5), true});
    // With frame angle π/2, local (A, 0) maps to (0, 10) and local (0, B) to (−5, 0). (5, 0) is
    // local angle 3π/2, outside the run from 0 to π/2.
    cases.push_back({"elliptical arc in its frame",
                     TElpArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, std::numbers::pi / 2, 0, std::numbers::pi / 2),
                     DoublePoint(-5, 0), true});
    cases.push_back({"elliptical arc, other half",
                     TElpArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, std::numbers::pi / 2, 0, std::numbers::pi / 2),
                     DoublePoint(5, 0), false});
    // With points (0, 0) and (10, 0), the first half circle has centre (5, 0) and radius 5, so (5,
    // −5) lies on the drawn curve yet must miss.
    cases.push_back({"spiral: only the line between its points",
                     THellical::Create(nullptr, nullptr, true, 0, 0, 10, 0), DoublePoint(5, 0), true});
    cases.push_back({"spiral: not its curve", THellical::Create(nullptr, nullptr, true, 0, 0, 10, 0),
                     DoublePoint(5, -5), false});
    for (TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Figure->HitTest(c.P.X, c.P.Y), c.Hit);
    }
}

// FRegion is set by hand so the hit test has a region to consult without a draw. With a solid
// brush, (20, 20) hits inside it; with a clear brush the same point misses.
TEST(RoundHitTest, FilledFiguresAreHitInsideTheirRegion) {
    TFakeDocument doc;
    const int solid = static_cast<int>(TBrushStyle::bsSolid);
    auto circle = TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(20, 20), 10, 1, 0, 0, 0xFF, solid);
    TRegionSlot region = std::make_unique<TDeviceRegion>(TDeviceRegion::FromEllipse({40, 40, 120, 120}));
    circle->FRegion = std::move(region);
    EXPECT_TRUE(circle->HitTest(20, 20));
    circle->FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    EXPECT_FALSE(circle->HitTest(20, 20));

    // An open arc never uses its region, a full-turn open elliptical arc does.
    auto arc = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(20, 20), 10, 0, 1, TArcStyle::asOpen, 1, 0, 0,
                            0xFF, solid);
    // An open arc ignores its region even with a solid brush, and switching it to a pie makes the
    // region count.
    arc->FRegion = std::make_unique<TDeviceRegion>(TDeviceRegion::FromEllipse({40, 40, 120, 120}));
    EXPECT_FALSE(arc->HitTest(20, 20));
    arc->FArcStyle = TArcStyle::asPie;
    EXPECT_TRUE(arc->HitTest(20, 20));
    // Equal start and end angles make a full turn, so this open elliptical arc uses its region.
    auto elp = TElpArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(20, 20), 10, 10, 0, 1, 1, TArcStyle::asOpen, 1,
                               0, 0, 0xFF, solid);
    elp->FRegion = std::make_unique<TDeviceRegion>(TDeviceRegion::FromEllipse({40, 40, 120, 120}));
    EXPECT_TRUE(elp->HitTest(20, 20));
}

TEST(RoundBounds, BoundsOfTheDrawnCurves) {
    const auto bounds = [](const TFigure& f) { return f.GetBoundsRect(); };
    // Each side of the bounds may differ by up to 0.01 from the expected value.
    const auto expectRect = [](const TDoubleRect& r, double l, double t, double rr, double b) {
        EXPECT_NEAR(r.Left, l, 0.01);
        EXPECT_NEAR(r.Top, t, 0.01);
        EXPECT_NEAR(r.Right, rr, 0.01);
        EXPECT_NEAR(r.Bottom, b, 0.01);
    };
    expectRect(bounds(*TCircle::Create(nullptr, nullptr, true, DoublePoint(5, 5), 2)), 3, 3, 7, 7);
    // The upright 10 × 5 ellipse spans ±B in X and ±A in Y.
    expectRect(bounds(*TEllipse::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, std::numbers::pi / 2)), -5, -10, 5, 10);
    // The arc from π/4 to 3π/4 around (10, 10) spans X from 10 ± 7.07. Its lowest Y is at the end
    // points, 17.07, and its highest is 20 at π/2.
    expectRect(bounds(*TArc::Create(nullptr, nullptr, true, DoublePoint(10, 10), 10, std::numbers::pi / 4, 3 * std::numbers::pi / 4)),
               10 - 10 * std::cos(std::numbers::pi / 4), 10 + 10 * std::sin(std::numbers::pi / 4), 10 + 10 * std::cos(std::numbers::pi / 4), 20);
    // The pie adds the centre, so Top drops to 10.
    expectRect(bounds(*TArc::Create(nullptr, nullptr, true, DoublePoint(10, 10), 10, std::numbers::pi / 4, 3 * std::numbers::pi / 4,
                                    TArcStyle::asPie)),
               10 - 10 * std::cos(std::numbers::pi / 4), 10, 10 + 10 * std::cos(std::numbers::pi / 4), 20);
    // With frame angle π/2, the run from 0 to π passes (0, 10), (−5, 0) and (0, −10), giving X
    // from −5 to 0 and Y from −10 to 10.
    expectRect(bounds(*TElpArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, std::numbers::pi / 2, 0, std::numbers::pi)), -5, -10, 0,
               10);
    // The spiral reaches 3.5 d about its middle below the axis, 3 d about point 1 above it.
    expectRect(bounds(*THellical::Create(nullptr, nullptr, true, 0, 0, 2, 0)), -6, -7, 8, 6);
}

// --- the spiral ---

TEST(RoundSpiral, HalfCirclesJoinIntoOneCurveFromPointOne) {
    // The spiral runs from (0, 0) to (2, 0), so d = 2.
    auto spiral = THellical::Create(nullptr, nullptr, true, 0, 0, 2, 0);
    const TDoublePointArr path = spiral->BuildSpiralPath();
    // The path is one start point followed by three points per cubic piece, so its size minus one
    // divides by 3.
    ASSERT_EQ((path.size() - 1) % 3, 0u);
    EXPECT_POINT_NEAR(path.front(), 0, 0, 1e-9);
    // Seven half circles of two pieces each.
    EXPECT_EQ((path.size() - 1) / 3, 14u);
    // Half circle ends on the axis: 2 (after the first), −2, 4, −4, 6, −6, 8.
    const double ends[] = {2, -2, 4, -4, 6, -6, 8};
    // Each half circle is two pieces, or six points, so half circle k ends at index 6(k + 1).
    // Centres alternate between (1, 0) and (0, 0) while the radius grows by 1: 0 → 2, 2 → −2, −2 →
    // 4, and so on.
    for (int k = 0; k < 7; ++k) EXPECT_POINT_NEAR(path[static_cast<std::size_t>(6 * (k + 1))], ends[k], 0, 1e-9);
    // The first half circle runs below the axis, the second above it.
    EXPECT_POINT_NEAR(path[3], 1, -1, 1e-9);
    EXPECT_POINT_NEAR(path[9], 0, 2, 1e-9);
    // Turned with the direction of its points.
    auto upright = THellical::Create(nullptr, nullptr, true, 0, 0, 0, 2);
    // Points along +Y turn the path by π/2. (x, y) maps to (−y, x), so (1, −1) becomes (1, 1).
    EXPECT_POINT_NEAR(upright->BuildSpiralPath()[3], 1, 1, 1e-9);
    // Coincident points give no direction and yield an empty path.
    EXPECT_TRUE(THellical::Create(nullptr, nullptr, true, 1, 1, 1, 1)->BuildSpiralPath().empty());
}

} // namespace
