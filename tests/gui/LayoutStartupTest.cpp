// The start-up rule: first start writes the defaults, later starts read
// them, a damaged file is set aside, and an unwritable place still starts.
#include "gui/LayoutStartup.h"

#include "gui/CadInterface.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Save(const TCadInterface& cad) {
    TMemoryStream stream;
    cad.SaveToStream(stream);
    return stream.Data();
}

Bytes FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

void WriteFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

const Bytes& DefaultBytes() {
    static const Bytes bytes = [] {
        TCadInterface cad;
        cad.AddDefaultCategories();
        cad.BuildCatalogue();
        cad.BuildDefaultLayout();
        return Save(cad);
    }();
    return bytes;
}

class LayoutStartup : public ::testing::Test {
protected:
    LayoutStartup() : Path(Dir.path() + QStringLiteral("/German.dat")) {}
    QTemporaryDir Dir;
    QString Path;
};

TEST_F(LayoutStartup, TheFirstStartWritesTheDefaultsAndTheSecondReadsThem) {
    TCadInterface first;
    int rebuilt = 0;
    int saved = 0;
    first.RebuildHook = [&](TCadInterface&) { ++rebuilt; };
    first.SaveBarPositions = [&](TCadInterface&) { ++saved; };
    const TLayoutStartResult made = LoadOrCreateLayout(first, Path);
    EXPECT_FALSE(made.Loaded);
    EXPECT_TRUE(made.Written);
    EXPECT_TRUE(made.Message.isEmpty()) << made.Message.toStdString();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(first.FileName(), Path);
    EXPECT_EQ(first.ToolbarDefCount(), 9);
    EXPECT_EQ(FileBytes(Path), DefaultBytes());

    TCadInterface second;
    int loaded = 0;
    second.LoadBarPositions = [&](TCadInterface&) { ++loaded; };
    const TLayoutStartResult read = LoadOrCreateLayout(second, Path);
    EXPECT_TRUE(read.Loaded);
    EXPECT_FALSE(read.Written);
    EXPECT_TRUE(read.Message.isEmpty());
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(second.ToolbarDefCount(), first.ToolbarDefCount());
    for (int i = 0; i < first.ToolbarDefCount(); ++i) {
        const TToolbarDef& a = *first.ToolbarDefAt(i);
        const TToolbarDef& b = *second.ToolbarDefAt(i);
        EXPECT_EQ(a.Name, b.Name);
        ASSERT_EQ(a.Items.size(), b.Items.size()) << a.Name.toStdString();
        for (std::size_t k = 0; k < a.Items.size(); ++k) {
            EXPECT_EQ(a.Items[k]->Caption, b.Items[k]->Caption);
            EXPECT_EQ(a.Items[k]->BeginGroup, b.Items[k]->BeginGroup);
            EXPECT_EQ(a.Items[k]->Command->CommandID, b.Items[k]->Command->CommandID);
        }
    }
    EXPECT_EQ(Save(second), DefaultBytes());
}

TEST_F(LayoutStartup, ADamagedFileIsSetAsideAndTheDefaultsWrittenAnew) {
    const Bytes& good = DefaultBytes();
    // Damaged twice: the second one gets a numbered name.
    const Bytes damaged[] = {Bytes(good.begin(), good.begin() + 5000), Bytes{0x01, 0x01, 'x'}};
    const QString aside[] = {Path + QStringLiteral(".defekt"), Path + QStringLiteral(".defekt2")};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        WriteFile(Path, damaged[round]);
        TCadInterface cad;
        int rebuilt = 0;
        cad.RebuildHook = [&](TCadInterface&) { ++rebuilt; };
        TLayoutStartResult result;
        EXPECT_NO_THROW(result = LoadOrCreateLayout(cad, Path));
        EXPECT_FALSE(result.Loaded);
        EXPECT_TRUE(result.Written);
        EXPECT_EQ(result.SetAsidePath, aside[round]);
        EXPECT_TRUE(result.Message.contains(QStringLiteral("beschädigt"))) << result.Message.toStdString();
        EXPECT_TRUE(result.Message.contains(QDir::toNativeSeparators(aside[round])));
        EXPECT_EQ(rebuilt, 1);
        EXPECT_EQ(FileBytes(aside[round]), damaged[round]);
        EXPECT_EQ(FileBytes(Path), good);
        EXPECT_EQ(cad.ToolbarDefCount(), 9);
        EXPECT_EQ(Save(cad), good);
    }
}

TEST_F(LayoutStartup, AnUnwritablePlaceStillStartsWithTheDefaults) {
    // A file standing where the folder should be: no one can write there.
    const QString blocker = Dir.path() + QStringLiteral("/kein-ordner");
    WriteFile(blocker, {0x00});
    const QString paths[] = {blocker + QStringLiteral("/German.dat"),
                             Dir.path() + QStringLiteral("/fehlt/noch/German.dat")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        TCadInterface cad;
        TLayoutStartResult result;
        EXPECT_NO_THROW(result = LoadOrCreateLayout(cad, path));
        EXPECT_FALSE(result.Written);
        EXPECT_FALSE(result.Message.isEmpty());
        EXPECT_EQ(cad.ToolbarDefCount(), 9);
        EXPECT_EQ(Save(cad), DefaultBytes());
    }
}

TEST_F(LayoutStartup, AReadOnlyFolderKeepsADamagedFileAndStillStarts) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    WriteFile(Path, {0x01, 0x01, 'x'});
    ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    TCadInterface cad;
    TLayoutStartResult result;
    EXPECT_NO_THROW(result = LoadOrCreateLayout(cad, Path));
    QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(result.Written);
    EXPECT_TRUE(result.SetAsidePath.isEmpty());
    EXPECT_FALSE(result.Message.isEmpty());
    EXPECT_EQ(FileBytes(Path), Bytes({0x01, 0x01, 'x'}));
    EXPECT_EQ(cad.ToolbarDefCount(), 9);
}

TEST_F(LayoutStartup, AnEmptyInterfaceFileIsReadAsItIs) {
    WriteFile(Path, {0x00});
    TCadInterface cad;
    const TLayoutStartResult result = LoadOrCreateLayout(cad, Path);
    EXPECT_TRUE(result.Loaded);
    EXPECT_TRUE(result.Message.isEmpty());
    EXPECT_FALSE(cad.Enabled());
    EXPECT_EQ(cad.CommandCount(), 0);
}

} // namespace
