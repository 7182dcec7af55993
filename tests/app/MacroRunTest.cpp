// Macro text run against a drawing control by the macro manager: one undo
// step per run, the control current only meanwhile, the compiled program
// kept for unchanged text, errors with their line, and cancelling (the
// button, Esc) while other input is held off.
#include "document/Vexal.h"
#include "platform/UiServices.h"
#include "plugins/macros/MacroBindings.h"
#include "plugins/macros/MacroDialog.h"
#include "plugins/macros/MacroForm.h"
#include "plugins/macros/PasMemo.h"
#include "script/HalComp.h"
#include "script/Runtime.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QElapsedTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// A TVXMacroDialog bound to a standalone 640×480 drawing. Errors, notes and Print output are
// collected in lists for the tests to compare.
class MacroRunTest : public ::testing::Test {
protected:
    MacroRunTest() : Scope(Ui) {
        Drawing.resize(640, 480);
        Drawing.ReLocate();
        Dialog.SetCadControl(&Drawing);
        Dialog.OnError = [this](const QString& text) { Errors << text; };
        Dialog.OnNote = [this](const QString& text) { Notes << text; };
        // PrintSink belongs to the process-wide runtime instance and captures this fixture, so the
        // destructor must reset it. Otherwise a later Print would call into a destroyed fixture.
        TScriptRuntime::Instance().PrintSink = [this](const std::string& text) {
            Printed << QString::fromStdString(text);
        };
    }
    ~MacroRunTest() override { TScriptRuntime::Instance().PrintSink = nullptr; }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TVexal Drawing;
    TVXMacroDialog Dialog;
    QStringList Errors;
    QStringList Notes;
    QStringList Printed;
};

// Two Line calls, so a successful run adds exactly two figures.
const char* const kTwoLinesMacro = "begin\n"
                                   "  Line(0, 10, 10, 60, 40, 2, 0, 255, 0, False);\n"
                                   "  Line(0, 10, 40, 60, 10, 2, 0, 255, 0, False);\n"
                                   "end.";

TEST_F(MacroRunTest, ARunIsOneUndoStepAndTheControlIsCurrentOnlyMeanwhile) {
    Drawing.SetUpdated(false);
    // On failure, the collected errors are printed with the assertion.
    ASSERT_TRUE(Dialog.RunText(QString::fromLatin1(kTwoLinesMacro))) << Errors.join('\n').toStdString();
    EXPECT_EQ(Drawing.FigureCount(), 2);
    EXPECT_TRUE(Drawing.Updated());
    // Current() is null after the run: the control was current only while the macro ran.
    EXPECT_EQ(MacroBindings::Current(), nullptr);
    Drawing.UnDo();
    EXPECT_EQ(Drawing.FigureCount(), 0);
    Drawing.ReDo();
    EXPECT_EQ(Drawing.FigureCount(), 2);
    // A macro that fails half-way: what it drew is one step as well, and the
    // control is no longer current.
    ASSERT_FALSE(Dialog.RunText(QStringLiteral("begin\n"
                                               "  Line(0, 0, 0, 5, 5, 1, 0, 0, 0, False);\n"
                                               "  Line(0, 5, 5, 9, 0, 1, 0, 0, 0, False);\n"
                                               "  Print('x = ', 5);\n"
                                               "end.")));
    // The 2 figures from before, plus the 2 lines drawn before the Print call made the run fail,
    // give 4.
    EXPECT_EQ(Drawing.FigureCount(), 4);
    EXPECT_EQ(MacroBindings::Current(), nullptr);
    Drawing.UnDo();
    // One UnDo takes both of the failed run's lines, so the count goes from 4 to 2.
    EXPECT_EQ(Drawing.FigureCount(), 2);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    // The failure was shown once as a message and passed to OnError with the same text.
    EXPECT_EQ(Errors, QStringList({Ui.Messages()[0]}));
    // A macro that draws nothing leaves the drawing unchanged.
    Drawing.SetUpdated(false);
    ASSERT_TRUE(Dialog.RunText(QStringLiteral("begin Print('nichts'); end.")));
    EXPECT_FALSE(Drawing.Updated());
}

// The same text reuses the compiled program and its global n, so it prints 1, then 2. Appending a
// space makes the text differ, so it is compiled again and n starts over at 1.
TEST_F(MacroRunTest, UnchangedTextKeepsItsGlobalsAndChangedTextStartsAfresh) {
    const QString counter = QStringLiteral("var n: Integer;\nbegin\n  n := n + 1;\n  Print(IntToStr(n));\nend.");
    ASSERT_TRUE(Dialog.RunText(counter));
    ASSERT_TRUE(Dialog.RunText(counter));
    ASSERT_TRUE(Dialog.RunText(counter + QLatin1Char(' ')));
    EXPECT_EQ(Printed, QStringList({"1", "2", "1"}));
}

TEST_F(MacroRunTest, SelfNamesTheMacroComponentWhichAScriptCannotFree) {
    ASSERT_TRUE(Dialog.RunText(QStringLiteral("begin if Self <> nil then Print('da'); end.")))
        << Errors.join('\n').toStdString();
    EXPECT_EQ(Printed, QStringList({"da"}));
    EXPECT_FALSE(Dialog.RunText(QStringLiteral("begin Self.Free; end.")));
    ASSERT_EQ(Errors.size(), 1);
    // Freeing Self fails with an error naming THALCOMP, and that is the run's only error.
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("THALCOMP"))) << Errors[0].toStdString();
}

TEST_F(MacroRunTest, ACompileErrorFromTheEditorSelectsItsLineAndShowsTheMessage) {
    TMacroForm& form = Dialog.Form();
    form.show();
    form.Editor()->setPlainText(QStringLiteral("begin\n  Print('a');\n  y := 1;\nend."));
    form.ActionRun()->trigger();
    // The message keeps the double space and the \r\n break; the panel below shows it on one line
    // with a single space.
    const QString message = QStringLiteral("Syntax error in  (3): \r\nVariable <Y> not defined.");
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], message);
    EXPECT_EQ(Errors, QStringList({message}));
    // The line the error names, 3, is selected whole without its line break, and CursorLine
    // reports that same 1-based number.
    EXPECT_EQ(form.Editor()->textCursor().selectedText(), QStringLiteral("  y := 1;"));
    EXPECT_EQ(form.Editor()->CursorLine(), 3);
    EXPECT_EQ(form.Panel(0)->text(), QStringLiteral("Syntax error in (3): Variable <Y> not defined."));
    EXPECT_TRUE(Printed.isEmpty());
    // Typing clears the message.
    QTest::keyClick(form.Editor(), Qt::Key_End);
    // Any key typed into the editor clears the panel's message.
    QTest::keyClicks(form.Editor(), QStringLiteral("x"));
    EXPECT_TRUE(form.Panel(0)->text().isEmpty());
    // The same error from a macro file leaves the editor's text alone.
    form.Editor()->setPlainText(QStringLiteral("begin end."));
    // RunText stands for a macro file here: the error is reported, but the editor gets no
    // selection and its panel stays empty.
    EXPECT_FALSE(Dialog.RunText(QStringLiteral("begin\n  y := 1;\nend.")));
    EXPECT_FALSE(form.Editor()->textCursor().hasSelection());
    EXPECT_TRUE(form.Panel(0)->text().isEmpty());
    form.hide();
}

// A drawing in a main window, as the program shows it, with another button
// that must not react while a macro runs.
class MacroCancelTest : public ::testing::Test {
protected:
    // Drawing and Other are handed to Window, which as their Qt parent deletes them, so the
    // fixture keeps plain pointers.
    MacroCancelTest() : Scope(Ui) {
        Drawing = new TVexal;
        Window.setCentralWidget(Drawing);
        Other = new QPushButton(QStringLiteral("Andere"));
        Window.addToolBar(QStringLiteral("Leiste"))->addWidget(Other);
        QObject::connect(Other, &QPushButton::clicked, [this] { ++OtherClicks; });
        Window.resize(700, 500);
        Window.show();
        Dialog.SetCadControl(Drawing);
        // With no delay, the cancel button is expected to be shown by the time the timer below
        // fires.
        Dialog.CancelButtonDelay = 0;
        Dialog.OnNote = [this](const QString& text) { Notes << text; };
        Dialog.OnError = [this](const QString& text) { Errors << text; };
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    QMainWindow Window;
    TVexal* Drawing = nullptr;
    QPushButton* Other = nullptr;
    int OtherClicks = 0;
    // Dialog is declared after Window, so it is destroyed first, while its control still exists.
    TVXMacroDialog Dialog;
    QStringList Notes;
    QStringList Errors;
};

// Draws one line, then loops forever; only a cancel ends the run.
const char* const kEndlessMacro = "begin\n  Line(0, 0, 0, 50, 50, 1, 0, 0, 0, False);\n  while True do\n  begin\n  end;\nend.";

TEST_F(MacroCancelTest, TheButtonCancelsWhileOtherInputAndASecondRunAreHeldOff) {
    bool buttonShown = false;
    bool secondRefused = false;
    // RunText keeps processing events while it runs, so this timer fires during the endless run
    // and checks everything from inside it.
    QTimer::singleShot(150, &Window, [&] {
        QPushButton* cancel = Window.findChild<QPushButton*>(QStringLiteral("btnCancelMacro"));
        buttonShown = cancel && cancel->isVisible() && cancel->text() == QStringLiteral("Makro abbrechen");
        // A second run while one is going is refused and leaves the note "Es läuft schon ein
        // Makro."
        secondRefused = !Dialog.RunText(QStringLiteral("begin end."));
        // Neither this click nor the key may act while the macro runs, so OtherClicks must stay 0.
        QTest::mouseClick(Other, Qt::LeftButton);
        QTest::keyClick(Drawing, Qt::Key_Delete);
        if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
        // The safety net: the test never hangs.
        QTimer::singleShot(5000, &Window, [this] { Dialog.Cancel(); });
    });
    EXPECT_FALSE(Dialog.RunText(QString::fromLatin1(kEndlessMacro)));
    EXPECT_TRUE(buttonShown);
    EXPECT_TRUE(secondRefused);
    EXPECT_EQ(OtherClicks, 0);
    // The refusal comes first, then the cancel. Cancelling is a note, not an error or a message
    // box.
    EXPECT_EQ(Notes, QStringList({"Es läuft schon ein Makro.", "Makro abgebrochen"}));
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_TRUE(Ui.Messages().empty());
    EXPECT_FALSE(Dialog.Running());
    // What it drew stays, as one undo step; the button is gone again.
    EXPECT_EQ(Drawing->FigureCount(), 1);
    // The cancel button is removed once the run ends, and no status bar stays shown.
    EXPECT_EQ(Window.findChild<QPushButton*>(QStringLiteral("btnCancelMacro")), nullptr);
    const QStatusBar* bar = Window.findChild<QStatusBar*>();
    EXPECT_TRUE(!bar || !bar->isVisible());
    Drawing->UnDo();
    EXPECT_EQ(Drawing->FigureCount(), 0);
    // Input reaches the window again.
    QTest::mouseClick(Other, Qt::LeftButton);
    // Input is let through again once the run is over.
    EXPECT_EQ(OtherClicks, 1);
}

TEST_F(MacroCancelTest, EscCancelsAndClosingTheWindowIsRefusedMeanwhile) {
    bool stillOpen = false;
    QTimer::singleShot(100, &Window, [&] {
        // As from the title bar: through the window system.
        Window.windowHandle()->close();
        // Read right after the close request: the window has refused to close.
        stillOpen = Window.isVisible();
        Dialog.Cancel(); // the close cancelled already; Esc is tested below
    });
    EXPECT_FALSE(Dialog.RunText(QString::fromLatin1(kEndlessMacro)));
    EXPECT_TRUE(stillOpen);
    QTimer::singleShot(100, &Window, [&] {
        QTest::keyClick(Drawing, Qt::Key_Escape);
        QTimer::singleShot(5000, &Window, [this] { Dialog.Cancel(); });
    });
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(Dialog.RunText(QString::fromLatin1(kEndlessMacro)));
    // Taking under 4000 ms shows that Esc ended the run, not the 5000 ms fallback.
    EXPECT_LT(took.elapsed(), 4000);
    // One note per cancelled run: the close and the Esc.
    EXPECT_EQ(Notes, QStringList({"Makro abgebrochen", "Makro abgebrochen"}));
}

} // namespace
