// Rectangles: the stored record, handles and resizing drags, offsets, cutting,
// conversion, hit testing, drawing, interactive creation and the user-drawn
// variant.
#include "model/FigureRecordSupport.h"

#include "support/FakeDocument.h"

#include "model/figures/Pattern.h"
#include "model/figures/Polyline.h"
#include "model/figures/Rectangle.h"
#include "model/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180;
// Brush styles as plain ints, the form TRectangle::Create and FBrushStyle take; below, −1 stands
// for no brush.
constexpr int kDiagCross = static_cast<int>(TBrushStyle::bsDiagCross);
constexpr int kClear = static_cast<int>(TBrushStyle::bsClear);
constexpr int kSolid = static_cast<int>(TBrushStyle::bsSolid);

// Compares each axis on its own with an absolute tolerance.
void ExpectNear(const TDoublePoint& actual, const TDoublePoint& expected, double eps = 1e-9) {
    EXPECT_NEAR(actual.X, expected.X, eps);
    EXPECT_NEAR(actual.Y, expected.Y, eps);
}

double Length(const TDoublePoint& a, const TDoublePoint& b) {
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

// Reads one figure from a memory copy of the bytes; with a document it reads into that document's
// first layer, and without one the layer is null.
std::unique_ptr<TFigure> Load(const std::vector<std::uint8_t>& bytes, TFigureDocument* doc) {
    TMemoryStream in(bytes);
    return TFigure::CreateFromStream(in, doc ? doc->LayerAt(0) : nullptr, doc, true);
}

// The items after the base record's end marker.
std::vector<std::uint8_t> Tail(const std::vector<std::uint8_t>& record) {
    // The search includes the marker's trailing zero byte; without a marker the result is empty,
    // so the expectations fail instead of comparing arbitrary bytes.
    static const std::uint8_t marker[] = {180, 'B', 'a', 's', 'e', 'E', 'n', 'd', 0};
    const auto it = std::search(record.begin(), record.end(), marker, marker + sizeof marker);
    if (it == record.end()) return {};
    return {it + static_cast<std::ptrdiff_t>(sizeof marker), record.end()};
}

// Registers the three figure classes through their class objects; the tests that read records back
// or cut outlines into pieces call this first.
void RegisterClasses() {
    RegisterFigureClass(TRectangle::StaticClass());
    RegisterFigureClass(TUserRectangle::StaticClass());
    RegisterFigureClass(TPolyline::StaticClass());
}

// Pen width 1, pen colour 0x000080 and brush colour 0x00FF00 are fixed here, and later tests check
// copies against exactly these values; without a document the layer is null too.
std::unique_ptr<TRectangle> MakeRectangle(TFakeDocument* doc, double x1, double y1, double x2, double y2,
                                          int brushStyle = kClear) {
    return TRectangle::Create(1, 0x000080, static_cast<int>(TPenStyle::psSolid), 0x00FF00, brushStyle, doc,
                              true, doc ? doc->LayerAt(0) : nullptr, x1, y1, x2, y2);
}

// --- construction and record ---

TEST(RectangleBasics, CornersDefaultsAndNames) {
    TFakeDocument doc;
    // Corners from (x1, y1) to (x2, y2) come out as P1 (x1, y1), P2 (x2, y1), P3 (x2, y2), P4 (x1,
    // y2).
    auto r = MakeRectangle(&doc, 1, 2, 11, 22);
    EXPECT_EQ(r->ShapeKind(), 2);
    EXPECT_EQ(r->PointCount(), 4);
    EXPECT_EQ(r->GetPoint(1), DoublePoint(1, 2));
    EXPECT_EQ(r->GetPoint(2), DoublePoint(11, 2));
    EXPECT_EQ(r->GetPoint(3), DoublePoint(11, 22));
    EXPECT_EQ(r->GetPoint(4), DoublePoint(1, 22));
    // A new rectangle's reference points equal its current ones.
    EXPECT_EQ(r->FOrgPoints, r->FPoints);
    // Of the four side flags, only 32 and 12 are on by default.
    EXPECT_FALSE(r->FDimSide14);
    EXPECT_TRUE(r->FDimSide32);
    EXPECT_TRUE(r->FDimSide12);
    EXPECT_FALSE(r->FDimSide34);
    EXPECT_EQ(r->GetTypeName(), QStringLiteral("Rectangle"));
    EXPECT_TRUE(r->FName.startsWith(QStringLiteral("Rectangle")));
    // A figure made from its class alone, with no layer or document, still reports its type name
    // and shape kind.
    auto u = NewFigure(TUserRectangle::StaticClass(), nullptr, nullptr);
    EXPECT_EQ(u->GetTypeName(), QStringLiteral("UserRectangle"));
    EXPECT_EQ(u->ShapeKind(), 2);
    double maxX, maxY, minX, minY;
    // Turning 90° about P1 (1, 2) takes P3's offset (10, 20) to (−20, 10), so P3 lands at (−19,
    // 12) and the bounds span x −19 to 1 and y 2 to 12; GetBounds fills the maxima before the
    // minima.
    r->Rotate(DoublePoint(1, 2), 90 * kDeg);
    r->GetBounds(maxX, maxY, minX, minY);
    EXPECT_NEAR(maxX, 1, 1e-9);
    EXPECT_NEAR(minX, -19, 1e-9);
    EXPECT_NEAR(maxY, 12, 1e-9);
    EXPECT_NEAR(minY, 2, 1e-9);
}

TEST(RectangleRecord, FillAndSideFlagsFollowTheBaseRecord) {
    TFakeDocument doc;
    auto r = MakeRectangle(&doc, 0, 0, 10, 20, kDiagCross);
    r->FBrushColor = 0x123456;
    r->FDimSide14 = true;
    r->FDimSide32 = false;
    r->FDimSide12 = false;
    r->FDimSide34 = true;
    // The tail after the base record is compared whole, so adding, dropping or reordering any item
    // breaks this check.
    EXPECT_EQ(Tail(Save(*r)),
              (std::vector<std::uint8_t>{90, 7, 20, 0x56, 0x34, 0x12, 0x00, 91, 1, 92, 0, 93, 0, 94, 1}));
    r->FBrushStyle = -1; // no brush: stored as 255
    // Together with the −1 style, this makes the second tail differ from the first in brush style,
    // brush colour and the 32 and 34 flags.
    r->FBrushColor = kLayerColor;
    r->FDimSide32 = true;
    r->FDimSide34 = false;
    EXPECT_EQ(Tail(Save(*r)),
              (std::vector<std::uint8_t>{90, 0xFF, 20, 0x01, 0xFF, 0xFF, 0xFF, 91, 1, 92, 1, 93, 0, 94, 0}));
}

TEST(RectangleRecord, ReadBackKeepsFillAndFlagsByteForByte) {
    // Loading creates each figure from the class named in its record, so the classes must be
    // registered first.
    RegisterClasses();
    TFakeDocument doc;
    struct TCase {
        const TFigureClass* Cls;
        int BrushStyle;
        TColor BrushColor;
        std::array<bool, 4> Flags; // 14, 32, 12, 34
    };
    // One case per kind of fill: a hatch with a plain colour, no brush with the layer colour, and
    // the user-drawn class with a solid fill.
    const TCase cases[] = {
        {&TRectangle::StaticClass(), kDiagCross, 0x123456, {true, false, false, true}},
        {&TRectangle::StaticClass(), -1, kLayerColor, {false, true, true, false}},
        {&TUserRectangle::StaticClass(), kSolid, 0xFF, {true, true, false, false}},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Cls->Name.toStdString());
        auto f = NewFigure(*tc.Cls, doc.LayerAt(0), &doc);
        auto* r = static_cast<TRectangle*>(f.get());
        r->SetPoint(1, DoublePoint(1.5, 2));
        r->SetPoint(2, DoublePoint(11.5, 2));
        // Fractional coordinates such as 1.5 and 22.25 check that points are not rounded on the
        // way.
        r->SetPoint(3, DoublePoint(11.5, 22.25));
        r->SetPoint(4, DoublePoint(1.5, 22.25));
        r->FPenWidth = 2;
        r->FPenColor = 0x0000FF;
        r->FPenStyle = 2;
        r->FBrushStyle = tc.BrushStyle;
        r->FBrushColor = tc.BrushColor;
        r->FDimSide14 = tc.Flags[0];
        r->FDimSide32 = tc.Flags[1];
        r->FDimSide12 = tc.Flags[2];
        r->FDimSide34 = tc.Flags[3];
        r->FDiagonal = true;
        // A name with a non-ASCII letter checks that text survives storing and reading.
        r->FCName = QStringLiteral("Gehäuse");
        const auto bytes = Save(*r);
        auto loaded = Load(bytes, &doc);
        ASSERT_NE(loaded, nullptr);
        // The loaded figure must come back as the saved class, TUserRectangle included.
        ASSERT_EQ(&loaded->Class(), tc.Cls);
        auto* back = static_cast<TRectangle*>(loaded.get());
        EXPECT_EQ(back->FBrushStyle, tc.BrushStyle);
        EXPECT_EQ(back->FBrushColor, tc.BrushColor);
        EXPECT_EQ((std::array{back->FDimSide14, back->FDimSide32, back->FDimSide12, back->FDimSide34}),
                  tc.Flags);
        EXPECT_EQ(back->FPoints, r->FPoints);
        EXPECT_TRUE(back->FDiagonal);
        EXPECT_EQ(back->FCName, QStringLiteral("Gehäuse"));
        // Saving the loaded figure again must give the very same bytes, so nothing read is lost or
        // changed.
        EXPECT_EQ(Save(*back), bytes);
    }
}

// --- handles and dragging ---

class RectangleDrag : public ::testing::Test {
protected:
    // Grabs the handle with this index, drags it to p through the ghost and applies it.
    void Drag(TRectangle& r, int index, const TDoublePoint& p) {
        // Handles exist only while the figure is selected, so selecting comes before the search;
        // deselecting at the end lets the next Drag start from fresh handles.
        r.Select();
        const auto it = std::find_if(r.FHandles.begin(), r.FHandles.end(),
                                     [index](const TModPoint* h) { return h->Index == index; });
        // An ASSERT here returns only from this helper, and the calling test goes on.
        ASSERT_NE(it, r.FHandles.end());
        auto ghost = r.CreateGhost();
        ASSERT_NE(ghost, nullptr);
        EXPECT_FALSE(ghost->FPersistent);
        // GhostDrag runs before ApplyDrag, and ApplyDrag receives the same ghost.
        r.GhostDrag(*it, p.X, p.Y, ghost.get());
        r.ApplyDrag(*it, 0, p.X, p.Y, ghost.get());
        r.Deselect();
    }
    TFakeDocument Doc;
};

// Without the diagonal mode, the handles are the four corners at odd indices and the four side
// midpoints at even ones: 1 = P1, 2 = middle of P1–P2, and so on up to 8 = middle of P4–P1.
TEST_F(RectangleDrag, EightHandlesOrFourWithDiagonal) {
    auto r = MakeRectangle(&Doc, 0, 0, 10, 20);
    r->Select();
    ASSERT_EQ(r->FHandles.size(), 8u);
    const TDoublePoint expected[8] = {DoublePoint(0, 0),   DoublePoint(5, 0),   DoublePoint(10, 0),
                                      DoublePoint(10, 10), DoublePoint(10, 20), DoublePoint(5, 20),
                                      DoublePoint(0, 20),  DoublePoint(0, 10)};
    for (const TModPoint* h : r->FHandles) {
        ASSERT_GE(h->Index, 1);
        ASSERT_LE(h->Index, 8);
        EXPECT_EQ(DoublePoint(h->X, h->Y), expected[h->Index - 1]) << h->Index;
        // Every handle shares the same kind, colour and square shape, side midpoints included.
        EXPECT_EQ(h->Kind, HandleKind::Corner);
        EXPECT_EQ(h->Color, 0xFF0000);
        EXPECT_EQ(h->Shape, HandleShape::Square);
    }
    // Deselect before turning on FDiagonal so that the next Select builds the handle list anew;
    // after that only the corners remain.
    r->Deselect();
    r->FDiagonal = true;
    r->Select();
    ASSERT_EQ(r->FHandles.size(), 4u);
    for (const TModPoint* h : r->FHandles)
        EXPECT_EQ(h->Index % 2, 1);
}

TEST_F(RectangleDrag, DiagonalCornerDragKeepsTheRatioAlsoWhenTurned) {
    for (double angle : {0.0, 30 * kDeg}) {
        SCOPED_TRACE(angle / kDeg);
        auto r = MakeRectangle(&Doc, 0, 0, 10, 20);
        r->FDiagonal = true;
        const TDoublePoint pivot = r->GetPoint(4);
        // Turning about P4 leaves P4 at (0, 20), so frame points turned about the same pivot stay
        // comparable.
        r->Rotate(pivot, angle);
        // P3 pulled 50 % wider and 10 % taller in the rectangle's own frame.
        Drag(*r, 5, RotatePoint(pivot, DoublePoint(15, 22), angle));
        // The width factor 1.5 beats the height factor 1.1, so 10 × 20 becomes 15 × 30 about the
        // fixed P1.
        ExpectNear(r->GetPoint(3), RotatePoint(pivot, DoublePoint(15, 30), angle));
        ExpectNear(r->GetPoint(1), RotatePoint(pivot, DoublePoint(0, 0), angle));
        EXPECT_NEAR(Length(r->GetPoint(1), r->GetPoint(2)), 15, 1e-9);
        EXPECT_NEAR(Length(r->GetPoint(2), r->GetPoint(3)), 30, 1e-9);
        // A drag marks the figure changed and frees its region; until the next Draw, only the
        // outline hits.
        EXPECT_TRUE(r->FChanged);
        EXPECT_EQ(r->FRegion.get(), nullptr);
    }
}

TEST_F(RectangleDrag, SideDragMovesOnlyThatSide) {
    auto r = MakeRectangle(&Doc, 0, 0, 10, 20);
    // Drawing first gives the figure a region, so the test can see the drag free it.
    r->Draw(Doc.EngineInstance, false);
    ASSERT_NE(r->FRegion.get(), nullptr);
    // The right side (P2–P3) pulled to x = 14; the Y of the mouse does not matter.
    Drag(*r, 4, DoublePoint(14, 3));
    EXPECT_EQ(r->FPoints, (TDoublePointArr{DoublePoint(0, 0), DoublePoint(14, 0), DoublePoint(14, 20),
                                           DoublePoint(0, 20)}));
    EXPECT_EQ(r->FRegion.get(), nullptr);
    // Handle 2 is the top side P1–P2; the mouse's Y sets the side's new position and its X is
    // ignored.
    Drag(*r, 2, DoublePoint(7, -5));
    EXPECT_EQ(r->FPoints, (TDoublePointArr{DoublePoint(0, -5), DoublePoint(14, -5), DoublePoint(14, 20),
                                           DoublePoint(0, 20)}));
    // A plain corner drag: the corner goes where the mouse is, the opposite one stays.
    Drag(*r, 7, DoublePoint(-3, 25));
    // Handle 7 moved P4 while P2 (14, −5) stayed, and P1 and P3 each took one coordinate of the
    // new corner.
    EXPECT_EQ(r->FPoints, (TDoublePointArr{DoublePoint(-3, -5), DoublePoint(14, -5), DoublePoint(14, 25),
                                           DoublePoint(-3, 25)}));
}

// With a null ghost, ApplyDrag works the result out from the point alone: handle 1 goes to (−2,
// −4) and P3 stays.
TEST_F(RectangleDrag, ApplyWithoutAGhostComputesTheDragItself) {
    auto r = MakeRectangle(&Doc, 0, 0, 10, 20);
    r->Select();
    TModPoint* corner = r->FHandles.front();
    // The first handle is checked to be index 1 rather than assumed.
    ASSERT_EQ(corner->Index, 1);
    r->ApplyDrag(corner, 0, -2, -4, nullptr);
    EXPECT_EQ(r->GetPoint(1), DoublePoint(-2, -4));
    EXPECT_EQ(r->GetPoint(3), DoublePoint(10, 20));
}

// --- offsets, conversion, cutting ---

TEST(RectangleOffset, OutwardsInATopZeroDrawingInwardsInABottomZeroOne) {
    struct TCase {
        TVertZero Zero;
        double D;
        double Width, Height; // 0: no figure
    };
    // A bottom zero flips the sign of d: 2 then shrinks 10 × 20 to 6 × 16, 6 shrinks it past zero
    // width so no figure is made, and −5 grows it to 20 × 30; every result keeps the centre (5,
    // 10).
    const TCase cases[] = {
        {TVertZero::vzTop, 2, 14, 24}, {TVertZero::vzBottom, 2, 6, 16}, {TVertZero::vzTop, -2, 6, 16},
        {TVertZero::vzTop, -6, 0, 0},  {TVertZero::vzBottom, 6, 0, 0},  {TVertZero::vzBottom, -5, 20, 30},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(testing::Message() << (tc.Zero == TVertZero::vzTop ? "top " : "bottom ") << tc.D);
        TFakeDocument doc;
        doc.VertZero = tc.Zero;
        auto r = MakeRectangle(&doc, 0, 0, 10, 20, kDiagCross);
        // A non-default flag and name are set so the checks can tell copied values from defaults.
        r->FDimSide14 = true;
        r->FCName = QStringLiteral("x");
        auto offset = r->CreateOffsetFigure(tc.D);
        if (tc.Width == 0) {
            EXPECT_EQ(offset, nullptr);
            continue;
        }
        ASSERT_NE(offset, nullptr);
        ASSERT_EQ(&offset->Class(), &TRectangle::StaticClass());
        auto* o = static_cast<TRectangle*>(offset.get());
        const TRectangleCorners c = o->Corners();
        EXPECT_NEAR(Length(c[0], c[1]), tc.Width, 1e-9);
        EXPECT_NEAR(Length(c[1], c[2]), tc.Height, 1e-9);
        ExpectNear(MidPoint(c[0], c[2]), DoublePoint(5, 10));
        // The offset figure is persistent, takes the pen, fill, flag and name, sits on the
        // source's layer and starts with reference points equal to its corners.
        EXPECT_TRUE(o->FPersistent);
        EXPECT_EQ(o->FBrushStyle, kDiagCross);
        EXPECT_EQ(o->FBrushColor, 0x00FF00);
        EXPECT_EQ(o->FPenColor, 0x000080);
        EXPECT_TRUE(o->FDimSide14);
        EXPECT_EQ(o->FCName, QStringLiteral("x"));
        EXPECT_EQ(o->FOrgPoints, o->FPoints);
        EXPECT_EQ(o->FLayer, doc.LayerAt(0));
    }
}

TEST(RectangleBezier, AClosedPolylineOfFourStraightBezierSegments) {
    TFakeDocument doc;
    auto r = MakeRectangle(&doc, 0, 0, 9, 6, kDiagCross);
    // Turned by 30° so the check covers corners that are not axis-aligned.
    r->Rotate(DoublePoint(0, 0), 30 * kDeg);
    auto converted = r->ConvertToBezier();
    ASSERT_NE(converted, nullptr);
    auto* poly = dynamic_cast<TPolyline*>(converted.get());
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->Closed());
    ASSERT_EQ(poly->NodeCount(), 4);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(poly->GetPoint(i), r->GetPoint(i));
        const TPlSegment* s = poly->Segment(i);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsBezier());
        // Segment i runs from corner i to the next one, with i % 4 + 1 wrapping 4 back to 1;
        // control points at 1/3 and 2/3 of it keep every curve straight.
        const TDoublePoint a = r->GetPoint(i), b = r->GetPoint(i % 4 + 1);
        ExpectNear(s->Ctrl1, PointAlong(a, b, 1.0 / 3));
        ExpectNear(s->Ctrl2, PointAlong(a, b, 2.0 / 3));
    }
    EXPECT_EQ(poly->FBrushStyle, kDiagCross);
    EXPECT_EQ(poly->FBrushColor, 0x00FF00);
    EXPECT_EQ(poly->FPenColor, 0x000080);
    EXPECT_EQ(poly->FLayer, doc.LayerAt(0));
}

TEST(RectangleCut, SplitOpensTheOutlineAtThePoint) {
    TFakeDocument doc;
    auto r = MakeRectangle(&doc, 0, 0, 10, 20);
    struct TCase {
        TDoublePoint P;
        TDoublePointArr Nodes; // empty: no split
    };
    // The open outline starts at the cut, follows the corners onward from that side and returns to
    // the cut; a point within the tolerance is first moved onto the side, and a point at a corner
    // is taken on side 1 without doubling that corner.
    const TCase cases[] = {
        {DoublePoint(10, 5),
         {DoublePoint(10, 5), DoublePoint(10, 20), DoublePoint(0, 20), DoublePoint(0, 0), DoublePoint(10, 0),
          DoublePoint(10, 5)}},
        {DoublePoint(4, 0.02), // within the tolerance: cut on the side itself
         {DoublePoint(4, 0), DoublePoint(10, 0), DoublePoint(10, 20), DoublePoint(0, 20), DoublePoint(0, 0),
          DoublePoint(4, 0)}},
        {DoublePoint(10, 0), // a corner is not repeated
         {DoublePoint(10, 0), DoublePoint(10, 20), DoublePoint(0, 20), DoublePoint(0, 0),
          DoublePoint(10, 0)}},
        {DoublePoint(5, 10), {}},
        {DoublePoint(4, 0.1), {}},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.P.X << ", " << tc.P.Y);
        std::vector<TFigure*> list;
        // Every case uses the same rectangle, so SplitAtPoint must leave it as it was.
        const bool split = r->SplitAtPoint(tc.P, list);
        // The pieces come back as raw pointers; wrapping them here deletes them at the end of each
        // pass, also when an assertion stops the pass.
        std::vector<std::unique_ptr<TFigure>> owned(list.begin(), list.end());
        if (tc.Nodes.empty()) {
            EXPECT_FALSE(split);
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_TRUE(split);
        ASSERT_EQ(list.size(), 1u);
        auto* poly = dynamic_cast<TPolyline*>(list[0]);
        ASSERT_NE(poly, nullptr);
        EXPECT_FALSE(poly->Closed());
        TDoublePointArr nodes;
        poly->GetPoints(nodes);
        ASSERT_EQ(nodes.size(), tc.Nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
            ExpectNear(nodes[i], tc.Nodes[i]);
        EXPECT_EQ(poly->FPenColor, 0x000080);
        EXPECT_EQ(poly->FLayer, doc.LayerAt(0));
    }
}

TEST(RectangleCut, SplitAtPointsCutsTheOutlineInTwo) {
    RegisterClasses();
    TFakeDocument doc;
    auto r = MakeRectangle(&doc, 0, 0, 10, 20);
    std::vector<TFigure*> list;
    // A cut on side 2 at (10, 5) and another on side 4 at (0, 5) give two pieces whose lengths
    // must add up to the perimeter 2 × (10 + 20) = 60.
    ASSERT_TRUE(r->SplitAtPoints({DoublePoint(10, 5), DoublePoint(0, 5)}, list));
    std::vector<std::unique_ptr<TFigure>> owned(list.begin(), list.end());
    ASSERT_EQ(list.size(), 2u);
    double total = 0;
    for (TFigure* piece : list) {
        TDoublePointArr nodes;
        piece->GetPoints(nodes);
        for (std::size_t i = 1; i < nodes.size(); ++i)
            total += Length(nodes[i - 1], nodes[i]);
    }
    EXPECT_NEAR(total, 60, 1e-9);
}

TEST(RectangleCut, IntersectLineMeetsEachSideOnce) {
    TFakeDocument doc;
    auto r = MakeRectangle(&doc, 0, 0, 10, 20);
    r->Rotate(DoublePoint(0, 0), 30 * kDeg);
    const TRectangleCorners c = r->Corners();
    struct TCase {
        const char* Name;
        TDoublePoint A, B;
        TDoublePointArr Expected;
    };
    const TDoublePoint m12 = MidPoint(c[0], c[1]), m34 = MidPoint(c[2], c[3]);
    const TDoublePoint m23 = MidPoint(c[1], c[2]);
    // Lines reaching a little beyond the points they should meet.
    const auto beyond = [](const TDoublePoint& from, const TDoublePoint& to) {
        return PointAlong(from, to, 1.1);
    };
    // Lines are lengthened 10 % past their targets so that real crossings are found; a line
    // through two corners must count each corner once although it lies on two sides, and a line
    // from a side's midpoint to the centre crosses only that side.
    const TCase cases[] = {
        {"across the middle", beyond(m34, m12), beyond(m12, m34), {m12, m34}},
        {"through two corners", beyond(c[2], c[0]), beyond(c[0], c[2]), {c[0], c[2]}},
        {"ending inside", m23, MidPoint(c[0], c[2]), {m23}},
        {"missing", DoublePoint(-50, -50), DoublePoint(-40, -60), {}},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        TDoublePointArr points = {DoublePoint(99, 99)}; // kept: crossings are appended
        EXPECT_EQ(r->IntersectLine(tc.A, tc.B, points), !tc.Expected.empty());
        // The size is one more than expected because of the kept point, and any_of leaves the
        // order of the crossings open.
        ASSERT_EQ(points.size(), tc.Expected.size() + 1);
        for (const TDoublePoint& e : tc.Expected)
            EXPECT_TRUE(std::any_of(points.begin() + 1, points.end(),
                                    [&e](const TDoublePoint& p) { return Length(p, e) < 1e-9; }));
    }
}

TEST(RectangleVectors, OneClosedPolygonRelativeToTheOrigin) {
    auto r = MakeRectangle(nullptr, 1, 2, 11, 22);
    std::vector<TVectorObject> list;
    // Points are given relative to the origin (1, 1): P1 (1, 2) becomes (0, 1) and P3 (11, 22)
    // becomes (10, 21); the figure has no document.
    r->CollectVectors(list, DoublePoint(1, 1));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Kind, TVectorObject::Polygon);
    EXPECT_EQ(list[0].Points, (TDoublePointArr{DoublePoint(0, 1), DoublePoint(10, 1), DoublePoint(10, 21),
                                               DoublePoint(0, 21)}));
}

TEST(RectangleClone, ADirectCopyWithFillFlagsAndRotationState) {
    TFakeDocument doc;
    auto r = MakeRectangle(&doc, 0, 0, 10, 20, kDiagCross);
    r->FDimSide34 = true;
    r->FDimSide12 = false;
    // Turned by 0.25 rad about (5, 5) so that the rotation angle and reference points compared
    // below are not trivial.
    r->Rotate(DoublePoint(5, 5), 0.25);
    auto copy = r->Clone();
    ASSERT_EQ(&copy->Class(), &TRectangle::StaticClass());
    auto* c = static_cast<TRectangle*>(copy.get());
    EXPECT_EQ(c->FPoints, r->FPoints);
    EXPECT_EQ(c->FOrgPoints, r->FOrgPoints);
    EXPECT_EQ(c->FRotAngle, r->FRotAngle);
    EXPECT_EQ(c->FBrushStyle, kDiagCross);
    EXPECT_TRUE(c->FDimSide34);
    EXPECT_FALSE(c->FDimSide12);
    // The copy must store the same bytes as the source.
    EXPECT_EQ(Save(*c), Save(*r));
}

// --- hit testing and drawing ---

TEST(RectangleHitTest, ClearBrushOnlyTheOutlineFilledAlsoInside) {
    TFakeDocument doc; // 4 px per mm
    auto r = MakeRectangle(&doc, 10, 10, 30, 20);
    r->Draw(doc.EngineInstance, false);
    ASSERT_NE(r->FRegion.get(), nullptr);
    struct TProbe {
        TDoublePoint P;
        bool Clear, Solid;
    };
    // At 4 px per mm, the outline takes a point 0.45 mm off (1.8 px) but not 0.6 mm (2.4 px) or
    // 0.8 mm (3.2 px); the inside hits only with a fill.
    const TProbe probes[] = {
        {DoublePoint(20, 10), true, true},     // on a side
        {DoublePoint(30.45, 15), true, true},  // 1.8 px off the side
        {DoublePoint(20, 9.55), true, true},   // 1.8 px above the top side
        {DoublePoint(20, 9.2), false, false},  // 3.2 px off
        {DoublePoint(30.6, 15), false, false}, // 2.4 px off
        {DoublePoint(20, 15), false, true},    // inside
        {DoublePoint(40, 40), false, false},
    };
    for (const TProbe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.P.X << ", " << p.P.Y);
        // The brush style is switched between calls without redrawing, so both calls use the same
        // region.
        r->FBrushStyle = kClear;
        EXPECT_EQ(r->HitTest(p.P.X, p.P.Y), p.Clear);
        r->FBrushStyle = kDiagCross;
        EXPECT_EQ(r->HitTest(p.P.X, p.P.Y), p.Solid);
    }
    // Without a drawn region only the outline counts.
    r->FreeRegion();
    // FBrushStyle is still the hatch from the last pass, so this miss at the centre comes from the
    // freed region and not from a clear brush.
    EXPECT_FALSE(r->HitTest(20, 15));
}

// Records each polygon with its pen and brush arguments and every pen mode set; DrawPolygon also
// hands on to the base engine so the figure still gets its region, while SetPenMode is only
// recorded.
class TPolygonEngine : public TRecordingEngine {
public:
    struct TCall {
        TDoublePointArr Points;
        TColor Pen;
        TBrushStyle Brush;
        TColor BrushColor;
        TPenStyle Style;
        int Width;
    };
    void DrawPolygon(const TDoublePointArr& points, TColor penColor, TRegionSlot& region,
                     TBrushStyle brushStyle, TColor brushColor, TPenStyle penStyle, int penWidth) override {
        Polygons.push_back({points, penColor, brushStyle, brushColor, penStyle, penWidth});
        TRecordingEngine::DrawPolygon(points, penColor, region, brushStyle, brushColor, penStyle, penWidth);
    }
    void SetPenMode(TPenMode mode) override { Modes.push_back(mode); }
    std::vector<TCall> Polygons;
    std::vector<TPenMode> Modes;
};

TEST(RectangleDraw, OneClosedPolygonWithResolvedColours) {
    TFakeDocument doc;
    doc.LayerAt(0)->PenColor = 0x445566;
    doc.LayerAt(0)->BrushColor = 0x778899;
    // Pen width 3 and kLayerColor for both pen and brush, so the first draw must show the layer's
    // 0x445566 and 0x778899 in their place.
    auto r = TRectangle::Create(3, kLayerColor, static_cast<int>(TPenStyle::psDot), kLayerColor, kDiagCross,
                                &doc, true, doc.LayerAt(0), 1, 2, 5, 7);
    TPolygonEngine engine;
    r->Draw(engine, false);
    // Drawing with true gives 0xC0C0C0 for both pen and brush instead.
    r->Draw(engine, true);
    // A non-persistent figure with its own colours draws them directly and sets pmXor instead of
    // pmCopy.
    r->FPersistent = false;
    r->FPenColor = 0x10;
    r->FBrushColor = 0x20;
    r->Draw(engine, false);
    ASSERT_EQ(engine.Polygons.size(), 3u);
    const auto& p = engine.Polygons[0];
    EXPECT_EQ(p.Points,
              (TDoublePointArr{DoublePoint(1, 2), DoublePoint(5, 2), DoublePoint(5, 7), DoublePoint(1, 7)}));
    EXPECT_EQ(p.Pen, 0x445566);
    EXPECT_EQ(p.BrushColor, 0x778899);
    EXPECT_EQ(p.Brush, TBrushStyle::bsDiagCross);
    EXPECT_EQ(p.Style, TPenStyle::psDot);
    EXPECT_EQ(p.Width, 3);
    EXPECT_EQ(engine.Polygons[1].Pen, 0xC0C0C0);
    EXPECT_EQ(engine.Polygons[1].BrushColor, 0xC0C0C0);
    EXPECT_EQ(engine.Polygons[2].Pen, 0x10);
    EXPECT_EQ(engine.Polygons[2].BrushColor, 0x20);
    // One pen mode per Draw, in call order.
    EXPECT_EQ(engine.Modes, (std::vector<TPenMode>{TPenMode::pmCopy, TPenMode::pmCopy, TPenMode::pmXor}));
    EXPECT_NE(r->FRegion.get(), nullptr);
}

// --- interactive creation and the user-drawn variant ---

TEST(RectangleRubber, RubberFollowsTheMouseAndCommitTakesTheDocumentDefaults) {
    TFakeDocument doc;
    doc.DefaultAttributes.PenColor = 0x123456;
    doc.DefaultAttributes.PenWidth = 3;
    doc.DefaultAttributes.PenStyle = TPenStyle::psDot;
    doc.DefaultAttributes.BrushColor = 0x654321;
    doc.DefaultAttributes.BrushStyle = TBrushStyle::bsCross;

    // A rubber started at (1, 2) has all four corners there, is not persistent, has no drawing,
    // and uses a dashed 0x00FF00 pen with a clear brush.
    auto rubber = CreateRubber(TRectangle::StaticClass(), 1, 2);
    ASSERT_NE(rubber, nullptr);
    EXPECT_EQ(&rubber->Class(), &TRectangle::StaticClass());
    EXPECT_FALSE(rubber->FPersistent);
    EXPECT_EQ(rubber->FDrawing, nullptr);
    EXPECT_EQ(rubber->FPenColor, 0x00FF00);
    EXPECT_EQ(rubber->PenStyle(), TPenStyle::psDash);
    EXPECT_TRUE(rubber->IsClearBrush());
    EXPECT_EQ(rubber->FPoints, TDoublePointArr(4, DoublePoint(1, 2)));

    // Moving to (5, 6) spans the rectangle from the start point to the mouse.
    rubber->RubberMove(1, 5, 6);
    EXPECT_EQ(rubber->FPoints,
              (TDoublePointArr{DoublePoint(1, 2), DoublePoint(5, 2), DoublePoint(5, 6), DoublePoint(1, 6)}));
    // The click returns true and fixes the corner opposite the start at (7, −8), even with Y below
    // the start.
    EXPECT_TRUE(rubber->RubberClick(2, 7, -8));
    EXPECT_EQ(rubber->FPoints, (TDoublePointArr{DoublePoint(1, 2), DoublePoint(7, 2), DoublePoint(7, -8),
                                                DoublePoint(1, -8)}));

    // Committing copies the rubber's corners into a persistent figure on the given document and
    // layer, with pen and brush taken from the document defaults rather than from the rubber.
    auto figure = CommitRubber(TRectangle::StaticClass(), &doc, doc.LayerAt(0), rubber.get());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(&figure->Class(), &TRectangle::StaticClass());
    EXPECT_TRUE(figure->FPersistent);
    EXPECT_EQ(figure->FDrawing, &doc);
    EXPECT_EQ(figure->FLayer, doc.LayerAt(0));
    EXPECT_EQ(figure->FPoints, rubber->FPoints);
    EXPECT_EQ(figure->FPenColor, 0x123456);
    EXPECT_EQ(figure->FPenWidth, 3);
    EXPECT_EQ(figure->PenStyle(), TPenStyle::psDot);
    EXPECT_EQ(figure->FBrushColor, 0x654321);
    EXPECT_EQ(figure->BrushStyle(), TBrushStyle::bsCross);
    // Without a rubber there is nothing to commit, and the result is null.
    EXPECT_EQ(CommitRubber(TRectangle::StaticClass(), &doc, doc.LayerAt(0), nullptr), nullptr);
}

TEST(UserRectangle, TheApplicationDrawsAndHitTestsFirst) {
    TFakeDocument doc;
    doc.UserName = QStringLiteral("Schrank");
    auto rubber = CreateRubber(TUserRectangle::StaticClass(), 0, 0);
    ASSERT_NE(rubber, nullptr);
    ASSERT_TRUE(rubber->RubberClick(2, 10, 10));
    // The committed user-drawn rectangle takes the document's UserName as its FCName.
    auto figure = CommitRubber(TUserRectangle::StaticClass(), &doc, doc.LayerAt(0), rubber.get());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(&figure->Class(), &TUserRectangle::StaticClass());
    EXPECT_EQ(figure->FCName, QStringLiteral("Schrank"));

    TPolygonEngine engine;
    // When the document's user draw reports true, no polygon is drawn, but the pen mode is still
    // set and the document receives the figure and its name once.
    doc.UserDrawResult = true;
    figure->Draw(engine, false);
    EXPECT_TRUE(engine.Polygons.empty());
    EXPECT_EQ(engine.Modes, (std::vector<TPenMode>{TPenMode::pmCopy}));
    ASSERT_EQ(doc.UserDrawCalls.size(), 1u);
    EXPECT_EQ(doc.UserDrawCalls[0], std::make_pair(figure.get(), QStringLiteral("Schrank")));
    // When it reports false, the rectangle draws its own polygon.
    doc.UserDrawResult = false;
    figure->Draw(engine, false);
    EXPECT_EQ(engine.Polygons.size(), 1u);

    // HitTest asks the document on every call, three times here, and the document's answer decides
    // the result, even for (50, 50) far outside the 10 × 10 rectangle.
    EXPECT_TRUE(figure->HitTest(5, 0));
    doc.UserHitTestResult = false;
    EXPECT_FALSE(figure->HitTest(5, 0));
    doc.UserHitTestResult = true;
    EXPECT_TRUE(figure->HitTest(50, 50));
    EXPECT_EQ(doc.UserHitTestCalls.size(), 3u);

    // The copy keeps the user-drawn class and the name, and the offset figure keeps the class.
    auto copy = figure->Clone();
    EXPECT_EQ(&copy->Class(), &TUserRectangle::StaticClass());
    EXPECT_EQ(copy->FCName, QStringLiteral("Schrank"));
    auto offset = figure->CreateOffsetFigure(1);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(&offset->Class(), &TUserRectangle::StaticClass());
}

} // namespace
