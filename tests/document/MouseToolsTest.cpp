// The mouse tools of the drawing control, driven by input in pixels as the
// paint box hands it on: drawing figures click by click, selecting, moving,
// dragging control points, rectangles, cancelling and the status texts.
#include "MouseToolsSupport.h"

#include "document/StatusTexts.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Rectangle.h"
#include "model/figures/Text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <numbers>
#include <stdexcept>

namespace {

// The first click starts a rubber figure whose second point follows the mouse. The second click
// commits it as one undo step, selected and persistent, and the TLine tool stays set for the next
// line.
TEST_F(MouseToolsTest, LineToolDrawsASelectedLineAndStaysActive) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    const int steps = Doc.UndoStepCount();
    Click(0, 0);
    EXPECT_EQ(Doc.ClickCount(), 1);
    ASSERT_NE(Doc.Rubber(), nullptr);
    // Point indices are one-based, so point 2 of the rubber is the end that tracks this move.
    Move(5, 0);
    EXPECT_EQ(Doc.Rubber()->GetPoint(2).X, 5.0);
    Click(10, 0);
    ASSERT_EQ(Doc.FigureCount(), 1);
    TFigure* line = Doc.GetFigure(0);
    EXPECT_EQ(line->FClassName, QStringLiteral("TLine"));
    EXPECT_EQ(line->GetPoint(1).X, 0.0);
    EXPECT_EQ(line->GetPoint(1).Y, 0.0);
    EXPECT_EQ(line->GetPoint(2).X, 10.0);
    EXPECT_EQ(line->GetPoint(2).Y, 0.0);
    EXPECT_TRUE(line->FSelected);
    EXPECT_TRUE(line->FPersistent);
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::Figure);
    EXPECT_EQ(Doc.ToolInfo(), QStringLiteral("TLine"));
    // The whole two-click creation adds exactly one undo step.
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    EXPECT_TRUE(Doc.Idle());
    EXPECT_TRUE(Doc.Updated());
    // Undoing that single step removes the line, so the creation was recorded as one step.
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 0);
}

// A figure dragged out with the left button: the press is its first point,
// the release its second; a press and release a pixel or two apart is still
// a click, and the rubber starts at the release.
TEST_F(MouseToolsTest, DraggingOutAFigureTakesThePressAndTheRelease) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TRectangle"));
    const int steps = Doc.UndoStepCount();
    Drag(10, 20, 60, 50);
    ASSERT_EQ(Doc.FigureCount(), 1);
    // GetBounds fills its arguments in the order maxX, maxY, minX, minY, not min first.
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    Doc.GetFigure(0)->GetBounds(maxX, maxY, minX, minY);
    EXPECT_EQ(minX, 10.0);
    EXPECT_EQ(minY, 20.0);
    EXPECT_EQ(maxX, 60.0);
    EXPECT_EQ(maxY, 50.0);
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    EXPECT_TRUE(Doc.Idle());

    // A polyline dragged out has its first segment and goes on with clicks.
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TPolyline"));
    // For a polyline the drag counts as two clicks: nodes (0, 0) and (30, 0). The rubber is then
    // left open at the second node with ClickCount 2.
    Drag(0, 0, 30, 0);
    ASSERT_NE(Doc.Rubber(), nullptr);
    EXPECT_EQ(Doc.ClickCount(), 2);
    Click(30, 30);
    // The right click ends the polyline without adding its own position. That leaves three points:
    // the drag's two nodes and the click at (30, 30).
    Click(40, 40, 0, TMouseButton::mbRight);
    ASSERT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.GetFigure(1)->PointCount(), 3);

    // Less than four pixels apart: a click at the release point.
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    // Raw events let the release come two pixels right and one pixel down from the press. That gap
    // is too small for a drag, so one click is counted and the two earlier figures stay the only
    // ones.
    const QPoint at = Pixel(100, 100);
    Doc.DoSurfaceMove(0, at.x(), at.y());
    Doc.DoSurfacePush(TMouseButton::mbLeft, Shift::ssLeft, at.x(), at.y());
    Doc.DoSurfacePull(TMouseButton::mbLeft, 0, at.x() + 2, at.y() + 1);
    ASSERT_NE(Doc.Rubber(), nullptr);
    EXPECT_EQ(Doc.ClickCount(), 1);
    EXPECT_EQ(Doc.FigureCount(), 2);
}

TEST_F(MouseToolsTest, WithAutoSelectOffTheNewFigureIsNotSelected) {
    // With auto-select off, the finished figure is committed but left out of the selection.
    Doc.SetAutoSelect(false);
    Doc.SetTool(ToolKind::Figure, QStringLiteral("tline")); // tool names ignore case
    Click(0, 0);
    Click(10, 0);
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_FALSE(Doc.GetFigure(0)->FSelected);
}

TEST_F(MouseToolsTest, PolylineOfFourClicksEndsWithADoubleClick) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TPolyline"));
    const TDoublePoint nodes[] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {40, 10, 0}};
    for (int i = 0; i < 3; ++i)
        Click(nodes[i].X, nodes[i].Y);
    // The fourth click is the first of a double click.
    Move(40, 10);
    Press(40, 10);
    Release(40, 10);
    // The double click arrives between the first release and the second press, as the platform
    // sends it. It ends the polyline at the node that has already been clicked.
    Doc.DoSurfaceDblClick();
    Press(40, 10); // the press of the double click is swallowed
    Release(40, 10);
    ASSERT_EQ(Doc.FigureCount(), 1);
    TFigure* polyline = Doc.GetFigure(0);
    EXPECT_TRUE(polyline->IsPolyline());
    // Four nodes only: the double click adds no fifth point at (40, 10).
    ASSERT_EQ(polyline->PointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(polyline->GetPoint(i + 1).X, nodes[i].X) << i;
        EXPECT_EQ(polyline->GetPoint(i + 1).Y, nodes[i].Y) << i;
    }
    EXPECT_TRUE(Doc.Idle());
}

// Three left clicks give three nodes. The right click at (30, 30) completes the polyline and adds
// no node of its own.
TEST_F(MouseToolsTest, ARightClickCompletesAPolyline) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TPolyline"));
    Click(0, 0);
    Click(10, 0);
    Click(10, 10);
    Click(30, 30, 0, TMouseButton::mbRight);
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0)->PointCount(), 3);
}

// One parameterised case: the tool class, its clicks in world millimetres, and the bounds the
// finished figure must have.
struct TShapeCase {
    const char* ClassName;
    std::vector<TDoublePoint> Clicks;
    double MinX, MinY, MaxX, MaxY;
};

class MouseToolsShapes : public MouseToolsTest, public ::testing::WithParamInterface<TShapeCase> {};

// FigureCount must still be 0 before every click, so the figure appears only with the last one.
TEST_P(MouseToolsShapes, DrawsTheFigureOfTheClicks) {
    const TShapeCase& shape = GetParam();
    Doc.SetTool(ToolKind::Figure, QString::fromLatin1(shape.ClassName));
    for (const TDoublePoint& p : shape.Clicks) {
        EXPECT_EQ(Doc.FigureCount(), 0);
        Click(p.X, p.Y);
    }
    ASSERT_EQ(Doc.FigureCount(), 1);
    TFigure* figure = Doc.GetFigure(0);
    EXPECT_EQ(figure->FClassName, QString::fromLatin1(shape.ClassName));
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    figure->GetBounds(maxX, maxY, minX, minY);
    EXPECT_NEAR(minX, shape.MinX, 1e-6);
    EXPECT_NEAR(minY, shape.MinY, 1e-6);
    EXPECT_NEAR(maxX, shape.MaxX, 1e-6);
    EXPECT_NEAR(maxY, shape.MaxY, 1e-6);
    EXPECT_TRUE(Doc.Idle());
}

// A circle from its centre (50, 50) and a point on it at (60, 50) has radius 10, so its bounds run
// from 40 to 60. A vertex from one click gets bounds one unit on each side of its point.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MouseToolsShapes,
    ::testing::Values(TShapeCase{"TRectangle", {{10, 10, 0}, {30, 25, 0}}, 10, 10, 30, 25},
                      TShapeCase{"TCircle", {{50, 50, 0}, {60, 50, 0}}, 40, 40, 60, 60},
                      TShapeCase{"TVertex", {{20, 20, 0}}, 19, 19, 21, 21}));

// The first two clicks give the centre and the start point, so no figure exists yet. The third
// click completes the arc. Centre (50, 50) and start (60, 50) give radius 10.
TEST_F(MouseToolsTest, ArcTakesCentreStartAndEnd) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TArc"));
    Click(50, 50);
    Click(60, 50);
    EXPECT_EQ(Doc.FigureCount(), 0);
    Click(50, 60);
    ASSERT_EQ(Doc.FigureCount(), 1);
    auto* arc = dynamic_cast<TArc*>(Doc.GetFigure(0));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->FRadius, 10.0, 1e-9);
}

TEST_F(MouseToolsTest, CtrlMakesALineAxisParallel) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    Click(10, 10);
    // With Ctrl the rubber end snaps to the axis of the larger offset. From (10, 10) to (30, 14),
    // dx 20 beats dy 4, so y stays at 10.
    Move(30, 14, Shift::ssCtrl);
    EXPECT_EQ(Doc.Rubber()->GetPoint(2).Y, 10.0);
    Click(30, 14, Shift::ssCtrl);
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0)->GetPoint(2).X, 30.0);
    EXPECT_EQ(Doc.GetFigure(0)->GetPoint(2).Y, 10.0);
    // More vertical than horizontal: a vertical line.
    Click(50, 10, Shift::ssCtrl);
    Click(52, 40, Shift::ssCtrl);
    ASSERT_EQ(Doc.FigureCount(), 2);
    // From (50, 10) to (52, 40), dy 30 beats dx 2, so the end keeps x = 50 and takes y = 40.
    EXPECT_EQ(Doc.GetFigure(1)->GetPoint(2).X, 50.0);
    EXPECT_EQ(Doc.GetFigure(1)->GetPoint(2).Y, 40.0);
}

TEST_F(MouseToolsTest, BeforeFigureInsertDecidesWhatBecomesOfTheFigure) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    const int steps = Doc.UndoStepCount();
    // isDelete throws the finished figure away: nothing is inserted, no undo step is added and the
    // control returns to idle.
    Doc.BeforeFigureInsert = [](TDrawingDocument*, TFigure*, TInsertState& state) {
        state = TInsertState::isDelete;
    };
    Click(0, 0);
    Click(10, 0);
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Doc.UndoStepCount(), steps);
    EXPECT_TRUE(Doc.Idle());

    std::unique_ptr<TFigure> kept;
    // isDontInsert keeps the figure out of the drawing and leaves it with the handler, which here
    // takes the pointer into kept. No undo step is added either way.
    Doc.BeforeFigureInsert = [&kept](TDrawingDocument*, TFigure* figure, TInsertState& state) {
        state = TInsertState::isDontInsert;
        kept.reset(figure);
    };
    Click(0, 0);
    Click(10, 0);
    EXPECT_EQ(Doc.FigureCount(), 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->FClassName, QStringLiteral("TLine"));
    EXPECT_EQ(Doc.UndoStepCount(), steps);
}

// An unregistered class name still sets the tool, but no click starts a rubber, so ClickCount
// stays 0 and nothing is drawn.
TEST_F(MouseToolsTest, AnUnknownToolClassCreatesNothing) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TNoSuchFigure"));
    Click(0, 0);
    Click(10, 0);
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Doc.ClickCount(), 0);
    EXPECT_TRUE(Doc.Idle());
}

TEST_F(MouseToolsTest, AFailingRubberStartsNothing) {
    // A class made from TLine's whose CreateRubber always throws. It is static, so it is built
    // once and lives until the program exits.
    static TFigureClass failing = [] {
        TFigureClass cls = MakeFigureClass<TLine>(QStringLiteral("TFailingRubber"), 1);
        cls.CreateRubber = [](const TFigureClass&, double, double) -> std::unique_ptr<TFigure> {
            throw std::runtime_error("kaputt");
        };
        return cls;
    }();
    Doc.RegisterFigureClass(failing);
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TFailingRubber"));
    // The exception does not escape the click: nothing is counted and no rubber is left. A second
    // click therefore has nothing to complete.
    Click(0, 0);
    EXPECT_EQ(Doc.ClickCount(), 0);
    EXPECT_EQ(Doc.Rubber(), nullptr);
    Click(10, 0);
    EXPECT_EQ(Doc.FigureCount(), 0);
}

TEST_F(MouseToolsTest, TextToolAsksForTheTextAndADoubleClickEditsIt) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TText"));
    // The scripted UI answers the next text prompt with this string. The prompt comes during the
    // two-click creation.
    Ui.EnterText(QStringLiteral("Grundriss"));
    Click(20, 20);
    Click(40, 30);
    ASSERT_EQ(Doc.FigureCount(), 1);
    auto* text = dynamic_cast<TText*>(Doc.GetFigure(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->FText, QStringLiteral("Grundriss"));

    Doc.SetTool(ToolKind::Select, QString());
    Doc.DeselectAll(0);
    const TDoubleRect box = text->GetBoundsRect();
    // The centre of the text box is rounded to the nearest quarter; for example, 30.37 becomes
    // 30.25.
    const double cx = std::nearbyint((box.Left + box.Right) / 2 * 4) / 4;
    const double cy = std::nearbyint((box.Top + box.Bottom) / 2 * 4) / 4;
    Click(cx, cy);
    ASSERT_TRUE(text->FSelected);
    const int steps = Doc.UndoStepCount();
    Ui.EnterText(QStringLiteral("Lageplan"));
    // A double click on the selected text opens the prompt again. The new text replaces the old as
    // exactly one undo step.
    Press(cx, cy);
    Release(cx, cy);
    Doc.DoSurfaceDblClick();
    Press(cx, cy); // swallowed: no new selection starts
    EXPECT_EQ(Doc.Rubber(), nullptr);
    Release(cx, cy);
    EXPECT_EQ(text->FText, QStringLiteral("Lageplan"));
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    Doc.UnDo();
    // The figure is read again by index here rather than through the earlier pointer.
    EXPECT_EQ(dynamic_cast<TText*>(Doc.GetFigure(0))->FText, QStringLiteral("Grundriss"));

    // A cancelled edit records nothing.
    Click(cx, cy);
    const int before = Doc.UndoStepCount();
    // The scripted prompt now returns as cancelled, so the double click leaves the text unchanged
    // and adds no undo step.
    Ui.Cancel();
    Press(cx, cy);
    Release(cx, cy);
    Doc.DoSurfaceDblClick();
    Release(cx, cy);
    EXPECT_EQ(Doc.UndoStepCount(), before);
}

// --- selecting ---

class MouseSelection : public MouseToolsTest {
protected:
    // A and B are horizontal lines from (10, 10) to (30, 10) and from (10, 40) to (30, 40). C is a
    // square from (50, 50) to (70, 70). All three are drawn unselected before the selection tool
    // is set.
    void SetUp() override {
        A = reinterpret_cast<TFigure*>(Doc.Line(0, 10, 10, 30, 10, 1, 0, 0, 0, false));
        B = reinterpret_cast<TFigure*>(Doc.Line(0, 10, 40, 30, 40, 1, 0, 0, 0, false));
        C = reinterpret_cast<TFigure*>(Doc.Rectangle(0, 50, 50, 70, 70, 1, 0, 0, 1, 0, false));
        Doc.SetTool(ToolKind::Select, QString());
    }
    TFigure* A = nullptr;
    TFigure* B = nullptr;
    TFigure* C = nullptr;
};

// A plain click replaces the selection, and Shift-click toggles the figure under the mouse.
// ToolInfo then names the class of the single selected figure.
TEST_F(MouseSelection, ClickShiftClickAndClickOnEmptySpace) {
    Click(20, 10);
    EXPECT_TRUE(A->FSelected);
    EXPECT_EQ(Doc.SelectedCount(), 1);
    EXPECT_EQ(Doc.ToolInfo(), QStringLiteral("TLine"));
    Click(20, 40, Shift::ssShift);
    EXPECT_TRUE(A->FSelected);
    EXPECT_TRUE(B->FSelected);
    // Shift on a selected figure takes it out again.
    Click(20, 40, Shift::ssShift);
    EXPECT_FALSE(B->FSelected);
    Click(20, 40);
    EXPECT_FALSE(A->FSelected);
    EXPECT_TRUE(B->FSelected);
    // (90, 90) lies clear of all three figures, so this click clears the selection.
    Click(90, 90);
    EXPECT_EQ(Doc.SelectedCount(), 0);
    EXPECT_TRUE(Doc.Idle());
}

TEST_F(MouseSelection, RectangleSelectsWhatLiesInside) {
    // The rectangle from (5, 5) to (35, 45) holds both lines whole but misses the square, which
    // runs from 50 to 70.
    Drag(5, 5, 35, 45);
    EXPECT_TRUE(A->FSelected);
    EXPECT_TRUE(B->FSelected);
    EXPECT_FALSE(C->FSelected);
    EXPECT_EQ(Doc.Rubber(), nullptr);
    // With Shift the rectangle adds.
    Drag(45, 45, 75, 75, Shift::ssShift);
    EXPECT_TRUE(A->FSelected);
    EXPECT_TRUE(C->FSelected);
    // A finished selection rectangle leaves no click counted.
    EXPECT_EQ(Doc.ClickCount(), 0);
}

TEST_F(MouseSelection, AnExactlyHorizontalRectangleSelectsNothing) {
    // A rectangle of zero height encloses nothing and leaves no rubber behind.
    Drag(5, 5, 80, 5);
    EXPECT_EQ(Doc.SelectedCount(), 0);
    EXPECT_EQ(Doc.Rubber(), nullptr);
    EXPECT_TRUE(Doc.Idle());
}

TEST_F(MouseSelection, DraggingMovesTheSelectionAndUndoBringsItBack) {
    Click(20, 10);
    Click(20, 40, Shift::ssShift);
    const int steps = Doc.UndoStepCount();
    // A press on a selected figure followed by a held move enters MoveSelection and shows a ghost.
    Move(20, 10);
    Press(20, 10);
    Move(22, 12, Shift::ssLeft);
    EXPECT_EQ(Doc.DragMode(), TDragMode::MoveSelection);
    ASSERT_NE(Doc.Ghost(), nullptr);
    Move(25, 15, Shift::ssLeft);
    // The figures stay where they are until the release.
    EXPECT_EQ(A->GetPoint(1).X, 10.0);
    Release(25, 15);
    // The offset from (20, 10) to (25, 15) is (5, 5). It moves A's start from (10, 10) to (15, 15)
    // and B's end from (30, 40) to (35, 45). C was not selected and stays where it is.
    EXPECT_EQ(A->GetPoint(1).X, 15.0);
    EXPECT_EQ(A->GetPoint(1).Y, 15.0);
    EXPECT_EQ(B->GetPoint(2).X, 35.0);
    EXPECT_EQ(B->GetPoint(2).Y, 45.0);
    EXPECT_EQ(C->GetPoint(1).X, 50.0);
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    EXPECT_EQ(Doc.Ghost(), nullptr);
    EXPECT_TRUE(Doc.Idle());
    Doc.UnDo();
    EXPECT_EQ(Doc.GetFigure(0)->GetPoint(1).X, 10.0);
    EXPECT_EQ(Doc.GetFigure(0)->GetPoint(1).Y, 10.0);
    EXPECT_EQ(Doc.GetFigure(1)->GetPoint(2).Y, 40.0);
}

TEST_F(MouseSelection, ALockedFigureDoesNotStartAMove) {
    // FLockMove on the pressed figure keeps a drag from even becoming pending, so the later move
    // and release shift nothing.
    A->FLockMove = true;
    Click(20, 10);
    Press(20, 10);
    EXPECT_FALSE(Doc.DragPending());
    Move(30, 20, Shift::ssLeft);
    Release(30, 20);
    EXPECT_EQ(A->GetPoint(1).X, 10.0);
}

TEST_F(MouseSelection, DraggingHandlesReshapesTheFigure) {
    Click(20, 10);
    const int steps = Doc.UndoStepCount();
    // The end point handle of the line.
    Drag(30, 10, 35, 20);
    EXPECT_EQ(A->GetPoint(2).X, 35.0);
    EXPECT_EQ(A->GetPoint(2).Y, 20.0);
    EXPECT_EQ(A->GetPoint(1).X, 10.0);
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    // The handles follow the figure.
    bool found = false;
    for (TModPoint* handle : A->FHandles)
        found = found || (handle->X == 35.0 && handle->Y == 20.0);
    EXPECT_TRUE(found);

    // A rectangle corner.
    Click(60, 50);
    ASSERT_TRUE(C->FSelected);
    // Dragging the corner (70, 70) to (80, 75) keeps the opposite corner (50, 50) fixed.
    Drag(70, 70, 80, 75);
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    C->GetBounds(maxX, maxY, minX, minY);
    EXPECT_EQ(minX, 50.0);
    EXPECT_EQ(minY, 50.0);
    EXPECT_EQ(maxX, 80.0);
    EXPECT_EQ(maxY, 75.0);
    // Undo restores the corner. The square is figure 2, after the two lines.
    Doc.UnDo();
    Doc.GetFigure(2)->GetBounds(maxX, maxY, minX, minY);
    EXPECT_EQ(maxX, 70.0);
}

TEST_F(MouseSelection, DraggingAPolylineNode) {
    TFigure* polyline = reinterpret_cast<TFigure*>(Doc.PolyLine(
        0, std::vector<TDoublePoint>{{10, 80, 0}, {30, 80, 0}, {40, 90, 0}}, 1, 0, 0, 0, 1, 0, false, false));
    // The click on the first segment selects the polyline. Dragging its node 2 then moves only
    // that node, while node 3 stays at (40, 90).
    Click(20, 80);
    ASSERT_TRUE(polyline->FSelected);
    Drag(30, 80, 30, 70);
    EXPECT_EQ(polyline->GetPoint(2).X, 30.0);
    EXPECT_EQ(polyline->GetPoint(2).Y, 70.0);
    EXPECT_EQ(polyline->GetPoint(3).X, 40.0);
}

TEST_F(MouseSelection, ALockedFigureKeepsItsHandlesStill) {
    Click(20, 10);
    // The lock is set after selecting, so the handles exist, but dragging the end handle leaves
    // the point at (30, 10).
    A->FLockModify = true;
    Drag(30, 10, 35, 20);
    EXPECT_EQ(A->GetPoint(2).X, 30.0);
}

TEST_F(MouseSelection, RotationHandlesTurnTheFigure) {
    // A square whose centre is (60, 60); its corner handle at (70, 70)
    // dragged to (50, 70) turns it by +90° about the centre.
    C->SelectAsRotate();
    // RedrawHandles rebuilds the handles of the square as rotation handles, which include the
    // corner at (70, 70) searched for next.
    Doc.RedrawHandles();
    ASSERT_EQ(C->FRotCentre.X, 60.0);
    TModPoint* corner = nullptr;
    for (TModPoint* handle : C->FHandles)
        if (handle->Kind == HandleKind::RotateCorner && handle->X == 70.0 && handle->Y == 70.0)
            corner = handle;
    ASSERT_NE(corner, nullptr);
    Move(70, 70);
    Press(70, 70);
    Move(60, 72, Shift::ssLeft);
    Move(50, 70, Shift::ssLeft);
    ASSERT_NE(Doc.Ghost(), nullptr);
    Release(50, 70);
    const TDoublePoint p = C->GetPoint(1);
    // Corner (50, 50) turned by 90° about (60, 60) is (70, 50).
    EXPECT_NEAR(p.X, 70.0, 1e-9);
    EXPECT_NEAR(p.Y, 50.0, 1e-9);

    // The centre handle moves the centre of rotation.
    Drag(60, 60, 65, 62);
    EXPECT_EQ(C->FRotCentre.X, 65.0);
    EXPECT_EQ(C->FRotCentre.Y, 62.0);
}

// Records the entries of the pop-up menu.
class TRecordedMenu : public TPopupMenuBuilder {
public:
    // Keeps the caption and tag of each entry in order. The two bool arguments are ignored.
    void AddItem(const QString& caption, int tag, bool, bool) override { Items.emplace_back(caption, tag); }
    std::vector<std::pair<QString, int>> Items;
    // Gives the tag of the first entry with that caption, or -1 when none matches.
    int TagOf(const QString& caption) const {
        for (const auto& [text, tag] : Items)
            if (text == caption) return tag;
        return -1;
    }
};

TEST_F(MouseSelection, RightClickMenuTurnsTheSelectionIntoRotationHandles) {
    std::vector<std::pair<QString, int>> shown;
    // The chooser builds the menu the control offers and records its entries. It returns the tag
    // of the "Rotieren" entry as the chosen one.
    Doc.PopupChooser = [&shown](TVexal* sender) {
        TRecordedMenu menu;
        sender->BuildPopupMenu(menu);
        shown = menu.Items;
        return menu.TagOf(QStringLiteral("Rotieren"));
    };
    // The right click on the square selects it before the menu opens. The chosen entry then turns
    // its handles into rotation handles, five of the two rotation kinds.
    Click(60, 50, 0, TMouseButton::mbRight);
    ASSERT_TRUE(C->FSelected);
    EXPECT_TRUE(C->FRotateSelection);
    int rotationHandles = 0;
    for (TModPoint* handle : C->FHandles)
        if (handle->Kind == HandleKind::RotateCorner || handle->Kind == HandleKind::RotateCentre)
            ++rotationHandles;
    EXPECT_EQ(rotationHandles, 5);
    auto has = [&shown](const char* caption) {
        for (const auto& item : shown)
            if (item.first == QString::fromUtf8(caption)) return true;
        return false;
    };
    EXPECT_TRUE(has("Zoom In"));
    EXPECT_TRUE(has("nach vorne setzen"));
    EXPECT_TRUE(has("Selektion sperren"));
    EXPECT_FALSE(has("gruppieren")); // one figure only
    EXPECT_TRUE(Doc.Idle());

    // Custom entries come last and report their index.
    Doc.CustomPopItems = QStringLiteral("Kompass,Über uns");
    int clicked = -1;
    Doc.OnPopMenuClicked = [&clicked](TVexal*, int index) { clicked = index; };
    Doc.PopupChooser = [](TVexal* sender) {
        TRecordedMenu menu;
        sender->BuildPopupMenu(menu);
        return menu.TagOf(QStringLiteral("Über uns"));
    };
    Click(90, 90, 0, TMouseButton::mbRight);
    EXPECT_EQ(clicked, 1);
}

TEST_F(MouseSelection, DeleteToolRemovesTheFigureClicked) {
    Doc.SetTool(ToolKind::Delete, QString());
    const int steps = Doc.UndoStepCount();
    // The delete tool removes the figure under the click as one undo step.
    Click(20, 10);
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.IndexOfFigure(A), -1);
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    // On empty space nothing happens.
    Drag(80, 10, 90, 20);
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_TRUE(Doc.Idle());
    // Undo brings A back, so there are three figures again.
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 3);
}

TEST_F(MouseSelection, MoveAllToolMovesEveryFigureAsOneStep) {
    Doc.SetTool(ToolKind::MoveAll, QString());
    const int steps = Doc.UndoStepCount();
    // The offset from (40, 40) to (45, 30) is (5, -10), applied to every figure. A's start goes
    // from (10, 10) to (15, 0) and C's x from 50 to 55, all as one undo step.
    Drag(40, 40, 45, 30);
    EXPECT_EQ(A->GetPoint(1).X, 15.0);
    EXPECT_EQ(A->GetPoint(1).Y, 0.0);
    EXPECT_EQ(C->GetPoint(1).X, 55.0);
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    Doc.UnDo();
    EXPECT_EQ(Doc.GetFigure(0)->GetPoint(1).X, 10.0);
    // OnBeforeMoveAll may stop it.
    Doc.OnBeforeMoveAll = [](TDrawingDocument*, double& dx, double& dy) { dx = dy = 0; };
    const int now = Doc.UndoStepCount();
    Doc.SetTool(ToolKind::MoveAll, QString());
    Drag(40, 40, 45, 30);
    EXPECT_EQ(Doc.GetFigure(0)->GetPoint(1).X, 10.0);
    // With both offsets zeroed by the handler, the figures stay put and no undo step is recorded.
    EXPECT_EQ(Doc.UndoStepCount(), now);
}

TEST_F(MouseSelection, ZoomToolZoomsToTheRectangle) {
    Doc.SetTool(ToolKind::ZoomArea, QString());
    const int before = Doc.ZoomScale();
    // Dragging a zoom rectangle raises ZoomScale and leaves every figure in place.
    Drag(10, 10, 30, 25);
    EXPECT_GT(Doc.ZoomScale(), before);
    EXPECT_TRUE(Doc.Idle());
    EXPECT_EQ(Doc.FigureCount(), 3);
}

// --- transform tools ---

TEST_F(MouseSelection, OneShotMoveToolMovesAndReturnsToTheSelectionTool) {
    Click(20, 10);
    Doc.SetTool(ToolKind::FigureOnce, QStringLiteral("TMove"));
    // The first click is the base and the second is the target. The selection moves by the
    // difference from (10, 10) to (25, 5), so A's start ends at (25, 5), and the one-shot tool
    // falls back to Select.
    Click(10, 10);
    Move(20, 0);
    ASSERT_NE(Doc.Rubber(), nullptr);
    Click(25, 5);
    EXPECT_EQ(A->GetPoint(1).X, 25.0);
    EXPECT_EQ(A->GetPoint(1).Y, 5.0);
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::Select);
    EXPECT_EQ(Doc.FigureCount(), 3); // the tool made no figure
    EXPECT_TRUE(Doc.Idle());
}

TEST_F(MouseSelection, RotateToolShowsItsAngleAndTurnsTheSelection) {
    Click(20, 10);
    Doc.SetVerticalZero(TVertZero::vzBottom);
    Doc.SetTool(ToolKind::FigureOnce, QStringLiteral("TRotate"));
    // Three clicks give the centre, the reference direction and the target direction. With the
    // vertical zero at the bottom, turning from (30, 10) to (10, 30) about (10, 10) reads 90°. A's
    // end (30, 10) lands on (10, 30).
    Click(10, 10);
    Click(30, 10);
    Move(10, 30);
    EXPECT_EQ(Doc.AngleText(), QStringLiteral(" <: 90") + QChar(0x00B0));
    Click(10, 30);
    EXPECT_NEAR(A->GetPoint(2).X, 10.0, 1e-9);
    EXPECT_NEAR(A->GetPoint(2).Y, 30.0, 1e-9);
}

TEST_F(MouseSelection, RectangularArrayByFiveClicks) {
    Click(20, 10);
    const int steps = Doc.UndoStepCount();
    Doc.SetTool(ToolKind::FigureOnce, QStringLiteral("TArrayRect"));
    // Base, column step 10, row step 20, 30 wide and 40 high: 4 × 3.
    Click(0, 0);
    Click(10, 0);
    Click(0, 20);
    Click(30, 0);
    // Four clicks only set the base and the steps, so nothing is copied before the fifth.
    EXPECT_EQ(Doc.FigureCount(), 3);
    Click(0, 40);
    // Widths 0, 10, 20 and 30 give 4 columns, and heights 0, 20 and 40 give 3 rows. That makes 12
    // places; the original fills one, so 11 copies are added as one undo step.
    EXPECT_EQ(Doc.FigureCount(), 3 + 11);
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    TFigure* farthest = Last();
    // The last copy sits at column 3 and row 2: A's start (10, 10) plus (3 × 10, 2 × 20) gives
    // (40, 50).
    EXPECT_EQ(farthest->GetPoint(1).X, 40.0);
    EXPECT_EQ(farthest->GetPoint(1).Y, 50.0);
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::Select);
}

TEST_F(MouseSelection, PolarArrayByThreeClicks) {
    Click(20, 10);
    Doc.SetTool(ToolKind::FigureOnce, QStringLiteral("TArrayPol"));
    // Centre (50, 50), start direction along +x, end direction along +y.
    Click(50, 50);
    Click(60, 50);
    Click(50, 60); // a quarter turn: three copies
    EXPECT_EQ(Doc.FigureCount(), 3 + 3);
    // Both directions on one ray: nothing, and no undo step.
    Click(20, 10);
    const int steps = Doc.UndoStepCount();
    Doc.SetTool(ToolKind::FigureOnce, QStringLiteral("TArrayPol"));
    Click(50, 50);
    Click(60, 50);
    // (60, 50) and (70, 50) point the same way from the centre, so the angle is zero and no copy
    // is made.
    Click(70, 50);
    EXPECT_EQ(Doc.FigureCount(), 6);
    EXPECT_EQ(Doc.UndoStepCount(), steps);
}

TEST_F(MouseSelection, KnifeCutsAPolylineItCrosses) {
    TFigure* polyline = reinterpret_cast<TFigure*>(Doc.PolyLine(
        0, std::vector<TDoublePoint>{{10, 80, 0}, {50, 80, 0}, {50, 95, 0}}, 1, 0, 0, 0, 1, 0, false, false));
    Click(30, 80);
    ASSERT_TRUE(polyline->FSelected);
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TKnife"));
    // The knife line from (30, 70) to (30, 90) crosses the first segment at (30, 80). The polyline
    // is replaced by two pieces, which leaves the lines, the square and the two pieces.
    Click(30, 70);
    Click(30, 90);
    EXPECT_EQ(Doc.IndexOfFigure(polyline), -1);
    EXPECT_EQ(Doc.FigureCount(), 3 + 2);
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::Figure); // the knife stays
    // Undo puts the uncut polyline back, giving four figures.
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 4);
}

TEST_F(MouseSelection, MirrorToolWithShiftMirrorsCopies) {
    Click(20, 10);
    Doc.SetMirrorStraight(true);
    Doc.SetTool(ToolKind::FigureOnce, QStringLiteral("TMirror"));
    Click(0, 20, Shift::ssShift);
    Click(40, 21, Shift::ssShift); // snapped to the horizontal axis y = 20
    // Shift keeps A at y = 10 and adds a copy mirrored about y = 20, so the copy starts at y = 30.
    ASSERT_EQ(Doc.FigureCount(), 4);
    EXPECT_EQ(A->GetPoint(1).Y, 10.0);
    EXPECT_EQ(Last()->GetPoint(1).Y, 30.0);
}

// --- cancelling ---

TEST_F(MouseSelection, EscapeMidDragLeavesTheDrawingAsItWas) {
    Click(20, 10);
    const QByteArray before = SavedBytes();
    Press(20, 10);
    Move(25, 15, Shift::ssLeft);
    Move(30, 20, Shift::ssLeft);
    ASSERT_EQ(Doc.DragMode(), TDragMode::MoveSelection);
    // 0x1B is the escape key code. It drops the ghost and ends the drag, so the later release
    // moves nothing, and the saved bytes match those written before the press.
    Doc.DoKeyStroke(0x1B, 0);
    EXPECT_EQ(Doc.Ghost(), nullptr);
    EXPECT_TRUE(Doc.Idle());
    Release(30, 20);
    EXPECT_EQ(A->GetPoint(1).X, 10.0);
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(Doc.Rubber(), nullptr);
}

TEST_F(MouseSelection, ALostReleaseEndsTheDragUnapplied) {
    Click(20, 10);
    Press(20, 10);
    Move(25, 15, Shift::ssLeft);
    ASSERT_NE(Doc.Ghost(), nullptr);
    // The release went to a message box: the next move has no button held.
    Move(30, 20);
    // A move that arrives without the left bit ends the drag and drops the ghost, without applying
    // the offset.
    EXPECT_EQ(Doc.Ghost(), nullptr);
    EXPECT_EQ(Doc.DragMode(), TDragMode::None);
    EXPECT_EQ(A->GetPoint(1).X, 10.0);
}

TEST_F(MouseSelection, LosingTheFocusEndsADrag) {
    Click(20, 10);
    Press(20, 10);
    Move(25, 15, Shift::ssLeft);
    ASSERT_NE(Doc.Ghost(), nullptr);
    // A FocusOut event sent straight to the control cancels the drag, so the later release moves
    // nothing.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&Doc, &focusOut);
    EXPECT_EQ(Doc.Ghost(), nullptr);
    Release(30, 20);
    EXPECT_EQ(A->GetPoint(1).X, 10.0);
}

TEST_F(MouseToolsTest, CancelActionsAbandonsACreationAndKeepsTheTool) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TPolyline"));
    Click(0, 0);
    Click(10, 0);
    // With a rubber in progress, CancelActions drops the unfinished polyline but keeps the tool.
    // The next click starts a fresh creation with ClickCount 1.
    Doc.CancelActions();
    EXPECT_EQ(Doc.Rubber(), nullptr);
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::Figure);
    Click(30, 30);
    EXPECT_EQ(Doc.ClickCount(), 1);
    // Without a creation in progress the selection tool comes back.
    Doc.CancelActions();
    // The first call drops the rubber started at (30, 30). Only the second call, with nothing in
    // progress, switches to Select. No figure was ever committed.
    Doc.CancelActions();
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::Select);
    EXPECT_EQ(Doc.FigureCount(), 0);
}

TEST_F(MouseToolsTest, SetToolSplitsTheUserFigureNameAndReportsTheChange) {
    int changes = 0;
    Doc.OnToolChanged = [&changes](TVexal*) { ++changes; };
    // The part before '>' goes to ToolInfo and the part after it to ToolExtra. OnToolChanged fires
    // once, and the extra becomes the FCName of the figure drawn next.
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TUserCircle>Compass"));
    EXPECT_EQ(Doc.ToolInfo(), QStringLiteral("TUserCircle"));
    EXPECT_EQ(Doc.ToolExtra(), QStringLiteral("Compass"));
    EXPECT_EQ(changes, 1);
    Click(50, 50);
    Click(55, 50);
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0)->FCName, QStringLiteral("Compass"));
}

// --- status texts ---

TEST(StatusTexts, Formats) {
    // Coordinates print with two decimals. With the flag set they are divided by 25.4, so 25.4
    // gives 1.00 and -50.8 gives -2.00. A tiny negative prints without a minus sign.
    EXPECT_EQ(StatusText::Coordinates(12.25, 6, false), QStringLiteral(" x: 12.25   y: 6.00"));
    EXPECT_EQ(StatusText::Coordinates(25.4, -50.8, true), QStringLiteral(" x: 1.00   y: -2.00"));
    EXPECT_EQ(StatusText::Coordinates(-0.001, 0, false), QStringLiteral(" x: 0.00   y: 0.00"));
    // The first length sits in brackets and is then multiplied by the scale: 10 at scale 50 gives
    // 500.00.
    EXPECT_EQ(StatusText::Length(10, 50), QStringLiteral(" L: (10.00)  500.00"));
    // Angles round to whole degrees and 359.7 wraps to 0. A turn of -90 shows as 270.
    EXPECT_EQ(StatusText::Angle(45.4), QStringLiteral(" <: 45") + QChar(0x00B0));
    EXPECT_EQ(StatusText::Angle(359.7), QStringLiteral(" <: 0") + QChar(0x00B0));
    EXPECT_EQ(StatusText::TurnAngle(-90), QStringLiteral(" <<: 270") + QChar(0x00B0));
    // With the y-down flag the angle is mirrored, so the same 45° offset reads 315.
    EXPECT_DOUBLE_EQ(StatusText::ScreenAngle(0, 0, 10, 10, false), 45.0);
    EXPECT_DOUBLE_EQ(StatusText::ScreenAngle(0, 0, 10, 10, true), 315.0);
    EXPECT_DOUBLE_EQ(StatusText::ScreenAngle(0, 0, -10, 0, false), 180.0);
}

TEST_F(MouseToolsTest, StatusChannelsFollowTheMouse) {
    std::vector<QString> messages;
    // The handler receives four channel texts at each move. With no tool drawing, only the
    // coordinate text is filled.
    Doc.OnStatusMessages = [&messages](TVexal*, const QString& s1, const QString& s2, const QString& s3,
                                       const QString& s4) {
        messages = {s1, s2, s3, s4};
    };
    Move(12.25, 6);
    EXPECT_EQ(Doc.FindEventEngine(StatusChannel::Coordinates)->StrVal, QStringLiteral(" x: 12.25   y: 6.00"));
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], QStringLiteral(" x: 12.25   y: 6.00"));
    EXPECT_TRUE(messages[1].isEmpty());

    Doc.SetMapScale(2);
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    Click(10, 10);
    // At map scale 2 the rubber from (10, 10) to (13, 14) is 5 long, from offsets 3 and 4. It
    // shows as (5.00) scaled to 10.00.
    Move(13, 14);
    EXPECT_EQ(Doc.LengthText(), QStringLiteral(" L: (5.00)  10.00"));
    EXPECT_EQ(Doc.FindEventEngine(StatusChannel::Length)->StrVal, QStringLiteral(" L: (5.00)  10.00"));
    // The expected angle uses the same y-down flag that follows from the control's vertical zero.
    const bool yDown = Doc.VerticalZero() == TVertZero::vzTop;
    EXPECT_EQ(Doc.AngleText(), StatusText::Angle(StatusText::ScreenAngle(10, 10, 13, 14, yDown)));
    // The length text goes out as the fourth message.
    EXPECT_EQ(messages[3], Doc.LengthText());
    Click(13, 14);
    // The release clears length and angle.
    EXPECT_TRUE(Doc.LengthText().isEmpty());
    EXPECT_TRUE(Doc.AngleText().isEmpty());
}

TEST_F(MouseToolsTest, PolylineAngleIsTheTurnFromTheLastSegment) {
    Doc.SetVerticalZero(TVertZero::vzBottom);
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TPolyline"));
    Click(10, 10);
    Click(20, 10);
    // The last segment runs from (10, 10) to (20, 10), and the mouse at (20, 20) is a quarter turn
    // from it. The angle shows with the turn prefix.
    Move(20, 20);
    EXPECT_EQ(Doc.AngleText(), QStringLiteral(" <<: 90") + QChar(0x00B0));
}

// --- what the screen shows ---

TEST_F(MouseToolsTest, TheRubberIsDrawnOverTheScreenImageOnly) {
    Doc.SetGrids(false);
    Doc.Refresh();
    const QImage plain = Doc.ShownImage();
    // copy() takes a snapshot detached from the bitmap the control goes on drawing into.
    const QImage work = Doc.WorkBitmap().copy();
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    Click(10, 10);
    Move(40, 40);
    const QImage shown = Doc.ShownImage();
    // The rubber from (10, 10) to the mouse at (40, 40) changes the shown image.
    EXPECT_NE(shown, plain);
    // The working bitmap itself never holds the feedback.
    EXPECT_EQ(Doc.WorkBitmap(), work);
    Doc.CancelActions();
    // After cancelling, the shown image is again just the working bitmap.
    EXPECT_EQ(Doc.ShownImage(), Doc.WorkBitmap());
}

} // namespace
