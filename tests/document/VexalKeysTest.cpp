// The control's key table.
#include "VexalSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Shift::ssAlt;
using Shift::ssCtrl;
using Shift::ssShift;

constexpr int kEsc = 0x1B, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kDel = 0x2E, kF5 = 0x74;

// The arrows move the selection in their screen direction with both zero
// settings, by 1 mm, or 20 mm with Ctrl.
TEST_F(VexalTest, ArrowsMoveInTheirScreenDirection) {
    const struct {
        TVertZero Vertical;
        THorzZero Horizontal;
        int Key;
        TShiftState Shift;
        double Dx, Dy;
    } cases[] = {
        {TVertZero::vzTop, THorzZero::vzLeft, kUp, 0, 0, -1},
        {TVertZero::vzTop, THorzZero::vzLeft, kDown, 0, 0, 1},
        {TVertZero::vzTop, THorzZero::vzLeft, kLeft, 0, -1, 0},
        {TVertZero::vzTop, THorzZero::vzLeft, kRight, ssCtrl, 20, 0},
        {TVertZero::vzBottom, THorzZero::vzLeft, kUp, 0, 0, 1},
        {TVertZero::vzBottom, THorzZero::vzLeft, kDown, ssCtrl, 0, -20},
        {TVertZero::vzTop, THorzZero::vzRight, kLeft, 0, 1, 0},
        {TVertZero::vzBottom, THorzZero::vzRight, kRight, ssCtrl, -20, 0},
    };
    TFigure* line = AddLine(50, 50, 60, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key << " shift " << c.Shift);
        Doc.SetVerticalZero(c.Vertical);
        Doc.SetHorizontalZero(c.Horizontal);
        const TDoublePoint before = line->GetPoint(1);
        double seenDx = 0, seenDy = 0;
        Doc.OnMoveByArrows = [&](TVexal*, double dx, double dy, bool&) {
            seenDx = dx;
            seenDy = dy;
        };
        EXPECT_TRUE(Doc.HandleKeyStroke(c.Key, c.Shift));
        EXPECT_DOUBLE_EQ(seenDx, c.Dx);
        EXPECT_DOUBLE_EQ(seenDy, c.Dy);
        ExpectPoint(line, 1, before.X + c.Dx, before.Y + c.Dy);
    }
    // OnMoveByArrows may refuse: the key is handled, nothing moves.
    Doc.OnMoveByArrows = [](TVexal*, double, double, bool& canMove) { canMove = false; };
    const TDoublePoint before = line->GetPoint(1);
    EXPECT_TRUE(Doc.HandleKeyStroke(kRight, 0));
    EXPECT_EQ(line->GetPoint(1), before);
}

// Ctrl letters answer to the key code and to the code 32 higher.
TEST_F(VexalTest, CtrlLettersAndDigits) {
    // Two lines joined end to end.
    AddLine(10, 10, 20, 10);
    AddLine(20, 10, 20, 30);
    const struct {
        int Key;
        TShiftState Shift;
        std::function<void(TVexal&)> Check;
    } cases[] = {
        {'G', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.FigureCount(), 1); }},
        {'g', ssCtrl | ssShift, [](TVexal& d) { EXPECT_EQ(d.FigureCount(), 2); }},
        {'Z', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.FigureCount(), 1); }},  // undo the ungroup
        {'y', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.FigureCount(), 2); }},  // redo it
        {'z', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.FigureCount(), 1); }},
        {'Y', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.FigureCount(), 2); }},
        {'3', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.GuideTrace(), TGuideTraces::gtThirty); }},
        {'4', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.GuideTrace(), TGuideTraces::gtFortyFive); }},
        {'6', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.GuideTrace(), TGuideTraces::gtSixty); }},
        {'9', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.GuideTrace(), TGuideTraces::gtNinty); }},
        {'0', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.GuideTrace(), TGuideTraces::gtNone); }},
        {'Q', ssCtrl, [](TVexal& d) { EXPECT_TRUE(d.DetailWindow()); }},
        {'q', ssCtrl, [](TVexal& d) { EXPECT_FALSE(d.DetailWindow()); }},
        {'W', ssCtrl, [](TVexal& d) { EXPECT_EQ(d.FigureCount(), 1); }},  // welded into one polyline
        {'A', 0, [](TVexal& d) { d.DeselectAll(0); }}, // not handled: the check deselects for the next
        {'a', ssCtrl, [](TVexal& d) { EXPECT_TRUE(d.GetFigure(0)->FSelected); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key);
        EXPECT_EQ(Doc.HandleKeyStroke(c.Key, c.Shift), (c.Shift & ssCtrl) != 0);
        c.Check(Doc);
    }
    EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(VexalTest, KeysOutsideTheTableAreNotHandled) {
    AddLine(10, 10, 20, 10);
    for (const auto& [key, shift] : std::vector<std::pair<int, TShiftState>>{
             {'G', 0}, {'3', 0}, {'1', ssCtrl}, {'E', ssCtrl}, {kF5, 0}, {'+', ssCtrl}})
        EXPECT_FALSE(Doc.HandleKeyStroke(key, shift)) << key;
    EXPECT_EQ(Doc.FigureCount(), 1);

    EXPECT_TRUE(Doc.HandleKeyStroke(kDel, 0));
    EXPECT_EQ(Doc.FigureCount(), 0);
}

// OnKeyStroke comes first and may refuse; without KeyCommands no key is
// handled, but Esc still ends what the mouse tools are doing.
TEST_F(VexalTest, OnKeyStrokeAndKeyCommandsGateTheTable) {
    AddLine(10, 10, 20, 10);
    std::vector<int> seen;
    Doc.OnKeyStroke = [&](TVexal*, int key, TShiftState, bool& canHandle) {
        seen.push_back(key);
        canHandle = key != kDel;
    };
    EXPECT_FALSE(Doc.HandleKeyStroke(kDel, 0));
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_TRUE(Doc.HandleKeyStroke('A', ssCtrl));
    EXPECT_EQ(seen, (std::vector<int>{kDel, 'A'}));

    Doc.SetKeyCommands(false);
    EXPECT_FALSE(Doc.HandleKeyStroke(kDel, 0));
    EXPECT_EQ(seen.size(), 2u);
    Doc.SetTool(ToolKind::ZoomArea, QString());
    Doc.DoKeyStroke(kEsc, 0);
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::Select);

    Doc.SetKeyCommands(true);
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    EXPECT_TRUE(Doc.HandleKeyStroke(kEsc, ssCtrl));
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::Select);
}

// Ctrl+N on an unchanged drawing starts a new one without asking; Ctrl+D
// and Ctrl+M run the offset and make-block commands with their inputs.
TEST_F(VexalTest, CtrlKeysRunFileAndInputCommands) {
    const QString first = Doc.ActiveFile();
    EXPECT_TRUE(Doc.HandleKeyStroke('n', ssCtrl));
    EXPECT_NE(Doc.ActiveFile(), first);
    EXPECT_TRUE(Ui.Calls().empty());
    Ui.Cancel().Cancel();
    EXPECT_TRUE(Doc.HandleKeyStroke('D', ssCtrl));
    EXPECT_TRUE(Doc.HandleKeyStroke('m', ssCtrl));
    ASSERT_EQ(Ui.Calls().size(), 2u);
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("Rand..."));
    EXPECT_EQ(Ui.Calls()[1].Caption, QStringLiteral("Shape erstellen"));
}

// A Ctrl key with Shift or Alt held as well is another key: Ctrl+Shift+S
// asks for a name instead of saving over the open file, Ctrl+Shift+Z redoes,
// Ctrl+Shift+G ungroups; the other letters and digits are not the table's.
TEST_F(VexalTest, ShiftAndAltMakeOtherKeysThanThePlainCtrlKeys) {
    const QString plan = Dir.filePath(QStringLiteral("plan.qld"));
    AddLine(10, 10, 20, 10);
    ASSERT_TRUE(Doc.SaveDrawingFile(plan));
    const QDateTime written = QFileInfo(plan).lastModified();
    AddLine(20, 10, 20, 30);
    ASSERT_TRUE(Doc.Updated());

    // Not the table's: nothing happens to the drawing or the file.
    for (const auto& [key, shift] : std::vector<std::pair<int, TShiftState>>{
             {'S', ssCtrl | ssAlt}, {'A', ssCtrl | ssShift}, {'Q', ssCtrl | ssShift}, {'N', ssCtrl | ssShift},
             {'3', ssCtrl | ssShift}, {'Z', ssCtrl | ssAlt}, {'G', ssCtrl | ssShift | ssAlt}, {'W', ssCtrl | ssShift}}) {
        SCOPED_TRACE(testing::Message() << "key " << key << " shift " << shift);
        EXPECT_FALSE(Doc.TakesKeyStroke(key, shift));
        EXPECT_FALSE(Doc.HandleKeyStroke(key, shift));
    }
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_FALSE(Doc.DetailWindow());
    EXPECT_TRUE(Ui.Calls().empty());

    // Ctrl+Shift+S: the save dialog, offering the drawing's own file; cancelled,
    // nothing is written.
    Ui.Cancel();
    EXPECT_TRUE(Doc.TakesKeyStroke('s', ssCtrl | ssShift));
    EXPECT_TRUE(Doc.HandleKeyStroke('s', ssCtrl | ssShift));
    ASSERT_EQ(CallsOf(TUiCallKind::SaveFile).size(), 1u);
    EXPECT_EQ(CallsOf(TUiCallKind::SaveFile)[0].Detail, QFileInfo(plan).absoluteFilePath());
    EXPECT_EQ(QFileInfo(plan).lastModified(), written);
    EXPECT_TRUE(Doc.Updated());

    // Ctrl+Shift+Z redoes what Ctrl+Z undid.
    EXPECT_TRUE(Doc.HandleKeyStroke('Z', ssCtrl));
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_TRUE(Doc.TakesKeyStroke('Z', ssCtrl | ssShift));
    EXPECT_TRUE(Doc.HandleKeyStroke('Z', ssCtrl | ssShift));
    EXPECT_EQ(Doc.FigureCount(), 2);

    // The plain keys are the table's; without KeyCommands none is.
    for (const int key : {'S', 'A', 'Q', 'Z', 'Y', '0'}) EXPECT_TRUE(Doc.TakesKeyStroke(key, ssCtrl)) << key;
    EXPECT_TRUE(Doc.TakesKeyStroke(kDel, 0));
    EXPECT_TRUE(Doc.TakesKeyStroke(kLeft, ssShift));
    EXPECT_FALSE(Doc.TakesKeyStroke('S', 0));
    Doc.SetKeyCommands(false);
    EXPECT_FALSE(Doc.TakesKeyStroke('S', ssCtrl));
}

} // namespace
