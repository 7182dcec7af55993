// The folders the program keeps beside itself and the settings naming them.
#include "app/AppFolders.h"

#include "platform/Settings.h"

#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FConfig.isValid());
        ASSERT_TRUE(FProgram.isValid());
        FSaved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
    }
    void TearDown() override {
        QFile::setPermissions(FConfig.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", FSaved);
    }
    QString Program() const { return FProgram.path() + QLatin1Char('/'); }

    QTemporaryDir FConfig;
    QTemporaryDir FProgram;
    QByteArray FSaved;
};

TEST_F(AppFoldersTest, EmptySettingsMakeTheThreeFoldersBesideTheProgramAndStoreThem) {
    const TAppFolders folders = ResolveAppFolders(Program());
    const struct {
        QString Path;
        const char* Setting;
        const char* Folder;
    } rows[] = {{folders.Plugins, "PlgDir", "plugins"},
                {folders.Macros, "MacroDir", "macros"},
                {folders.Blocks, "BlockDir", "blocks"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Setting);
        EXPECT_EQ(row.Path, Program() + row.Folder);
        EXPECT_TRUE(QFileInfo(row.Path).isDir());
        EXPECT_EQ(RegReadSetting(row.Setting, kKeldraSettingsKey), row.Path);
    }
    EXPECT_FALSE(folders.SettingsUnwritable);
}

TEST_F(AppFoldersTest, StoredFoldersAreKeptAndNothingIsCreatedForThem) {
    RegWriteSetting("BlockDir", "/srv/keldra/bloecke/", kKeldraSettingsKey);
    const TAppFolders folders = ResolveAppFolders(Program());
    EXPECT_EQ(folders.Blocks, "/srv/keldra/bloecke/");
    EXPECT_FALSE(QFileInfo::exists(Program() + "blocks"));
    EXPECT_EQ(folders.Plugins, Program() + "plugins");
}

TEST_F(AppFoldersTest, UnwritableSettingsStillGiveTheFolders) {
    QFile::setPermissions(FConfig.path(), QFile::ReadOwner | QFile::ExeOwner);
    const TAppFolders folders = ResolveAppFolders(Program());
    EXPECT_EQ(folders.Macros, Program() + "macros");
    EXPECT_TRUE(QFileInfo(folders.Macros).isDir());
    if (QFileInfo(FConfig.path()).isWritable()) GTEST_SKIP() << "running as a user who writes anywhere";
    EXPECT_TRUE(folders.SettingsUnwritable);
}

TEST(ProgramFolder, KeldraHomeNamesTheFolderAndEndsWithASlash) {
    QTemporaryDir home;
    const QString target = home.path() + QStringLiteral("/neu/tief");
    TScopedEnv homeVariable("KELDRA_HOME", QFile::encodeName(target));
    const QString folder = ProgramFolder();
    homeVariable.Restore();
    EXPECT_EQ(folder, target + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(target).isDir());
}

} // namespace
