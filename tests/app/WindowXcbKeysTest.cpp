// The window's keys, its closing and its command line on a real X server
// (ctest test app_window_xcb): keys pressed on the focused drawing, menus
// clicked with the mouse, the program's own dialogs.
#include "WindowTestSupport.h"
#include "app/HelpWindow.h"
#include "app/QtTranslations.h"
#include "app/RecentFiles.h"
#include "app/MainWindow.h"
#include "app/DrawingFileDialogs.h"
#include "document/DrawingFile.h"
#include "document/Vexal.h"
#include "gui/bars/BarPositions.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#ifndef KELDRA_SAMPLES
#define KELDRA_SAMPLES ""
#endif

namespace {

class WindowXcbKeys : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
        ASSERT_TRUE(Dir.isValid());
    }
    // Shows the window with the focus on the drawing.
    static void ShowFocused(TMainWindow& window) {
        window.show();
        WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
        window.activateWindow();
        window.Drawing().setFocus();
        WaitFor([&] { return QApplication::focusWidget() == &window.Drawing(); }, 3000);
    }
    QString CopyOfSample(const QString& name) const {
        const QString sample = QStringLiteral(KELDRA_SAMPLES "/grundriss.qld");
        const QString path = Dir.filePath(name);
        QFile::copy(sample, path);
        QFile::copy(DrawingFile::PinFileName(sample), DrawingFile::PinFileName(path));
        return path;
    }
    // Clicks a top-level menu of the bar and then one of its entries, with
    // the mouse, as a user does.
    static void ClickMenuEntry(TMainWindow& window, const QString& menuCaption, QAction* entry) {
        QMenuBar* bar = window.menuBar();
        QAction* top = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == menuCaption) top = action;
        ASSERT_NE(top, nullptr) << menuCaption.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
        QMenu* menu = top->menu();
        WaitFor([&] { return menu->isVisible(); }, 3000);
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        QApplication::processEvents();
    }

    QTemporaryDir Dir;
};

// Datei → Beenden writes the layout and the bar positions before the save
// question, whatever the answer.
TEST_F(WindowXcbKeys, BeendenWritesTheLayoutAndBarPositionsBeforeTheQuestion) {
    TQuestionWatch ui;
    TUiServicesScope scope(ui);
    auto window = std::make_unique<TMainWindow>();
    const QString layout = window->LayoutFileName();
    const auto barPositions = [] {
        QSettings settings(RegistryFileName(), QSettings::IniFormat);
        settings.beginGroup(RegistryGroup(BarPositionsKey()));
        return settings.childGroups();
    };
    ShowFocused(*window);
    // Moved since the start: what is written is today's layout.
    QFile::remove(layout);
    QSettings(RegistryFileName(), QSettings::IniFormat).remove(RegistryGroup(BarPositionsKey()));
    ASSERT_TRUE(barPositions().isEmpty());
    ui.Written = [&] { return QFileInfo::exists(layout) && !barPositions().isEmpty(); };
    window->Drawing().ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));

    // Cancelled: the window stays, the layout is written all the same.
    QAction* quit = window->findChild<QAction*>(QStringLiteral("cmd5"));
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->shortcut().isEmpty()) << "Ctrl+Q belongs to the drawing";
    ui.Cancel();
    ClickMenuEntry(*window, QStringLiteral("Datei"), quit);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_TRUE(ui.WrittenAtQuestion) << QFileInfo::exists(layout) << " " << barPositions().join(',').toStdString();
    EXPECT_TRUE(window->isVisible());

    QFile::remove(layout);
    ui.WrittenAtQuestion = false;
    ui.Answer(TAnswer::No);
    ClickMenuEntry(*window, QStringLiteral("Datei"), quit);
    EXPECT_TRUE(ui.WrittenAtQuestion);
    WaitFor([&] { return !window->isVisible(); }, 3000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFileInfo::exists(layout));
    EXPECT_TRUE(barPositions().contains(QStringLiteral("Datei"))) << barPositions().join(',').toStdString();
    EXPECT_EQ(ui.Questions().size(), 2u);
}

// Ctrl+Q on the drawing toggles the detail window; Ctrl+A selects the active
// layer; the menu's "alles selektieren" selects every layer without a key.
TEST_F(WindowXcbKeys, CtrlQAndCtrlAOnTheDrawingAreTheDrawingsKeys) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    TVexal& drawing = window.Drawing();
    drawing.ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));
    const int layer = drawing.NewLayer(QStringLiteral("Bemaßung"));
    drawing.SetActiveLayer(layer);
    drawing.ExecuteVerbalCommand(QStringLiteral("line 0,0,5,5"));
    drawing.DeselectAll(0);
    ShowFocused(window);

    TypeKey(Qt::CTRL | Qt::Key_Q, QStringLiteral("\x11"));
    EXPECT_TRUE(drawing.DetailWindow());
    SaveScreenshot("detail-window");
    EXPECT_TRUE(window.isVisible()) << "Ctrl+Q does not end the program";
    TypeKey(Qt::CTRL | Qt::Key_Q, QStringLiteral("\x11"));
    EXPECT_FALSE(drawing.DetailWindow());

    TypeKey(Qt::CTRL | Qt::Key_A, QStringLiteral("\x01"));
    EXPECT_FALSE(drawing.GetFigure(0)->FSelected);
    EXPECT_TRUE(drawing.GetFigure(1)->FSelected);
    QAction* all = window.findChild<QAction*>(QStringLiteral("cmd112"));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->shortcut().isEmpty());
    all->trigger();
    EXPECT_TRUE(drawing.GetFigure(0)->FSelected);
    EXPECT_TRUE(drawing.GetFigure(1)->FSelected);
    ui.Answer(TAnswer::No);
}

// Ctrl+Shift+S on the focused drawing opens "Speichern unter" with the
// drawing's folder and name, and writes nothing until a name is given;
// Ctrl+Shift+Z redoes.
TEST_F(WindowXcbKeys, CtrlShiftSOpensTheSaveDialogInsteadOfSaving) {
    TQtUiServices dialogs;
    TUiServicesScope scope(dialogs);
    const QString plan = CopyOfSample(QStringLiteral("plan.qld"));
    const QByteArray before = [&] {
        QFile f(plan);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    TMainWindow window;
    dialogs.SetOwner(&window);
    ASSERT_TRUE(window.OpenFile(plan));
    TVexal& drawing = window.Drawing();
    const int figures = drawing.FigureCount();
    drawing.ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));
    ShowFocused(window);

    // The dialog that comes up is looked at and cancelled; Qt's parts of it
    // (the column heads of the file list) speak German too.
    ASSERT_TRUE(InstallGermanQtTexts(*QCoreApplication::instance()));
    QString shownName;
    QString shownFolder;
    QStringList heads;
    bool saveDialog = false;
    QTimer::singleShot(0, [&] {
        WaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        if (auto* dialog = dynamic_cast<TVXSaveDialog*>(QApplication::activeModalWidget())) {
            saveDialog = true;
            shownFolder = dialog->directory().absolutePath();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) shownName = name->text();
            if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
                for (int i = 0; i < list->model()->columnCount(); ++i)
                    heads << list->model()->headerData(i, Qt::Horizontal).toString();
            SaveScreenshot("save-as-dialog");
            dialog->reject();
        } else if (QWidget* other = QApplication::activeModalWidget()) {
            other->close();
        }
    });
    TypeKey(Qt::CTRL | Qt::SHIFT | Qt::Key_S, QStringLiteral("\x13"));
    EXPECT_TRUE(saveDialog);
    EXPECT_EQ(shownName, QStringLiteral("plan.qld"));
    EXPECT_EQ(shownFolder, QFileInfo(plan).absolutePath());
    EXPECT_TRUE(heads.contains(QStringLiteral("Größe"))) << heads.join(',').toStdString();
    QFile after(plan);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "the open file is not overwritten";
    EXPECT_TRUE(drawing.Updated());

    // Without a window manager the window may not get the focus back by
    // itself when the dialog is gone.
    ShowFocused(window);
    TypeKey(Qt::CTRL | Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(drawing.FigureCount(), figures);
    TypeKey(Qt::CTRL | Qt::SHIFT | Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(drawing.FigureCount(), figures + 1);
    drawing.SetUpdated(false);
}

// The command line typed into with the keyboard: a refused line stays,
// selected, for correction; Up and Down walk the lines typed.
TEST_F(WindowXcbKeys, CommandLineKeepsRefusedLinesAndWalksTheHistory) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    ShowFocused(window);
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("commandLine"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    WaitFor([&] { return QApplication::focusWidget() == edit; }, 3000);
    ASSERT_EQ(QApplication::focusWidget(), edit);

    TypeText(QStringLiteral("lien 0,0,10,10"));
    TypeKey(QKeyCombination(Qt::Key_Return), QStringLiteral("\r"));
    EXPECT_EQ(ui.Messages(), std::vector<QString>{QStringLiteral("unbekanntes Kommando")});
    EXPECT_EQ(edit->text(), QStringLiteral("lien 0,0,10,10"));
    EXPECT_EQ(edit->selectedText(), edit->text());
    SaveScreenshot("command-line-refused");
    // Typing replaces the selected line.
    TypeText(QStringLiteral("line 0,0,10,10"));
    TypeKey(QKeyCombination(Qt::Key_Return), QStringLiteral("\r"));
    EXPECT_EQ(window.Drawing().FigureCount(), 1);
    EXPECT_TRUE(edit->text().isEmpty());
    TypeKey(QKeyCombination(Qt::Key_Up));
    EXPECT_EQ(edit->text(), QStringLiteral("line 0,0,10,10"));
    TypeKey(QKeyCombination(Qt::Key_Up));
    EXPECT_EQ(edit->text(), QStringLiteral("lien 0,0,10,10"));
    TypeKey(QKeyCombination(Qt::Key_Down));
    TypeKey(QKeyCombination(Qt::Key_Down));
    EXPECT_TRUE(edit->text().isEmpty());
    ui.Answer(TAnswer::No);
}

// F1 opens the help page in the program's own window.
TEST_F(WindowXcbKeys, F1ShowsTheHelpWindow) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    ShowFocused(window);
    TypeKey(QKeyCombination(Qt::Key_F1));
    auto* help = window.findChild<THelpWindow*>();
    ASSERT_NE(help, nullptr);
    WaitFor([&] { return help->isVisible(); }, 3000);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->Browser().toPlainText().contains(QStringLiteral("Befehlszeile")));
    WaitFor([] { return false; }, 200);
    SaveScreenshot("help-window");
    help->close();
}

// An operation that always makes its step makes it by key too: Ctrl+D on a
// point (which has no offset figure) is one step that Ctrl+Z uses up without
// a change; the next Ctrl+Z undoes the figure before.
TEST_F(WindowXcbKeys, CtrlDOnAPointMakesAnEmptyStepThatCtrlZUsesUp) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    TVexal& drawing = window.Drawing();
    drawing.ExecuteVerbalCommand(QStringLiteral("line 0,0,10,10"));
    drawing.DeselectAll(0);
    drawing.Vertex(0, 50, 50, true);
    drawing.RefreshSelection();
    ASSERT_EQ(drawing.UndoStepCount(), 1);
    ShowFocused(window);
    ui.EnterFloat(2);
    TypeKey(Qt::CTRL | Qt::Key_D, QStringLiteral("\x04"));
    EXPECT_EQ(drawing.UndoStepCount(), 2);
    EXPECT_EQ(drawing.FigureCount(), 2);
    TypeKey(Qt::CTRL | Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(drawing.FigureCount(), 2) << "the empty step changes nothing";
    TypeKey(Qt::CTRL | Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(drawing.FigureCount(), 1) << "the line's step comes next";
    drawing.SetUpdated(false);
}

// Datei → "Zuletzt geöffnet" → an entry, with the mouse: the drawing opens.
TEST_F(WindowXcbKeys, RecentDrawingOpensFromTheFileMenu) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    const QString first = CopyOfSample(QStringLiteral("erster.qld"));
    const QString second = CopyOfSample(QStringLiteral("zweiter.qld"));
    RecentFiles::Add(first);
    RecentFiles::Add(second);
    TMainWindow window;
    ShowFocused(window);
    auto* recent = window.findChild<QMenu*>(QStringLiteral("menuRecent"));
    ASSERT_NE(recent, nullptr);
    ClickMenuEntry(window, QStringLiteral("Datei"), recent->menuAction());
    WaitFor([&] { return recent->isVisible(); }, 3000);
    ASSERT_TRUE(recent->isVisible());
    ASSERT_GE(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 zweiter.qld"));
    SaveScreenshot("recent-files");
    QTest::mouseClick(recent, Qt::LeftButton, Qt::NoModifier, recent->actionGeometry(recent->actions()[1]).center());
    WaitFor([&] { return window.Drawing().ActiveFile() == first; }, 3000);
    EXPECT_EQ(window.Drawing().ActiveFile(), first);
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("erster.qld")));
}

} // namespace
