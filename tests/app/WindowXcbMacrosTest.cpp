// The macro manager in the real window on an X server (ctest test
// app_window_xcb): Tools → Macromanager with the mouse, a new macro named
// in the input dialog and typed into the editor key by key, saved, run from
// Tools → Makros and taken back with one Ctrl+Z; a syntax error run from
// the editor selects its line.
#include "WindowTestSupport.h"
#include "app/AppFolders.h"
#include "app/MainWindow.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"
#include "plugins/macros/MacroDialog.h"
#include "plugins/macros/MacroForm.h"
#include "plugins/macros/PasMemo.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// The real input dialog (typed into); message boxes are recorded instead of
// shown.
class TMacroWindowUi : public TQtUiServices {
public:
    void MessageBox(const QString& text, const QString& /*caption*/, TMessageKind /*kind*/) override {
        Messages << text;
    }
    QStringList Messages;
};

class WindowXcbMacros : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
        // An empty macro folder: the window puts the samples in.
        Folder = ResolveAppFolders(ProgramFolder()).Macros;
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
    }
    // The folder stays (the setting names it), empty.
    void TearDown() override {
        if (Folder.isEmpty()) return;
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
    }

    static QMenu* TopMenu(TMainWindow& window, const QString& caption) {
        for (QAction* action : window.menuBar()->actions())
            if (action->text() == caption) return action->menu();
        return nullptr;
    }
    // Opens Tools with the mouse.
    static QMenu* OpenTools(TMainWindow& window) {
        QMenu* tools = TopMenu(window, QStringLiteral("Tools"));
        if (!tools) return nullptr;
        QMenuBar* bar = window.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(tools->menuAction()).center());
        WaitFor([&] { return tools->isVisible(); }, 3000);
        return tools->isVisible() ? tools : nullptr;
    }
    static void ClickButton(TMacroForm& form, QAction* action) {
        QWidget* button = form.findChild<QToolBar*>()->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Puts the focus into the editor with a click.
    static void ClickIntoEditor(TMacroForm& form) {
        form.activateWindow();
        QWidget* area = form.Editor()->viewport();
        QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(area->width() / 2, area->height() - 5));
        WaitFor([&] { return QApplication::focusWidget() == form.Editor(); }, 3000);
    }

    QString Folder;
};

TEST_F(WindowXcbMacros, AMacroTypedInTheEditorRunsFromTheMenuAsOneUndoStep) {
    TMacroWindowUi ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);

    // Tools → Macromanager, with the mouse.
    QMenu* tools = OpenTools(window);
    ASSERT_NE(tools, nullptr);
    QAction* manager = window.findChild<QAction*>(QStringLiteral("cmd72"));
    ASSERT_NE(manager, nullptr);
    QTest::mouseClick(tools, Qt::LeftButton, Qt::NoModifier, tools->actionGeometry(manager).center());
    TMacroForm& form = window.Macros().Form();
    WaitFor([&] { return form.isVisible() && form.windowHandle() && form.windowHandle()->isExposed(); }, 5000);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("KELDRA Macro Dialog"));
    EXPECT_FALSE(form.CurrentMacro().isEmpty()); // the first sample

    // New: the name typed into the input dialog.
    bool asked = false;
    QTimer::singleShot(0, &window, [&] {
        WaitFor([] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!input) return;
        asked = input->windowTitle() == QStringLiteral("New Macro") &&
                input->labelText() == QStringLiteral("Enter a name for the new Macro") &&
                input->textValue() == QStringLiteral("Macro1");
        QLineEdit* field = input->findChild<QLineEdit*>();
        if (field) field->setFocus();
        WaitFor([&] { return QApplication::focusWidget() == field; }, 3000);
        TypeKey(QKeyCombination(Qt::CTRL, Qt::Key_A));
        TypeText(QStringLiteral("Strich"));
        TypeKey(QKeyCombination(Qt::Key_Return));
    });
    ClickButton(form, form.ActionNew());
    EXPECT_TRUE(asked);
    ASSERT_EQ(form.CurrentMacro(), QStringLiteral("Strich"));
    const QString file = window.Macros().MacroDirectory() + QStringLiteral("Strich.cmf");
    EXPECT_TRUE(QFile::exists(file));

    // The macro, key by key: Tab indents, Return keeps the indentation.
    ClickIntoEditor(form);
    ASSERT_EQ(QApplication::focusWidget(), form.Editor());
    TypeText(QStringLiteral("begin"));
    TypeKey(QKeyCombination(Qt::Key_Return));
    TypeKey(QKeyCombination(Qt::Key_Tab));
    TypeText(QStringLiteral("Line(0, 10, 10, 60, 40, 2, 0, 255, 0, False);"));
    TypeKey(QKeyCombination(Qt::Key_Return));
    TypeKey(QKeyCombination(Qt::Key_Backspace));
    TypeKey(QKeyCombination(Qt::Key_Backspace));
    TypeText(QStringLiteral("end."));
    const QString macro = QStringLiteral("begin\n  Line(0, 10, 10, 60, 40, 2, 0, 255, 0, False);\nend.");
    EXPECT_EQ(form.Editor()->toPlainText(), macro);
    ClickButton(form, form.ActionSave());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("begin\r\n  Line(0, 10, 10, 60, 40, 2, 0, 255, 0, False);\r\nend."));
    WaitFor([] { return false; }, 300);
    SaveScreenshot("macro-editor");
    form.hide();

    // Tools → Makros lists it; a click runs it: one line.
    window.activateWindow();
    WaitFor([&] { return QApplication::activeWindow() == &window; }, 3000);
    tools = OpenTools(window);
    ASSERT_NE(tools, nullptr);
    QMenu* macros = window.findChild<QMenu*>(QStringLiteral("menuMacros"));
    ASSERT_NE(macros, nullptr);
    QTest::mouseClick(tools, Qt::LeftButton, Qt::NoModifier, tools->actionGeometry(macros->menuAction()).center());
    WaitFor([&] { return macros->isVisible(); }, 3000);
    ASSERT_TRUE(macros->isVisible());
    QAction* entry = nullptr;
    for (QAction* action : macros->actions())
        if (action->text() == QStringLiteral("Strich.cmf")) entry = action;
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(macros, Qt::LeftButton, Qt::NoModifier, macros->actionGeometry(entry).center());
    WaitFor([&] { return window.Drawing().FigureCount() == 1; }, 3000);
    ASSERT_EQ(window.Drawing().FigureCount(), 1) << ui.Messages.join('\n').toStdString();
    EXPECT_EQ(window.Drawing().GetFigure(0)->Class().Name, QStringLiteral("TLine"));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();

    // Ctrl+Z on the drawing takes it back in one step.
    window.activateWindow();
    window.Drawing().setFocus();
    WaitFor([&] { return QApplication::focusWidget() == &window.Drawing(); }, 3000);
    TypeKey(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    WaitFor([&] { return window.Drawing().FigureCount() == 0; }, 3000);
    EXPECT_EQ(window.Drawing().FigureCount(), 0);

    // A syntax error run from the editor: its line is selected.
    tools = OpenTools(window);
    ASSERT_NE(tools, nullptr);
    QTest::mouseClick(tools, Qt::LeftButton, Qt::NoModifier, tools->actionGeometry(manager).center());
    WaitFor([&] { return form.isVisible(); }, 5000);
    ASSERT_TRUE(form.isVisible());
    form.SelectMacro(form.Selector()->findText(QStringLiteral("Strich")));
    ASSERT_EQ(form.CurrentMacro(), QStringLiteral("Strich"));
    ClickIntoEditor(form);
    TypeKey(QKeyCombination(Qt::CTRL, Qt::Key_End));
    TypeKey(QKeyCombination(Qt::Key_Up));
    TypeKey(QKeyCombination(Qt::Key_End));
    TypeKey(QKeyCombination(Qt::Key_Return));
    TypeText(QStringLiteral("y := 1;"));
    ClickButton(form, form.ActionRun());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0], QStringLiteral("Syntax error in  (3): \r\nVariable <Y> not defined."));
    EXPECT_EQ(form.Editor()->textCursor().selectedText(), QStringLiteral("  y := 1;"));
    EXPECT_EQ(form.Panel(0)->text(), QStringLiteral("Syntax error in (3): Variable <Y> not defined."));
    EXPECT_EQ(window.Drawing().FigureCount(), 0);
    WaitFor([] { return false; }, 200);
    SaveScreenshot("macro-editor-error");
    // Unsaved: the next start of the editor asks; here it is dropped.
    form.Editor()->document()->setModified(false);
    form.hide();
    window.Drawing().SetUpdated(false);
}

} // namespace
