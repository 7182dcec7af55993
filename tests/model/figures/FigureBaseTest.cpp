// Behaviour of the figure base: points, transforms, selection handles, joins,
// names, hit tests and the document events.
#include "support/FakeDocument.h"

#include "model/PopupMenu.h"
#include "model/geometry/Geometry.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {


// Rotations go through sine and cosine, so a result such as the x of a quarter turn lands near
// zero rather than on it; both coordinates are compared within 1e-9.
void ExpectNear(const TDoublePoint& a, const TDoublePoint& b) {
    EXPECT_NEAR(a.X, b.X, 1e-9);
    EXPECT_NEAR(a.Y, b.Y, 1e-9);
}

// Builds a test figure of type T on the document's first layer, or with neither document nor layer
// when doc is null. It sets the given points one-based in order, then sets the count to how many
// were given, so an empty list leaves a figure with no points.
template <typename T> std::unique_ptr<T> Shape(TFigureDocument* doc, std::initializer_list<TDoublePoint> points) {
    auto f = MakeTestFigure<T>(doc, doc ? doc->LayerAt(0) : nullptr);
    int i = 0;
    for (const TDoublePoint& p : points) f->SetPoint(++i, p);
    f->SetPointCount(i);
    return f;
}

TEST(FigureBase, PointAccessIsOneBasedAndRefusesBadIndexes) {
    auto f = Shape<TTestPoints>(nullptr, {});
    // Reading from a figure with no points yields a default-constructed point.
    EXPECT_EQ(f->GetPoint(1), TDoublePoint{});
    // Setting point 3 on an empty figure grows the array to three, and points 1 and 2 are left
    // default.
    EXPECT_TRUE(f->SetPoint(3, DoublePoint(7, 8)));
    EXPECT_EQ(f->FPoints.size(), 3u);
    EXPECT_EQ(f->GetPoint(1), TDoublePoint{});
    f->SetPoint(1, DoublePoint(1, 1));
    struct TCase {
        int index;
        TDoublePoint expected;
    };
    // Index 4 lies past the end, and 0 and -5 lie before the start; the test expects every one of
    // these reads to return point 1.
    for (const TCase& c : {TCase{1, DoublePoint(1, 1)}, TCase{3, DoublePoint(7, 8)}, TCase{4, DoublePoint(1, 1)},
                           TCase{0, DoublePoint(1, 1)}, TCase{-5, DoublePoint(1, 1)}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(f->GetPoint(c.index), c.expected);
    }
    // Writes below index 1 or above kMaxFigurePoints are refused with false and leave the array at
    // three points.
    EXPECT_FALSE(f->SetPoint(0, DoublePoint(9, 9)));
    EXPECT_FALSE(f->SetPoint(-1, DoublePoint(9, 9)));
    EXPECT_FALSE(f->SetPoint(kMaxFigurePoints + 1, DoublePoint(9, 9)));
    EXPECT_EQ(f->FPoints.size(), 3u);
    // An out-of-range read of the original points also yields the default point.
    EXPECT_EQ(f->GetOrgPoint(10), TDoublePoint{});
}

TEST(FigureBase, RotatingTwiceStartsAnewFromTheCurrentPoints) {
    auto line = Shape<TTestLine>(nullptr, {DoublePoint(0, 0), DoublePoint(10, 0)});
    line->Rotate(DoublePoint(0, 0), std::numbers::pi / 2);
    ExpectNear(line->GetPoint(2), DoublePoint(0, 10));
    line->Rotate(DoublePoint(0, 0), std::numbers::pi / 2);
    ExpectNear(line->GetPoint(2), DoublePoint(-10, 0));
    // The figure is left marked changed, so each rotation starts from the current points. The
    // stored angle is only the last quarter turn, not the sum π.
    EXPECT_DOUBLE_EQ(line->FRotAngle, std::numbers::pi / 2);
}

TEST(FigureBase, RotationAccumulatesWhileUnchanged) {
    auto line = Shape<TTestLine>(nullptr, {DoublePoint(0, 0), DoublePoint(10, 0)});
    // With the figure unchanged, the angles add up: π/4 + π/4 = π/2. The current point is the
    // original (10, 0) turned by the total, and the original points stay put.
    line->FChanged = false;
    line->Rotate(DoublePoint(0, 0), std::numbers::pi / 4);
    line->Rotate(DoublePoint(0, 0), std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(line->FRotAngle, std::numbers::pi / 2);
    ExpectNear(line->GetPoint(2), DoublePoint(0, 10));
    ExpectNear(line->GetOrgPoint(2), DoublePoint(10, 0));
}

TEST(FigureBase, MoveMirrorAndScaleTouchBothPointArrays) {
    auto f = Shape<TTestCircle>(nullptr, {DoublePoint(10, 10)});
    f->FRadius = 2;
    // Copies the points into the original array so that Move has an original point 1 to shift.
    f->FOrgPoints = f->FPoints;
    f->Move(5, -5);
    EXPECT_EQ(f->GetPoint(1), DoublePoint(15, 5));
    EXPECT_EQ(f->GetOrgPoint(1), DoublePoint(15, 5));
    // The rotation centre is shifted by the same offset, from (0, 0) to (5, -5).
    EXPECT_EQ(f->FRotCentre, DoublePoint(5, -5));
    // Scaling (15, 5) about the origin by 2 and 3 gives (30, 15). The radius 2 becomes 6, which is
    // growth by the factor 3 here.
    f->Scale(DoublePoint(0, 0), 2, 3);
    EXPECT_EQ(f->GetPoint(1), DoublePoint(30, 15));
    EXPECT_DOUBLE_EQ(f->FRadius, 6);
    // Mirroring in the line x = 0 takes (30, 15) to (-30, 15), and does so in both arrays.
    f->Mirror(DoublePoint(0, 0), DoublePoint(0, 1));
    EXPECT_EQ(f->GetPoint(1), DoublePoint(-30, 15));
    EXPECT_EQ(f->GetOrgPoint(1), DoublePoint(-30, 15));
}

TEST(FigureBase, BoundsFollowTheShapeKind) {
    auto line = Shape<TTestLine>(nullptr, {DoublePoint(5, 1), DoublePoint(-2, 8)});
    // A line's bounds span its two points, given as {Left, Top, Right, Bottom}: x from -2 to 5 and
    // y from 1 to 8.
    EXPECT_EQ(line->GetBoundsRect(), (TDoubleRect{-2, 1, 5, 8}));
    auto circle = Shape<TTestCircle>(nullptr, {DoublePoint(10, 20)});
    circle->FRadius = 5;
    EXPECT_EQ(circle->GetBoundsRect(), (TDoubleRect{5, 15, 15, 25}));
    EXPECT_EQ(circle->GetCentre(), DoublePoint(10, 20));
    // The rectangle's corners are given swapped. The circle's bounds, 5..15 × 15..25, lie within
    // 0..30 × 0..40, and the test expects true.
    EXPECT_TRUE(circle->TouchesRectStrict(TDoubleRect{30, 40, 0, 0}));
    // A left edge at 6 cuts the circle's bounds, which start at 5, so the strict test fails.
    EXPECT_FALSE(circle->TouchesRectStrict(TDoubleRect{6, 0, 30, 40}));
    bool result = true;
    // This rectangle overlaps only the corner 14..15 × 24..25 of the circle's bounds. The call
    // returns true but sets the out flag to false.
    EXPECT_TRUE(circle->TouchesRect(TDoubleRect{14, 24, 40, 40}, result));
    EXPECT_FALSE(result);
    // The extremes start inverted, so the first figure unioned sets all four values.
    double maxX = -1e9, maxY = -1e9, minX = 1e9, minY = 1e9;
    line->UnionBounds(maxX, maxY, minX, minY);
    circle->UnionBounds(maxX, maxY, minX, minY);
    EXPECT_EQ((TDoubleRect{minX, minY, maxX, maxY}), (TDoubleRect{-2, 1, 15, 25}));
}

TEST(FigureBase, SnapTakesTheFirstPointWithinThreeUnits) {
    auto f = Shape<TTestPoints>(nullptr, {DoublePoint(0, 0), DoublePoint(10, 10), DoublePoint(11, 11)});
    double x = 12, y = 9;
    // (12, 9) is √5 ≈ 2.24 from both (10, 10) and (11, 11). The earlier point in order wins, and x
    // and y are overwritten.
    EXPECT_TRUE(f->SnapToPoint(x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    x = 20;
    y = 20;
    // (20, 20) lies about 12.7 from the nearest point, so no snap happens and the coordinates
    // stay.
    EXPECT_FALSE(f->SnapToPoint(x, y));
    EXPECT_EQ(x, 20);
}

TEST(FigureBase, ZeroOriginFlipsAgainstThePage) {
    TFakeDocument doc;
    doc.VertZero = TVertZero::vzTop;
    auto f = Shape<TTestLine>(&doc, {DoublePoint(10, 20), DoublePoint(30, 40)});
    f->ApplyZeroOrigin(TVertZero::vzBottom, THorzZero::vzRight);
    // The fake page is 297 × 210, so the flip maps (10, 20) to (287, 190).
    EXPECT_EQ(f->GetPoint(1), DoublePoint(297 - 10, 210 - 20));
    f->ApplyZeroOrigin(TVertZero::vzTop, THorzZero::vzLeft);
    EXPECT_EQ(f->GetPoint(1), DoublePoint(297 - 10, 210 - 20)); // the figure's own settings match
    // Without a document there is no page to flip against, and the points stay as they are.
    auto loose = Shape<TTestLine>(nullptr, {DoublePoint(1, 2), DoublePoint(3, 4)});
    loose->ApplyZeroOrigin(TVertZero::vzTop, THorzZero::vzRight);
    EXPECT_EQ(loose->GetPoint(1), DoublePoint(1, 2));
}

TEST(FigureBase, SetAttributeByKind) {
    auto f = Shape<TTestLine>(nullptr, {});
    // Kinds 0 to 5 set pen colour, pen width, brush colour, pen style, brush style and row style,
    // each to kind + 1. Kind 9 leaves all six alone.
    for (int kind = 0; kind <= 5; ++kind) f->SetAttribute(kind, kind + 1);
    f->SetAttribute(9, 100);
    EXPECT_EQ(f->FPenColor, 1);
    EXPECT_EQ(f->FPenWidth, 2);
    EXPECT_EQ(f->FBrushColor, 3);
    EXPECT_EQ(f->FPenStyle, 4);
    EXPECT_EQ(f->FBrushStyle, 5);
    EXPECT_EQ(f->FRowStyle, 6);
    // Out-of-range stored styles still read back as valid enum values: pen style 77 reads as
    // psInsideFrame and row style 200 as rsNone.
    f->FPenStyle = 77;
    f->FRowStyle = 200;
    EXPECT_EQ(f->PenStyle(), TPenStyle::psInsideFrame);
    EXPECT_EQ(f->RowStyle(), TRowStyle::rsNone);
}

// --- selection and handles ---

struct THandleSummary {
    // Copies of a handle's visible fields, so that whole handle lists can be compared with the
    // defaulted ==.
    int kind, index;
    double x, y;
    TColor color;
    int shape;
    bool operator==(const THandleSummary&) const = default;
};

// Keeps the order of FHandles, so each comparison also checks the order in which the handles were
// made.
std::vector<THandleSummary> Summary(const TFigure& f) {
    std::vector<THandleSummary> out;
    for (const TModPoint* h : f.FHandles) out.push_back({h->Kind, h->Index, h->X, h->Y, h->Color, h->Shape});
    return out;
}

TEST(FigureSelection, HandlesByShapeKind) {
    TFakeDocument doc;
    auto line = Shape<TTestLine>(&doc, {DoublePoint(0, 0), DoublePoint(10, 5)});
    line->Select();
    // A line gets one handle per point, of kind 2, with Index being the point number.
    EXPECT_EQ(Summary(*line), (std::vector<THandleSummary>{{2, 1, 0, 0, 0xFF0000, 0}, {2, 2, 10, 5, 0xFF0000, 0}}));

    auto quad = Shape<TTestQuad>(&doc, {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(10, 4), DoublePoint(0, 4)});
    quad->Select();
    ASSERT_EQ(quad->FHandles.size(), 8u);
    // A quad with FDiagonal unset gets eight handles of kind 4: the four corners and the edge
    // midpoints. Entry 4 is the midpoint (5, 0) of the top edge, marked with Index 2.
    EXPECT_EQ(Summary(*quad)[1], (THandleSummary{4, 3, 10, 0, 0xFF0000, 0}));
    EXPECT_EQ(Summary(*quad)[4], (THandleSummary{4, 2, 5, 0, 0xFF0000, 0}));
    // Deselecting first frees the eight handles, so the later count holds only the four that
    // FDiagonal leaves.
    quad->Deselect();
    quad->FDiagonal = true;
    quad->Select();
    EXPECT_EQ(quad->FHandles.size(), 4u);

    auto circle = Shape<TTestCircle>(&doc, {DoublePoint(5, 5)});
    circle->FRadius = 2;
    circle->Select();
    // A circle's four handles sit at centre ± radius on each axis, all with Index 0.
    EXPECT_EQ(Summary(*circle), (std::vector<THandleSummary>{{1, 0, 5, 7, 0xFF0000, 0},
                                                             {1, 0, 5, 3, 0xFF0000, 0},
                                                             {1, 0, 7, 5, 0xFF0000, 0},
                                                             {1, 0, 3, 5, 0xFF0000, 0}}));
    EXPECT_EQ(doc.Handles.Count(), 2 + 4 + 4);
    EXPECT_TRUE(doc.HasSelection);
}

TEST(FigureSelection, SelectOrderDeselectAndRefresh) {
    TFakeDocument doc;
    auto a = Shape<TTestLine>(&doc, {DoublePoint(0, 0), DoublePoint(1, 1)});
    auto b = Shape<TTestLine>(&doc, {DoublePoint(0, 0), DoublePoint(1, 1)});
    a->Select();
    a->Select(); // already selected: nothing changes
    b->Select();
    // Selection order counts up across figures in the order Select first succeeded.
    EXPECT_EQ(a->FSelectOrder, 1);
    EXPECT_EQ(b->FSelectOrder, 2);
    EXPECT_EQ(doc.Handles.Count(), 4);
    a->FPrimarySelected = true;
    // Deselect clears the primary flag and the order too, and takes the figure's handles out of
    // the document's list.
    a->Deselect();
    EXPECT_FALSE(a->FSelected);
    EXPECT_FALSE(a->FPrimarySelected);
    EXPECT_EQ(a->FSelectOrder, 0);
    EXPECT_TRUE(a->FHandles.empty());
    EXPECT_EQ(doc.Handles.Count(), 2);
    b->SetPoint(2, DoublePoint(4, 4));
    // Refresh moves the existing handles to the new point without adding any, so the count stays
    // at 2.
    b->RefreshHandles();
    EXPECT_EQ(b->FHandles[1]->X, 4);
    EXPECT_EQ(doc.Handles.Count(), 2);
    b.reset(); // destroying a selected figure frees its handles
    EXPECT_EQ(doc.Handles.Count(), 0);
}

TEST(FigureSelection, RotationSelectionShowsCornersAndCentre) {
    TFakeDocument doc;
    auto quad = Shape<TTestQuad>(&doc, {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(10, 4), DoublePoint(0, 4)});
    quad->SelectAsRotate();
    EXPECT_EQ(Summary(*quad), (std::vector<THandleSummary>{{15, 1, 0, 0, 0x008000, 1},
                                                           {15, 2, 10, 0, 0x008000, 1},
                                                           {15, 3, 10, 4, 0x008000, 1},
                                                           {15, 4, 0, 4, 0x008000, 1},
                                                           {16, 5, 5, 2, 0x0000FF, 5}}));
}

TEST(FigureSelection, MapHandlesDrawsMarkersAndStoresDevicePositions) {
    TFakeDocument doc;
    auto line = Shape<TTestLine>(&doc, {DoublePoint(1, 2), DoublePoint(10, 5)});
    line->Select();
    // An invisible handle gets no marker but is still mapped to device positions below.
    line->FHandles[1]->Visible = false;
    TRecordingEngine engine(4.0, 100, 50);
    line->MapHandles(engine, false);
    ASSERT_EQ(engine.Markers.size(), 1u);
    EXPECT_EQ(engine.Markers[0].Color, 0xFF0000);
    EXPECT_EQ(engine.Markers[0].HalfSize, 3.0);
    // The device position is the offset plus 4 × world: (1, 2) maps to (104, 58), and (10, 5) to
    // (140, 70).
    EXPECT_EQ(line->FHandles[0]->DevX, 104);
    EXPECT_EQ(line->FHandles[0]->DevY, 58);
    EXPECT_EQ(line->FHandles[1]->DevX, 140);
    // (141, 71) is 1 pixel off (140, 70) on each axis, inside the tolerance of 2.
    EXPECT_TRUE(line->FHandles[1]->HitDevice(141, 71, 2));
    // The alternate mapping fills AltDevX and AltDevY and leaves DevX alone.
    line->MapHandles(engine, true);
    EXPECT_EQ(line->FHandles[0]->AltDevX, 104);

    // On a grayed layer the marker is drawn in 0x808080 instead of the handle's colour.
    doc.LayerAt(0)->State = TLayerState::Grayed;
    engine.Markers.clear();
    line->MapHandles(engine, false);
    EXPECT_EQ(engine.Markers[0].Color, 0x808080);
}

TEST(FigureSelection, HandleHitTests) {
    TModPoint h;
    h.X = 10;
    h.Y = 10;
    // Both offsets are 0.7, within 0.75 each, though the straight distance is about 0.99. The
    // reach is per axis, a square.
    EXPECT_TRUE(h.HitWorld(10.7, 9.3, 0.75));
    // 0.8 on x exceeds 0.75.
    EXPECT_FALSE(h.HitWorld(10.8, 10, 0.75));
    h.Hidden = true;
    EXPECT_FALSE(h.HitWorld(10, 10, 0.75));
}

// The document's handle list: removals in any order keep the others in the
// order they were added, for hit tests and for reaching them by position,
// also after the list has closed its gaps.
TEST(FigureSelection, HandleListKeepsOrderThroughRemovals) {
    THandleList list;
    std::vector<TModPoint*> handles;
    // X holds the insertion index, so a surviving handle's X shows its original place.
    for (int i = 0; i < 1000; ++i) {
        auto h = std::make_unique<TModPoint>();
        h->X = i;
        h->Y = 0;
        handles.push_back(list.Add(std::move(h)));
    }
    TModPoint stranger;
    // Removing a handle the list never held, or null, is ignored.
    list.Remove(&stranger);
    list.Remove(nullptr);
    EXPECT_EQ(list.Count(), 1000);
    // Every odd handle goes, then a few even ones: the list compacts on the way.
    for (int i = 1; i < 1000; i += 2) list.Remove(handles[static_cast<std::size_t>(i)]);
    list.Remove(handles[1]); // twice: ignored
    ASSERT_EQ(list.Count(), 500);
    // After 500 removals the survivors are the even handles, in their original order.
    for (int i = 0; i < 500; ++i) EXPECT_EQ(list.At(i)->X, 2 * i);
    EXPECT_EQ(list.HitTest(998, 0, 0.5), handles[998]);
    EXPECT_EQ(list.HitTest(997, 0, 0.5), nullptr);
    // Removing from the front also closes the gap, so position 0 now holds handle 4.
    list.Remove(handles[0]);
    list.Remove(handles[2]);
    EXPECT_EQ(list.Count(), 498);
    EXPECT_EQ(list.HitTest(0, 0, 0.5), nullptr);
    EXPECT_EQ(list.HitTest(4, 0, 0.5), handles[4]);
    EXPECT_EQ(list.At(0), handles[4]);
    // Two handles at one place: the later one is hit.
    auto twin = std::make_unique<TModPoint>();
    twin->X = 4;
    TModPoint* added = list.Add(std::move(twin));
    EXPECT_EQ(list.HitTest(4, 0, 0.5), added);
    EXPECT_EQ(list.At(list.Count() - 1), added);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(FigureSelection, DraggingALinePointMovesItByTheOffset) {
    TFakeDocument doc;
    auto line = Shape<TTestLine>(&doc, {DoublePoint(0, 0), DoublePoint(10, 0)});
    line->Select();
    TModPoint* end = line->FHandles[1];
    // The end handle is dragged from (10, 0) to (12, 3), and point 2 follows by the offset (2, 3).
    line->ApplyDrag(end, 0, 12, 3, nullptr);
    EXPECT_EQ(line->GetPoint(2), DoublePoint(12, 3));
    EXPECT_TRUE(line->FChanged);
}

TEST(FigureSelection, RotationDragTurnsAboutTheCentre) {
    TFakeDocument doc;
    auto line = Shape<TTestLine>(&doc, {DoublePoint(-5, 0), DoublePoint(5, 0)});
    line->SelectAsRotate();
    TModPoint* corner = line->FHandles[2]; // (5, 0): bounds corner (maxX, maxY)
    ASSERT_EQ(corner->Index, 3);
    line->ApplyRotateDrag(corner, 0, 5, nullptr); // from angle 0 to π/2 about (0, 0)
    ExpectNear(line->GetPoint(2), DoublePoint(0, 5));
    // Entry 4 is the centre handle. Dragging it only moves the rotation centre and does not turn
    // the figure.
    TModPoint* centre = line->FHandles[4];
    ASSERT_EQ(centre->Index, 5);
    line->ApplyRotateDrag(centre, 3, 4, nullptr);
    EXPECT_EQ(line->FRotCentre, DoublePoint(3, 4));
}

// --- hit tests ---

TEST(FigureHitTest, LineQuadAndCircle) {
    TFakeDocument doc; // 4 pixels per millimetre
    auto line = Shape<TTestLine>(&doc, {DoublePoint(0, 0), DoublePoint(10, 0)});
    line->FPenWidth = 1;
    EXPECT_TRUE(line->HitTest(5, 0.45));  // 1.8 px off
    // The pen width widens the reach, but the box around the segment grows by
    // the 2-pixel tolerance only: 2.4 px off an axis-parallel line is a miss.
    EXPECT_FALSE(line->HitTest(5, 0.6));
    auto diagonal = Shape<TTestLine>(&doc, {DoublePoint(0, 0), DoublePoint(10, 10)});
    diagonal->FPenWidth = 1;
    EXPECT_TRUE(diagonal->HitTest(5 + 0.5, 5 - 0.5));   // 2.83 px off, within 2 + 1
    EXPECT_FALSE(diagonal->HitTest(5 + 0.6, 5 - 0.6));  // 3.39 px off
    EXPECT_FALSE(line->HitTest(11, 0));   // beyond the end

    auto quad = Shape<TTestQuad>(&doc, {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(10, 10), DoublePoint(0, 10)});
    quad->FPenWidth = 0;
    quad->FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    // 10.2 is 0.8 px from the right edge, so the outline is hit even with pen width 0.
    EXPECT_TRUE(quad->HitTest(10.2, 5));
    EXPECT_FALSE(quad->HitTest(5, 5));
    const QPoint corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    // The device region covers 0..40 px, which at 4 px per mm is the quad's 0..10 mm.
    quad->FRegion = std::make_unique<TDeviceRegion>(TDeviceRegion::FromPolygon(corners));
    EXPECT_FALSE(quad->HitTest(5, 5)); // a clear brush is not hit inside
    quad->FBrushStyle = static_cast<int>(TBrushStyle::bsSolid);
    // With a solid brush the region makes the interior hit.
    EXPECT_TRUE(quad->HitTest(5, 5));
    quad->FreeRegion();
    // Once the region is freed, only the outline test is left, and the inside misses again.
    EXPECT_FALSE(quad->HitTest(5, 5));

    auto circle = Shape<TTestCircle>(&doc, {DoublePoint(0, 0)});
    circle->FRadius = 10;
    // 0.4 mm past the radius is 1.6 px, within the 2-pixel tolerance.
    EXPECT_TRUE(circle->HitTest(10.4, 0));
    // 0.5 mm is exactly 2 px, and the test expects a miss.
    EXPECT_FALSE(circle->HitTest(10.5, 0));
    // A circle of radius 0 is never hit, not even at its centre.
    circle->FRadius = 0;
    EXPECT_FALSE(circle->HitTest(0, 0));
}

TEST(FigureHitTest, RegionHitAcceptsAnyPointOfTheRegionFirst) {
    TFakeDocument doc;
    auto line = Shape<TTestLine>(&doc, {DoublePoint(0, 0), DoublePoint(1, 0)});
    line->FRegion = std::make_unique<TDeviceRegion>(TDeviceRegion::FromRect({80, 80, 120, 120}));
    // Without FRegionHit the region is not consulted for this line, and (25, 25) is far from its
    // segment.
    EXPECT_FALSE(line->HitTest(25, 25));
    line->FRegionHit = true;
    EXPECT_TRUE(line->HitTest(25, 25));
    double maxX, maxY, minX, minY;
    ASSERT_TRUE(line->GetRegionBounds(maxX, maxY, minX, minY));
    // The region's 80..120 px are divided by 4 px per mm and reported as 20..30 mm.
    EXPECT_EQ((TDoubleRect{minX, minY, maxX, maxY}), (TDoubleRect{20, 20, 30, 30}));
}

// --- joins ---

TEST(FigureJoins, JoinedEndsFollowAndReferencesNeverDangle) {
    TFakeDocument doc;
    auto rect = Shape<TTestQuad>(&doc, {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(10, 10), DoublePoint(0, 10)});
    auto line = Shape<TTestLine>(&doc, {DoublePoint(10, 5), DoublePoint(30, 5)});
    // Joining end 1 registers the line once on the target's FJoinedLines.
    line->SetJoin1(rect.get());
    line->SetJoin1(rect.get()); // the same target again changes nothing
    EXPECT_EQ(rect->FJoinedLines, (std::vector<TFigure*>{line.get()}));
    // Moving the target carries the joined end (10, 5) by (2, 3) to (12, 8), while the free end
    // stays at (30, 5).
    rect->Move(2, 3);
    EXPECT_EQ(line->GetPoint(1), DoublePoint(12, 8));
    EXPECT_EQ(line->GetPoint(2), DoublePoint(30, 5));

    line->SetJoin2(rect.get());
    line->SetJoin1(nullptr); // the other end still holds the line on the target
    EXPECT_EQ(rect->FJoinedLines.size(), 1u);
    // Destroying the target clears both of the line's join pointers.
    rect.reset();
    EXPECT_EQ(line->FJoin1, nullptr);
    EXPECT_EQ(line->FJoin2, nullptr);

    auto target = Shape<TTestCircle>(&doc, {DoublePoint(0, 0)});
    auto joined = Shape<TTestLine>(&doc, {DoublePoint(0, 0), DoublePoint(1, 1)});
    joined->SetJoin2(target.get());
    // Destroying the line takes it off the target's list, so the later Move finds nothing to
    // update.
    joined.reset();
    EXPECT_TRUE(target->FJoinedLines.empty());
    target->Move(1, 1); // must not touch the freed line
}

TEST(FigureJoins, FiguresThatCannotJoinIgnoreJoins) {
    auto circle = Shape<TTestCircle>(nullptr, {DoublePoint(0, 0)});
    auto other = Shape<TTestCircle>(nullptr, {DoublePoint(0, 0)});
    // The circle refuses the join, so nothing is registered on the other figure.
    circle->SetJoin1(other.get());
    EXPECT_TRUE(other->FJoinedLines.empty());
}

// --- names, events and extras ---

TEST(FigureNames, NamesComeFromTheClassAndAreUniqueInTheDocument) {
    TFakeDocument doc;
    auto a = Shape<TTestLine>(&doc, {});
    auto b = Shape<TTestLine>(&doc, {});
    // The default name is the class name without its leading T, followed by a counter, so two
    // figures of one class differ.
    EXPECT_TRUE(a->FName.startsWith(QStringLiteral("TestShape1")));
    EXPECT_NE(a->FName, b->FName);
    EXPECT_EQ(a->FClassName, QStringLiteral("TTestShape1"));

    doc.Figures.push_back(a.get());
    // Names clash without regard to case, against the figures in doc.Figures.
    b->FName = a->FName.toUpper();
    b->MakeUniqueName();
    EXPECT_NE(b->FName.compare(a->FName, Qt::CaseInsensitive), 0);
    // A taken name gives way to the name made of the figure's handle …
    const QString own = QStringLiteral("TestShape1") + QString::number(b->FHandle);
    // The taken names are stored in lower case, and the clash is still found for "TestShape11".
    doc.TakenNames = {QStringLiteral("testshape11")};
    b->FName = QStringLiteral("TestShape11");
    b->MakeUniqueName();
    EXPECT_EQ(b->FName, own);
    // … and, when that is taken too, to the first free counter.
    doc.TakenNames = {QStringLiteral("testshape11"), QStringLiteral("TESTSHAPE12"), own.toLower()};
    b->FName = QStringLiteral("TestShape11");
    b->MakeUniqueName();
    EXPECT_EQ(b->FName, QStringLiteral("TestShape13"));
}

TEST(FigureEvents, ModifiedAndEditReachTheDocument) {
    TFakeDocument doc;
    auto f = Shape<TTestLine>(&doc, {});
    // Each call reaches the document exactly once, in its own event list.
    f->Modified();
    f->Edit();
    EXPECT_EQ(doc.ModifiedEvents, (std::vector<TFigure*>{f.get()}));
    EXPECT_EQ(doc.EditEvents, (std::vector<TFigure*>{f.get()}));
    auto loose = Shape<TTestLine>(nullptr, {});
    loose->Modified(); // no document: nothing to tell
}

TEST(FigureExtras, InfoTextAndFillPicture) {
    TFakeDocument doc;
    auto f = Shape<TTestQuad>(&doc, {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(10, 6), DoublePoint(0, 6)});
    TRecordingEngine engine;
    f->FInfo = QStringLiteral("Hinweis");
    // With FShowInfo unset, no info text is drawn.
    f->DrawExtras(engine);
    EXPECT_TRUE(engine.InfoTexts.empty());
    f->FShowInfo = true;
    f->FFillBitmap = QImage(2, 2, QImage::Format_RGB32);
    f->DrawExtras2(engine);
    ASSERT_EQ(engine.InfoTexts.size(), 1u);
    // The 10 × 6 quad places the text at its horizontal centre, 5, and at y 9, which is 3 past the
    // bottom edge 6.
    EXPECT_EQ(engine.InfoTexts[0].P, DoublePoint(5, 9));
    EXPECT_EQ(engine.InfoTexts[0].Height, 4);
    EXPECT_EQ(engine.InfoTexts[0].FontName, QStringLiteral("Tahoma"));
    ASSERT_EQ(engine.FillBitmaps.size(), 1u);
    EXPECT_EQ(engine.FillBitmaps[0].first, (TDoubleRect{0, 0, 10, 6}));
}

// A figure that splits at x = 5 into two halves, for the cutting protocol.
class TSplitting : public TTestPoints {
public:
    using TTestPoints::TTestPoints;
    // Refuses points on or outside the bounds' x range. Otherwise it appends two new two-point
    // pieces on y = 0, left and right of p.x.
    bool SplitAtPoint(const TDoublePoint& p, std::vector<TFigure*>& list) override {
        const TDoubleRect b = GetBoundsRect();
        if (p.X <= b.Left || p.X >= b.Right) return false;
        // The pieces are released into the raw-pointer list, which then owns them, and each is
        // counted as alive.
        for (auto [l, r] : {std::pair{b.Left, p.X}, std::pair{p.X, b.Right}}) {
            auto piece = std::make_unique<TSplitting>(nullptr, nullptr, false);
            piece->SetPoint(1, DoublePoint(l, 0));
            piece->SetPoint(2, DoublePoint(r, 0));
            piece->SetPointCount(2);
            list.push_back(piece.release());
            ++Alive;
        }
        return true;
    }
    // Every destroyed TSplitting lowers the count, so leaks and double frees show up in Alive.
    ~TSplitting() override { --Alive; }
    static int Alive;
};
int TSplitting::Alive = 0;

TEST(FigureCutting, SplitAtPointsLeavesOnlyThePieces) {
    TSplitting f(nullptr, nullptr, false);
    // The constructor does not count, so the figure under test is counted by hand.
    ++TSplitting::Alive;
    f.SetPoint(1, DoublePoint(0, 0));
    f.SetPoint(2, DoublePoint(10, 0));
    f.SetPointCount(2);
    std::vector<TFigure*> list;
    // The cut at 5 gives 0..5 and 5..10. The cut at 8 then splits 5..10 into 5..8 and 8..10, in
    // that order.
    EXPECT_TRUE(f.SplitAtPoints({DoublePoint(5, 0), DoublePoint(8, 0)}, list));
    ASSERT_EQ(list.size(), 3u);
    std::vector<TDoubleRect> bounds;
    for (TFigure* piece : list) bounds.push_back(piece->GetBoundsRect());
    EXPECT_EQ(bounds, (std::vector<TDoubleRect>{{0, 0, 5, 0}, {5, 0, 8, 0}, {8, 0, 10, 0}}));
    // The piece (5, 10) that was cut again was freed: the figure and three pieces live.
    EXPECT_EQ(TSplitting::Alive, 4);
    // The list holds owning raw pointers, so the pieces are deleted by hand.
    for (TFigure* piece : list) delete piece;
    list.clear();
    // 50 lies outside the bounds: no split happens, the call returns false and nothing is added.
    EXPECT_FALSE(f.SplitAtPoints({DoublePoint(50, 0)}, list));
    EXPECT_TRUE(list.empty());
}

TEST(FigurePopup, BaseRemembersItsFirstTagAndAddsNothing) {
    struct TRecorder : TPopupMenuBuilder {
        void AddItem(const QString&, int, bool, bool) override { ++Items; }
        int Items = 0;
    } menu;
    auto f = Shape<TTestLine>(nullptr, {});
    int next = 40;
    // The base stores the tag it was offered and adds no items, so the next free tag stays 40.
    f->AddPopupItems(menu, next);
    EXPECT_EQ(f->FPopupTag, 40);
    EXPECT_EQ(next, 40);
    EXPECT_EQ(menu.Items, 0);
}

} // namespace
