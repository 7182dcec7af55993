// The command line: verbs, argument splitting, relative numbers, units and
// the three messages.
#include "VexalSupport.h"

#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Polyline.h"

#include <cmath>
#include <numbers>

namespace {

const QString kUnknown = QStringLiteral("unbekanntes Kommando");
const QString kWrong = QStringLiteral("falscher Parameter für diese Kommando");
const QString kInvalid = QStringLiteral("ungültiger Parameter");

class VexalVerbalTest : public VexalTest {
protected:
    void Run(const char* text) { Doc.ExecuteVerbalCommand(QString::fromUtf8(text)); }
    void ExpectBounds(const TFigure* figure, double minX, double minY, double maxX, double maxY) {
        ASSERT_NE(figure, nullptr);
        double x2 = 0, y2 = 0, x1 = 0, y1 = 0;
        figure->GetBounds(x2, y2, x1, y1);
        EXPECT_NEAR(x1, minX, 1e-6);
        EXPECT_NEAR(y1, minY, 1e-6);
        EXPECT_NEAR(x2, maxX, 1e-6);
        EXPECT_NEAR(y2, maxY, 1e-6);
    }
};

TEST_F(VexalVerbalTest, StartsInCentimetresDegreesAndPageScale) {
    EXPECT_EQ(Doc.VerbalUnit(), TVexal::TVerbalUnit::Centimetre);
    EXPECT_EQ(Doc.VerbalAngle(), TVexal::TVerbalAngle::Degree);
    EXPECT_FALSE(Doc.VerbalRealScale());
    EXPECT_EQ(Doc.VerbalLastPoint(), (TDoublePoint{0, 0, 0}));
}

// line 10,10,20,10 in centimetres; mm, then line 5,5 from the last point;
// >5,0 and <2,1 relative to it.
TEST_F(VexalVerbalTest, LinesContinueFromTheLastPoint) {
    Run("line 10,10,20,10");
    ASSERT_EQ(Doc.FigureCount(), 1);
    ExpectPoint(Last(), 1, 100, 100);
    ExpectPoint(Last(), 2, 200, 100);
    EXPECT_TRUE(Last()->FSelected);
    EXPECT_EQ(Doc.VerbalLastPoint(), (TDoublePoint{20, 10, 0}));

    Run("mm");
    Run("line 5,5");
    ASSERT_EQ(Doc.FigureCount(), 2);
    ExpectPoint(Last(), 1, 20, 10);
    ExpectPoint(Last(), 2, 5, 5);

    Run("LINE >5,0");
    ASSERT_EQ(Doc.FigureCount(), 3);
    ExpectPoint(Last(), 1, 5, 5);
    ExpectPoint(Last(), 2, 10, 5);

    Run("Line <2,1");
    ASSERT_EQ(Doc.FigureCount(), 4);
    ExpectPoint(Last(), 2, 8, 4);

    // The relative mode holds from its argument on: x absolute, y relative.
    Run("line 1,>1");
    ExpectPoint(Last(), 1, 8, 4);
    ExpectPoint(Last(), 2, 1, 5);
    EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(VexalVerbalTest, SeparatorsNumbersAndArgumentCounts) {
    Run("mm");
    const struct {
        const char* Text;
        bool Creates;
        double X2, Y2;
    } cases[] = {
        {"line 10 20", true, 10, 20},         // a blank separates too
        {"line 2.5,3.5", true, 2.5, 3.5},     // decimal point in any locale
        {"line abc,5", true, 0, 5},           // unreadable lengths count as 0
        {"line 10,,20", false, 0, 0},         // two separators: an empty argument
        {"line 10  20", false, 0, 0},
        {"line 1,2,3", false, 0, 0},
        {"line", false, 0, 0},
        {"  line 3,4  ", true, 3, 4},         // blanks around the line do not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Ui.Reset();
        const int before = Doc.FigureCount();
        Run(c.Text);
        if (c.Creates) {
            ASSERT_EQ(Doc.FigureCount(), before + 1);
            ExpectPoint(Last(), 2, c.X2, c.Y2);
            EXPECT_TRUE(Ui.Messages().empty());
        } else {
            EXPECT_EQ(Doc.FigureCount(), before);
            EXPECT_EQ(Ui.Messages(), std::vector<QString>{kWrong});
        }
    }
    // Every message is a plain message box.
    Ui.Reset();
    Run("hello");
    ASSERT_EQ(Ui.Calls().size(), 1u);
    EXPECT_EQ(Ui.Calls()[0].Kind, TUiCallKind::Message);
    EXPECT_EQ(Ui.Calls()[0].Text, kUnknown);
    Ui.Reset();
    Run("");
    Run("   ");
    EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(VexalVerbalTest, ShapesWithTheirArguments) {
    Run("mm");
    Run("rect 10,20,30,40");
    ExpectBounds(Last(), 10, 20, 30, 40);
    Run("circ 50,50,5");
    auto* circle = dynamic_cast<TCircle*>(Last());
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->Radius(), 5);
    ExpectPoint(circle, 1, 50, 50);
    // Each argument moved the last point: x became the radius.
    EXPECT_EQ(Doc.VerbalLastPoint(), (TDoublePoint{5, 50, 0}));
    Run("ellipse 50,50,20,10");
    ExpectBounds(Last(), 30, 40, 70, 60);
    Run("elp 50,50,20,10,1");
    EXPECT_EQ(Ui.Messages(), std::vector<QString>{kWrong});

    Ui.Reset();
    Run("polyline 0,0,10");
    Run("polyline 0,0");
    EXPECT_EQ(Ui.Messages(), (std::vector<QString>{kWrong, kWrong}));
    const int before = Doc.FigureCount();
    Run("polygon 0,0,10,0,10,10");
    ASSERT_EQ(Doc.FigureCount(), before + 1);
    auto* triangle = dynamic_cast<TPolyline*>(Last());
    ASSERT_NE(triangle, nullptr);
    EXPECT_TRUE(triangle->Closed());
    EXPECT_EQ(triangle->NodeCount(), 3);
    Run("polyline 0,0,10,0,10,10,0,10");
    auto* open = dynamic_cast<TPolyline*>(Last());
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->Closed());
    EXPECT_EQ(open->NodeCount(), 4);
}

TEST_F(VexalVerbalTest, ArcsTakeDegreesOrRadians) {
    Run("mm");
    Run("arc 0,0,10,90");
    auto* arc = dynamic_cast<TArc*>(Last());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->StartAngle(), 0, 1e-9);
    EXPECT_NEAR(arc->EndAngle(), std::numbers::pi / 2, 1e-9);
    Run("arc 0,0,10,45,180");
    arc = dynamic_cast<TArc*>(Last());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->StartAngle(), std::numbers::pi / 4, 1e-9);
    EXPECT_NEAR(arc->EndAngle(), std::numbers::pi, 1e-9);
    Run("rad");
    Run("arc 0,0,10,1.5");
    arc = dynamic_cast<TArc*>(Last());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->EndAngle(), 1.5, 1e-9);
    const int count = Doc.FigureCount();
    Run("arc 0,0,10,x");
    Run("arc 0,0,10");
    EXPECT_EQ(Doc.FigureCount(), count);
    EXPECT_EQ(Ui.Messages(), (std::vector<QString>{kInvalid, kWrong}));
}

// rot 45 about the centre of the selection rectangle; rot 45,1 is refused.
TEST_F(VexalVerbalTest, RotateAndMoveTheSelection) {
    AddLine(0, 0, 20, 0);
    Run("rot 45");
    const TDoublePoint p1 = Last()->GetPoint(1);
    const TDoublePoint p2 = Last()->GetPoint(2);
    EXPECT_NEAR((p1.X + p2.X) / 2, 10, 1e-9);
    EXPECT_NEAR((p1.Y + p2.Y) / 2, 0, 1e-9);
    EXPECT_NEAR(std::abs(p2.X - p1.X), 20 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(std::abs(p2.Y - p1.Y), 20 / std::sqrt(2.0), 1e-9);
    Run("rot 45,1");
    Run("rot zehn");
    EXPECT_EQ(Ui.Messages(), (std::vector<QString>{kWrong, kInvalid}));
    EXPECT_EQ(Last()->GetPoint(1), p1);

    // Rounded to whole degrees: 44.6 turns by 45, back to the start.
    Run("rot -44.6");
    ExpectPoint(Last(), 1, 0, 0);
    ExpectPoint(Last(), 2, 20, 0);

    Run("move 1,2"); // centimetres
    ExpectPoint(Last(), 1, 10, 20);
    Doc.DeselectAll(0);
    Run("sall");
    EXPECT_EQ(SelectedFlags(), 1);
    Ui.Reset();
    Run("selectall 1");
    EXPECT_EQ(Ui.Messages(), std::vector<QString>{kWrong});
}

// rsc 100 divides lengths by the map scale; psc ends it.
TEST_F(VexalVerbalTest, RealScaleDividesByTheMapScale) {
    Run("rsc 100");
    EXPECT_EQ(Doc.MapScale(), 100);
    EXPECT_TRUE(Doc.VerbalRealScale());
    Run("line 0,0,100,50"); // centimetres at 1:100
    ExpectPoint(Last(), 2, 10, 5);
    Run("mm");
    Run("line 0,0,100,50");
    ExpectPoint(Last(), 2, 1, 0.5);
    Run("realscale");
    EXPECT_EQ(Doc.MapScale(), 100);
    Run("psc");
    EXPECT_FALSE(Doc.VerbalRealScale());
    Run("line 0,0,100,50");
    ExpectPoint(Last(), 2, 100, 50);
    Run("rsc 0");
    Run("rsc x");
    EXPECT_EQ(Ui.Messages(), (std::vector<QString>{kInvalid, kInvalid}));
    EXPECT_EQ(Doc.MapScale(), 100);
    Run("cm");
    EXPECT_EQ(Doc.VerbalUnit(), TVexal::TVerbalUnit::Centimetre);
    Run("SETMM");
    EXPECT_EQ(Doc.VerbalUnit(), TVexal::TVerbalUnit::Millimetre);
    Run("setrad");
    EXPECT_EQ(Doc.VerbalAngle(), TVexal::TVerbalAngle::Radian);
    Run("DEG");
    EXPECT_EQ(Doc.VerbalAngle(), TVexal::TVerbalAngle::Degree);
}

// Numbers at the end of the range make no figure and leave the last point a number.
TEST_F(VexalVerbalTest, NumbersBeyondTheRangeAreRefused) {
    Run("line 1e308,1e308"); // centimetres: ten times that is beyond the range
    Run("mm");
    Run("line 1e308,0,>1e308,0"); // the sum is beyond the range
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Ui.Messages(), (std::vector<QString>{kInvalid, kInvalid}));
    EXPECT_TRUE(std::isfinite(Doc.VerbalLastPoint().X));
    EXPECT_TRUE(std::isfinite(Doc.VerbalLastPoint().Y));
}

TEST_F(VexalVerbalTest, EveryCommandEndsWithRefresh) {
    int refreshes = 0;
    Doc.OnRefresh = [&](TVexal*) { ++refreshes; };
    Run("hello");
    EXPECT_GE(refreshes, 1);
    const int after = refreshes;
    Run("mm");
    EXPECT_GT(refreshes, after);
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_FALSE(Doc.Updated());
}

// A locked control (a bulk change, as the batch run makes one) skips the
// paint after each command; the selection list and its channels catch up
// when a numbered command runs and when painting comes back.
TEST_F(VexalVerbalTest, ALockedControlCatchesUpWithTheSelection) {
    Run("mm");
    Run("line 10,10,20,10");
    Doc.SetLocked(true);
    Run("rect 0,0,5,5");
    Run("circ 30,30,2");
    EXPECT_EQ(Doc.FigureCount(), 3);
    const TEventEngine* group = Doc.FindEventEngine(179);
    ASSERT_NE(group, nullptr);

    Doc.ExecuteTBCommand(12); // the selection tool
    EXPECT_EQ(Doc.SelectedCount(), 3);
    EXPECT_TRUE(group->CEnable);

    Doc.SetLocked(false);
    Doc.DeselectAll(0);
    Doc.Refresh();
    EXPECT_EQ(Doc.SelectedCount(), 0);
    EXPECT_FALSE(group->CEnable);
}

} // namespace
