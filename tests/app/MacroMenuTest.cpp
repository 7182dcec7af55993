// The macros in the program's window: the sample macros the first start
// puts into the empty macro folder, Tools → "Makros" with the folder's
// macros (run through their commands, 119) and "Makro ausführen...", and
// Tools → "Macromanager" opening the editor; runs off screen.
#include "app/MacroFolderDialog.h"
#include "app/MainWindow.h"
#include "app/MessageArea.h"
#include "app/SampleMacros.h"
#include "document/Vexal.h"
#include "gui/CadInterface.h"
#include "platform/UiServices.h"
#include "plugins/macros/MacroDialog.h"
#include "plugins/macros/MacroForm.h"
#include "plugins/macros/PasMemo.h"

#include "support/ScopedEnv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads a file whole. A file that cannot be opened gives the marker text "<fehlt>" instead, so a
// missing copy prints as such in a failed comparison rather than as an empty array.
QByteArray MacroMenuFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

TEST(SampleMacros, TheBuiltInSamplesAreTheSampleFolderAndGoOnlyIntoAnEmptyFolder) {
    const QDir samples(QStringLiteral(KELDRA_SAMPLES "/macros"));
    const QStringList names = SampleMacroNames();
    // The comparison is order-sensitive: SampleMacroNames must give exactly the *.cmf files of the
    // samples folder, sorted by name with case ignored.
    EXPECT_EQ(names, samples.entryList({QStringLiteral("*.cmf")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    EXPECT_TRUE(names.contains(QStringLiteral("hallo.cmf")));
    EXPECT_TRUE(names.contains(QStringLiteral("tabelle.cmf")));

    QTemporaryDir folder;
    // Into an empty folder, the return value is the number of files copied, one per sample name.
    EXPECT_EQ(InstallSampleMacros(folder.path()), names.size());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(MacroMenuFileBytes(QDir(folder.path()).filePath(name)), MacroMenuFileBytes(samples.filePath(name)));
        // The user's copies, to change and to delete.
        EXPECT_TRUE(QFileInfo(QDir(folder.path()).filePath(name)).isWritable());
    }
    // Not again, nor into a folder with anything in it, nor into no folder.
    EXPECT_EQ(InstallSampleMacros(folder.path()), 0);
    // A folder whose only entry is a hidden, non-macro file still counts as not empty, so nothing
    // is copied into it.
    QTemporaryDir other;
    QFile hidden(QDir(other.path()).filePath(QStringLiteral(".notiz")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    EXPECT_EQ(InstallSampleMacros(other.path()), 0);
    // A path that does not exist and an empty path both give 0 as well.
    EXPECT_EQ(InstallSampleMacros(other.path() + QStringLiteral("/gibt-es-nicht")), 0);
    EXPECT_EQ(InstallSampleMacros(QString()), 0);
}

// A first start: own program and configuration folders.
class MacroMenuTest : public ::testing::Test {
protected:
    // Members are built in declaration order, not list order. HomeDir and ConfigDir exist before
    // Home and Config put their paths into KELDRA_HOME and XDG_CONFIG_HOME, and Ui exists before
    // Scope takes it. Destruction runs in reverse, so the variables are restored before the
    // folders go.
    MacroMenuTest()
        : Scope(Ui), Home("KELDRA_HOME", QFile::encodeName(HomeDir.path())),
          Config("XDG_CONFIG_HOME", QFile::encodeName(ConfigDir.path())) {}

    // Emitting aboutToShow makes the menu build its entries as when the user opens it, so a second
    // call shows files added meanwhile. The result is null if the window has no menu named
    // menuMacros.
    QMenu* MacroMenu(TMainWindow& window) {
        auto* menu = window.findChild<QMenu*>(QStringLiteral("menuMacros"));
        if (menu) emit menu->aboutToShow();
        return menu;
    }
    // Separators become "|", so one list comparison checks both the entries and where the
    // separator sits.
    static QStringList Captions(const QMenu& menu) {
        QStringList out;
        for (const QAction* action : menu.actions())
            out << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return out;
    }
    // Gives the first action whose text equals the caption exactly, or null.
    static QAction* Entry(const QMenu& menu, const QString& caption) {
        for (QAction* action : menu.actions())
            if (action->text() == caption) return action;
        return nullptr;
    }

    QTemporaryDir HomeDir;
    QTemporaryDir ConfigDir;
    // The tests read Ui.Messages() and Ui.Calls() after window actions, so the window's messages
    // and file dialogs go through it while Scope lives.
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TScopedEnv Home;
    TScopedEnv Config;
};

TEST_F(MacroMenuTest, TheFirstStartFillsTheMacroFolderAndToolsMakrosRunsThem) {
    TMainWindow window;
    const QString folder = window.Macros().MacroDirectory();
    // The trailing slash matters: the expected paths below are built by plain concatenation of
    // folder and file name.
    EXPECT_EQ(folder, HomeDir.path() + QStringLiteral("/macros/"));
    QStringList expected;
    for (const QString& name : SampleMacroNames()) expected << folder + name;
    // The first start put every sample into the empty folder, and the dialog lists them in
    // SampleMacroNames order.
    EXPECT_EQ(window.MacroDialog().Files(), expected);
    // The editor shows the first of them.
    EXPECT_EQ(window.Macros().Form().CurrentMacro(), QFileInfo(SampleMacroNames().value(0)).completeBaseName());

    QMenu* menu = MacroMenu(window);
    ASSERT_NE(menu, nullptr);
    QStringList captions = SampleMacroNames();
    captions << QStringLiteral("|") << QStringLiteral("Makro ausführen...");
    // The samples come in order, then a separator, then the entry that asks for a file.
    EXPECT_EQ(Captions(*menu), captions);
    // An entry runs its macro through its command (119) in the window.
    QAction* hallo = Entry(*menu, QStringLiteral("hallo.cmf"));
    ASSERT_NE(hallo, nullptr);
    hallo->trigger();
    EXPECT_TRUE(window.Messages().Text().contains(QStringLiteral("Hallo aus KELDRA!")))
        << window.Messages().Text().toStdString();
    // The sample computes 1 + 4 + 9 + ... + 100 = 385.
    EXPECT_TRUE(window.Messages().Text().contains(QStringLiteral("Summe der Quadrate von 1 bis 10: 385")));
    // Running the macro registered a command named after its file.
    TVexalCommand* command = window.CadInterface().FindCommand(QStringLiteral("hallo.cmf"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->CommandID, 119);

    // A macro saved meanwhile shows the next time the menu opens.
    QFile added(folder + QStringLiteral("aaa.cmf"));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    added.write("begin Print('neu'); end.");
    added.close();
    menu = MacroMenu(window);
    // The menu was rebuilt from the folder: "aaa.cmf" sorts ahead of the samples and so comes
    // first.
    EXPECT_EQ(Captions(*menu).value(0), QStringLiteral("aaa.cmf"));
    Entry(*menu, QStringLiteral("aaa.cmf"))->trigger();
    // Print output is appended to the window's messages, so the new macro's text ends them.
    EXPECT_TRUE(window.Messages().Text().endsWith(QStringLiteral("neu")));
    window.Drawing().SetUpdated(false);
}

TEST_F(MacroMenuTest, AFolderWithTheUsersOwnMacrosGetsNoSamples) {
    const QString own = HomeDir.path() + QStringLiteral("/macros");
    QDir().mkpath(own);
    QFile mine(own + QStringLiteral("/meins.cmf"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    TMainWindow window;
    // The sample install found the folder not empty, so the dialog lists just the user's file.
    EXPECT_EQ(window.MacroDialog().Files(), QStringList({own + QStringLiteral("/meins.cmf")}));
}

TEST_F(MacroMenuTest, MakroAusfuehrenRunsAMacroFileOfEitherKindAndMacromanagerShowsTheEditor) {
    QTemporaryDir elsewhere;
    const QString pas = elsewhere.filePath(QStringLiteral("alt.pas"));
    QFile file(pas);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("begin\n  Print('Gr\xfc\xdf" "e aus alt.pas');\nend.\n"); // Windows-1252
    file.close();
    TMainWindow window;
    // Queues the path as the answer to the next file dialog. It must come before the menu entry is
    // triggered, because triggering is what opens that dialog.
    Ui.ChooseFile(pas);
    QMenu* menu = MacroMenu(window);
    ASSERT_NE(menu, nullptr);
    Entry(*menu, QStringLiteral("Makro ausführen..."))->trigger();
    ASSERT_FALSE(Ui.Calls().empty());
    EXPECT_EQ(Ui.Calls().back().Kind, TUiCallKind::OpenFile);
    // The open-file call carries the filter text, which names both .cmf and .pas, and in Detail
    // the macro folder as its start folder.
    EXPECT_TRUE(Ui.Calls().back().Text.startsWith(QStringLiteral("Makros (*.cmf *.pas")));
    EXPECT_EQ(Ui.Calls().back().Detail, window.Macros().MacroDirectory());
    EXPECT_TRUE(window.Messages().Text().endsWith(QStringLiteral("Grüße aus alt.pas")))
        << window.Messages().Text().toStdString();

    // Tools → Macromanager (72) shows the editor.
    QAction* manager = window.findChild<QAction*>(QStringLiteral("cmd72"));
    ASSERT_NE(manager, nullptr);
    manager->trigger();
    EXPECT_TRUE(window.Macros().Form().isVisible());
    // The editor is bound to the window's drawing, so its Run below draws there.
    EXPECT_EQ(window.Macros().CadControl(), &window.Drawing());
    // Its Run draws on the window's drawing, as one undo step.
    window.Macros().Form().Editor()->setPlainText(
        QStringLiteral("begin\n  Line(0, 10, 10, 60, 40, 2, 0, 255, 0, False);\n  Line(0, 0, 0, 9, 9, 1, 0, 0, 0, False);\nend."));
    window.Macros().Form().ActionRun()->trigger();
    EXPECT_EQ(window.Drawing().FigureCount(), 2);
    window.Drawing().UnDo();
    // The two Line calls made two figures, and a single UnDo removes both.
    EXPECT_EQ(window.Drawing().FigureCount(), 0);
    window.Macros().Form().hide();
    window.Drawing().SetUpdated(false);
}

TEST_F(MacroMenuTest, AMacroFileThatCannotBeReadIsSaidSo) {
    TMainWindow window;
    const QString missing = HomeDir.filePath(QStringLiteral("weg.cmf"));
    EXPECT_FALSE(window.RunMacro(missing));
    ASSERT_EQ(Ui.Messages().size(), 1u);
    // Exactly one message is shown, naming the full path.
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("Die Makrodatei %1 kann nicht gelesen werden.").arg(missing));
    EXPECT_TRUE(window.Messages().Text().startsWith(Ui.Messages()[0]));
}

} // namespace
