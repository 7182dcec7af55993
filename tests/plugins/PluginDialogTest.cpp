// Loading the plug-ins of a folder: order, names, information, verbs, the
// files that are no plug-ins, and the manager window.
#include "VxSupport.h"

#include "platform/Settings.h"
#include "plugins/PluginDialog.h"
#include "plugins/PluginManager.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

QString Fixture(const char* name) { return QStringLiteral(KELDRA_PLUGIN_FIXTURES "/%1.so").arg(QLatin1String(name)); }

class PluginDialogTest : public VxTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(Outside.isValid());
        const auto copy = [&](const char* fixture, const QString& as) {
            ASSERT_TRUE(QFile::copy(Fixture(fixture), Folder.filePath(as))) << fixture;
        };
        copy("unnamed_plugin", QStringLiteral("werkzeug.pce"));
        copy("drawing_plugin", QStringLiteral("zeichner.so"));
        copy("not_a_plugin", QStringLiteral("kein.so"));
        copy("unresolved_plugin", QStringLiteral("kaputt.so"));
        QFile text(Folder.filePath(QStringLiteral("text.so")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Dies ist keine Bibliothek.\n");
        text.close();
        // A link to a plug-in outside the folder, and a folder with a plug-in's name.
        ASSERT_TRUE(QFile::copy(Fixture("drawing_plugin"), Outside.filePath(QStringLiteral("fremd.so"))));
        ASSERT_TRUE(QFile::link(Outside.filePath(QStringLiteral("fremd.so")), Folder.filePath(QStringLiteral("aussen.so"))));
        ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("ordner.so")));
        Plugins.SetCadControl(&Doc);
    }

    int IndexOf(const QString& name) const { return static_cast<int>(Plugins.PluginNames().indexOf(name)); }

    QTemporaryDir Folder;
    QTemporaryDir Outside;
    TVXPluginDlg Plugins;
};

// *.pce before *.so, each by name; files that are no plug-ins keep their
// entry with the reason and are named in one message; loading goes on.
TEST_F(PluginDialogTest, LoadsInOrderAndSkipsWhatIsNoPlugin) {
    int changes = 0;
    Plugins.OnPluginsChanged = [&] { ++changes; };
    Plugins.SetPluginsDirectory(Folder.path());
    EXPECT_EQ(Plugins.PluginsDirectory(), Folder.path() + QLatin1Char('/'));
    EXPECT_EQ(RegReadSetting(QStringLiteral("PlgDir")), Folder.path());
    EXPECT_EQ(Plugins.PluginNames(), (QStringList{"werkzeug", "kaputt", "kein", "text", "zeichner"}));
    EXPECT_GT(changes, 0);
    const struct {
        const char* Name;
        bool Loaded;
    } expected[] = {{"werkzeug", true}, {"kaputt", false}, {"kein", false}, {"text", false}, {"zeichner", true}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.Name);
        const TPluginEntry& entry = Plugins.Entry(IndexOf(QString::fromLatin1(e.Name)));
        EXPECT_EQ(entry.Library != nullptr, e.Loaded);
        EXPECT_EQ(entry.Error.isEmpty(), e.Loaded) << entry.Error.toStdString();
        EXPECT_TRUE(entry.File.startsWith(Folder.path()));
    }
    ASSERT_EQ(Ui.Messages().size(), 1u);
    const QString message = Ui.Messages()[0];
    for (const char* file : {"kaputt.so", "kein.so", "text.so", "aussen.so"})
        EXPECT_TRUE(message.contains(QString::fromLatin1(file))) << file << " " << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("zeichner")));
}

// The information of the Part's form, a plug-in without a name listed by its
// file name; the verbs one per line.
TEST_F(PluginDialogTest, InformationAndVerbs) {
    Plugins.SetPluginsDirectory(Folder.path());
    const int drawer = IndexOf(QStringLiteral("zeichner"));
    const int unnamed = IndexOf(QStringLiteral("werkzeug"));
    EXPECT_EQ(Plugins.PluginVerbList(drawer), (QStringList{"Linie", "Kreis"}));
    EXPECT_TRUE(Plugins.PluginInfo(drawer).startsWith(
        QStringLiteral("Name: Zeichner\rDescription: Zeichnet eine Linie oder einen Kreis\rCompany: N/A\rDate: "
                       "N/A\rVersion: N/A\rLicence: N/A\r\rVerbs Provided\r-------------------\rLinie\r\nKreis\n")))
        << Plugins.PluginInfo(drawer).toStdString();
    EXPECT_TRUE(Plugins.PluginInfo(unnamed).startsWith(QStringLiteral("Name: werkzeug\rDescription: N/A")));
    EXPECT_TRUE(Plugins.PluginInfo(IndexOf(QStringLiteral("kein"))).contains(QStringLiteral("Nicht geladen: ")));
    EXPECT_EQ(Plugins.PluginInfo(Plugins.PluginCount()), QString());
}

// A verb runs against the bound drawing, which then counts as changed; one
// undo takes the figure back; a plug-in or verb beyond the list does nothing.
TEST_F(PluginDialogTest, VerbsDrawOnTheBoundDrawing) {
    Plugins.SetPluginsDirectory(Folder.path());
    const int drawer = IndexOf(QStringLiteral("zeichner"));
    vxSetControlForPlugins(nullptr);
    EXPECT_TRUE(Plugins.ExecuteVerb(drawer, 1));
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0)->Class().Name, QStringLiteral("TCircle"));
    EXPECT_TRUE(Doc.Updated());
    EXPECT_TRUE(Plugins.ExecuteVerb(drawer, 0));
    EXPECT_EQ(Doc.FigureCount(), 2);
    Doc.UnDo();
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_FALSE(Plugins.ExecuteVerb(Plugins.PluginCount(), 0));
    EXPECT_FALSE(Plugins.ExecuteVerb(IndexOf(QStringLiteral("werkzeug")), 0)); // no DoVerb
    EXPECT_TRUE(Plugins.ExecuteVerb(drawer, 7));                                 // the plug-in ignores it
    EXPECT_EQ(Doc.FigureCount(), 1);
    Plugins.UnloadPlugins();
    EXPECT_EQ(Plugins.PluginCount(), 0);
}

// Many plug-in files: all of them are loaded (no fixed table).
TEST_F(PluginDialogTest, MoreThan256FilesAllLoad) {
    QTemporaryDir many;
    for (int i = 0; i < 260; ++i)
        ASSERT_TRUE(QFile::copy(Fixture("unnamed_plugin"), many.filePath(QStringLiteral("p%1.so").arg(i, 3, 10, QLatin1Char('0')))));
    Plugins.SetPluginsDirectory(many.path());
    ASSERT_EQ(Plugins.PluginCount(), 260);
    for (int k = 0; k < Plugins.PluginCount(); ++k) EXPECT_NE(Plugins.Entry(k).Library, nullptr) << k;
}

// The manager window: the folder, the list, the chosen plug-in's information.
TEST_F(PluginDialogTest, ManagerShowsFolderListAndInformation) {
    Plugins.SetPluginsDirectory(Folder.path());
    TPluginManager manager(Plugins);
    EXPECT_EQ(manager.windowTitle(), QStringLiteral("Plugin Manager"));
    EXPECT_EQ(manager.FolderEdit()->text(), Folder.path() + QLatin1Char('/'));
    ASSERT_EQ(manager.List()->count(), 5);
    EXPECT_EQ(manager.List()->currentRow(), 0);
    EXPECT_TRUE(manager.Memo()->toPlainText().startsWith(QStringLiteral("Name: werkzeug\nDescription: N/A")));
    manager.List()->setCurrentRow(IndexOf(QStringLiteral("zeichner")));
    EXPECT_TRUE(manager.Memo()->toPlainText().contains(QStringLiteral("Linie")));
    EXPECT_TRUE(manager.Memo()->toPlainText().contains(Folder.filePath(QStringLiteral("zeichner.so"))));
    // Another folder: loaded from there, the list follows.
    QTemporaryDir other;
    ASSERT_TRUE(QFile::copy(Fixture("drawing_plugin"), other.filePath(QStringLiteral("nur.so"))));
    manager.ChooseFolder(other.path());
    EXPECT_EQ(Plugins.PluginNames(), QStringList{QStringLiteral("nur")});
    EXPECT_EQ(manager.List()->count(), 1);
    EXPECT_EQ(RegReadSetting(QStringLiteral("PlgDir")), other.path());
}

} // namespace
