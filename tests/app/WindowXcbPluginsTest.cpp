// The sample plug-ins in the real window on an X server (ctest test
// app_window_xcb): their menus, a verb run with the mouse, one undo, the
// report in the message area and the Plugin Manager.
#include "WindowTestSupport.h"
#include "app/AppFolders.h"
#include "app/MainWindow.h"
#include "app/MessageArea.h"
#include "document/Vexal.h"
#include "platform/Settings.h"
#include "plugins/PluginDialog.h"
#include "plugins/PluginManager.h"
#include "plugins/VxExportTable.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class WindowXcbPlugins : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest test app_window_xcb under xvfb-run)";
        // The program's plug-ins folder holds the two samples.
        Folder = ResolveAppFolders(ProgramFolder()).Plugins;
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        for (const char* sample : {"zahnrad", "bericht"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(KELDRA_SAMPLE_PLUGINS "/%1.so").arg(QLatin1String(sample)),
                                    QDir(Folder).filePath(QStringLiteral("%1.so").arg(QLatin1String(sample)))));
    }
    // A skipped test never named the folder: an empty name would be the
    // current folder.
    void TearDown() override {
        if (!Folder.isEmpty()) QDir(Folder).removeRecursively();
    }

    QMenu* TopMenu(TMainWindow& window, const QString& caption) {
        for (QAction* action : window.menuBar()->actions())
            if (action->text() == caption) return action->menu();
        return nullptr;
    }

    QString Folder;
};

TEST_F(WindowXcbPlugins, SampleMenusRunVerbsAndTheManagerListsThem) {
    // This program offers the host functions as quellin does.
    ASSERT_EQ(VxExports::Count(), 463u);
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    ASSERT_EQ(window.Plugins().PluginNames(), (QStringList{"bericht", "zahnrad"}));

    // Zahnrad → "Zahnrad mit 24 Zähnen", with the mouse.
    QMenu* gear = TopMenu(window, QStringLiteral("zahnrad"));
    ASSERT_NE(gear, nullptr);
    ASSERT_EQ(gear->actions().size(), 3);
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(gear->menuAction()).center());
    WaitFor([&] { return gear->isVisible(); }, 3000);
    ASSERT_TRUE(gear->isVisible());
    QTest::mouseClick(gear, Qt::LeftButton, Qt::NoModifier, gear->actionGeometry(gear->actions()[1]).center());
    WaitFor([&] { return window.Drawing().FigureCount() == 1; }, 3000);
    ASSERT_EQ(window.Drawing().FigureCount(), 1);
    EXPECT_EQ(window.Drawing().GetFigure(0)->Class().Name, QStringLiteral("TPolyline"));
    EXPECT_EQ(window.Drawing().GetFigure(0)->PointCount(), 24 * 6);
    EXPECT_TRUE(window.Drawing().Updated());
    window.Drawing().RefreshSelection();
    window.Drawing().FitToWindow();
    SaveScreenshot("plugin-gear");
    // One undo takes the gear back.
    window.Drawing().UnDo();
    EXPECT_EQ(window.Drawing().FigureCount(), 0);
    window.Drawing().ReDo();

    // Bericht: its report goes into the message area.
    QMenu* report = TopMenu(window, QStringLiteral("bericht"));
    ASSERT_NE(report, nullptr);
    report->actions()[0]->trigger();
    EXPECT_TRUE(window.Messages().Text().contains(QStringLiteral("Bericht: 1 Ebenen, 1 Figuren")))
        << window.Messages().Text().toStdString();
    EXPECT_TRUE(window.Messages().Text().contains(QStringLiteral("Figur 0: TPolyline")));

    // Tools → Pluginmanager: the manager lists both with their information.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        WaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        auto* manager = dynamic_cast<TPluginManager*>(QApplication::activeModalWidget());
        if (!manager) return;
        shown = true;
        EXPECT_EQ(manager->List()->count(), 2);
        manager->List()->setCurrentRow(1);
        EXPECT_TRUE(manager->Memo()->toPlainText().contains(QStringLiteral("Zahnrad mit 12 Zähnen")));
        WaitFor([] { return false; }, 200);
        SaveScreenshot("plugin-manager");
        manager->accept();
    });
    QAction* tools = window.findChild<QAction*>(QStringLiteral("cmd182"));
    ASSERT_NE(tools, nullptr);
    tools->trigger();
    EXPECT_TRUE(shown);
    window.Drawing().SetUpdated(false);
}

} // namespace
