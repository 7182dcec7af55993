// The mouse tools as state machines: for each tool a table of mouse events
// and the state the tool is in after each, walked through the drawing
// control as the paint box drives it; and the transform tools' commit as
// one undo step of the drawing's own operation.
#include "MouseToolsSupport.h"

#include "document/tools/AreaTool.h"
#include "document/tools/FigureTool.h"
#include "document/tools/MoveAllTool.h"
#include "document/tools/PlaceTools.h"
#include "document/tools/SelectTool.h"
#include "document/tools/TransformTool.h"

#include <QCoreApplication>
#include <QFocusEvent>

namespace {

// Marks a step whose tool kind is not checked; Walk compares the kind only when it differs from
// this value.
constexpr int kAnyTool = -1;

// One event of a walk and what follows it.
struct TToolStep {
    // The events a walk can send: button presses and releases, moves with or without the left
    // button, a double click, Escape, and loss of focus.
    enum class TAct { Press, Move, DragMove, Release, RightPress, RightRelease, DoubleClick, Escape, LoseFocus };
    TAct Act;
    // Document coordinates for the mouse helpers; DoubleClick, Escape and LoseFocus ignore them.
    double X = 0;
    double Y = 0;
    // The name that Tool().StateName() must return after the event.
    const char* State = "";
    // The tool kind after the event; kAnyTool leaves it unchecked.
    int Kind = kAnyTool;
    // Keys and buttons sent with the event; DragMove adds the left button to them.
    TShiftState Keys = 0;
};

using TAct = TToolStep::TAct;

class MouseToolStates : public MouseToolsTest {
protected:
    void SetUp() override {
        // The line runs from (10,10) to (30,10); the walks press it at its middle (20,10) and at
        // its end point (30,10).
        A = reinterpret_cast<TFigure*>(Doc.Line(0, 10, 10, 30, 10, 1, 0, 0, 0, false));
        // The rectangle spans 50 to 70 on both axes, away from the line, so a rectangle drawn
        // round the line leaves it out.
        C = reinterpret_cast<TFigure*>(Doc.Rectangle(0, 50, 50, 70, 70, 1, 0, 0, 1, 0, false));
    }

    void Walk(const std::vector<TToolStep>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const TToolStep& step = steps[i];
            // Each failure names the step's index and point, so a broken table row can be found.
            SCOPED_TRACE(testing::Message() << "step " << i << " (" << step.X << ", " << step.Y << ")");
            switch (step.Act) {
            case TAct::Press: Press(step.X, step.Y, step.Keys); break;
            case TAct::Move: Move(step.X, step.Y, step.Keys); break;
            case TAct::DragMove: Move(step.X, step.Y, step.Keys | Shift::ssLeft); break;
            case TAct::Release: Release(step.X, step.Y, step.Keys); break;
            case TAct::RightPress: Press(step.X, step.Y, step.Keys, TMouseButton::mbRight); break;
            case TAct::RightRelease: Release(step.X, step.Y, step.Keys, TMouseButton::mbRight); break;
            // Only the control's double-click handler is called, with no press or release; the
            // walk sends the release that follows as a separate step.
            case TAct::DoubleClick: Doc.DoSurfaceDblClick(); break;
            case TAct::Escape: Doc.DoKeyStroke(0x1B, 0); break;
            case TAct::LoseFocus: {
                QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                // sendEvent delivers the focus loss at once, so the state check below sees its
                // effect.
                QCoreApplication::sendEvent(&Doc, &focusOut);
                break;
            }
            }
            // States are compared by name, so a table row reads like the tool's own state.
            EXPECT_EQ(Doc.Tool().StateName(), QString::fromLatin1(step.State));
            if (step.Kind != kAnyTool) {
                EXPECT_EQ(Doc.ToolIdx(), step.Kind);
            }
        }
    }

    TFigure* A = nullptr;
    TFigure* C = nullptr;
};

TEST_F(MouseToolStates, SelectToolMovesTheSelection) {
    Doc.SetTool(ToolKind::Select, QString());
    ASSERT_NE(dynamic_cast<const TSelectTool*>(&Doc.Tool()), nullptr);
    EXPECT_FALSE(dynamic_cast<const TSelectTool&>(Doc.Tool()).Deletes());
    Walk({{TAct::Move, 20, 10, "Idle"},
          {TAct::Press, 20, 10, "PressedOnFigure"},
          {TAct::Release, 20, 10, "Idle"}, // a click selects
          {TAct::Press, 20, 10, "PressedOnFigure"},
          {TAct::DragMove, 20, 10, "PressedOnFigure"}, // still at the press point
          {TAct::DragMove, 22, 12, "MovingSelection"},
          {TAct::DragMove, 25, 15, "MovingSelection"},
          {TAct::Release, 25, 15, "Idle"}});
    // The drag from (20,10) to (25,15) shifts by (5,5), so the line's start moves from (10,10) to
    // (15,15).
    EXPECT_EQ(A->GetPoint(1), DoublePoint(15, 15));
    EXPECT_EQ(Doc.DragMode(), TDragMode::None);
}

TEST_F(MouseToolStates, SelectToolDragsAControlPoint) {
    Doc.SetTool(ToolKind::Select, QString());
    Walk({{TAct::Press, 20, 10, "PressedOnFigure"},
          {TAct::Release, 20, 10, "Idle"},
          {TAct::Press, 30, 10, "PressedOnHandle"}, // the end point of the line
          {TAct::DragMove, 33, 15, "DraggingHandle"},
          {TAct::DragMove, 35, 20, "DraggingHandle"},
          {TAct::Release, 35, 20, "Idle"}});
    // The line's end point follows the handle to the release point.
    EXPECT_EQ(A->GetPoint(2), DoublePoint(35, 20));
    EXPECT_EQ(Doc.HitHandle(), nullptr);
    // A locked figure's control point is grabbed, but no drag is pending.
    A->FLockModify = true;
    // On a locked figure the press stays Idle, and neither the drag nor the release moves the
    // point.
    Walk({{TAct::Press, 35, 20, "Idle"}, {TAct::DragMove, 40, 20, "Idle"}, {TAct::Release, 40, 20, "Idle"}});
    EXPECT_EQ(A->GetPoint(2), DoublePoint(35, 20));
    // Nothing keeps a control point that may be made anew: a later drag of
    // the selection shows no centre of rotation of it.
    EXPECT_EQ(Doc.HitHandle(), nullptr);
}

TEST_F(MouseToolStates, SelectToolSpansARectangleAndEndsUnappliedWhenTheMouseIsLost) {
    Doc.SetTool(ToolKind::Select, QString());
    // The rectangle from (5,5) to (35,15) encloses the whole line but not the rectangle at 50..70.
    Walk({{TAct::Press, 5, 5, "SelectingArea"},
          {TAct::DragMove, 20, 20, "SelectingArea"},
          {TAct::DragMove, 35, 15, "SelectingArea"},
          {TAct::Release, 35, 15, "Idle"}});
    EXPECT_TRUE(A->FSelected);
    EXPECT_FALSE(C->FSelected);
    // Escape, a lost focus and a move without a button held end a drag.
    Walk({{TAct::Press, 20, 10, "PressedOnFigure"},
          {TAct::DragMove, 25, 15, "MovingSelection"},
          {TAct::Escape, 0, 0, "Idle", ToolKind::Select},
          {TAct::Release, 25, 15, "Idle"},
          {TAct::Press, 20, 10, "PressedOnFigure"},
          {TAct::DragMove, 25, 15, "MovingSelection"},
          {TAct::LoseFocus, 0, 0, "Idle"},
          {TAct::Release, 25, 15, "Idle"},
          {TAct::Press, 90, 90, "SelectingArea"},
          {TAct::Move, 95, 95, "Idle"}});
    // All three interrupted drags left the line where SetUp put it.
    EXPECT_EQ(A->GetPoint(1), DoublePoint(10, 10));
    EXPECT_TRUE(Doc.Idle());
}

TEST_F(MouseToolStates, DeleteToolIsTheSelectToolRemovingWhatItIsPressedOn) {
    Doc.SetTool(ToolKind::Delete, QString());
    ASSERT_NE(dynamic_cast<const TSelectTool*>(&Doc.Tool()), nullptr);
    EXPECT_TRUE(dynamic_cast<const TSelectTool&>(Doc.Tool()).Deletes());
    // The area from (85,5) to (95,95) holds no figure, so the rectangle drag selects nothing.
    Walk({{TAct::Press, 85, 5, "SelectingArea"},
          {TAct::DragMove, 95, 95, "SelectingArea"},
          {TAct::Release, 95, 95, "Idle"}, // selects nothing
          {TAct::Press, 20, 10, "Idle"},   // removes the line
          {TAct::Release, 20, 10, "Idle", ToolKind::Delete}});
    // Only SetUp's rectangle remains; the line is gone from the drawing and nothing is selected.
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.IndexOfFigure(A), -1);
    EXPECT_EQ(Doc.SelectedCount(), 0);
}

TEST_F(MouseToolStates, FigureToolTakesClicksUntilTheFigureIsComplete) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    ASSERT_NE(dynamic_cast<const TFigureTool*>(&Doc.Tool()), nullptr);
    EXPECT_EQ(dynamic_cast<const TTransformTool*>(&Doc.Tool()), nullptr);
    // A move before any press leaves the tool waiting; the first point is taken on the release,
    // not on the press.
    Walk({{TAct::Move, 0, 100, "SetFirstPoint"},
          {TAct::Press, 0, 100, "SetFirstPoint"},
          {TAct::Release, 0, 100, "SetNextPoint"},
          {TAct::Move, 5, 100, "SetNextPoint"},
          {TAct::Press, 10, 100, "SetNextPoint"},
          {TAct::Release, 10, 100, "SetFirstPoint", ToolKind::Figure}});
    // SetUp's two figures plus the new line.
    EXPECT_EQ(Doc.FigureCount(), 3);

    // A polyline goes on until a right click or the release of a double click.
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TPolyline"));
    Walk({{TAct::Press, 0, 120, "SetFirstPoint"},
          {TAct::Release, 0, 120, "SetNextPoint"},
          {TAct::Press, 10, 120, "SetNextPoint"},
          {TAct::Release, 10, 120, "SetNextPoint"},
          {TAct::Press, 10, 130, "SetNextPoint"},
          {TAct::Release, 10, 130, "SetNextPoint"},
          {TAct::RightPress, 20, 130, "SetNextPoint"},
          {TAct::RightRelease, 20, 130, "SetFirstPoint"},
          {TAct::Press, 0, 140, "SetFirstPoint"},
          {TAct::Release, 0, 140, "SetNextPoint"},
          {TAct::Press, 10, 140, "SetNextPoint"},
          {TAct::Release, 10, 140, "SetNextPoint"},
          {TAct::DoubleClick, 0, 0, "SetNextPoint"},
          {TAct::Press, 10, 140, "SetNextPoint"}, // swallowed
          {TAct::Release, 10, 140, "SetFirstPoint"}});
    // Two polylines added: one ended by the right click, one by the release after the double
    // click.
    EXPECT_EQ(Doc.FigureCount(), 5);

    // Escape abandons the creation and keeps the tool; once more, it ends the tool.
    Walk({{TAct::Press, 0, 150, "SetFirstPoint"},
          {TAct::Release, 0, 150, "SetNextPoint"},
          {TAct::Escape, 0, 0, "SetFirstPoint", ToolKind::Figure},
          {TAct::Escape, 0, 0, "Idle", ToolKind::Select}});
    // Neither Escape added a figure; the first dropped only the started polyline.
    EXPECT_EQ(Doc.FigureCount(), 5);
}

TEST_F(MouseToolStates, FigureToolDragsOutAFigureAndTheOneShotToolEndsWithIt) {
    Doc.SetTool(ToolKind::FigureOnce, QStringLiteral("TRectangle"));
    // The one-shot rectangle is pressed, dragged and released in one go; the release finishes it
    // and sets the tool back to Select.
    Walk({{TAct::Press, 10, 100, "SetFirstPoint"},
          {TAct::DragMove, 30, 110, "SetFirstPoint"},
          {TAct::Release, 60, 130, "Idle", ToolKind::Select}});
    ASSERT_EQ(Doc.FigureCount(), 3);
    // GetBounds fills its arguments in the order max X, max Y, min X, min Y.
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    Doc.GetFigure(2)->GetBounds(maxX, maxY, minX, minY);
    // The corners come from the press (10,100) and the release (60,130); the drag point (30,110)
    // in between sets neither.
    EXPECT_EQ(minX, 10.0);
    EXPECT_EQ(maxY, 130.0);
}

TEST_F(MouseToolStates, TransformToolsTakeTheirClicksLikeTheFigureTool) {
    struct TCase {
        const char* ClassName;
        int Clicks;
    };
    // Each class with the number of clicks it needs before it applies.
    for (const TCase& c : {TCase{"TMove", 2}, TCase{"TDuplicate", 2}, TCase{"TDuplicateAsBezier", 2},
                           TCase{"TMirror", 2}, TCase{"TKnife", 2}, TCase{"TRotate", 3}, TCase{"TArrayPol", 3},
                           TCase{"TArrayRect", 5}}) {
        SCOPED_TRACE(c.ClassName);
        Doc.SetTool(ToolKind::FigureOnce, QString::fromLatin1(c.ClassName));
        ASSERT_NE(dynamic_cast<const TTransformTool*>(&Doc.Tool()), nullptr);
        // The clicks take these points in order; only the five-click TArrayRect uses all of them.
        const double points[][2] = {{80, 80}, {90, 80}, {80, 90}, {100, 80}, {80, 110}};
        std::vector<TToolStep> steps;
        for (int i = 0; i < c.Clicks; ++i) {
            const bool last = i + 1 == c.Clicks;
            // The first press finds the tool in SetFirstPoint, every later press in SetNextPoint.
            steps.push_back({TAct::Press, points[i][0], points[i][1], i == 0 ? "SetFirstPoint" : "SetNextPoint"});
            // The last release applies the one-shot tool and returns to Select; earlier releases
            // keep the tool at FigureOnce.
            steps.push_back({TAct::Release, points[i][0], points[i][1], last ? "Idle" : "SetNextPoint",
                             last ? ToolKind::Select : ToolKind::FigureOnce});
        }
        Walk(steps);
        EXPECT_TRUE(Doc.Idle());
    }
    // The tool names ignore case, as the figure tool's do.
    Doc.SetTool(ToolKind::Figure, QStringLiteral("tmove"));
    EXPECT_NE(dynamic_cast<const TTransformTool*>(&Doc.Tool()), nullptr);
}

TEST_F(MouseToolStates, AreaToolsSpanTheirRectangle) {
    // Both area tools must go through the same states.
    for (const int kind : {ToolKind::ZoomArea, ToolKind::DetailArea}) {
        SCOPED_TRACE(kind);
        Doc.SetTool(kind, QString());
        ASSERT_NE(dynamic_cast<const TAreaTool*>(&Doc.Tool()), nullptr);
        Walk({{TAct::Move, 10, 10, "Idle"},
              {TAct::Press, 10, 10, "SpanningArea"},
              {TAct::DragMove, 20, 20, "SpanningArea"},
              {TAct::Release, 30, 25, "Idle", kind},
              {TAct::Press, 10, 10, "SpanningArea"},
              {TAct::Move, 20, 20, "Idle"}, // the release was lost
              {TAct::Release, 20, 20, "Idle"},
              {TAct::Press, 10, 10, "SpanningArea"},
              {TAct::Escape, 0, 0, "Idle", ToolKind::Select}});
    }
    // Spanning a rectangle with the detail tool leaves a detail window open.
    EXPECT_TRUE(Doc.DetailWindow());
}

TEST_F(MouseToolStates, MoveAllToolIsIdlePendingOrDragging) {
    Doc.SetTool(ToolKind::MoveAll, QString());
    ASSERT_NE(dynamic_cast<const TMoveAllTool*>(&Doc.Tool()), nullptr);
    // A press without any drag only makes the tool Pending, and its release goes back to Idle
    // without moving anything.
    Walk({{TAct::Press, 40, 40, "Pending"},
          {TAct::Release, 40, 40, "Idle"},
          {TAct::RightPress, 40, 40, "Idle"},
          {TAct::RightRelease, 40, 40, "Idle"},
          {TAct::Press, 40, 40, "Pending"},
          {TAct::DragMove, 40, 40, "Pending"},
          {TAct::DragMove, 42, 35, "Dragging"},
          {TAct::DragMove, 45, 30, "Dragging"},
          {TAct::Release, 45, 30, "Idle", ToolKind::MoveAll}});
    // The drag from (40,40) to (45,30) shifts everything by (5,-10), so the line's start goes from
    // (10,10) to (15,0).
    EXPECT_EQ(A->GetPoint(1), DoublePoint(15, 0));
    // This drag is ended by the lost focus before any release; the line keeps the position from
    // the first drag.
    Walk({{TAct::Press, 40, 40, "Pending"}, {TAct::DragMove, 45, 30, "Dragging"}, {TAct::LoseFocus, 0, 0, "Idle"}});
    EXPECT_EQ(A->GetPoint(1), DoublePoint(15, 0));
}

TEST_F(MouseToolStates, PlacingToolsWaitForTheirPointUntilARightClick) {
    // Each placing tool keeps waiting through a left press; only the right click ends it and
    // returns to Select.
    for (const int kind : {ToolKind::BlockDialog, ToolKind::BlockFile, ToolKind::Picture}) {
        SCOPED_TRACE(kind);
        Doc.SetTool(kind, QString());
        if (kind == ToolKind::Picture) {
            EXPECT_NE(dynamic_cast<const TPictureTool*>(&Doc.Tool()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<const TBlockTool*>(&Doc.Tool()), nullptr);
        }
        Walk({{TAct::Press, 40, 40, "WaitingForPoint"},
              {TAct::RightPress, 40, 40, "WaitingForPoint"},
              {TAct::RightRelease, 40, 40, "Idle", ToolKind::Select}});
        // Nothing was placed, so only SetUp's two figures remain.
        EXPECT_EQ(Doc.FigureCount(), 2);
    }
}

// --- the transform tools' commit ---

// The figures' classes and points, to compare the drawing before and after.
std::vector<std::pair<QString, std::vector<TDoublePoint>>> FigurePointsOf(const TVexal& doc) {
    // Each figure's points from 1 up to PointCount, as GetPoint numbers them, together with the
    // figure's class name.
    std::vector<std::pair<QString, std::vector<TDoublePoint>>> figures;
    for (int i = 0; i < doc.FigureCount(); ++i) {
        const TFigure* figure = doc.GetFigure(i);
        std::vector<TDoublePoint> points;
        for (int p = 1; p <= figure->PointCount(); ++p)
            points.push_back(figure->GetPoint(p));
        figures.emplace_back(figure->FClassName, points);
    }
    return figures;
}

TEST_F(MouseToolStates, ATransformIsOneUndoStepOfTheDrawingsOperation) {
    // The polyline runs from (10,80) to (50,80) to (50,95); the knife's cut at x = 30, from y = 70
    // to 90, crosses its first segment.
    TFigure* polyline = reinterpret_cast<TFigure*>(Doc.PolyLine(
        0, std::vector<TDoublePoint>{{10, 80, 0}, {50, 80, 0}, {50, 95, 0}}, 1, 0, 0, 0, 1, 0, false, false));
    struct TCase {
        const char* ClassName;
        std::vector<TDoublePoint> Clicks;
        bool CutsPolyline;
    };
    const TCase cases[] = {
        {"TMove", {{10, 10, 0}, {25, 5, 0}}, false},
        {"TDuplicate", {{0, 0, 0}, {0, 20, 0}}, false},
        {"TDuplicateAsBezier", {{0, 0, 0}, {5, 0, 0}}, false},
        {"TMirror", {{0, 0, 0}, {10, 0, 0}}, false},
        {"TKnife", {{30, 70, 0}, {30, 90, 0}}, true},
        {"TRotate", {{10, 10, 0}, {30, 10, 0}, {10, 30, 0}}, false},
        {"TArrayPol", {{50, 50, 0}, {60, 50, 0}, {50, 60, 0}}, false},
        {"TArrayRect", {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {30, 0, 0}, {0, 40, 0}}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        Doc.DeselectAll(0);
        // The knife works on the polyline; every other tool works on the line A.
        Doc.SelectFigure(c.CutsPolyline ? polyline : A);
        const auto before = FigurePointsOf(Doc);
        // Emptied so that the count below starts at zero and must be exactly one step.
        Doc.ClearUndoList();
        int moves = 0;
        // Counts drag-style moves; the transform must cause none of them.
        Doc.OnBeforeMove = [&moves](TDrawingDocument*, TFigure*) { ++moves; };
        Doc.SetTool(ToolKind::FigureOnce, QString::fromLatin1(c.ClassName));
        for (const TDoublePoint& p : c.Clicks)
            Click(p.X, p.Y);
        EXPECT_EQ(Doc.ToolIdx(), ToolKind::Select);
        // Each transform must change some figure, otherwise the undo check below would prove
        // nothing.
        EXPECT_NE(FigurePointsOf(Doc), before);
        EXPECT_EQ(Doc.UndoStepCount(), 1);
        EXPECT_EQ(moves, 0); // the tool moves through the operation, not as a drag
        Doc.OnBeforeMove = nullptr;
        Doc.UnDo();
        // One undo brings back every figure's class and points.
        EXPECT_EQ(FigurePointsOf(Doc), before);
        // After undo the pointers are taken again from the drawing: the polyline from the last
        // index after the knife, A from index 0, so the next case selects figures the drawing
        // holds.
        if (c.CutsPolyline) polyline = Doc.GetFigure(Doc.FigureCount() - 1);
        A = Doc.GetFigure(0);
    }
}

TEST_F(MouseToolStates, ApplyingAnOperationIsOneUndoStep) {
    Doc.SelectFigure(A);
    TTransformOp op;
    // A 3 × 2 grid has 6 cells; the original line fills one, so 5 copies join SetUp's 2 figures.
    op.Kind = TTransformOp::TKind::ArrayRect;
    op.Columns = 3;
    op.Rows = 2;
    op.Offset = DoublePoint(40, 30);
    const int steps = Doc.UndoStepCount();
    ApplyTransformOp(Doc, op);
    EXPECT_EQ(Doc.FigureCount(), 2 + 5);
    EXPECT_EQ(Doc.UndoStepCount(), steps + 1);
    // A single undo removes all five copies.
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 2);
}

} // namespace
