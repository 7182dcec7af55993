// Drawing every dimension class with the mouse tools of the drawing control.
#include "MouseToolsSupport.h"

#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/LinearDimLines.h"
#include "model/dimensions/OwnedDimensions.h"

#include <numbers>

namespace {

TEST_F(MouseToolsTest, EveryDimensionClassIsDrawnClickByClick) {
    // Clicks are the mouse positions; Points are the figure's control points after the last click,
    // and they differ where the class moves a point: the third point of THDimLine goes to the
    // middle x 25, the one of TVDimLine to the middle y 25, and the one of TADimLine from x 35 to
    // x 25.
    struct TCase {
        const char* ClassName;
        std::vector<TDoublePoint> Clicks;
        std::vector<TDoublePoint> Points;
    };
    const TCase cases[] = {
        {"THDimLine", {DoublePoint(10, 10), DoublePoint(40, 10), DoublePoint(12, 0)},
         {DoublePoint(10, 10), DoublePoint(40, 10), DoublePoint(25, 0)}},
        {"TVDimLine", {DoublePoint(10, 10), DoublePoint(10, 40), DoublePoint(0, 12)},
         {DoublePoint(10, 10), DoublePoint(10, 40), DoublePoint(0, 25)}},
        {"TADimLine", {DoublePoint(10, 10), DoublePoint(40, 10), DoublePoint(35, 20)},
         {DoublePoint(10, 10), DoublePoint(40, 10), DoublePoint(25, 20)}},
        {"TCDimLine", {DoublePoint(10, 10), DoublePoint(30, 10)}, {DoublePoint(10, 10), DoublePoint(30, 10)}},
        {"TArcDimLine", {DoublePoint(30, 30), DoublePoint(50, 30), DoublePoint(30, 50)},
         {DoublePoint(30, 30), DoublePoint(50, 30), DoublePoint(30, 50)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        Doc.SetTool(ToolKind::Figure, QString::fromLatin1(c.ClassName));
        // Clearing the undo list lets each case expect exactly one step for the finished figure.
        Doc.ClearUndoList();
        for (std::size_t k = 0; k < c.Clicks.size(); ++k) {
            // Before every click after the first, the cursor moves to the click position, so the
            // rubber band can be checked while the figure is still being drawn.
            if (k > 0) {
                Move(c.Clicks[k].X, c.Clicks[k].Y);
                // The rubber band is a dimension of the class itself, drawn as a shape only.
                ASSERT_NE(Doc.Rubber(), nullptr);
                EXPECT_EQ(Doc.Rubber()->Class().Name, QString::fromLatin1(c.ClassName));
                EXPECT_FALSE(Doc.Rubber()->FPersistent);
                EXPECT_TRUE(DimensionTextOf(*Doc.Rubber()).isEmpty());
            }
            Click(c.Clicks[k].X, c.Clicks[k].Y);
        }
        ASSERT_EQ(Doc.FigureCount(), 1);
        TFigure* made = Doc.GetFigure(0);
        EXPECT_EQ(made->Class().Name, QString::fromLatin1(c.ClassName));
        EXPECT_TRUE(made->FPersistent);
        EXPECT_TRUE(made->FSelected);
        EXPECT_FALSE(DimensionTextOf(*made).isEmpty());
        for (std::size_t i = 0; i < c.Points.size(); ++i) {
            EXPECT_NEAR(made->GetPoint(static_cast<int>(i) + 1).X, c.Points[i].X, 1e-4) << i;
            EXPECT_NEAR(made->GetPoint(static_cast<int>(i) + 1).Y, c.Points[i].Y, 1e-4) << i;
        }
        // The whole drawing is one undo step that leaves the tool idle, and undoing it removes the
        // figure, so the next case starts from an empty drawing.
        EXPECT_EQ(Doc.UndoStepCount(), 1);
        EXPECT_TRUE(Doc.Idle());
        Doc.UnDo();
        EXPECT_EQ(Doc.FigureCount(), 0);
    }
}

TEST_F(MouseToolsTest, ShortHorizontalDimensionPutsItsTextBesideTheEnd) {
    Doc.SetTool(ToolKind::Figure, QStringLiteral("THDimLine"));
    Click(10, 10);
    Move(18, 10);
    Click(18, 10);
    Move(14, 0);
    Click(14, 0);
    // 8 units apart.
    ASSERT_EQ(Doc.FigureCount(), 1);
    auto* d = dynamic_cast<THDimLine*>(Doc.GetFigure(0));
    ASSERT_NE(d, nullptr);
    // Labeling 2 is the value this 8-unit length is expected to choose.
    EXPECT_EQ(d->FLabeling, 2);
    // A double click on it asks for a label.
    Ui.EnterText(QStringLiteral("kurz"));
    QImage image;
    Doc.PaintTo(image);
    Doc.SetTool(ToolKind::Select, QString());
    // On the extension line at P1 (the text is beside the end, no line between).
    Press(10, 5);
    Release(10, 5);
    // The press and release on the extension line select the dimension, and the double click then
    // opens the label prompt.
    Doc.DoSurfaceDblClick();
    EXPECT_EQ(d->DimensionText(), QStringLiteral("kurz"));
}

} // namespace
