// Round figures: handles and their drags, ghosts, rubber bands and commits,
// the pop-up items of arcs, drawing through the engine and the user-drawn
// variants.
#include "model/RoundTestSupport.h"

#include "model/PopupMenu.h"
#include "model/figures/ModPoint.h"
#include "model/geometry/Geometry.h"

#include <numbers>

using namespace round_test;

namespace {

// Colours put red in the low byte, so 0xFF0000 is blue and 0x0000FF is red.
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kDarkGreen = 0x008000;

// One expected handle: kind, the index drags look it up by, position, size, colour and shape.
struct THandleSpec {
    int Kind;
    int Index;
    double X, Y;
    double Size;
    TColor Color;
    int Shape;
};

// Compares handles in order, so table order is part of the check. Positions allow 1e-4 for sine
// and cosine rounding; size, colour and shape must match exactly.
void ExpectHandles(const TFigure& figure, const std::vector<THandleSpec>& expected) {
    ASSERT_EQ(figure.FHandles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "handle " << i);
        const TModPoint& h = *figure.FHandles[i];
        const THandleSpec& e = expected[i];
        EXPECT_EQ(h.Kind, e.Kind);
        EXPECT_EQ(h.Index, e.Index);
        EXPECT_NEAR(h.X, e.X, 1e-4);
        EXPECT_NEAR(h.Y, e.Y, 1e-4);
        EXPECT_DOUBLE_EQ(h.Size, e.Size);
        EXPECT_EQ(h.Color, e.Color);
        EXPECT_EQ(h.Shape, e.Shape);
    }
}

// Returns the first handle with that index, or null. Circle handles all carry index 0, so circle
// drags use FHandles directly.
TModPoint* HandleWithIndex(const TFigure& figure, int index) {
    for (TModPoint* h : figure.FHandles)
        if (h->Index == index) return h;
    return nullptr;
}

// --- handles ---

TEST(RoundHandles, EveryClassShowsItsHandleTable) {
    TFakeDocument doc;
    TLayer* layer = doc.LayerAt(0);
    {
        SCOPED_TRACE("circle");
        // A circle of radius 5 at (10,10) has four blue index-0 handles at its top, bottom, right
        // and left: (10,15), (10,5), (15,10), (5,10).
        auto circle = TCircle::Create(layer, &doc, true, DoublePoint(10, 10), 5);
        circle->Select();
        ExpectHandles(*circle, {{1, 0, 10, 15, 3, kBlue, 0},
                                {1, 0, 10, 5, 3, kBlue, 0},
                                {1, 0, 15, 10, 3, kBlue, 0},
                                {1, 0, 5, 10, 3, kBlue, 0}});
    }
    {
        SCOPED_TRACE("ellipse turned a quarter");
        // With A = 10 turned by π/2: handle 1 sits at the centre. Handle 2 is the +A end at
        // (0,10). Handle 3 is the B end a quarter further, at (−4,0). Handle 4 is the −A end at
        // (0,−10), the larger green handle that turns the ellipse.
        auto ellipse = TEllipse::Create(layer, &doc, true, DoublePoint(0, 0), 10, 4, std::numbers::pi / 2);
        ellipse->Select();
        ExpectHandles(*ellipse, {{0, 1, 0, 0, 3, kBlue, 2},
                                 {8, 2, 0, 10, 2, kRed, 0},
                                 {8, 3, -4, 0, 2, kRed, 0},
                                 {8, 4, 0, -10, 4, kDarkGreen, 1}});
    }
    {
        SCOPED_TRACE("arc wrapping through 0: the middle handle at angle 0");
        // Start 3π/2 puts handle 2 at (0,−10); end π/2 puts handle 3 at (0,10). The arc runs
        // through angle 0, so middle handle 4 lies at (10,0), not at (−10,0).
        auto arc = TArc::Create(layer, &doc, true, DoublePoint(0, 0), 10, 3 * std::numbers::pi / 2, std::numbers::pi / 2);
        arc->Select();
        ExpectHandles(*arc, {{0, 1, 0, 0, 3, kBlue, 2},
                             {8, 2, 0, -10, 3, kBlue, 0},
                             {8, 3, 0, 10, 3, kBlue, 0},
                             {8, 4, 10, 0, 2, kRed, 1}});
    }
    {
        SCOPED_TRACE("elliptical arc");
        // With A = 10, B = 5, no turn, and an arc from 0 to π/2: handles 2 and 3 are the end
        // points (10,0) and (0,5). Handles 4 and 5, at (−10,0) and (0,5), change A and B in the
        // drag test below. Handle 6, the green one at (10,0), turns the arc.
        auto arc = TElpArc::Create(layer, &doc, true, DoublePoint(0, 0), 10, 5, 0, 0, std::numbers::pi / 2);
        arc->Select();
        ExpectHandles(*arc, {{0, 1, 0, 0, 3, kBlue, 2},
                             {8, 2, 10, 0, 3, kBlue, 0},
                             {8, 3, 0, 5, 3, kBlue, 0},
                             {8, 4, -10, 0, 2, kRed, 0},
                             {8, 5, 0, 5, 2, kRed, 0},
                             {8, 6, 10, 0, 4, kDarkGreen, 1}});
    }
    {
        SCOPED_TRACE("without size: one handle");
        // With zero size only handle 4 remains, at the centre, so the figure can still be given a
        // size.
        auto arc = TArc::Create(layer, &doc, true, DoublePoint(3, 4), 0, 0, 1);
        arc->Select();
        ExpectHandles(*arc, {{8, 4, 3, 4, 2, kRed, 1}});
        auto ellipse = TEllipse::Create(layer, &doc, true, DoublePoint(3, 4), 0, 0, 0);
        ellipse->Select();
        ExpectHandles(*ellipse, {{8, 4, 3, 4, 2, kRed, 1}});
        auto elp = TElpArc::Create(layer, &doc, true, DoublePoint(3, 4), 0, 0, 0, 0, 1);
        elp->Select();
        ExpectHandles(*elp, {{8, 4, 3, 4, 2, kRed, 1}});
    }
}

// --- drags ---

TEST(RoundDrag, ArcHandlesSetAnglesAndRadius) {
    TFakeDocument doc;
    auto arc = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2);
    arc->Select();
    // The ghost is a non-persistent figure of the same class. GhostDrag changes only the ghost;
    // ApplyDrag then changes the figure.
    auto ghost = arc->CreateGhost();
    ASSERT_NE(dynamic_cast<TArc*>(ghost.get()), nullptr);
    EXPECT_FALSE(ghost->FPersistent);
    TModPoint* start = HandleWithIndex(*arc, 2);
    // Handle 2 dragged to (0,−7) lies at −π/2, which is stored as 3π/2.
    arc->GhostDrag(start, 0, -7, ghost.get());
    EXPECT_DOUBLE_EQ(static_cast<TArc*>(ghost.get())->FStartAngle, 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(arc->FStartAngle, 0); // only the ghost follows
    arc->ApplyDrag(start, 0, 0, -7, ghost.get());
    EXPECT_DOUBLE_EQ(arc->FStartAngle, 3 * std::numbers::pi / 2);
    // The start point lands on the circle at the kept radius 10, not at the mouse distance 7.
    EXPECT_POINT_NEAR(arc->GetPoint(2), 0, -10, 1e-4);
    arc->ApplyDrag(HandleWithIndex(*arc, 3), 0, -5, 0, nullptr);
    EXPECT_DOUBLE_EQ(arc->FEndAngle, std::numbers::pi);
    // Handle 3 to (−5,0) set the end angle to π. Handle 4 to (3,4) sets the radius to its distance
    // 5 from the centre, and the end point follows to (−5,0) at the kept angle π.
    arc->ApplyDrag(HandleWithIndex(*arc, 4), 0, 3, 4, nullptr);
    EXPECT_DOUBLE_EQ(arc->Radius(), 5);
    EXPECT_POINT_NEAR(arc->GetPoint(3), -5, 0, 1e-4);
    EXPECT_TRUE(arc->FChanged);
}

TEST(RoundDrag, EllipseAxesAndRotation) {
    TFakeDocument doc;
    auto ellipse = TEllipse::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 4, 0);
    ellipse->Select();
    auto ghost = ellipse->CreateGhost();
    // Handle 4 is the −A end. Dragging it to (0,8) puts that end at angle π/2.
    ellipse->GhostDrag(HandleWithIndex(*ellipse, 4), 0, 8, ghost.get());
    // The −A end follows the mouse: the +A end points the other way.
    EXPECT_DOUBLE_EQ(static_cast<TEllipse*>(ghost.get())->FAngle, 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(ellipse->FAngle, 0);
    ellipse->ApplyDrag(HandleWithIndex(*ellipse, 4), 0, 0, 8, ghost.get());
    EXPECT_DOUBLE_EQ(ellipse->FAngle, 3 * std::numbers::pi / 2);
    // The +A end, point 2, is now at (0,−10), with A still 10.
    EXPECT_POINT_NEAR(ellipse->GetPoint(2), 0, -10, 1e-9);
    EXPECT_POINT_NEAR(ellipse->AxisEndMinusA(), 0, 10, 1e-9);
    // Handle 2 to (6,8) sets A to the distance 10 from the centre. The angle stays 3π/2, as the
    // check below shows, so this handle changes length only.
    ellipse->ApplyDrag(HandleWithIndex(*ellipse, 2), 0, 6, 8, nullptr);
    EXPECT_DOUBLE_EQ(ellipse->FRadiusA, 10);
    ellipse->ApplyDrag(HandleWithIndex(*ellipse, 3), 0, 3, 0, nullptr);
    EXPECT_DOUBLE_EQ(ellipse->FRadiusB, 3);
    EXPECT_DOUBLE_EQ(ellipse->FAngle, 3 * std::numbers::pi / 2);

    // The single handle of an ellipse without size gives it a size.
    auto dot = TEllipse::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 0, 0, 0);
    dot->Select();
    // Dragging a dot's single handle to (0,6) sets both radii to 6, making a circle.
    dot->ApplyDrag(HandleWithIndex(*dot, 4), 0, 0, 6, nullptr);
    EXPECT_DOUBLE_EQ(dot->FRadiusA, 6);
    EXPECT_DOUBLE_EQ(dot->FRadiusB, 6);
}

TEST(RoundDrag, EllipticalArcHandles) {
    TFakeDocument doc;
    auto arc = TElpArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 5, 0, 0, std::numbers::pi / 2);
    arc->Select();
    // Handle 6 to (0,3) turns the A axis to π/2. Point 2, the start point at angle 0, moves to
    // (0,10).
    arc->ApplyDrag(HandleWithIndex(*arc, 6), 0, 0, 3, nullptr); // rotation
    EXPECT_DOUBLE_EQ(arc->FAngle, std::numbers::pi / 2);
    EXPECT_POINT_NEAR(arc->GetPoint(2), 0, 10, 1e-4);
    // (1,0) lies at −π/2 from the turned A axis, so the start angle becomes 3π/2. Angles are
    // measured from the axis, not from the x axis.
    arc->ApplyDrag(HandleWithIndex(*arc, 2), 0, 1, 0, nullptr); // angle in the turned frame
    EXPECT_NEAR(arc->FStartAngle, 3 * std::numbers::pi / 2, 1e-12);
    // Handle 4 to (0,−12) sets A to 12; handle 5 to (−2,0) then sets B to 2.
    arc->ApplyDrag(HandleWithIndex(*arc, 4), 0, 0, -12, nullptr);
    EXPECT_DOUBLE_EQ(arc->FRadiusA, 12);
    arc->ApplyDrag(HandleWithIndex(*arc, 5), 0, -2, 0, nullptr);
    EXPECT_DOUBLE_EQ(arc->FRadiusB, 2);
}

TEST(RoundDrag, CircleTakesTheGhostsRadius) {
    TFakeDocument doc;
    auto circle = TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 5);
    circle->Select();
    auto ghost = circle->CreateGhost();
    ASSERT_NE(dynamic_cast<TCircle*>(ghost.get()), nullptr);
    // FHandles[0] is used because all four circle handles share index 0. The ghost takes the
    // distance 9 of (0,9) as its radius.
    circle->GhostDrag(circle->FHandles[0], 0, 9, ghost.get());
    EXPECT_DOUBLE_EQ(ghost->FRadius, 9);
    EXPECT_DOUBLE_EQ(circle->Radius(), 5);
    circle->ApplyDrag(circle->FHandles[0], 0, 0, 9, ghost.get());
    EXPECT_DOUBLE_EQ(circle->Radius(), 9);
}

TEST(RoundDrag, RotationHandlesTurnAnArc) {
    TFakeDocument doc;
    auto arc = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2);
    // Rotate mode shows rotation handles about FRotCentre instead of the editing handles.
    arc->SelectAsRotate();
    std::unique_ptr<TFigure> ghost;
    TModPoint* corner = nullptr;
    for (TModPoint* h : arc->FHandles)
        if (h->Kind == HandleKind::RotateCorner) corner = h;
    ASSERT_NE(corner, nullptr);
    const TDoublePoint centre = arc->FRotCentre;
    // The target is the corner turned by π/2 about the centre of rotation. The arc should turn a
    // quarter: start 0 to π/2, end π/2 to π.
    const TDoublePoint target = RotatePoint(centre, DoublePoint(corner->X, corner->Y), std::numbers::pi / 2);
    // The ghost pointer starts empty; RotateDragStart fills it with a turned ghost, and
    // ApplyRotateDrag then turns the arc itself.
    arc->RotateDragStart(corner, target.X, target.Y, ghost);
    ASSERT_NE(dynamic_cast<TArc*>(ghost.get()), nullptr);
    EXPECT_NEAR(static_cast<TArc*>(ghost.get())->FStartAngle, std::numbers::pi / 2, 1e-9);
    arc->ApplyRotateDrag(corner, target.X, target.Y, ghost.get());
    EXPECT_NEAR(arc->FStartAngle, std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(arc->FEndAngle, std::numbers::pi, 1e-9);
}

// --- rubber bands and commits ---

TEST(RoundRubber, CircleEllipseArcAndEllipticalArcClickByClick) {
    TFakeDocument doc;
    // Non-default attributes let the committed figures be told apart from the rubber band, which
    // uses its own green pen.
    doc.DefaultAttributes.PenWidth = 4;
    doc.DefaultAttributes.PenColor = 0x112233;
    doc.DefaultAttributes.PenStyle = TPenStyle::psDot;
    doc.DefaultAttributes.BrushColor = 0x445566;
    doc.DefaultAttributes.BrushStyle = TBrushStyle::bsHorizontal;
    doc.DefaultAttributes.ArcStyle = TArcStyle::asPie;
    TLayer* layer = doc.LayerAt(0);
    const auto expectDefaults = [](const TFigure& f) {
        EXPECT_TRUE(f.FPersistent);
        EXPECT_EQ(f.FPenWidth, 4);
        EXPECT_EQ(f.FPenColor, 0x112233);
        EXPECT_EQ(f.FPenStyle, static_cast<int>(TPenStyle::psDot));
        EXPECT_EQ(f.FBrushColor, 0x445566);
        EXPECT_EQ(f.FBrushStyle, static_cast<int>(TBrushStyle::bsHorizontal));
    };
    {
        SCOPED_TRACE("circle: two clicks");
        auto rubber = CreateRubber(TCircle::StaticClass(), 10, 10);
        ASSERT_NE(rubber, nullptr);
        EXPECT_FALSE(rubber->FPersistent);
        EXPECT_EQ(rubber->FPenColor, 0x00FF00);
        // The move to (13,14) gives radius 5, the 3-4-5 distance from (10,10). The click at
        // (10,16) fixes radius 6, and RubberClick returns true because the circle is complete.
        rubber->RubberMove(1, 13, 14);
        EXPECT_DOUBLE_EQ(rubber->FRadius, 5);
        EXPECT_TRUE(rubber->RubberClick(2, 10, 16));
        auto circle = CommitRubber(TCircle::StaticClass(), &doc, layer, rubber.get());
        ASSERT_NE(As<TCircle>(circle), nullptr);
        EXPECT_DOUBLE_EQ(circle->FRadius, 6);
        EXPECT_EQ(circle->GetPoint(1), DoublePoint(10, 10));
        expectDefaults(*circle);
    }
    {
        SCOPED_TRACE("ellipse: three clicks");
        auto rubber = CreateRubber(TEllipse::StaticClass(), 0, 0);
        auto* r = As<TEllipse>(rubber);
        ASSERT_NE(r, nullptr);
        // Until the second click the ellipse is a circle: (3,4) gives both radii 5.
        rubber->RubberMove(1, 3, 4);
        EXPECT_DOUBLE_EQ(r->FRadiusA, 5);
        EXPECT_DOUBLE_EQ(r->FRadiusB, 5);
        // Click 2 at (8,0) fixes A = 8 and returns false, since a third click is needed.
        EXPECT_FALSE(rubber->RubberClick(2, 8, 0));
        EXPECT_DOUBLE_EQ(r->FRadiusA, 8);
        // Now only B follows the mouse: (0,2) gives 2 while A stays 8.
        rubber->RubberMove(2, 0, 2);
        EXPECT_DOUBLE_EQ(r->FRadiusA, 8);
        EXPECT_DOUBLE_EQ(r->FRadiusB, 2);
        EXPECT_TRUE(rubber->RubberClick(3, 0, 3));
        auto ellipse = CommitRubber(TEllipse::StaticClass(), &doc, layer, rubber.get());
        auto* e = As<TEllipse>(ellipse);
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->FRadiusA, 8);
        EXPECT_DOUBLE_EQ(e->FRadiusB, 3);
        EXPECT_DOUBLE_EQ(e->FAngle, 0);
        expectDefaults(*e);
    }
    {
        SCOPED_TRACE("arc: three clicks, the document's arc style");
        auto rubber = CreateRubber(TArc::StaticClass(), 0, 0);
        auto* r = As<TArc>(rubber);
        ASSERT_NE(r, nullptr);
        // The first move sets the radius and puts both angles at the mouse: (0,5) gives radius 5
        // and angles π/2.
        rubber->RubberMove(1, 0, 5);
        EXPECT_DOUBLE_EQ(r->Radius(), 5);
        EXPECT_DOUBLE_EQ(r->FStartAngle, std::numbers::pi / 2);
        EXPECT_DOUBLE_EQ(r->FEndAngle, std::numbers::pi / 2);
        // Click 2 at (10,0) sets radius 10 and start angle 0.
        EXPECT_FALSE(rubber->RubberClick(2, 10, 0));
        EXPECT_DOUBLE_EQ(r->FStartAngle, 0);
        // Later moves set only the end angle: (−1,0), at distance 1, gives π while the radius
        // stays 10.
        rubber->RubberMove(2, -1, 0);
        EXPECT_DOUBLE_EQ(r->FEndAngle, std::numbers::pi);
        EXPECT_DOUBLE_EQ(r->Radius(), 10);
        // Click 3 at (0,−3) sets the end to 3π/2. The committed arc takes pie from the document
        // defaults.
        EXPECT_TRUE(rubber->RubberClick(3, 0, -3));
        auto arc = CommitRubber(TArc::StaticClass(), &doc, layer, rubber.get());
        auto* a = As<TArc>(arc);
        ASSERT_NE(a, nullptr);
        EXPECT_DOUBLE_EQ(a->FStartAngle, 0);
        EXPECT_DOUBLE_EQ(a->FEndAngle, 3 * std::numbers::pi / 2);
        EXPECT_EQ(a->FArcStyle, TArcStyle::asPie);
        expectDefaults(*a);
    }
    {
        SCOPED_TRACE("elliptical arc: four clicks");
        auto rubber = CreateRubber(TElpArc::StaticClass(), 0, 0);
        auto* r = As<TElpArc>(rubber);
        ASSERT_NE(r, nullptr);
        // The elliptical rubber band starts with radii 0.1, not 0.
        EXPECT_DOUBLE_EQ(r->FRadiusA, 0.1);
        EXPECT_DOUBLE_EQ(r->FRadiusB, 0.1);
        // Click 2 at (10,0) sets both radii to 10. Click 3 at (0,4) sets B to 4 and both angles to
        // π/2. After that only the end angle moves: (−2,0) gives π and click 4 at (0,−1) gives
        // 3π/2.
        EXPECT_FALSE(rubber->RubberClick(2, 10, 0));
        EXPECT_DOUBLE_EQ(r->FRadiusA, 10);
        EXPECT_DOUBLE_EQ(r->FRadiusB, 10);
        EXPECT_FALSE(rubber->RubberClick(3, 0, 4));
        EXPECT_DOUBLE_EQ(r->FRadiusB, 4);
        EXPECT_DOUBLE_EQ(r->FStartAngle, std::numbers::pi / 2);
        EXPECT_DOUBLE_EQ(r->FEndAngle, std::numbers::pi / 2);
        rubber->RubberMove(3, -2, 0);
        EXPECT_DOUBLE_EQ(r->FEndAngle, std::numbers::pi);
        EXPECT_TRUE(rubber->RubberClick(4, 0, -1));
        auto arc = CommitRubber(TElpArc::StaticClass(), &doc, layer, rubber.get());
        auto* a = As<TElpArc>(arc);
        ASSERT_NE(a, nullptr);
        EXPECT_DOUBLE_EQ(a->FRadiusA, 10);
        EXPECT_DOUBLE_EQ(a->FRadiusB, 4);
        EXPECT_DOUBLE_EQ(a->FStartAngle, std::numbers::pi / 2);
        EXPECT_DOUBLE_EQ(a->FEndAngle, 3 * std::numbers::pi / 2);
        EXPECT_EQ(a->FArcStyle, TArcStyle::asPie);
        expectDefaults(*a);
    }
    {
        SCOPED_TRACE("spiral: two clicks like a line");
        // A spiral takes two clicks like a line: point 2 follows moves and is fixed by the second
        // click.
        auto rubber = CreateRubber(THellical::StaticClass(), 1, 1);
        ASSERT_NE(As<THellical>(rubber), nullptr);
        rubber->RubberMove(1, 4, 5);
        EXPECT_EQ(rubber->GetPoint(2), DoublePoint(4, 5));
        EXPECT_TRUE(rubber->RubberClick(2, 6, 1));
        auto spiral = CommitRubber(THellical::StaticClass(), &doc, layer, rubber.get());
        ASSERT_NE(As<THellical>(spiral), nullptr);
        EXPECT_EQ(spiral->GetPoint(2), DoublePoint(6, 1));
        EXPECT_EQ(spiral->FPenWidth, 4);
        EXPECT_EQ(spiral->FPenColor, 0x112233);
    }
}

// While a round figure is drawn its rubber band is one pixel of dashed green
// without fill; while one is dragged its ghost is one pixel of solid green
// without fill that turns about the figure's centre of rotation.
TEST(RoundRubber, EveryClassDrawsItsRubberBandAndItsGhostAlike) {
    TFakeDocument doc;
    // A width of 3 and a solid brush as defaults show that the rubber band and the ghost override
    // them.
    doc.DefaultAttributes.PenWidth = 3;
    doc.DefaultAttributes.BrushStyle = TBrushStyle::bsSolid;
    for (const TFigureClass* cls : {&TCircle::StaticClass(), &TEllipse::StaticClass(), &TArc::StaticClass(),
                                    &TElpArc::StaticClass(), &THellical::StaticClass()}) {
        SCOPED_TRACE(cls->Name.toStdString());
        auto rubber = CreateRubber(*cls, 2, 3);
        ASSERT_NE(rubber, nullptr);
        EXPECT_FALSE(rubber->FPersistent);
        EXPECT_EQ(rubber->FPenWidth, 1);
        EXPECT_EQ(rubber->FPenColor, 0x00FF00);
        EXPECT_EQ(rubber->FPenStyle, static_cast<int>(TPenStyle::psDash));
        EXPECT_EQ(rubber->FBrushStyle, static_cast<int>(TBrushStyle::bsClear));
        EXPECT_EQ(rubber->GetPoint(1), DoublePoint(2, 3));
        if (cls == &THellical::StaticClass()) continue; // a spiral is not dragged by a ghost
        // Clicks move diagonally away from (2,3) until the class reports it is done: the circle
        // after click 2, the ellipse and arc after 3, the elliptical arc after 4.
        for (int click = 2; click <= 4; ++click)
            if (rubber->RubberClick(click, 2 + click, 3 + click)) break;
        auto figure = CommitRubber(*cls, &doc, doc.LayerAt(0), rubber.get());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->FOrgPoints, figure->FPoints);
        // A centre of rotation is set before CreateGhost to check that the ghost copies it.
        figure->FRotCentre = DoublePoint(7, -1);
        auto ghost = figure->CreateGhost();
        ASSERT_NE(ghost, nullptr);
        // The ghost has the figure's own class and point 1; only pen, brush and persistence
        // differ.
        EXPECT_EQ(&ghost->Class(), cls);
        EXPECT_FALSE(ghost->FPersistent);
        EXPECT_EQ(ghost->FPenWidth, 1);
        EXPECT_EQ(ghost->FPenColor, 0x00FF00);
        EXPECT_EQ(ghost->FPenStyle, static_cast<int>(TPenStyle::psSolid));
        EXPECT_EQ(ghost->FBrushStyle, static_cast<int>(TBrushStyle::bsClear));
        EXPECT_EQ(ghost->FRotCentre, DoublePoint(7, -1));
        EXPECT_EQ(ghost->GetPoint(1), figure->GetPoint(1));
    }
}

TEST(RoundRubber, UserVariantsKeepTheDocumentsUserFigureName) {
    TFakeDocument doc;
    // Committed user variants take the document's user-figure name as FCName.
    doc.UserName = QStringLiteral("Schraube");
    for (const TFigureClass* cls : {&TUserCircle::StaticClass(), &TUserEllipse::StaticClass(), &TUserArc::StaticClass()}) {
        SCOPED_TRACE(cls->Name.toStdString());
        auto rubber = CreateRubber(*cls, 0, 0);
        ASSERT_NE(rubber, nullptr);
        for (int click = 2; click <= 3; ++click)
            if (rubber->RubberClick(click, 5, click)) break;
        auto figure = CommitRubber(*cls, &doc, doc.LayerAt(0), rubber.get());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(&figure->Class(), cls);
        EXPECT_EQ(figure->FCName, QStringLiteral("Schraube"));
    }
}

// --- pop-up items ---

class TRecordingMenu : public TPopupMenuBuilder {
public:
    struct TItem {
        QString Caption;
        int Tag;
        bool Checked;
    };
    // Records caption, tag and checked state in call order; the last flag is ignored.
    void AddItem(const QString& caption, int tag, bool checked, bool) override { Items.push_back({caption, tag, checked}); }
    std::vector<TItem> Items;
};

TEST(RoundPopup, ArcItemsSetTheStyleAndInvert) {
    for (bool elliptic : {false, true}) {
        SCOPED_TRACE(elliptic ? "TElpArc" : "TArc");
        std::unique_ptr<TRoundArc> arc;
        // Both kinds are made without layer or document, as chords, so the chord item is the
        // checked one.
        if (elliptic) arc = TElpArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 5, 0, 0, 1, TArcStyle::asChord);
        else arc = TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 10, 0, 1, TArcStyle::asChord);
        TRecordingMenu menu;
        int nextTag = 40;
        arc->AddPopupItems(menu, nextTag);
        // Items take tags counting up from nextTag, which is left one past the last: 40 to 43,
        // then 44.
        EXPECT_EQ(nextTag, 44);
        ASSERT_EQ(menu.Items.size(), 4u);
        const char* captions[] = {"Bogen öffnen", "Pie Arc", "fmChordArc", "Bogen invertieren"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(menu.Items[static_cast<std::size_t>(i)].Caption, QString::fromUtf8(captions[i]));
            EXPECT_EQ(menu.Items[static_cast<std::size_t>(i)].Tag, 40 + i);
            EXPECT_EQ(menu.Items[static_cast<std::size_t>(i)].Checked, i == 2);
        }
        // Tag 41 selects pie and 40 open. Tag 43 inverts by swapping start and end, 0 and 1. Tag
        // 42 selects chord again.
        arc->PopupItemClicked(41);
        EXPECT_EQ(arc->ArcStyle(), TArcStyle::asPie);
        arc->PopupItemClicked(40);
        EXPECT_EQ(arc->ArcStyle(), TArcStyle::asOpen);
        arc->PopupItemClicked(43);
        EXPECT_DOUBLE_EQ(arc->StartAngle(), 1);
        EXPECT_DOUBLE_EQ(arc->EndAngle(), 0);
        arc->PopupItemClicked(42);
        EXPECT_EQ(arc->ArcStyle(), TArcStyle::asChord);
    }
}

// --- drawing ---

TEST(RoundDraw, CurvesGoThroughTheBezierPathAndCirclesThroughPaintCircle) {
    TFakeDocument doc;
    TRecordingEngine& engine = doc.EngineInstance;
    auto circle = TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 5);
    // A circle reaches the engine as one PaintCircle call.
    circle->Draw(engine, false);
    EXPECT_EQ(engine.Calls, std::vector<QString>{QStringLiteral("PaintCircle")});

    engine.Calls.clear();
    auto ellipse = TEllipse::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 5, 0);
    // Inside a combined group the ellipse stays a closed Bézier path but is flagged Open.
    ellipse->SetInCombined(true);
    ellipse->Draw(engine, false);
    ASSERT_EQ(engine.Calls, std::vector<QString>{QStringLiteral("DrawBezierPath")});
    EXPECT_TRUE(engine.LastBezierPath.Closed);
    EXPECT_TRUE(engine.LastBezierPath.Open); // drawn open inside a combined group
    EXPECT_EQ(engine.LastBezierPath.Pattern, nullptr);
    // 13 points: the start point plus four cubic segments of three points each.
    EXPECT_EQ(engine.LastBezierPath.Points.size(), 13u);

    auto open = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2);
    open->Draw(engine, false);
    EXPECT_FALSE(engine.LastBezierPath.Closed);
    EXPECT_FALSE(engine.LastBezierPath.Open);
    // A quarter arc is one open cubic segment, 1 + 3 = 4 points.
    EXPECT_EQ(engine.LastBezierPath.Points.size(), 4u);

    auto pie = TArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 0, std::numbers::pi / 2, TArcStyle::asPie);
    pie->Draw(engine, false);
    const TDoublePointArr& p = engine.LastBezierPath.Points;
    // Pie: 4 arc points, then two straight edges written as cubics with control points on their
    // ends. From p3 to the centre via p4 = p3 and p5; from the centre back to p0 via p7 and p8.
    // That gives 4 + 3 + 3 = 10 points.
    ASSERT_EQ(p.size(), 10u);
    EXPECT_TRUE(engine.LastBezierPath.Closed);
    EXPECT_EQ(p[4], p[3]);
    for (int i = 5; i <= 7; ++i) EXPECT_EQ(p[static_cast<std::size_t>(i)], DoublePoint(0, 0));
    EXPECT_EQ(p[8], p[0]);
    EXPECT_EQ(p[9], p[0]);

    auto chord = TElpArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 5, 0, 0, std::numbers::pi, TArcStyle::asChord);
    chord->Draw(engine, false);
    // The chord path also closes on its first point.
    ASSERT_EQ(engine.LastBezierPath.Points.size(), 10u);
    EXPECT_EQ(engine.LastBezierPath.Points.back(), engine.LastBezierPath.Points.front());

    // An open elliptical arc all the way round is closed (and so filled).
    auto full = TElpArc::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 10, 5, 0, 1, 1);
    full->Draw(engine, false);
    EXPECT_TRUE(engine.LastBezierPath.Closed);

    // The arc's end points are its points 2 and 3, also when a caller moved them.
    pie->SetPoint(2, DoublePoint(99, 99));
    // Drawing rebuilds points 2 and 3 from the angles, so point 2 returns from (99,99) to (10,0)
    // and the path starts there.
    pie->Draw(engine, false);
    EXPECT_POINT_NEAR(pie->GetPoint(2), 10, 0, 1e-4);
    EXPECT_POINT_NEAR(engine.LastBezierPath.Points.front(), 10, 0, 1e-9);

    engine.Calls.clear();
    auto spiral = THellical::Create(doc.LayerAt(0), &doc, true, 0, 0, 2, 0);
    spiral->Draw(engine, false);
    ASSERT_EQ(engine.Calls, std::vector<QString>{QStringLiteral("DrawBezierPath")});
    // A spiral draws exactly the points BuildSpiralPath returns, left open.
    EXPECT_EQ(engine.LastBezierPath.Points, spiral->BuildSpiralPath());
    EXPECT_FALSE(engine.LastBezierPath.Closed);

    engine.Calls.clear();
    // A circle and an ellipse of zero size draw nothing.
    TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 0)->Draw(engine, false);
    TEllipse::Create(doc.LayerAt(0), &doc, true, DoublePoint(0, 0), 0, 0, 0)->Draw(engine, false);
    EXPECT_TRUE(engine.Calls.empty());
}

TEST(RoundDraw, CircleMarksItsCentreAmongTheExtras) {
    TFakeDocument doc;
    auto circle = TCircle::Create(doc.LayerAt(0), &doc, true, DoublePoint(3, 4), 5);
    // The extras mark only the centre: one red marker of half size 3 at (3,4).
    circle->DrawExtras(doc.EngineInstance);
    ASSERT_EQ(doc.EngineInstance.Markers.size(), 1u);
    EXPECT_EQ(doc.EngineInstance.Markers[0].Color, kRed);
    EXPECT_DOUBLE_EQ(doc.EngineInstance.Markers[0].HalfSize, 3);
    EXPECT_EQ(doc.EngineInstance.Markers[0].P, DoublePoint(3, 4));
}

// --- user-drawn variants ---

TEST(RoundUser, DrawingAndHitTestingAreOfferedToTheDocumentFirst) {
    TFakeDocument doc;
    std::vector<std::unique_ptr<TFigure>> figures;
    for (const TFigureClass* cls : {&TUserCircle::StaticClass(), &TUserEllipse::StaticClass(), &TUserArc::StaticClass()})
        figures.push_back(NewFigure(*cls, doc.LayerAt(0), &doc));
    // Each figure gets radius 5, the arc over the upper half, so (5,0) lies on every outline and
    // (100,100) is far away.
    static_cast<TCircle*>(figures[0].get())->SetCircle(DoublePoint(0, 0), 5);
    static_cast<TEllipse*>(figures[1].get())->SetEllipse(DoublePoint(0, 0), 5, 5, 0);
    static_cast<TArc*>(figures[2].get())->SetArc(DoublePoint(0, 0), 5, 0, std::numbers::pi);
    const QString names[] = {QStringLiteral("UserCircle"), QStringLiteral("UserEllipse"), QStringLiteral("UserArc")};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        TFigure& f = *figures[i];
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(f.GetTypeName(), names[i]);
        f.FCName = QStringLiteral("Custom");
        doc.EngineInstance.Calls.clear();
        // When the document's user drawing returns true, the engine gets no calls and the document
        // records the figure with its FCName.
        doc.UserDrawResult = true;
        f.Draw(doc.EngineInstance, false);
        EXPECT_TRUE(doc.EngineInstance.Calls.empty());
        ASSERT_FALSE(doc.UserDrawCalls.empty());
        EXPECT_EQ(doc.UserDrawCalls.back(), std::make_pair(&f, QStringLiteral("Custom")));
        // When it returns false, the figure falls back to drawing itself.
        doc.UserDrawResult = false;
        f.Draw(doc.EngineInstance, false);
        EXPECT_FALSE(doc.EngineInstance.Calls.empty());

        // A set UserHitTestResult decides alone, even far away at (100,100). Once it is reset, the
        // figure's own geometry answers: (5,0) on the outline hits, (100,100) misses.
        doc.UserHitTestResult = true;
        EXPECT_TRUE(f.HitTest(100, 100));
        doc.UserHitTestResult = false;
        EXPECT_FALSE(f.HitTest(5, 0));
        doc.UserHitTestResult.reset();
        EXPECT_TRUE(f.HitTest(5, 0));
        EXPECT_FALSE(f.HitTest(100, 100));
    }
}

TEST(RoundTypeNames, EveryClassNamesItsType) {
    // Type names are the class names without their leading T.
    EXPECT_EQ(TCircle::Create(nullptr, nullptr, true, DoublePoint(0, 0), 1)->GetTypeName(), QStringLiteral("Circle"));
    EXPECT_EQ(TEllipse::Create(nullptr, nullptr, true, DoublePoint(0, 0), 1, 1, 0)->GetTypeName(),
              QStringLiteral("Ellipse"));
    EXPECT_EQ(TArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 1, 0, 1)->GetTypeName(), QStringLiteral("Arc"));
    EXPECT_EQ(TElpArc::Create(nullptr, nullptr, true, DoublePoint(0, 0), 1, 1, 0, 0, 1)->GetTypeName(),
              QStringLiteral("ElpArc"));
    // The ShapeKind numbers are checked as fixed values.
    EXPECT_EQ(TCircle::StaticClass().ShapeKind, 3);
    EXPECT_EQ(TEllipse::StaticClass().ShapeKind, 0);
    EXPECT_EQ(THellical::StaticClass().ShapeKind, 1);
}

} // namespace
