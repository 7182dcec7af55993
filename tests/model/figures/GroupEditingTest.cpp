// Groups on the screen and under editing: transformations on the members,
// the bounds cache, handles and resizing drags, drawing (combined groups as
// one even-odd path) and hit testing.
#include "support/FakeDocument.h"

#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/Group.h"
#include "model/figures/Line.h"
#include "model/figures/Rectangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Takes a tolerance so that rotated or scaled positions can be compared despite rounding in the
// trigonometry.
void ExpectNear(const TDoublePoint& actual, const TDoublePoint& expected, double eps = 1e-9) {
    EXPECT_NEAR(actual.X, expected.X, eps);
    EXPECT_NEAR(actual.Y, expected.Y, eps);
}

// Counts the entries of the engine's call log that equal name.
int CountCalls(const TRecordingEngine& engine, const QString& name) {
    return static_cast<int>(std::count(engine.Calls.begin(), engine.Calls.end(), name));
}

// Builds members on a shared fake document, whose layers 0 to 2 are used.
class GroupEditingTest : public ::testing::Test {
protected:
    TLayer* Layer(int i = 0) { return Doc.LayerAt(i); }
    // A solid-brush rectangle whose pen colour 0x000080 and brush colour 0x00FF00 are checked by
    // the drawing tests.
    std::unique_ptr<TRectangle> Rect(double x1, double y1, double x2, double y2, int layer = 0) {
        return TRectangle::Create(1, 0x000080, 0, 0x00FF00, static_cast<int>(TBrushStyle::bsSolid), &Doc, true,
                                  Layer(layer), x1, y1, x2, y2);
    }
    std::unique_ptr<TLine> Line(double x1, double y1, double x2, double y2) {
        return TLine::Create(1, &Doc, true, Layer(), TRowStyle::rsNone, 0, 0, x1, y1, x2, y2);
    }
    std::unique_ptr<TFigureGrp> Group() { return TFigureGrp::Create(Layer(), &Doc); }
    // Finds a handle in the document's list by its Index and returns null when none has it.
    TModPoint* Handle(int index) {
        for (int i = 0; i < Doc.Handles.Count(); ++i)
            if (Doc.Handles.At(i)->Index == index) return Doc.Handles.At(i);
        return nullptr;
    }
    TDoubleRect Bounds(const TFigure& f) { return f.GetBoundsRect(); }

    TFakeDocument Doc{3};
};

// --- transformations ---

TEST_F(GroupEditingTest, TransformationsReachEveryMemberAndKeepTheCorners) {
    auto group = Group();
    group->Add(Line(0, 0, 10, 0));
    group->Add(Rect(0, 0, 10, 20));
    // Afterwards group points 1 and 3 are the top-left and bottom-right corners of the members'
    // box.
    group->RecalcBounds();
    TFigure* line = group->Member(0);
    TFigure* rect = group->Member(1);

    // Moving by (5, -2) shifts the members and the box corners alike: (0, 0) goes to (5, -2) and
    // (10, 20) to (15, 18).
    group->Move(5, -2);
    ExpectNear(line->GetPoint(2), DoublePoint(15, -2));
    ExpectNear(rect->GetPoint(3), DoublePoint(15, 18));
    ExpectNear(group->GetPoint(1), DoublePoint(5, -2));
    ExpectNear(group->GetPoint(3), DoublePoint(15, 18));

    // A quarter turn about (5, -2) takes the line's end (15, -2) to (5, 8) and the rectangle's
    // corner (15, 18) to (-15, 8). The box becomes (-15, -2)..(5, 8).
    group->Rotate(DoublePoint(5, -2), std::numbers::pi / 2);
    ExpectNear(line->GetPoint(2), DoublePoint(5, 8));
    ExpectNear(group->GetPoint(1), DoublePoint(-15, -2));
    ExpectNear(group->GetPoint(3), DoublePoint(5, 8));

    // Negating x gives the box (-5, -2)..(15, 8).
    group->Mirror(DoublePoint(0, 0), DoublePoint(0, 10)); // about the Y axis
    ExpectNear(line->GetPoint(2), DoublePoint(-5, 8));
    ExpectNear(group->GetPoint(1), DoublePoint(-5, -2));
    ExpectNear(group->GetPoint(3), DoublePoint(15, 8));

    // About (-5, -2) by 2 and 0.5: (-5, 8) becomes (-5, 3), and the corner (15, 8) becomes (-5 +
    // 40, 3) = (35, 3).
    group->Scale(DoublePoint(-5, -2), 2, 0.5);
    ExpectNear(line->GetPoint(2), DoublePoint(-5, 3));
    ExpectNear(group->GetPoint(3), DoublePoint(35, 3));

    // Attributes are passed to every member and also kept on the group.
    group->SetAttribute(0, 0x00FF00);
    group->SetAttribute(1, 3);
    EXPECT_EQ(line->FPenColor, 0x00FF00);
    EXPECT_EQ(rect->FPenWidth, 3);
    EXPECT_EQ(group->FPenColor, 0x00FF00);
}

TEST_F(GroupEditingTest, UnevenScalingTurnsACircleIntoAnEllipseInPlace) {
    auto group = Group();
    group->Add(Line(0, 0, 1, 1));
    group->Add(TCircle::Create(Layer(1), &Doc, true, DoublePoint(10, 10), 5, 2, 0x112233, 0, 0x445566,
                               static_cast<int>(TBrushStyle::bsSolid)));
    group->Add(Line(0, 0, 2, 2));
    // The uneven factors 2 and 1 turn the circle at (10, 10) with radius 5 into an ellipse centred
    // at (20, 10) with radii 10 and 5.
    group->Scale(DoublePoint(0, 0), 2, 1);
    ASSERT_EQ(group->Count(), 3);
    // The ellipse takes the circle's place at index 1, between the two lines.
    auto* ellipse = dynamic_cast<TEllipse*>(group->Member(1));
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->FRadiusA, 10, 1e-9);
    EXPECT_NEAR(ellipse->FRadiusB, 5, 1e-9);
    ExpectNear(ellipse->Centre(), DoublePoint(20, 10));
    EXPECT_EQ(ellipse->FPenWidth, 2);
    EXPECT_EQ(ellipse->FPenColor, 0x112233);
    EXPECT_EQ(ellipse->FBrushColor, 0x445566);
    EXPECT_EQ(ellipse->FLayer, Layer(1));
    // The bounds include the new ellipse: 20 + 10 = 30.
    const TDoubleRect r = Bounds(*group);
    EXPECT_NEAR(r.Right, 30, 1e-9);

    // Even scaling keeps the circle.
    auto other = Group();
    other->Add(TCircle::Create(Layer(), &Doc, true, DoublePoint(0, 0), 5));
    // Equal factors keep the circle and double its radius from 5 to 10.
    other->Scale(DoublePoint(0, 0), 2, 2);
    auto* circle = dynamic_cast<TCircle*>(other->Member(0));
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->Radius(), 10, 1e-9);
}

// --- the bounds cache ---

TEST_F(GroupEditingTest, BoundsFollowTheMembersWhateverChangesThem) {
    auto group = Group();
    for (int i = 0; i < 5; ++i) group->Add(Line(i, 0, i + 1, 1)); // more than four: the cache answers
    // Asking for the bounds fills the cache, which then reports itself valid.
    EXPECT_EQ(Bounds(*group).Right, 5);
    EXPECT_TRUE(group->BoundsValid());

    // Adding a member invalidates the cache, and the next query takes in the new line (0, 0)..(50,
    // 60).
    group->Add(Line(0, 0, 50, 60));
    EXPECT_FALSE(group->BoundsValid());
    EXPECT_EQ(Bounds(*group).Right, 50);
    EXPECT_EQ(Bounds(*group).Bottom, 60);

    group->Move(1, 1);
    EXPECT_EQ(Bounds(*group).Right, 51);
    // Scaling about (1, 1) by 2 takes the right edge 51 to 1 + 50 × 2 = 101.
    group->Scale(DoublePoint(1, 1), 2, 2);
    EXPECT_EQ(Bounds(*group).Right, 101);

    const std::vector<std::uint8_t> saved = [&] {
        TMemoryStream out;
        group->SaveToStream(out);
        return out.TakeData();
    }();
    // Halving about (1, 1) brings the right edge back to 51, so the reload below has something to
    // restore.
    group->Scale(DoublePoint(1, 1), 0.5, 0.5);
    EXPECT_EQ(Bounds(*group).Right, 51);
    // In reload mode the group is loaded over its existing members. One string is read off the
    // stream before LoadBase.
    group->SetReloadMode(true);
    TMemoryStream in(saved);
    ReadStr(in);
    group->LoadBase(in);
    EXPECT_EQ(Bounds(*group).Right, 101);

    // The bottom edge is 121 after the scaling, so measuring from the bottom of the 210-high page
    // puts the top at 89.
    group->ApplyZeroOrigin(TVertZero::vzBottom, THorzZero::vzLeft);
    EXPECT_EQ(Bounds(*group).Top, 210 - 121);
}

// --- handles and drags ---

TEST_F(GroupEditingTest, EightRedHandlesRoundTheBox) {
    auto group = Group();
    group->Add(Rect(0, 0, 10, 20));
    // A group shows eight handles round its box, numbered clockwise from the top-left corner, with
    // the edge handles at the midpoints.
    group->Select();
    ASSERT_EQ(Doc.Handles.Count(), 8);
    const TDoublePoint expected[8] = {DoublePoint(0, 0),   DoublePoint(5, 0),  DoublePoint(10, 0),
                                      DoublePoint(10, 10), DoublePoint(10, 20), DoublePoint(5, 20),
                                      DoublePoint(0, 20),  DoublePoint(0, 10)};
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        TModPoint* h = Handle(i);
        ASSERT_NE(h, nullptr);
        // All eight are of kind 6, colour 0x0000FF, shape 0 and size 3.
        EXPECT_EQ(h->Kind, 6);
        EXPECT_EQ(h->Color, 0x0000FF);
        EXPECT_EQ(h->Shape, 0);
        EXPECT_EQ(h->Size, 3.0);
        ExpectNear(DoublePoint(h->X, h->Y), expected[i - 1]);
    }
}

TEST_F(GroupEditingTest, HandleDragsScaleTheGroupAboutTheOppositeSide) {
    struct TCase {
        int Handle;
        double X, Y;
        TDoubleRect Expected;
    };
    // The group spans (0, 0) – (10, 20).
    const TCase cases[] = {
        {4, 30, 10, {0, 0, 30, 20}},   // right side: (3, 1) about X = 0
        {8, -10, 10, {-10, 0, 10, 20}}, // left side: (2, 1) about X = 10
        {6, 5, 40, {0, 0, 10, 40}},     // bottom: (1, 2) about Y = 0
        {2, 5, 10, {0, 10, 10, 20}},    // top: (1, 0.5) about Y = 20
        {5, 20, 30, {0, 0, 20, 30}},    // bottom right corner
        {1, -10, -20, {-10, -20, 10, 20}},
        {4, 10, 15, {0, 0, 10, 20}},    // no change: nothing is scaled
    };
    // Each drag scales about the opposite side. For example, handle 2 pulled to y 10 halves the
    // height of 20 about y = 20. The line spanning the box's diagonal shows that the members
    // themselves were scaled.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Handle);
        auto group = Group();
        group->Add(Rect(0, 0, 10, 20));
        group->Add(Line(0, 0, 10, 20));
        group->Select();
        TModPoint* h = Handle(c.Handle);
        ASSERT_NE(h, nullptr);
        // Each case drags the ghost first and then applies the drag with that ghost.
        std::unique_ptr<TFigure> ghost = group->CreateGhost();
        group->GhostDrag(h, c.X, c.Y, ghost.get());
        group->ApplyDrag(h, 0, c.X, c.Y, ghost.get());
        const TDoubleRect r = Bounds(*group);
        EXPECT_NEAR(r.Left, c.Expected.Left, 1e-9);
        EXPECT_NEAR(r.Top, c.Expected.Top, 1e-9);
        EXPECT_NEAR(r.Right, c.Expected.Right, 1e-9);
        EXPECT_NEAR(r.Bottom, c.Expected.Bottom, 1e-9);
        // The members are scaled, not just the box.
        ExpectNear(group->Member(1)->GetPoint(2), DoublePoint(c.Expected.Right, c.Expected.Bottom));
        group->Deselect();
    }
}

TEST_F(GroupEditingTest, GhostIsADashedGreenRectangleOnTheBoxKeepingTheRatio) {
    auto group = Group();
    group->Add(Rect(0, 0, 10, 20));
    group->FDiagonal = true;
    group->Select();
    std::unique_ptr<TFigure> ghost = group->CreateGhost();
    // The ghost is a rectangle with pen colour 0x00FF00 and a dashed pen. It is not persistent,
    // has no drawing, and copies the group's FDiagonal.
    ASSERT_NE(dynamic_cast<TRectangle*>(ghost.get()), nullptr);
    EXPECT_EQ(ghost->FPenColor, 0x00FF00);
    EXPECT_EQ(ghost->FPenStyle, static_cast<int>(TPenStyle::psDash));
    EXPECT_FALSE(ghost->FPersistent);
    EXPECT_EQ(ghost->FDrawing, nullptr);
    EXPECT_TRUE(ghost->FDiagonal);
    // Keep Ratio: dragging the corner keeps width : height at 1 : 2.
    TModPoint* h = Handle(5);
    // Handle 5 is the bottom-right corner. With FDiagonal set, the result keeps the box's
    // height-to-width ratio of 2.
    group->GhostDrag(h, 20, 25, ghost.get());
    group->ApplyDrag(h, 0, 20, 25, ghost.get());
    const TDoubleRect r = Bounds(*group);
    EXPECT_NEAR((r.Bottom - r.Top) / (r.Right - r.Left), 2, 1e-9);
    EXPECT_GT(r.Right, 10);
}

TEST_F(GroupEditingTest, DraggingAFlatGroupNeverProducesNaN) {
    // Runs both ratio modes against all eight handles on a box of height 0.
    for (bool keepRatio : {false, true}) {
        for (int index = 1; index <= 8; ++index) {
            SCOPED_TRACE(testing::Message() << "ratio " << keepRatio << " handle " << index);
            auto group = Group();
            group->Add(Line(0, 5, 10, 5)); // no height
            group->Add(Line(0, 5, 10, 5));
            group->FDiagonal = keepRatio;
            group->Select();
            TModPoint* h = Handle(index);
            ASSERT_NE(h, nullptr);
            std::unique_ptr<TFigure> ghost = group->CreateGhost();
            group->GhostDrag(h, 20, 30, ghost.get());
            group->ApplyDrag(h, 0, 20, 30, ghost.get());
            // Also applies a second drag with no ghost, after the first drag has already changed
            // the group.
            group->ApplyDrag(h, 0, 25, 35, nullptr);
            for (int m = 0; m < group->Count(); ++m)
                for (int p = 1; p <= 2; ++p) {
                    EXPECT_TRUE(std::isfinite(group->Member(m)->GetPoint(p).X));
                    EXPECT_TRUE(std::isfinite(group->Member(m)->GetPoint(p).Y));
                    EXPECT_EQ(group->Member(m)->GetPoint(p).Y, 5); // the flat side cannot grow
                }
            group->Deselect();
        }
    }
}

// --- drawing and hit testing ---

TEST_F(GroupEditingTest, MembersDrawByTheirLayers) {
    auto group = Group();
    group->Add(Rect(0, 0, 10, 10, 0));
    group->Add(Rect(0, 0, 10, 10, 1));
    group->Add(Rect(0, 0, 10, 10, 2));
    // The member on the hidden layer is skipped, and the one on the grayed layer is drawn in
    // TLayer::kGrayColor.
    Layer(1)->State = TLayerState::Hidden;
    Layer(2)->State = TLayerState::Grayed;
    TRecordingEngine engine;
    // Records the pen colour of each polygon and then passes the call on to the recording engine.
    class TColourEngine : public TRecordingEngine {
    public:
        void DrawPolygon(const TDoublePointArr& points, TColor penColor, TRegionSlot& region, TBrushStyle style,
                         TColor brushColor, TPenStyle penStyle, int width) override {
            PenColors.push_back(penColor);
            TRecordingEngine::DrawPolygon(points, penColor, region, style, brushColor, penStyle, width);
        }
        std::vector<TColor> PenColors;
    } colours;
    group->Draw(colours, true); // the group's own flag is not used
    // Only two polygons are drawn, in layer order, and an uncombined group opens no combined path.
    EXPECT_EQ(colours.PenColors, (std::vector<TColor>{0x000080, TLayer::kGrayColor}));
    EXPECT_EQ(CountCalls(colours, QStringLiteral("BeginCombinedPath")), 0);
}

TEST_F(GroupEditingTest, CombinedGroupFillsOnePathEvenOddAndIsHitOnlyInsideIt) {
    auto group = Group();
    auto first = Rect(0, 0, 20, 20);
    // The first member's pen is kLayerColor, so the combined fill takes the layer's pen colour,
    // 0x0A0B0C.
    first->FPenColor = kLayerColor;
    Layer()->PenColor = 0x0A0B0C;
    group->Add(std::move(first));
    group->Add(Rect(10, 10, 30, 30));
    group->SetCombined(true);
    TRecordingEngine& engine = Doc.EngineInstance;
    group->Draw(engine, false);
    EXPECT_EQ(CountCalls(engine, QStringLiteral("BeginCombinedPath")), 2); // the drawing and the hit area
    EXPECT_EQ(CountCalls(engine, QStringLiteral("EndCombinedPath")), 1);
    EXPECT_EQ(CountCalls(engine, QStringLiteral("EndCombinedPathRegion")), 1);
    ASSERT_EQ(engine.CombinedFills.size(), 1u);
    EXPECT_EQ(engine.CombinedFills[0].PenColor, 0x0A0B0C); // the first member's, by its layer
    EXPECT_EQ(engine.CombinedFills[0].BrushColor, 0x00FF00);
    EXPECT_EQ(engine.CombinedFills[0].BrushStyle, TBrushStyle::bsSolid);
    // The order: the path opens before the members draw and ends after them.
    EXPECT_EQ(engine.Calls.front(), QStringLiteral("BeginCombinedPath"));
    // Calls 1 and 2 are the two members' polygons, drawn between the opening and the end of the
    // path.
    EXPECT_EQ(engine.Calls[3], QStringLiteral("EndCombinedPath"));

    EXPECT_TRUE(group->HitTest(5, 5));
    EXPECT_TRUE(group->HitTest(25, 25));
    EXPECT_FALSE(group->HitTest(15, 15)); // the hole where the two overlap
    EXPECT_FALSE(group->HitTest(25, 5));

    // A second draw keeps the hit area and draws only once.
    engine.Calls.clear();
    group->Draw(engine, false);
    // The hit area is kept from the first draw, so only the drawing's path is opened this time.
    EXPECT_EQ(CountCalls(engine, QStringLiteral("BeginCombinedPath")), 1);

    // Not combined: any member is hit, the overlap too.
    group->SetCombined(false);
    group->Draw(engine, false); // the members' own hit areas
    // Once uncombined and redrawn, each member answers for itself, so the overlap at (15, 15) is
    // hit.
    EXPECT_TRUE(group->HitTest(15, 15));
    EXPECT_FALSE(group->HitTest(25, 5));
}

TEST_F(GroupEditingTest, GroupCombinedInsideACombinedGroupOpensNoPathOfItsOwn) {
    auto outer = Group();
    auto inner = Group();
    inner->Add(Rect(0, 0, 10, 10));
    TFigureGrp* innerRef = inner.get();
    outer->Add(std::move(inner));
    outer->Add(Rect(5, 5, 15, 15));
    outer->SetCombined(true);
    // The inner group is marked combined only after it has become a member of the combined outer
    // group.
    innerRef->SetCombined(true); // set afterwards, e.g. through the plug-in interface
    TRecordingEngine& engine = Doc.EngineInstance;
    outer->Draw(engine, false);
    // Both paths belong to the outer group, for the drawing and the hit area, and the inner group
    // adds none.
    EXPECT_EQ(CountCalls(engine, QStringLiteral("BeginCombinedPath")), 2);
    EXPECT_EQ(CountCalls(engine, QStringLiteral("EndCombinedPath")), 1);
    // Two rectangles drawn in each of the two passes make four polygons.
    EXPECT_EQ(CountCalls(engine, QStringLiteral("DrawPolygon")), 4);
    // The inner rectangle is part of the outer shape.
    EXPECT_TRUE(outer->HitTest(2, 2));
    // (7, 7) lies in the overlap of the inner and outer rectangles, a hole under the even-odd
    // rule.
    EXPECT_FALSE(outer->HitTest(7, 7));
}

TEST_F(GroupEditingTest, EmptyCombinedGroupDrawsNothing) {
    auto group = Group();
    group->SetCombined(true);
    TRecordingEngine engine;
    group->Draw(engine, false);
    // With no members, not even a combined path is opened.
    EXPECT_TRUE(engine.Calls.empty());
    EXPECT_FALSE(group->HitTest(0, 0));
    double maxX, maxY, minX, minY;
    group->GetBounds(maxX, maxY, minX, minY);
    // An empty group reports all-zero bounds.
    EXPECT_EQ(maxX, 0);
    EXPECT_EQ(minY, 0);
}

} // namespace
