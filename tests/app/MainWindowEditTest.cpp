// The main window's menus "Ändern" and "Anordnen" come from the command
// catalogue and hand their numbers to the drawing control; runs off screen.
#include "app/MainWindow.h"
#include "app/MessageArea.h"
#include "document/VXDrawing.h"
#include "document/Vexal.h"
#include "gui/CadInterface.h"
#include "model/figures/Group.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MainWindowEditTest : public ::testing::Test {
protected:
    MainWindowEditTest() {
        // The hook is installed before any test body runs, so every command number the drawing
        // control is asked to send during the test is recorded, in call order; the command pointer
        // is ignored and only the number is kept.
        Window.CadInterface().BeforeSend = [this](TVexalCommand*, int id) { Sent.push_back(id); };
    }
    // Looks the action up by its object name and triggers it; a missing action fails the
    // assertion, which ends only this helper and not the calling test.
    void Trigger(const char* name) {
        QAction* action = Window.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    TVXDrawing& Doc() { return Window.Drawing(); }

    TMainWindow Window;
    std::vector<int> Sent;
};

} // namespace

// The entries hand their command numbers to the drawing control, which does
// the editing; an entry the control's state disables (grouping with nothing
// selected, say) sends nothing.
TEST_F(MainWindowEditTest, EditAndArrangeEntriesSendTheirNumbersToTheControl) {
    // Each object name "cmdN" is paired with the number N that its entry must send, in the order
    // the entries are triggered.
    const std::vector<std::pair<const char*, int>> entries = {
        {"cmd21", 21},   {"cmd22", 22},   {"cmd112", 112}, {"cmd26", 26},   {"cmd38", 38},   {"cmd39", 39},
        {"cmd113", 113}, {"cmd53", 53},   {"cmd41", 41},   {"cmd27", 27},   {"cmd114", 114}, {"cmd190", 190},
        {"cmd193", 193}, {"cmd189", 189}, {"cmd40", 40},   {"cmd60", 60},   {"cmd67", 67},   {"cmd44", 44},
        {"cmd48", 48},   {"cmd54", 54},   {"cmd55", 55}};
    std::vector<int> expected;
    // Enablement is read just before each trigger, so an entry whose state changes because of an
    // earlier entry is still judged correctly; a disabled QAction ignores trigger() and must not
    // appear in Sent.
    for (const auto& [name, id] : entries) {
        QAction* action = Window.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        if (action->isEnabled()) expected.push_back(id);
        action->trigger();
    }
    // Vector equality also checks order: the numbers must arrive in the order the entries were
    // triggered, with nothing extra.
    EXPECT_EQ(Sent, expected);
    // With nothing selected these are always there.
    for (int id : {21, 22, 112, 113, 114, 26, 27})
        EXPECT_NE(std::find(Sent.begin(), Sent.end(), id), Sent.end()) << id;
    // Grouping waits for a selection.
    EXPECT_EQ(std::find(Sent.begin(), Sent.end(), 38), Sent.end());
}

// Grouping (cmd38) starts disabled on the empty drawing and becomes enabled once figures exist and
// the selection is refreshed; undo (cmd21) and cmd53 are enabled as well.
TEST_F(MainWindowEditTest, ArrangeEntriesFollowTheSelection) {
    // Grouping needs a selection: the control's state says so.
    Doc().RefreshSelection();
    EXPECT_FALSE(Window.findChild<QAction*>(QStringLiteral("cmd38"))->isEnabled());
    Doc().Line(0, 0, 0, 10, 0, 1, 0, 0, 0, true);
    Doc().Line(0, 10, 0, 10, 10, 1, 0, 0, 0, true);
    // The entries' states follow the selection only after this refresh; the two added lines do not
    // update them on their own.
    Doc().RefreshSelection();
    EXPECT_TRUE(Window.findChild<QAction*>(QStringLiteral("cmd38"))->isEnabled());
    EXPECT_TRUE(Window.findChild<QAction*>(QStringLiteral("cmd53"))->isEnabled());
    EXPECT_TRUE(Window.findChild<QAction*>(QStringLiteral("cmd21"))->isEnabled());
}

// The macro's Print and PrintError lines go to the window's message area; a script with a syntax
// error makes RunMacro return false and produces exactly one message through the UI services.
TEST(MainWindowMacro, PrintAndErrorsGoToTheMessageArea) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("gut.pas"));
    const QString bad = dir.filePath(QStringLiteral("schlecht.pas"));
    {
        QFile file(good);
        file.open(QIODevice::WriteOnly);
        file.write("begin Print('Hallo ', 'Welt'); PrintError('Achtung'); end.\n");
    }
    {
        QFile file(bad);
        file.open(QIODevice::WriteOnly);
        file.write("begin\n  y := 1;\nend.\n");
    }
    // The services and their scope are declared before the window, so the window is built with the
    // scripted services in place and is destroyed before them.
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    EXPECT_TRUE(window.RunMacro(good));
    // The two arguments of Print are joined with nothing between them, and PrintError's text
    // follows on a new line.
    EXPECT_EQ(window.Messages().Text(), QStringLiteral("Hallo Welt\nAchtung"));
    EXPECT_FALSE(window.RunMacro(bad));
    ASSERT_EQ(ui.Messages().size(), 1u);
    // Compared character for character, including the double space and the CR LF in the message.
    EXPECT_EQ(ui.Messages()[0], QStringLiteral("Syntax error in  (2): \r\nVariable <Y> not defined."));
    // The same error text also ends up at the end of the message area.
    EXPECT_TRUE(window.Messages().Text().endsWith(QStringLiteral("Variable <Y> not defined.")));
}

// The Ändern menu lists undo, redo, the three clipboard entries, then the delete entries and the
// selection entries, with separators between the groups; the clipboard entries carry the Ctrl+X, C
// and V keys.
TEST_F(MainWindowEditTest, TheClipboardEntriesStandBetweenRedoAndDeleteWithTheirKeys) {
    QMenu* edit = nullptr;
    for (QAction* entry : Window.menuBar()->actions())
        if (entry->menu() && entry->text().remove(u'&') == QStringLiteral("Ändern")) edit = entry->menu();
    ASSERT_NE(edit, nullptr);
    QStringList captions;
    for (const QAction* action : edit->actions())
        captions << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(captions, (QStringList{"Rückgängig", "Wiederrufen", "|", "Ausschneiden", "Kopieren", "Einfügen", "|",
                                     "Löschen", "alles löschen", "|", "alles selektieren", "Auswahl aufheben",
                                     "Selektion umkehren"}));
    const auto keys = [&](const char* name) {
        return Window.findChild<QAction*>(QString::fromLatin1(name))->shortcut();
    };
    // Undo is compared with the platform's standard key, while cut, copy and paste are fixed Ctrl
    // combinations.
    EXPECT_EQ(keys("cmd21"), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(keys("cmd23"), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(keys("cmd24"), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(keys("cmd25"), QKeySequence(Qt::CTRL | Qt::Key_V));
    // The entries are triggered in the order copy, paste, cut, so Sent shows trigger order rather
    // than menu order.
    Trigger("cmd24");
    Trigger("cmd25");
    Trigger("cmd23");
    EXPECT_EQ(Sent, (std::vector<int>{24, 25, 23}));
}

// The command line runs each line on Return, clears itself and keeps a history that Up and Down
// walk through.
TEST_F(MainWindowEditTest, TheCommandLineRunsTextsAndKeepsThemForUpAndDown) {
    auto* edit = Window.findChild<QLineEdit*>(QStringLiteral("commandLine"));
    ASSERT_NE(edit, nullptr);
    for (const char* text : {"mm", "line 1,1,2,2", "rect 0,0,30,20"}) {
        edit->setText(QString::fromLatin1(text));
        // Return runs the text; the field must be empty afterwards.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(edit->text().isEmpty());
    }
    // Three lines were run but only two figures exist: "mm" adds none.
    ASSERT_EQ(Doc().FigureCount(), 2);
    // Point 2 of the line has X 2.0, which is the third number typed.
    EXPECT_EQ(Doc().GetFigure(0)->GetPoint(2).X, 2.0);
    EXPECT_EQ(Doc().GetFigure(1)->Class().Name, QStringLiteral("TRectangle"));
    // Up brings back the lines typed, newest first; Down walks forward again
    // to an empty line.
    for (const char* shown : {"rect 0,0,30,20", "line 1,1,2,2", "mm", "mm"}) {
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_EQ(edit->text(), QString::fromLatin1(shown));
    }
    // From the oldest entry, one Down press moves forward to the next-newer entry.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("line 1,1,2,2"));
    // A line brought back and changed runs as a new one.
    edit->setText(QStringLiteral("circ 5,5,2"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The changed text runs as a new command and adds a third figure.
    EXPECT_EQ(Doc().FigureCount(), 3);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("circ 5,5,2"));
    // Down from the newest entry leaves an empty field.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_TRUE(edit->text().isEmpty());
}
