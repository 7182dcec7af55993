// Script-driven forms in the real window on an X server (ctest test
// app_window_xcb): a macro from Tools → Makros shows a form loaded from its
// form file; real key presses and mouse clicks reach the script's handlers
// with their arguments; closing runs the close handler, which draws into the
// drawing as one undo step, and frees the form.
#include "WindowTestSupport.h"
#include "app/AppFolders.h"
#include "app/MainWindow.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"
#include "script/ScriptObjects.h"
#include "script/ui/ScriptForm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Real Qt UI services, except that message boxes are collected in Messages instead of shown, so a
// script error cannot leave a modal box open under the test and its text can be printed when a
// check fails.
class TFormWindowUi : public TQtUiServices {
public:
    void MessageBox(const QString& text, const QString& /*caption*/, TMessageKind /*kind*/) override {
        Messages << text;
    }
    // Every text the program would have shown in a message box, in order; the tests expect it
    // empty and join it into their failure output.
    QStringList Messages;
};

// Written to notizen.frm by SetUp. The handler names given for OnClose, OnKeyDown, OnClick and
// OnMouseDown must match procedures in kFormScript, and the component names Edit1, Button1,
// ListBox1 and Label1 are the ones the test looks up with Child.
const char kFormFile[] = R"(object Notizen: TForm
  Left = 120
  Top = 120
  Caption = 'Notizen'
  ClientWidth = 320
  ClientHeight = 220
  OnClose = NotizenClose
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 200
    OnKeyDown = Edit1KeyDown
  end
  object Button1: TButton
    Left = 216
    Top = 6
    Width = 96
    Height = 28
    Caption = 'Hinzufügen'
    OnClick = Button1Click
  end
  object ListBox1: TListBox
    Left = 8
    Top = 40
    Width = 200
    Height = 140
    OnMouseDown = ListBox1MouseDown
  end
  object Label1: TLabel
    Left = 8
    Top = 190
    Width = 300
    Caption = 'bereit'
  end
end
)";

// The handlers of the form. The key and mouse handlers write their arguments into Label1, which
// the test reads back. The close handler's Line call uses 10 + 10 * the list's item count as one
// coordinate, so what it draws depends on how many notes were added. It sets Action to caFree,
// which is why the form is gone afterwards.
const char kFormScript[] = R"(procedure TNotizen.Button1Click(Sender: TObject);
var l: TStrings;
begin
  l := ListBox1.Items;
  l.Add(Edit1.Text);
  Edit1.Text := '';
end;

procedure TNotizen.Edit1KeyDown(Sender: TObject; var Key: Integer; Shift: Integer);
begin
  Label1.Caption := 'Taste ' + IntToStr(Key) + ' ' + IntToStr(Shift);
end;

procedure TNotizen.ListBox1MouseDown(Sender: TObject; Button, Shift, X, Y: Integer);
begin
  Label1.Caption := 'Maus ' + IntToStr(Button) + ' ' + IntToStr(Shift) + ' ' + IntToStr(X) + ' ' + IntToStr(Y);
end;

procedure TNotizen.NotizenClose(Sender: TObject; var Action: Integer);
var l: TStrings;
begin
  l := ListBox1.Items;
  Line(0, 10, 10, 10 + 10 * l.Count, 40, 2, 0, 255, 0, False);
  Action := caFree;
end;

begin
end.
)";

class WindowXcbForms : public ::testing::Test {
protected:
    void SetUp() override {
        // Both conditions are needed: the environment variable opts in, and the xcb platform means
        // a real X server delivers the events.
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
        // The program's macro folder is emptied and recreated, so only the three files written
        // below are in it.
        Folder = ResolveAppFolders(ProgramFolder()).Macros;
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        // The macro that the menu entry runs; RunForm loads the form file written next.
        Write(QStringLiteral("notizen.cmf"), "begin RunForm('notizen.frm'); end.");
        Write(QStringLiteral("notizen.frm"), kFormFile);
        Write(QStringLiteral("notizen.pas"), kFormScript);
    }
    void TearDown() override {
        // Folder stays empty when SetUp skipped, so nothing is removed then.
        if (Folder.isEmpty()) return;
        QDir(Folder).removeRecursively();
        // The folder is left existing but empty rather than deleted.
        QDir().mkpath(Folder);
    }
    void Write(const QString& name, const char* text) const {
        QFile file(QDir(Folder).filePath(name));
        // A failed open records a fatal failure and returns from this helper only; the caller goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Tools → Makros → the entry, with the mouse.
    static void RunFromMacroMenu(TMainWindow& window, const QString& entryText) {
        QMenu* tools = nullptr;
        for (QAction* action : window.menuBar()->actions())
            if (action->text() == QStringLiteral("Tools")) tools = action->menu();
        ASSERT_NE(tools, nullptr);
        QMenuBar* bar = window.menuBar();
        // Each menu is opened with a click, and the test waits up to 3 s until it is visible
        // before clicking into it.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(tools->menuAction()).center());
        WaitFor([&] { return tools->isVisible(); }, 3000);
        // Looked up by object name anywhere below the window, not only inside tools.
        QMenu* macros = window.findChild<QMenu*>(QStringLiteral("menuMacros"));
        ASSERT_NE(macros, nullptr);
        QTest::mouseClick(tools, Qt::LeftButton, Qt::NoModifier, tools->actionGeometry(macros->menuAction()).center());
        WaitFor([&] { return macros->isVisible(); }, 3000);
        QAction* entry = nullptr;
        for (QAction* action : macros->actions())
            if (action->text() == entryText) entry = action;
        ASSERT_NE(entry, nullptr);
        // The click only starts the macro; the form appears later, so callers wait with ShownForm.
        QTest::mouseClick(macros, Qt::LeftButton, Qt::NoModifier, macros->actionGeometry(entry).center());
    }

    static TScriptForm* ShownForm() {
        // Waits up to 5 s for exactly one open form whose window is exposed.
        WaitFor([] {
            return TScriptForm::Forms().size() == 1 && TScriptForm::Forms().front()->Widget()->windowHandle() &&
                   TScriptForm::Forms().front()->Widget()->windowHandle()->isExposed();
        }, 5000);
        // Returns the form whenever there is exactly one, even if its window is not exposed yet;
        // returns null for zero or several forms.
        return TScriptForm::Forms().size() == 1 ? TScriptForm::Forms().front() : nullptr;
    }

    template <typename T> static T* Child(TScriptForm& form, const char* name) {
        // Finds the control by the name from the form file, then takes its Qt widget. The result
        // is null if the name is missing, if it is not a control, or if the widget is not of type
        // T.
        auto* control = dynamic_cast<TScriptControl*>(form.FindComponent(name));
        return control ? qobject_cast<T*>(control->Widget()) : nullptr;
    }

    QString Folder;
};

} // namespace

TEST_F(WindowXcbForms, AFormFromItsFileAnswersKeysAndClicksAndDrawsWhenClosed) {
    TFormWindowUi ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    // A baseline, so the figure counts below hold whatever the new window starts with.
    const int figuresBefore = window.Drawing().FigureCount();

    RunFromMacroMenu(window, QStringLiteral("notizen.cmf"));
    TScriptForm* form = ShownForm();
    // On failure, any script error collected as a message is printed.
    ASSERT_NE(form, nullptr) << ui.Messages.join('\n').toStdString();
    EXPECT_EQ(form->Widget()->windowTitle(), QStringLiteral("Notizen"));
    auto* edit = Child<QLineEdit>(*form, "Edit1");
    auto* button = Child<QPushButton>(*form, "Button1");
    auto* list = Child<QListWidget>(*form, "ListBox1");
    auto* label = Child<QLabel>(*form, "Label1");
    ASSERT_TRUE(edit && button && list && label);
    EXPECT_EQ(button->text(), QStringLiteral("Hinzufügen"));

    // Typed into the edit with real keys; the key handler sees each key.
    form->Widget()->activateWindow();
    // The click gives the edit the focus through the window system; the wait covers the delay
    // until it arrives.
    QTest::mouseClick(edit, Qt::LeftButton);
    WaitFor([&] { return QApplication::focusWidget() == edit; }, 3000);
    // Each character is sent as a key press with its text; the non-ASCII ü is sent with its
    // Unicode value as the key.
    TypeText(QStringLiteral("Tür"));
    EXPECT_EQ(edit->text(), QStringLiteral("Tür"));
    TypeKey(QKeyCombination(Qt::SHIFT, Qt::Key_Home));
    EXPECT_EQ(label->text(), QStringLiteral("Taste 36 1")); // VK_HOME with Shift
    // A click on the button runs the handler: the edit's text into the list.
    QTest::mouseClick(button, Qt::LeftButton);
    // ASSERT, because item(0) below needs the row to exist.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Tür"));
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::mouseClick(edit, Qt::LeftButton);
    WaitFor([&] { return QApplication::focusWidget() == edit; }, 3000);
    TypeText(QStringLiteral("Fenster"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Fenster"));
    // The right button on the list: button 1, shift ssRight (16) while held, the position.
    QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 12));
    QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 12));
    // In the list's client area.
    EXPECT_EQ(label->text(), QStringLiteral("Maus 1 16 30 12"));
    // A condition that is never met just lets the event loop run for 300 ms, so the form is
    // painted before the screenshot.
    WaitFor([] { return false; }, 300);
    SaveScreenshot("script-form");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();

    // Closing by the window's close: the close handler draws one line (two
    // notes: 30 mm long) and frees the form.
    const std::int32_t id = form->ScriptId();
    // Closing the window runs the script's OnClose handler.
    form->Widget()->close();
    WaitFor([&] { return TScriptForm::Forms().empty(); }, 3000);
    EXPECT_TRUE(TScriptForm::Forms().empty());
    // After caFree, the form's script id no longer resolves in the object table.
    EXPECT_EQ(TScriptObjectTable::Instance().Find(id), nullptr);
    ASSERT_EQ(window.Drawing().FigureCount(), figuresBefore + 1) << ui.Messages.join('\n').toStdString();
    // One Ctrl+Z takes the handler's drawing back.
    window.activateWindow();
    // The focus must be back on the drawing so that Ctrl+Z reaches the drawing's undo key, not the
    // form or the menu.
    window.Drawing().setFocus();
    WaitFor([&] { return QApplication::focusWidget() == &window.Drawing(); }, 3000);
    TypeKey(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(window.Drawing().FigureCount(), figuresBefore);
    // Marks the drawing unchanged before the window is destroyed at the end of the test.
    window.Drawing().SetUpdated(false);
}

TEST_F(WindowXcbForms, TheTitleBlockSampleDrawsFromItsForm) {
    // The samples come with the empty macro folder.
    QDir(Folder).removeRecursively();
    QDir().mkpath(Folder);
    TFormWindowUi ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    const int figuresBefore = window.Drawing().FigureCount();
    RunFromMacroMenu(window, QStringLiteral("formular_schriftfeld.cmf"));
    TScriptForm* form = ShownForm();
    ASSERT_NE(form, nullptr) << ui.Messages.join('\n').toStdString();
    auto* title = Child<QLineEdit>(*form, "EditTitel");
    auto* date = Child<QLineEdit>(*form, "EditDatum");
    auto* ok = Child<QPushButton>(*form, "ButtonOK");
    ASSERT_TRUE(title && date && ok);
    // The size the form file gives, though the dialog border cannot be dragged.
    EXPECT_EQ(form->Widget()->size(), QSize(344, 200));
    EXPECT_FALSE(date->text().isEmpty()); // filled by the creation handler
    form->Widget()->activateWindow();
    QTest::mouseClick(title, Qt::LeftButton);
    WaitFor([&] { return QApplication::focusWidget() == title; }, 3000);
    // Ctrl+A selects the title's prefilled text, so the typed text replaces it instead of being
    // appended.
    TypeKey(QKeyCombination(Qt::CTRL, Qt::Key_A));
    TypeText(QStringLiteral("Grundriss EG"));
    WaitFor([] { return false; }, 200);
    SaveScreenshot("script-form-schriftfeld");
    // OK closes the form; its handler draws into the drawing, and the test waits until the form
    // list is empty.
    QTest::mouseClick(ok, Qt::LeftButton);
    WaitFor([] { return TScriptForm::Forms().empty(); }, 3000);
    EXPECT_TRUE(TScriptForm::Forms().empty());
    // A frame, three lines and four texts.
    EXPECT_EQ(window.Drawing().FigureCount(), figuresBefore + 8) << ui.Messages.join('\n').toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
    // Marks the drawing unchanged before the window goes at the end of the test.
    window.Drawing().SetUpdated(false);
}
