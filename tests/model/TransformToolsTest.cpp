// The transform tools: their rubbers, the points each click and move sets
// and the feedback they draw. The operation each performs is the mouse
// tool's (tests/document/TransformToolOpsTest.cpp).

#include "support/FakeDocument.h"

#include "model/tools/ArrayRect.h"
#include "model/tools/MoveTools.h"
#include "model/tools/RotateTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {


// Drives a tool as the mouse tool does: the first point creates the rubber,
// every further point is a move to it and then a click there. Returns the
// click number that completed the rubber (0 when none did).
int Drive(TFigure& rubber, const std::vector<TDoublePoint>& further) {
    int clickNo = 1;
    for (const TDoublePoint& p : further) {
        rubber.RubberMove(clickNo, p.X, p.Y);
        ++clickNo;
        if (rubber.RubberClick(clickNo, p.X, p.Y)) return clickNo;
    }
    return 0;
}

// An engine that keeps the lines drawn and the pen mode they were drawn in.
class TLineEngine : public TRecordingEngine {
public:
    struct TLineCall {
        TDoublePoint A, B;
        TColor Color;
        int Width;
        TRowStyle RowStyle;
        TPenStyle Style;
        bool Xor;
    };
    void SetPenMode(TPenMode mode) override {
        TFigureEngine::SetPenMode(mode);
        Xor = mode == TPenMode::pmXor;
    }
    void DrawRowEnds(TColor color, int width, double, double, TRowStyle rowStyle, TPenStyle style,
                     const TDoublePoint& p1, const TDoublePoint& p2, TRegionSlot*) override {
        // The engine takes the segment from P2 to P1.
        Lines.push_back({p2, p1, color, width, rowStyle, style, Xor});
    }
    bool Xor = false;
    std::vector<TLineCall> Lines;
};

void ExpectFeedbackPen(const TLineEngine::TLineCall& line, TPenStyle style) {
    EXPECT_TRUE(line.Xor);
    EXPECT_EQ(line.Color, 0x00FF00);
    EXPECT_EQ(line.Width, 1);
    EXPECT_EQ(line.RowStyle, TRowStyle::rsNone);
    EXPECT_EQ(line.Style, style);
}

} // namespace

TEST(TransformTools, EachToolMakesARubberOfItsOwnClassWithEveryPointAtTheClick) {
    struct TCase {
        const TFigureClass* Cls;
        const char* RubberClass;
        int Points;
    };
    const TCase cases[] = {
        {&TMove::StaticClass(), "TMove", 2},
        {&TDuplicate::StaticClass(), "TDuplicate", 2},
        {&TDuplicateAsBezier::StaticClass(), "TDuplicateAsBezier", 2},
        {&TMirror::StaticClass(), "TMirror", 2},
        {&TKnife::StaticClass(), "TMirror", 2}, // the knife's line is given with a mirror rubber
        {&TRotate::StaticClass(), "TRotate", 3},
        {&TArrayPol::StaticClass(), "TArrayPol", 3},
        {&TArrayRect::StaticClass(), "TArrayRect", 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Cls->Name.toStdString());
        std::unique_ptr<TFigure> rubber = CreateRubber(*c.Cls, 7, -2);
        ASSERT_NE(rubber, nullptr);
        EXPECT_EQ(rubber->Class().Name, QString::fromLatin1(c.RubberClass));
        EXPECT_EQ(rubber->PointCount(), c.Points);
        for (int i = 1; i <= c.Points; ++i)
            EXPECT_EQ(rubber->GetPoint(i), DoublePoint(7, -2)) << i;
        EXPECT_FALSE(rubber->FPersistent);
        EXPECT_EQ(rubber->FDrawing, nullptr);
        EXPECT_EQ(rubber->FLayer, nullptr);
    }
    // A knife's rubber never snaps.
    auto knife = CreateRubber(TKnife::StaticClass(), 0, 0);
    ASSERT_NE(knife, nullptr);
    EXPECT_FALSE(dynamic_cast<TMirror&>(*knife).FStraight);
}

TEST(TransformTools, TheSecondPointFollowsTheMouseUntilTheSecondClick) {
    auto rubber = CreateRubber(TMove::StaticClass(), 1, 1);
    ASSERT_NE(rubber, nullptr);
    rubber->RubberMove(1, 4, 5);
    EXPECT_EQ(rubber->GetPoint(2), DoublePoint(4, 5));
    EXPECT_FALSE(rubber->RubberClick(1, 9, 9));
    EXPECT_TRUE(rubber->RubberClick(2, 6, 7));
    EXPECT_EQ(rubber->GetPoint(1), DoublePoint(1, 1));
    EXPECT_EQ(rubber->GetPoint(2), DoublePoint(6, 7));
    // After completion a stray move changes nothing.
    rubber->RubberMove(2, 50, 50);
    EXPECT_EQ(rubber->GetPoint(2), DoublePoint(6, 7));
}

TEST(TransformTools, RectangularArrayMovesAndClicksSetTheirPoints) {
    auto rubber = CreateRubber(TArrayRect::StaticClass(), 0, 0);
    ASSERT_NE(rubber, nullptr);
    rubber->RubberMove(1, 10, 1);
    EXPECT_EQ(rubber->GetPoint(2), DoublePoint(10, 1));
    EXPECT_EQ(rubber->GetPoint(4), DoublePoint(10, 1));
    EXPECT_FALSE(rubber->RubberClick(2, 11, 1));
    rubber->RubberMove(2, 2, 20);
    EXPECT_EQ(rubber->GetPoint(3), DoublePoint(2, 20));
    EXPECT_EQ(rubber->GetPoint(5), DoublePoint(2, 20));
    EXPECT_EQ(rubber->GetPoint(4), DoublePoint(11, 1)); // the click set it
    EXPECT_FALSE(rubber->RubberClick(3, 2, 21));
    rubber->RubberMove(3, 40, 3);
    EXPECT_EQ(rubber->GetPoint(4), DoublePoint(40, 3));
    EXPECT_EQ(rubber->GetPoint(5), DoublePoint(2, 21));
    EXPECT_FALSE(rubber->RubberClick(4, 41, 3));
    rubber->RubberMove(4, 4, 60);
    EXPECT_EQ(rubber->GetPoint(5), DoublePoint(4, 60));
    EXPECT_TRUE(rubber->RubberClick(5, 4, 61));
    EXPECT_EQ(rubber->GetPoint(2), DoublePoint(11, 1));
    EXPECT_EQ(rubber->GetPoint(3), DoublePoint(2, 21));
    EXPECT_EQ(rubber->GetPoint(4), DoublePoint(41, 3));
    EXPECT_EQ(rubber->GetPoint(5), DoublePoint(4, 61));
}

// The rubbers are feedback only: committing one makes no figure, with or
// without a document (the mouse tool performs the operation).
TEST(TransformTools, CommitWithoutDocumentDoesNothing) {
    for (const TFigureClass* cls :
         {&TMove::StaticClass(), &TMirror::StaticClass(), &TKnife::StaticClass(), &TRotate::StaticClass(),
          &TArrayPol::StaticClass(), &TArrayRect::StaticClass()}) {
        auto rubber = CreateRubber(*cls, 0, 0);
        EXPECT_EQ(CommitRubber(*cls, nullptr, nullptr, rubber.get()), nullptr);
        TFakeDocument doc;
        EXPECT_EQ(CommitRubber(*cls, &doc, nullptr, nullptr), nullptr);
        EXPECT_EQ(CommitRubber(*cls, &doc, doc.LayerAt(0), rubber.get()), nullptr);
    }
}

TEST(TransformTools, FeedbackIsDrawnInXorGreenWithoutLineEnds) {
    // Move and mirror: one dashed line P1–P2.
    for (const TFigureClass* cls : {&TMove::StaticClass(), &TMirror::StaticClass(), &TKnife::StaticClass()}) {
        SCOPED_TRACE(cls->Name.toStdString());
        auto rubber = CreateRubber(*cls, 1, 2);
        ASSERT_NE(rubber, nullptr);
        rubber->RubberMove(1, 8, 9);
        TLineEngine engine;
        rubber->Draw(engine, false);
        ASSERT_EQ(engine.Lines.size(), 1u);
        ExpectFeedbackPen(engine.Lines[0], TPenStyle::psDash);
        EXPECT_EQ(engine.Lines[0].A, DoublePoint(1, 2));
        EXPECT_EQ(engine.Lines[0].B, DoublePoint(8, 9));
    }
    // Rotation: P1–P2 and P1–P3, dashed.
    auto rotate = CreateRubber(TArrayPol::StaticClass(), 0, 0);
    ASSERT_NE(rotate, nullptr);
    Drive(*rotate, {DoublePoint(10, 0), DoublePoint(0, 10)});
    TLineEngine rotateEngine;
    rotate->Draw(rotateEngine, false);
    ASSERT_EQ(rotateEngine.Lines.size(), 2u);
    for (const auto& line : rotateEngine.Lines) {
        ExpectFeedbackPen(line, TPenStyle::psDash);
        EXPECT_EQ(line.A, DoublePoint(0, 0));
    }
    EXPECT_EQ(rotateEngine.Lines[0].B, DoublePoint(10, 0));
    EXPECT_EQ(rotateEngine.Lines[1].B, DoublePoint(0, 10));
}

TEST(TransformTools, RectangularArrayFeedbackHasTheExtentLinesAndATickPerStep) {
    auto rubber = CreateRubber(TArrayRect::StaticClass(), 0, 0);
    ASSERT_NE(rubber, nullptr);
    Drive(*rubber, {DoublePoint(10, 5), DoublePoint(5, 20), DoublePoint(30, 5), DoublePoint(5, 40)});
    TLineEngine engine;
    rubber->Draw(engine, false);
    ASSERT_EQ(engine.Lines.size(), 2u + 3u + 2u);
    for (const auto& line : engine.Lines)
        ExpectFeedbackPen(line, TPenStyle::psSolid);
    EXPECT_EQ(engine.Lines[0].B, DoublePoint(30, 0));
    EXPECT_EQ(engine.Lines[1].B, DoublePoint(0, 40));
    // Column ticks 3 mm either side of the base row, row ticks of the base column.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(engine.Lines[1 + i].A, DoublePoint(10.0 * i, -3));
        EXPECT_EQ(engine.Lines[1 + i].B, DoublePoint(10.0 * i, 3));
    }
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(engine.Lines[4 + i].A, DoublePoint(-3, 20.0 * i));
        EXPECT_EQ(engine.Lines[4 + i].B, DoublePoint(3, 20.0 * i));
    }
    // A step of 0 draws no ticks; a tiny step draws no more than the cap.
    auto flat = CreateRubber(TArrayRect::StaticClass(), 0, 0);
    Drive(*flat, {DoublePoint(0, 0), DoublePoint(0, 1e-9), DoublePoint(30, 0), DoublePoint(0, 40)});
    TLineEngine flatEngine;
    flat->Draw(flatEngine, false);
    EXPECT_EQ(flatEngine.Lines.size(), 2u + static_cast<std::size_t>(TArrayRect::kMaxFeedbackTicks));
}
