// The transform tools committed on a real drawing: driven as the mouse tool
// drives them (rubber, moves and clicks, commit), with the document's
// selection operations doing the work.

#include "DocumentFixture.h"

#include "document/tools/TransformTool.h"
#include "model/tools/ArrayRect.h"
#include "model/tools/MoveTools.h"
#include "model/tools/RotateTools.h"
#include "platform/QtCanvas.h"

#include <cmath>
#include <numbers>

namespace {


// Extends DocumentTest with a driver that feeds a tool class a scripted list of points and commits
// the result the way the mouse tool does, plus a point comparison to within 1e-9.
class TransformToolsTest : public DocumentTest {
protected:
    // The first point makes the rubber; each further point is a move there
    // and then a click there. The rubber must be complete at the last one.
    void Apply(const TFigureClass& cls, const std::vector<TDoublePoint>& points) {
        std::unique_ptr<TFigure> rubber = CreateRubber(cls, points.front().X, points.front().Y);
        ASSERT_NE(rubber, nullptr);
        bool complete = false;
        // Point i counts as i clicks made so far: it is moved to with i and clicked as click i+1.
        // With two points, the second gets RubberMove(1) and then RubberClick(2).
        for (std::size_t i = 1; i < points.size(); ++i) {
            const int clicks = static_cast<int>(i);
            rubber->RubberMove(clicks, points[i].X, points[i].Y);
            complete = rubber->RubberClick(clicks + 1, points[i].X, points[i].Y);
            // Only the click on the last point may report the rubber complete; an earlier
            // completion fails and reports its index.
            EXPECT_EQ(complete, i + 1 == points.size()) << i;
        }
        ASSERT_TRUE(complete);
        // The commit must hand back no figure; the drawing is changed only by the transform op
        // applied below.
        EXPECT_EQ(CommitRubber(cls, &Doc, Doc.LayerAt(0), rubber.get()), nullptr);
        // The mouse tool's commit: the mirror copies with Shift held at the last press.
        if (const std::optional<TTransformOp> op = TransformOpOf(cls, rubber.get(), Doc.LastPressShift()))
            ApplyTransformOp(Doc, *op);
    }
    static void ExpectNear(const TDoublePoint& actual, double x, double y) {
        EXPECT_NEAR(actual.X, x, 1e-9);
        EXPECT_NEAR(actual.Y, y, 1e-9);
    }
};

} // namespace

TEST_F(TransformToolsTest, DocumentRegistersTheToolsInTheOrderOfItsClassList) {
    QStringList registered;
    // Classes missing from the document's list are ignored, and a name registered twice is kept
    // once.
    for (const TFigureClass* cls : RegisteredFigureClasses())
        if (TVXDrawing::DocumentClassNames().contains(cls->Name) && !registered.contains(cls->Name))
            registered << cls->Name;
    // The registered classes keep the list's relative order.
    int last = -1;
    // Each name's index in the class list must be larger than the one before, so registration
    // keeps the list's relative order.
    for (const QString& name : registered) {
        const int at = static_cast<int>(TVXDrawing::DocumentClassNames().indexOf(name));
        EXPECT_GT(at, last) << name.toStdString();
        last = at;
    }
    for (const char* name : {"TRotate", "TMove", "TDuplicate", "TDuplicateAsBezier", "TMirror", "TArrayPol",
                             "TArrayRect", "TKnife"})
        EXPECT_TRUE(registered.contains(QString::fromLatin1(name))) << name;
    // TRotate must be registered right after TBlock, and TKnife must be the last registered class.
    EXPECT_EQ(registered.indexOf("TRotate"), registered.indexOf("TBlock") + 1);
    EXPECT_EQ(registered.back(), QStringLiteral("TKnife"));
}

TEST_F(TransformToolsTest, MoveCopyAndOutlineCopyByTheDraggedOffset) {
    TFigure* line = AddLine(0, 0, 0, 10, 0, 0, true);
    // Dragging from (10,10) to (25,5) gives the offset (15,-5), so the line (0,0)-(10,0) ends at
    // (15,-5)-(25,-5).
    Apply(TMove::StaticClass(), {DoublePoint(10, 10), DoublePoint(25, 5)});
    ASSERT_EQ(Doc.FigureCount(), 1);
    ExpectNear(line->GetPoint(1), 15, -5);
    ExpectNear(line->GetPoint(2), 25, -5);

    // With the offset (0,20), the original stays at (15,-5) and the new copy at index 1 starts at
    // (15,15).
    Apply(TDuplicate::StaticClass(), {DoublePoint(0, 0), DoublePoint(0, 20)});
    ASSERT_EQ(Doc.FigureCount(), 2);
    ExpectNear(line->GetPoint(1), 15, -5);
    ExpectNear(Doc.GetFigure(1)->GetPoint(1), 15, 15);

    // Only the original line is selected before this step, so exactly one copy is made, whatever
    // the duplicate left selected; (15,-5) plus (5,0) gives (20,-5).
    Doc.DeselectAll(0);
    Doc.SelectFigure(line);
    Apply(TDuplicateAsBezier::StaticClass(), {DoublePoint(0, 0), DoublePoint(5, 0)});
    ASSERT_EQ(Doc.FigureCount(), 3);
    EXPECT_TRUE(Doc.GetFigure(2)->IsPolyline());
    ExpectNear(Doc.GetFigure(2)->GetPoint(1), 20, -5);
}

TEST_F(TransformToolsTest, RotateByPlusOrMinusAQuarterTurn) {
    struct TCase {
        TDoublePoint Target;
        TDoublePoint End;
    };
    for (const TCase& c :
         {TCase{DoublePoint(0, 10), DoublePoint(0, 20)}, TCase{DoublePoint(0, -10), DoublePoint(0, -20)}}) {
        SCOPED_TRACE(c.Target.Y);
        Doc.Clear(0, false);
        TFigure* line = AddLine(0, 10, 0, 20, 0, 0, true);
        // Centre (0,0), reference (10,0) and a target of (0,±10) give a turn of ±90°, which takes
        // the end (20,0) to (0,±20).
        Apply(TRotate::StaticClass(), {DoublePoint(0, 0), DoublePoint(10, 0), c.Target});
        ExpectNear(line->GetPoint(2), c.End.X, c.End.Y);
    }
}

TEST_F(TransformToolsTest, RectangularArrayMakesEveryCellButTheFirst) {
    AddLine(0, 0, 0, 2, 2, 0, true);
    // The expected count and last corner fit a grid with steps of 10 by 20 that reaches (30,40):
    // four columns by three rows make 12 figures, the original included.
    Apply(TArrayRect::StaticClass(), {DoublePoint(0, 0), DoublePoint(10, 3), DoublePoint(4, 20),
                                      DoublePoint(30, 1), DoublePoint(2, 40)});
    EXPECT_EQ(Doc.FigureCount(), 12);
    ExpectNear(Doc.GetFigure(11)->GetPoint(1), 30, 40);

    // The second click straight above the first: a single column of 3.
    Doc.Clear(0, false);
    AddLine(0, 0, 0, 2, 2, 0, true);
    // A second click at x 0 gives a column step of 0, so all three figures stay at X 0.
    Apply(TArrayRect::StaticClass(),
          {DoublePoint(0, 0), DoublePoint(0, 3), DoublePoint(4, 20), DoublePoint(30, 1), DoublePoint(2, 40)});
    ASSERT_EQ(Doc.FigureCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Doc.GetFigure(i)->GetPoint(1).X, 0, 1e-9);
}

TEST_F(TransformToolsTest, PolarArrayCopiesRoundTheCircleAndAZeroAngleDoesNothing) {
    struct TCase {
        double Angle;
        int Figures;
    };
    // A quarter turn fits four figures in a full circle. Just over 2π/3 fits three, because a
    // fourth would pass a full turn.
    for (const TCase& c : {TCase{std::numbers::pi / 2, 4}, TCase{2 * std::numbers::pi / 3 + 0.01, 3}}) {
        SCOPED_TRACE(c.Angle);
        Doc.Clear(0, false);
        AddLine(0, 10, 0, 20, 0, 0, true);
        // The target sits on radius 10 at the case's angle, measured from the reference ray
        // through (10,0).
        const TDoublePoint target = DoublePoint(10 * std::cos(c.Angle), 10 * std::sin(c.Angle));
        Apply(TArrayPol::StaticClass(), {DoublePoint(0, 0), DoublePoint(10, 0), target});
        EXPECT_EQ(Doc.FigureCount(), c.Figures);
    }
    // Copies by π/2, π and 3π/2.
    Doc.Clear(0, false);
    AddLine(0, 10, 0, 20, 0, 0, true);
    Apply(TArrayPol::StaticClass(), {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(0, 10)});
    ASSERT_EQ(Doc.FigureCount(), 4);
    // The point (10,0) is turned by π/2, π and 3π/2.
    ExpectNear(Doc.GetFigure(1)->GetPoint(1), 0, 10);
    ExpectNear(Doc.GetFigure(2)->GetPoint(1), -10, 0);
    ExpectNear(Doc.GetFigure(3)->GetPoint(1), 0, -10);

    // Both clicks on one ray: no copies and no undo step.
    Doc.Clear(0, false);
    AddLine(0, 10, 0, 20, 0, 0, true);
    const int steps = Doc.UndoStepCount();
    // (30,0) lies on the same ray as (10,0), so the angle is 0. The test requires neither a copy
    // nor a new undo step.
    Apply(TArrayPol::StaticClass(), {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(30, 0)});
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.UndoStepCount(), steps);
}

TEST_F(TransformToolsTest, MirrorMovesTheOriginalsOrMirrorsCopiesWithShift) {
    TFigure* line = AddLine(0, 10, 5, 20, 5, 0, true);
    Doc.SetLastPressShift(false);
    // Without Shift, the axis through (0,0) and (10,0) mirrors the line (10,5)-(20,5) in place,
    // giving (10,-5).
    Apply(TMirror::StaticClass(), {DoublePoint(0, 0), DoublePoint(10, 0)});
    ASSERT_EQ(Doc.FigureCount(), 1);
    ExpectNear(line->GetPoint(1), 10, -5);

    Doc.SetLastPressShift(true);
    EXPECT_TRUE(Doc.LastPressShift());
    // With Shift, the vertical axis through (0,0) and (0,10) mirrors a copy, so (10,-5) gives
    // (-10,-5).
    Apply(TMirror::StaticClass(), {DoublePoint(0, 0), DoublePoint(0, 10)});
    ASSERT_EQ(Doc.FigureCount(), 2);
    ExpectNear(line->GetPoint(1), 10, -5); // the original stays
    ExpectNear(Doc.GetFigure(1)->GetPoint(1), -10, -5);
}

TEST_F(TransformToolsTest, KnifeCutsAPolylineItCrosses) {
    AddPolyline(0, {DoublePoint(0, 0), DoublePoint(20, 0), DoublePoint(20, 20)}, true);
    AddLine(0, 50, 50, 60, 60, 0, true); // not crossed: stays
    // The knife from (10,-5) to (10,5) crosses the polyline's first segment at (10,0). The line
    // far away is not crossed.
    Apply(TKnife::StaticClass(), {DoublePoint(10, -5), DoublePoint(10, 5)});
    ASSERT_EQ(Doc.FigureCount(), 3);
    // The untouched line stays at index 0, and the two pieces of the polyline follow it, both
    // selected.
    EXPECT_EQ(Doc.GetFigure(0)->Class().Name, QStringLiteral("TLine"));
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(Doc.GetFigure(i)->FSelected);
    // The pieces meet where the knife crossed.
    int endsAtCut = 0;
    // Exactly two piece ends must lie at (10,0), where the knife crossed.
    for (int i = 1; i < 3; ++i)
        for (const TDoublePoint& p : {Doc.GetFigure(i)->FirstPoint(), Doc.GetFigure(i)->LastPoint()})
            if (std::abs(p.X - 10) < 1e-9 && std::abs(p.Y) < 1e-9) ++endsAtCut;
    EXPECT_EQ(endsAtCut, 2);
}

// Each tool's feedback must change the image when drawn once and give back the exact pixels when
// drawn a second time.
TEST_F(TransformToolsTest, FeedbackDrawnTwiceRestoresThePixels) {
    QImage before;
    Doc.PaintTo(before);
    for (const TFigureClass* cls :
         {&TMove::StaticClass(), &TMirror::StaticClass(), &TKnife::StaticClass(), &TRotate::StaticClass(),
          &TArrayPol::StaticClass(), &TArrayRect::StaticClass()}) {
        SCOPED_TRACE(cls->Name.toStdString());
        QImage image = before.copy();
        TQtCanvas canvas(&image);
        TFigureEngine& engine = *Doc.Engine();
        // The engine is pointed at a canvas over a copy of the picture, and its own canvas is put
        // back before the comparison.
        TCanvas* old = engine.Canvas();
        engine.SetCanvas(&canvas);
        std::unique_ptr<TFigure> rubber = CreateRubber(*cls, 10, 10);
        ASSERT_NE(rubber, nullptr);
        const TDoublePoint moves[] = {DoublePoint(40, 15), DoublePoint(20, 50), DoublePoint(80, 12),
                                      DoublePoint(14, 90)};
        // Four move-and-click pairs give the tool five points, which is enough for the rectangular
        // array. Completion is not checked here, so tools that finish sooner still receive the
        // later calls.
        for (int i = 0; i < 4; ++i) {
            rubber->RubberMove(i + 1, moves[i].X, moves[i].Y);
            rubber->RubberClick(i + 2, moves[i].X, moves[i].Y);
        }
        rubber->Draw(engine, false);
        EXPECT_NE(image, before);
        rubber->Draw(engine, false);
        engine.SetCanvas(old);
        EXPECT_EQ(image, before);
    }
}
