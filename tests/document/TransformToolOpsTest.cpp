// The operations the transform tools perform: a complete rubber, driven as
// the mouse tool drives it, and the operation on the selection it asks for
// (TransformOpOf), recorded as calls.

#include "support/FakeDocument.h"

#include "document/tools/TransformTool.h"
#include "model/figures/Line.h"
#include "model/tools/ArrayRect.h"
#include "model/tools/MoveTools.h"
#include "model/tools/RotateTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// One operation asked of the selection.
struct TToolCall {
    // The operation's name as the tests compare it; Args flattens the kind's numbers into one
    // vector so a single equality checks them all.
    QString Op;
    std::vector<double> Args;
    // Only the Mirror and Knife cases copy op.Copy here; every other kind keeps this default of
    // false.
    bool Copy = false;
};

// Translates a TTransformOp into a TToolCall by picking, per kind, the fields that kind uses: the
// offset for the move and duplicate kinds, P1 and the angle for Rotate and ArrayPolar, both points
// for Mirror and Knife.
TToolCall CallOf(const TTransformOp& op) {
    using TKind = TTransformOp::TKind;
    switch (op.Kind) {
    case TKind::Move: return {QStringLiteral("Move"), {op.Offset.X, op.Offset.Y}};
    case TKind::Duplicate: return {QStringLiteral("Duplicate"), {op.Offset.X, op.Offset.Y}};
    case TKind::DuplicateAsBezier: return {QStringLiteral("DuplicateAsBezier"), {op.Offset.X, op.Offset.Y}};
    case TKind::Rotate: return {QStringLiteral("Rotate"), {op.P1.X, op.P1.Y, op.Angle}};
    case TKind::Mirror: return {QStringLiteral("Mirror"), {op.P1.X, op.P1.Y, op.P2.X, op.P2.Y}, op.Copy};
    case TKind::Knife: return {QStringLiteral("Knife"), {op.P1.X, op.P1.Y, op.P2.X, op.P2.Y}, op.Copy};
    case TKind::ArrayPolar: return {QStringLiteral("ArrayPolar"), {op.P1.X, op.P1.Y, op.Angle}};
    // Columns and Rows are converted to double so they fit the shared Args vector, in the order
    // columns, rows, dx, dy that the rectangular-array cases expect.
    case TKind::ArrayRect:
        return {QStringLiteral("ArrayRect"),
                {double(op.Columns), double(op.Rows), op.Offset.X, op.Offset.Y}};
    }
    // Reached only for a kind the switch does not list, giving an empty name and no arguments.
    return {};
}

// Drives a tool as the mouse tool does: the first point creates the rubber,
// every further point is a move to it and then a click there. Returns the
// click number that completed the rubber (0 when none did).
int Drive(TFigure& rubber, const std::vector<TDoublePoint>& further) {
    // Creating the rubber counts as click 1, so with two further points the calls run move 1,
    // click 2, move 2, click 3, and a rubber that completes on the last click returns 3.
    int clickNo = 1;
    for (const TDoublePoint& p : further) {
        rubber.RubberMove(clickNo, p.X, p.Y);
        ++clickNo;
        // A true result from RubberClick means the rubber is complete, so no later point is fed to
        // it.
        if (rubber.RubberClick(clickNo, p.X, p.Y)) return clickNo;
    }
    return 0;
}

// Creates, drives and commits; the operations asked of the selection.
// `shift`: Shift held at the last press.
std::vector<TToolCall> RunTool(const TFigureClass& cls, const std::vector<TDoublePoint>& points,
                               bool shift = false, bool straight = false) {
    TFakeDocument doc;
    // The first point is the one the rubber is created at; Drive only sees the rest.
    std::unique_ptr<TFigure> rubber = CreateRubber(cls, points.front().X, points.front().Y);
    EXPECT_NE(rubber, nullptr);
    if (!rubber) return {};
    // The class comparison limits FStraight to rubbers made for the mirror class itself, even when
    // another class's rubber would also cast to TMirror.
    if (auto* mirror = dynamic_cast<TMirror*>(rubber.get()); mirror && &cls == &TMirror::StaticClass())
        mirror->FStraight = straight;
    // Click numbers equal a point's position counted from 1, so completing exactly on the last
    // point returns points.size().
    EXPECT_EQ(Drive(*rubber, std::vector<TDoublePoint>(points.begin() + 1, points.end())),
              static_cast<int>(points.size()));
    // The rubber itself makes no figure.
    EXPECT_EQ(CommitRubber(cls, &doc, doc.LayerAt(0), rubber.get()), nullptr);
    std::vector<TToolCall> calls;
    // The result has at most one call, and none when TransformOpOf yields no operation.
    if (const std::optional<TTransformOp> op = TransformOpOf(cls, rubber.get(), shift))
        calls.push_back(CallOf(*op));
    return calls;
}

} // namespace

// Dragging from (10, 10) to (25, 5) gives the offset (25 − 10, 5 − 10) = (15, −5) for the move
// tools, while Knife and Mirror take both points as their line.
TEST(TransformTools, TwoPointToolsCommitTheOffsetOrTheLine) {
    const std::vector<TDoublePoint> drag = {DoublePoint(10, 10), DoublePoint(25, 5)};
    struct TCase {
        const TFigureClass* Cls;
        const char* Op;
        std::vector<double> Args;
    };
    const TCase cases[] = {
        {&TMove::StaticClass(), "Move", {15, -5}},
        {&TDuplicate::StaticClass(), "Duplicate", {15, -5}},
        {&TDuplicateAsBezier::StaticClass(), "DuplicateAsBezier", {15, -5}},
        {&TKnife::StaticClass(), "Knife", {10, 10, 25, 5}},
        {&TMirror::StaticClass(), "Mirror", {10, 10, 25, 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Op);
        const auto calls = RunTool(*c.Cls, drag);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Op, QString::fromLatin1(c.Op));
        EXPECT_EQ(calls[0].Args, c.Args);
        EXPECT_FALSE(calls[0].Copy);
    }
    // Mirroring with Shift held at the last press mirrors copies.
    const auto shifted = RunTool(TMirror::StaticClass(), drag, true);
    ASSERT_EQ(shifted.size(), 1u);
    EXPECT_TRUE(shifted[0].Copy);
}


// With FStraight the second point keeps the mouse's larger coordinate and drops the other: (10, 3)
// becomes (10, 0), and (5, 5), a tie, becomes (0, 5).
TEST(TransformTools, StraightMirrorAxisSnapsToHorizontalOrVertical) {
    struct TCase {
        bool Straight;
        TDoublePoint Mouse;
        TDoublePoint Expected;
    };
    const TCase cases[] = {
        {true, DoublePoint(10, 3), DoublePoint(10, 0)},
        {true, DoublePoint(3, 10), DoublePoint(0, 10)},
        {true, DoublePoint(-10, -3), DoublePoint(-10, 0)},
        {true, DoublePoint(5, 5), DoublePoint(0, 5)}, // equal distances: vertical
        {false, DoublePoint(10, 3), DoublePoint(10, 3)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Straight << ' ' << c.Mouse.X << ',' << c.Mouse.Y);
        // The snapped point is checked on the rubber right after one move, then again in the
        // arguments RunTool records.
        auto rubber = CreateRubber(TMirror::StaticClass(), 0, 0);
        ASSERT_NE(rubber, nullptr);
        dynamic_cast<TMirror&>(*rubber).FStraight = c.Straight;
        rubber->RubberMove(1, c.Mouse.X, c.Mouse.Y);
        EXPECT_EQ(rubber->GetPoint(2), c.Expected);
        const auto calls = RunTool(TMirror::StaticClass(), {DoublePoint(0, 0), c.Mouse}, false, c.Straight);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Args, (std::vector<double>{0, 0, c.Expected.X, c.Expected.Y}));
    }
}


// Each expected angle is the target's atan2 direction minus the reference's, without wrapping:
// (−10, 1) lies at π − atan(0.1) and (−10, −1) at −π + atan(0.1), giving 2·atan(0.1) − 2π.
TEST(TransformTools, RotationAngleFromTheReferenceToTheTargetDirection) {
    struct TCase {
        TDoublePoint Reference, Target;
        double Angle;
    };
    const TCase cases[] = {
        {DoublePoint(10, 0), DoublePoint(0, 10), std::numbers::pi / 2},
        {DoublePoint(10, 0), DoublePoint(0, -10), -std::numbers::pi / 2}, // 3π/2 is taken as −π/2
        {DoublePoint(0, 10), DoublePoint(10, 0), -std::numbers::pi / 2},
        {DoublePoint(-10, 1), DoublePoint(-10, -1), 2 * std::atan(0.1) - 2 * std::numbers::pi},
        {DoublePoint(10, 0), DoublePoint(20, 0), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Angle);
        auto rubber = CreateRubber(TRotate::StaticClass(), 0, 0);
        ASSERT_NE(rubber, nullptr);
        // The rotate rubber completes on the third click, after the centre and the reference.
        EXPECT_EQ(Drive(*rubber, {c.Reference, c.Target}), 3);
        EXPECT_NEAR(dynamic_cast<TRotate&>(*rubber).GetAngle(), c.Angle, 1e-12);
        const auto calls = RunTool(TRotate::StaticClass(), {DoublePoint(0, 0), c.Reference, c.Target});
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Op, QStringLiteral("Rotate"));
        EXPECT_NEAR(calls[0].Args[2], c.Angle, 1e-12);
    }
    // The second click sets the reference and does not complete.
    auto rubber = CreateRubber(TRotate::StaticClass(), 1, 2);
    ASSERT_NE(rubber, nullptr);
    rubber->RubberMove(1, 5, 5);
    EXPECT_EQ(rubber->GetPoint(2), DoublePoint(5, 5));
    EXPECT_FALSE(rubber->RubberClick(2, 6, 6));
    rubber->RubberMove(2, 7, 7);
    EXPECT_EQ(rubber->GetPoint(2), DoublePoint(6, 6));
    EXPECT_EQ(rubber->GetPoint(3), DoublePoint(7, 7));
}


// With the centre at (5, 5), (15, 5) lies at angle 0 and (5, 15) at π/2, so the operation carries
// the centre and a quarter turn.
TEST(TransformTools, PolarArrayPassesTheAngleAndNothingForAZeroAngle) {
    const auto quarter =
        RunTool(TArrayPol::StaticClass(), {DoublePoint(5, 5), DoublePoint(15, 5), DoublePoint(5, 15)});
    ASSERT_EQ(quarter.size(), 1u);
    EXPECT_EQ(quarter[0].Op, QStringLiteral("ArrayPolar"));
    EXPECT_EQ(quarter[0].Args[0], 5);
    EXPECT_EQ(quarter[0].Args[1], 5);
    EXPECT_NEAR(quarter[0].Args[2], std::numbers::pi / 2, 1e-12);
    // Both clicks on one ray.
    EXPECT_TRUE(RunTool(TArrayPol::StaticClass(), {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(20, 0)})
                    .empty());
}


// Only the second click's X (column step), the third's Y (row step), the fourth's X and the
// fifth's Y (extents) matter: 30 / 10 = 3 steps give 4 columns, 40 / 20 = 2 give 3 rows, signs
// ignored in the counts.
TEST(TransformTools, RectangularArrayCountsColumnsAndRowsFromTheFiveClicks) {
    struct TCase {
        const char* What;
        std::vector<TDoublePoint> Clicks;
        std::vector<double> Args; // columns, rows, dx, dy
    };
    // In the last case 25 / 10 = 2.5 rounds to 2 and 35 / 10 = 3.5 to 4, so counts of 3 and 5 show
    // halves rounding to even before the one is added.
    const TCase cases[] = {
        {"4 x 3",
         {DoublePoint(0, 0), DoublePoint(10, 7), DoublePoint(3, 20), DoublePoint(30, 9), DoublePoint(8, 40)},
         {4, 3, 10, 20}},
        {"second click with the same X: one column",
         {DoublePoint(0, 0), DoublePoint(0, 7), DoublePoint(3, 20), DoublePoint(30, 9), DoublePoint(8, 40)},
         {1, 3, 0, 20}},
        {"steps and extents of other signs",
         {DoublePoint(0, 0), DoublePoint(-10, 0), DoublePoint(0, 20), DoublePoint(30, 0),
          DoublePoint(0, -40)},
         {4, 3, -10, 20}},
        {"halves round to even: 2.5 and 3.5",
         {DoublePoint(0, 0), DoublePoint(10, 0), DoublePoint(0, 10), DoublePoint(25, 0), DoublePoint(0, 35)},
         {3, 5, 10, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const auto calls = RunTool(TArrayRect::StaticClass(), c.Clicks);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Op, QStringLiteral("ArrayRect"));
        EXPECT_EQ(calls[0].Args, c.Args);
    }
}


// Each of the eight transform classes must be recognised, and none may produce an operation from a
// null rubber.
TEST(TransformTools, EveryTransformClassAndNoOtherIsATransformTool) {
    for (const TFigureClass* cls :
         {&TMove::StaticClass(), &TDuplicate::StaticClass(), &TDuplicateAsBezier::StaticClass(),
          &TMirror::StaticClass(), &TKnife::StaticClass(), &TRotate::StaticClass(), &TArrayPol::StaticClass(),
          &TArrayRect::StaticClass()}) {
        SCOPED_TRACE(cls->Name.toStdString());
        EXPECT_TRUE(IsTransformClass(cls));
        // Without a rubber there is nothing to do.
        EXPECT_FALSE(TransformOpOf(*cls, nullptr, false).has_value());
    }
    EXPECT_FALSE(IsTransformClass(nullptr));
    EXPECT_FALSE(IsTransformClass(&TLine::StaticClass()));
    // A rubber of another class asks nothing.
    std::unique_ptr<TFigure> move = CreateRubber(TMove::StaticClass(), 0, 0);
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(TransformOpOf(TArrayRect::StaticClass(), move.get(), false).has_value());
}
