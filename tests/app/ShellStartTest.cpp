// The main window's start and close: the layout file beside the program is
// built at the first start and read at the next, a customisation survives a
// restart, and unwritable places never stop the window; runs off screen.
#include "app/MainWindow.h"
#include "gui/CadInterface.h"
#include "gui/bars/BarBuilder.h"
#include "gui/bars/OfficeBar.h"
#include "platform/UiServices.h"

#include "support/ScopedEnv.h"
#include "support/ScopedFolderSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a user sees of the window's user interface: the menu titles and, per
// bar, its name and the number of its controls.
QStringList Shown(const TMainWindow& window) {
    QStringList out;
    for (QAction* entry : window.menuBar()->actions()) out << QStringLiteral("menu ") + entry->text();
    for (TVXOfficeBar* bar : OfficeBars(window))
        out << QStringLiteral("%1 %2 %3").arg(bar->objectName(), bar->windowTitle()).arg(bar->Controls().size());
    return out;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShellStartTest : public ::testing::Test {
protected:
    ShellStartTest() : Scope(Ui), HomeVariable("KELDRA_HOME", QFile::encodeName(Home.path())) {}
    QString Layout() const { return Home.filePath(QStringLiteral("German.dat")); }

    QTemporaryDir Home;
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TScopedEnv HomeVariable;
    // A first start: no folders remembered from a window that an earlier test
    // of this process opened; none left behind that name the removed Home.
    TScopedFolderSettings Folders{true};
};

TEST_F(ShellStartTest, FirstStartWritesTheDefaultLayoutAndTheNextStartShowsTheSame) {
    QStringList first;
    QByteArray written;
    {
        TMainWindow window;
        EXPECT_EQ(window.LayoutFileName(), Layout());
        ASSERT_TRUE(QFileInfo::exists(Layout()));
        written = Bytes(Layout());
        first = Shown(window);
        EXPECT_EQ(first.size(), 10 + 8) << first.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("StatusBar Status Bar 14")));
        EXPECT_TRUE(first.contains(QStringLiteral("Werkzeug Werkzeug 19")));
        for (const char* folder : {"blocks", "plugins", "macros"})
            EXPECT_TRUE(QFileInfo(Home.filePath(QString::fromLatin1(folder))).isDir()) << folder;
        EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("KELDRA Version 2.0 ")));
        EXPECT_EQ(window.size(), QSize(1032, 670));
    }
    TMainWindow again;
    EXPECT_EQ(Shown(again), first);
    EXPECT_TRUE(Ui.Messages().empty());
    // Closing writes the layout again, byte for byte the same.
    again.close();
    EXPECT_EQ(Bytes(Layout()), written);
}

TEST_F(ShellStartTest, ACustomisationSurvivesARestart) {
    {
        TMainWindow window;
        TCadInterface& cad = window.CadInterface();
        TToolbarDef* mine = cad.AddToolbarDef(QStringLiteral("Meine Leiste"));
        ASSERT_NE(mine, nullptr);
        cad.AddToToolbar(cad.ToolbarDefCount() - 1, cad.FindCommand(QStringLiteral("Rechteck")), false);
        cad.AddToToolbar(cad.ToolbarDefCount() - 1, cad.FindCommand(QStringLiteral("Kreis")), true);
        cad.RebuildUI();
        // The bar "Format" put away and the window made smaller.
        ASSERT_NE(cad.ToolbarDefAt(4)->Control, nullptr);
        static_cast<QWidget*>(cad.ToolbarDefAt(4)->Control.data())->hide();
        window.resize(900, 600);
        window.close();
    }
    TMainWindow again;
    const QStringList shown = Shown(again);
    EXPECT_TRUE(shown.contains(QStringLiteral("MeineLeiste Meine Leiste 3"))) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(again.size(), QSize(900, 600));
    auto* format = static_cast<QWidget*>(again.CadInterface().ToolbarDefAt(4)->Control.data());
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->isHidden());
}

TEST_F(ShellStartTest, ADamagedLayoutIsSetAsideAndTheUserToldOnce) {
    QFile damaged(Layout());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\x01\x01" "Datei\r\n" "\xff\xff\xff", 12));
    damaged.close();
    TMainWindow window;
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(window).size(), 10 + 8);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(Layout() + QStringLiteral(".defekt")));
}

TEST_F(ShellStartTest, AReadOnlyProgramFolderStillStartsAndCloses) {
    QFile::setPermissions(Home.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(Home.path()).isWritable()) {
        QFile::setPermissions(Home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running as a user who writes anywhere";
    }
    {
        TMainWindow window;
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(window).size(), 10 + 8);
        EXPECT_TRUE(window.close());
    }
    QFile::setPermissions(Home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ShellStartTest, TheWindowsEntriesComeBackAfterARebuild) {
    TMainWindow window;
    window.CadInterface().RebuildUI();
    window.CadInterface().RebuildUI();
    QCoreApplication::processEvents();
    int infos = 0, scans = 0;
    for (QAction* entry : window.menuBar()->actions()) {
        if (entry->text() == QLatin1String("Info")) ++infos;
        if (entry->text() == QLatin1String("Scannen")) ++scans;
    }
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(window.findChildren<QAction*>(QStringLiteral("actDimensionSettings")).size(), 1);
}

} // namespace
