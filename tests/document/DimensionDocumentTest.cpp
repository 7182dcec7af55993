// Dimensions in a drawing: adding and removing the selection's dimensions as
// undo steps, owned dimensions following the selection operations and undo,
// the polyline's "Bemaßungslinie", files, painting, and hit tests of
// dimension figures.
#include "DocumentFixture.h"

#include "document/Vexal.h"
#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/DimensionSettings.h"
#include "model/dimensions/LinearDimLines.h"
#include "model/dimensions/OwnedDimensions.h"
#include "model/figures/Circle.h"
#include "model/figures/Rectangle.h"

#include <QTemporaryDir>
#include <numbers>

namespace {


// The points of every dimension a figure owns.
std::vector<TDoublePoint> DimensionPoints(const TFigure& owner) {
    std::vector<TDoublePoint> points;
    for (const auto& d : owner.FDimensions)
        for (int i = 1; i <= 3; ++i) points.push_back(d->GetPoint(i));
    return points;
}

void ExpectSamePoints(const std::vector<TDoublePoint>& actual, const std::vector<TDoublePoint>& expected) {
    // Fails fatally on a size mismatch so the loop never indexes past the shorter list; each
    // coordinate must agree to within 1e-9, and the failure message carries the index.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].X, expected[i].X, 1e-9) << i;
        EXPECT_NEAR(actual[i].Y, expected[i].Y, 1e-9) << i;
    }
}

// Sets the dimension format to "0", the divisor to 1 and the map scale to 1, so the tests can
// expect a dimension's text to be the whole length in drawing units, for example Ø10 for a circle
// of radius 5.
class DimensionDocumentTest : public DocumentTest {
protected:
    DimensionDocumentTest() {
        SetDimensionFormat(QStringLiteral("0"));
        SetDimensionDivisor(1);
        Doc.SetMapScale(1);
    }
    // Adds the rectangle with kNoUndoStep, so building the scene is not an undo step and every
    // step count a test reads starts after setup.
    TFigure* AddRectangle(double x1, double y1, double x2, double y2) {
        auto rect = TRectangle::Create(1, 0, 0, 0, 1, &Doc, true, Doc.LayerAt(0), x1, y1, x2, y2);
        return Doc.AddFigure(std::move(rect), true, TInsertReason::irCreate, kNoUndoStep);
    }
    // A circle centred at (x, y) with radius r, also added without an undo step.
    TFigure* AddCircle(double x, double y, double r) {
        return Doc.AddFigure(TCircle::Create(Doc.LayerAt(0), &Doc, true, DoublePoint(x, y), r), true,
                             TInsertReason::irCreate, kNoUndoStep);
    }
};

TEST_F(DimensionDocumentTest, AddingAndRemovingTheSelectionsDimensionsAreUndoSteps) {
    TFigure* line = AddLine(0, 10, 10, 50, 10, 0, true);
    TFigure* rect = AddRectangle(60, 60, 80, 70);
    TFigure* circle = AddCircle(30, 60, 5);
    Doc.SelectAll(0);
    // Counted after setup so that only the add and the remove are measured against it.
    const int steps = Doc.UndoStepCount();
    Doc.AddDimensionsToSelection();
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    EXPECT_EQ(line->FDimensions.size(), 1u);
    // The rectangle owns two dimensions, while the line and the circle own one each.
    EXPECT_EQ(rect->FDimensions.size(), 2u);
    EXPECT_EQ(circle->FDimensions.size(), 1u);
    // Radius 5 gives the diameter text Ø10 under the fixture's whole-number format.
    EXPECT_EQ(DimensionTextOf(*circle->FDimensions[0]), QStringLiteral("Ø10"));
    EXPECT_TRUE(Doc.Updated());
    // The single step is undone for all three owners at once; for the circle the flag is checked
    // rather than the list.
    Doc.UnDo();
    EXPECT_TRUE(line->FDimensions.empty());
    EXPECT_TRUE(rect->FDimensions.empty());
    EXPECT_FALSE(circle->FHasDimensions);
    Doc.ReDo();
    EXPECT_EQ(rect->FDimensions.size(), 2u);

    Doc.RemoveDimensionsOfSelection();
    // Removing is a step of its own, counted on top of the add.
    EXPECT_EQ(Doc.UndoStepCount(), steps + 2);
    EXPECT_TRUE(rect->FDimensions.empty());
    // Gone for good: a move builds none.
    Doc.MoveSelection(1, 1);
    EXPECT_TRUE(line->FDimensions.empty());
    // The first undo reverts the move and the second reverts the removal, so the dimensions made
    // by the first step are back.
    Doc.UnDo();
    Doc.UnDo();
    EXPECT_EQ(line->FDimensions.size(), 1u);
    EXPECT_EQ(circle->FDimensions.size(), 1u);
}

TEST_F(DimensionDocumentTest, OwnedDimensionsFollowTheSelectionOperationsAndUndo) {
    TFigure* line = AddLine(0, 10, 10, 50, 30, 0, true);
    TFigure* rect = AddRectangle(60, 60, 90, 75);
    TFigure* circle = AddCircle(30, 60, 5);
    Doc.SelectAll(0);
    Doc.AddDimensionsToSelection();
    // Each step pairs a name for the trace with an operation on the whole selection.
    struct TStep {
        const char* Name;
        std::function<void()> Apply;
    };
    // Each operation runs on what the previous one left: a move, a rotation about (40, 40) by
    // pi/5, a mirror about the line through the origin and (1, 2), and a uniform scaling by 1.5
    // about the origin.
    const TStep steps[] = {
        {"move", [&] { Doc.MoveSelection(7, -3); }},
        {"rotate", [&] { Doc.RotateSelection(DoublePoint(40, 40), std::numbers::pi / 5); }},
        {"mirror", [&] { Doc.MirrorSelection(DoublePoint(0, 0), DoublePoint(1, 2), false); }},
        {"scale", [&] { Doc.ScaleSelection(DoublePoint(0, 0), 1.5, 1.5); }},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        // Snapshots from before the step, compared once the step is undone.
        const std::vector<TDoublePoint> before[] = {DimensionPoints(*line), DimensionPoints(*rect),
                                                    DimensionPoints(*circle)};
        step.Apply();
        // Each owner's dimensions measure it where it is now.
        for (TFigure* owner : {line, rect, circle}) {
            const std::vector<TDoublePoint> now = DimensionPoints(*owner);
            // A clone with freshly created dimensions is the reference, so the owned dimensions
            // must equal what CreateDimensions builds for the figure's current shape.
            std::unique_ptr<TFigure> fresh = owner->Clone();
            fresh->CreateDimensions();
            ExpectSamePoints(now, DimensionPoints(*fresh));
        }
        // The line's first dimension point keeps the X of the line's own first end after the step.
        EXPECT_NEAR(line->FDimensions[0]->GetPoint(1).X, line->GetPoint(1).X, 1e-9);
        // Undo puts them back (scaling records no step).
        if (std::string(step.Name) == "scale") continue;
        // Undo, then redo, so the next step starts from the state this one produced.
        Doc.UnDo();
        ExpectSamePoints(DimensionPoints(*line), before[0]);
        ExpectSamePoints(DimensionPoints(*rect), before[1]);
        ExpectSamePoints(DimensionPoints(*circle), before[2]);
        Doc.ReDo();
    }
}

TEST_F(DimensionDocumentTest, ControlPointDragRebuildsTheDimension) {
    TVexal vexal;
    // The control gets a size so that world points map to device pixels.
    vexal.resize(640, 480);
    vexal.ReLocate();
    auto* line = reinterpret_cast<TFigure*>(vexal.Line(0, 10, 10, 50, 10, 1, 0, 0, 0, false));
    vexal.SelectAll(0);
    vexal.AddDimensionsToSelection();
    ASSERT_EQ(line->FDimensions.size(), 1u);
    // Drag the second end from (50, 10) to (50, 40) with the selection tool.
    const auto pixel = [&](double x, double y) {
        const TDoublePoint p = vexal.WorldToDevice(x, y);
        return QPoint(static_cast<int>(std::nearbyint(p.X)), static_cast<int>(std::nearbyint(p.Y)));
    };
    vexal.SetTool(ToolKind::Select, QString());
    QPoint p = pixel(50, 10);
    // The cursor is moved over the end (50, 10) before the left button goes down there.
    vexal.DoSurfaceMove(0, p.x(), p.y());
    vexal.DoSurfacePush(TMouseButton::mbLeft, Shift::ssLeft, p.x(), p.y());
    // Four moves of 7.5 units each carry the end from y 10 to y 40, with the last move at (50,
    // 40).
    for (int i = 1; i <= 4; ++i) {
        p = pixel(50, 10 + 7.5 * i);
        vexal.DoSurfaceMove(Shift::ssLeft, p.x(), p.y());
    }
    vexal.DoSurfacePull(TMouseButton::mbLeft, 0, p.x(), p.y());
    // Pixel rounding allows the end to land within half a unit of 40.
    ASSERT_NEAR(line->GetPoint(2).Y, 40, 0.5);
    // The comparison is exact: the rebuilt dimension's point 2 is the line's end itself.
    EXPECT_EQ(line->FDimensions[0]->GetPoint(2), line->GetPoint(2));
    // Undoing the drag puts the dimension back on the old end at (50, 10).
    vexal.UnDo();
    EXPECT_EQ(line->FDimensions[0]->GetPoint(2), DoublePoint(50, 10));
}

TEST_F(DimensionDocumentTest, PolylineSegmentDimensionByItsPopUpItemWithUndo) {
    TVexal vexal;
    vexal.resize(640, 480);
    vexal.ReLocate();
    vexal.SetMapScale(1);
    const std::vector<TDoublePoint> nodes = {DoublePoint(10, 10), DoublePoint(40, 10), DoublePoint(40, 30)};
    // Two segments: (10, 10) to (40, 10) is 30 long, and (40, 10) to (40, 30) is 20 long.
    auto* polyline = reinterpret_cast<TPolyline*>(vexal.PolyLine(0, nodes, 1, 0, 0, 0, 1, 0, false, true));
    // Segment 2 is made the current segment before the menu is built, and that is the segment the
    // item acts on.
    polyline->FSegmentIndex = 2;
    // Records only the tag of the item captioned "Bemaßungslinie"; -1 means no such item was
    // offered.
    struct TMenu : TPopupMenuBuilder {
        void AddItem(const QString& caption, int tag, bool, bool) override {
            if (caption == QStringLiteral("Bemaßungslinie")) Tag = tag;
        }
        int Tag = -1;
    } menu;
    vexal.RefreshSelection();
    vexal.BuildPopupMenu(menu);
    // The item's tag is expected to be 20 or more.
    ASSERT_GE(menu.Tag, 20);
    const int steps = vexal.UndoStepCount();
    vexal.PopupItemClicked(menu.Tag);
    EXPECT_EQ(vexal.UndoStepCount(), steps + 1);
    ASSERT_EQ(polyline->FDimensions.size(), 1u);
    // The text 20 is the length of segment 2, from y 10 to y 30.
    EXPECT_EQ(DimensionTextOf(*polyline->FDimensions[0]), QStringLiteral("20"));
    vexal.UnDo();
    EXPECT_TRUE(polyline->FDimensions.empty());
    // Undo clears the segment's flag along with the owner's list, and redo sets both again.
    EXPECT_FALSE(polyline->Segment(2)->HasDimension);
    vexal.ReDo();
    EXPECT_EQ(polyline->FDimensions.size(), 1u);
    EXPECT_TRUE(polyline->Segment(2)->HasDimension);
}

TEST_F(DimensionDocumentTest, FilesKeepDimensionFiguresAndOwnedDimensions) {
    TFigure* line = AddLine(0, 10, 10, 50, 10, 0, true);
    auto* polyline = static_cast<TPolyline*>(
        AddPolyline(0, {DoublePoint(10, 50), DoublePoint(40, 50), DoublePoint(40, 80)}, false));
    // Turns on the dimension of segment 1, the 30-unit segment from (10, 50) to (40, 50).
    polyline->ToggleSegmentDimension(1);
    // Only the line is selected, so AddDimensionsToSelection gives dimensions to the line alone.
    Doc.DeselectAll(0);
    Doc.SelectFigure(line);
    Doc.AddDimensionsToSelection();
    // A horizontal dimension figure from x 100 to x 130, with point 3 placing its line; after
    // loading, its text reads 30.
    auto h = NewFigure(THDimLine::StaticClass(), Doc.LayerAt(0), &Doc);
    h->SetPoint(1, DoublePoint(100, 100));
    h->SetPoint(2, DoublePoint(130, 100));
    h->SetPoint(3, DoublePoint(115, 90));
    Doc.AddFigure(std::move(h), false, TInsertReason::irCreate, kNoUndoStep);
    // An arc dimension figure, saved with the points it was created with.
    Doc.AddFigure(NewFigure(TArcDimLine::StaticClass(), Doc.LayerAt(0), &Doc), false, TInsertReason::irCreate, kNoUndoStep);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bemassung.qld"));
    ASSERT_TRUE(Doc.SaveToFile(path));
    TVXDrawing loaded;
    loaded.resize(640, 480);
    ASSERT_TRUE(loaded.LoadFromFile(path));
    // Four figures in insertion order (line, polyline, horizontal and arc dimension); the owned
    // dimensions travel with their owners and are not figures of their own.
    ASSERT_EQ(loaded.FigureCount(), 4);
    EXPECT_EQ(loaded.GetFigure(0)->FDimensions.size(), 1u);
    EXPECT_EQ(loaded.GetFigure(1)->FDimensions.size(), 1u);
    EXPECT_EQ(loaded.GetFigure(2)->Class().Name, QStringLiteral("THDimLine"));
    EXPECT_EQ(DimensionTextOf(*loaded.GetFigure(2)), QStringLiteral("30"));
    EXPECT_EQ(loaded.GetFigure(3)->Class().Name, QStringLiteral("TArcDimLine"));
    // The same drawing written again gives the same file.
    const QString again = dir.filePath(QStringLiteral("wieder.qld"));
    ASSERT_TRUE(loaded.SaveToFile(again));
    // The two files must match byte for byte.
    QFile a(path), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(DimensionDocumentTest, PaintingDrawsOwnedDimensionsAndHitsDimensionFigures) {
    TFigure* line = AddLine(0, 20, 40, 80, 40, 0, true);
    // AddLine's last argument selected the line, so it receives its dimension here.
    Doc.AddDimensionsToSelection();
    Doc.DeselectAll(0);
    auto h = NewFigure(THDimLine::StaticClass(), Doc.LayerAt(0), &Doc);
    h->SetPoint(1, DoublePoint(20, 100));
    h->SetPoint(2, DoublePoint(80, 100));
    h->SetPoint(3, DoublePoint(50, 90));
    TFigure* dimension = Doc.AddFigure(std::move(h), false, TInsertReason::irCreate, kNoUndoStep);
    QImage image;
    Doc.PaintTo(image);
    // The line's dimension line 6 mm below it, with its own region now.
    const QPoint below = Doc.Engine()->ToPixel(DoublePoint(50, 34));
    // Masking off the alpha leaves the colour, and black there means the dimension line was
    // painted at (50, 34).
    EXPECT_EQ(image.pixel(below) & 0xFFFFFF, 0u);
    ASSERT_NE(line->FDimensions[0]->FRegion, nullptr);
    // The dimension figure is hit on its line and its text, not beside it.
    EXPECT_TRUE(dimension->HitTest(50, 90));
    // (20, 95) lies on x 20 between the measured point at y 100 and the dimension line at y 90,
    // where the extension line runs; (50, 95) lies in the open space between them.
    EXPECT_TRUE(dimension->HitTest(20, 95));
    EXPECT_FALSE(dimension->HitTest(50, 95));
    // Selecting by a point on the dimension line picks the dimension figure.
    Doc.SelectByPoint(0, false, 50, 90);
    EXPECT_TRUE(dimension->FSelected);
}

} // namespace
