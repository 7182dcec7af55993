// Files written through a temporary file: when the disk fills up while the
// last buffered bytes are written, the save fails and the previous file
// stays as it was.
#include "platform/IniFile.h"
#include "platform/Stream.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FullDisk, StreamAndIniFileSavesFailAndKeepTheOldFile) {
    QTemporaryDir dir;
    const QString stream = dir.filePath(QStringLiteral("daten.bin"));
    const QString ini = dir.filePath(QStringLiteral("daten.pin"));
    WriteBytes(stream, "alt");
    WriteBytes(ini, "[alt]\r\n");
    // More than the limit, but less than the write buffer: all of it is
    // written only when the file is committed.
    const TMemoryStream bytes(std::vector<std::uint8_t>(3000, 0x55));
    TIniFile settings;
    for (int i = 0; i < 100; ++i) settings.WriteString(QStringLiteral("Abschnitt"), QStringLiteral("Schluessel%1").arg(i), QStringLiteral("Wert"));
    bool thrown = false;
    QString error;
    bool saved = true;
    {
        TFileSizeLimit limit(100);
        try {
            bytes.SaveToFile(stream);
        } catch (const EWriteError&) {
            thrown = true;
        }
        saved = settings.Save(ini, &error);
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadBytes(stream), QByteArray("alt"));
    EXPECT_EQ(ReadBytes(ini), QByteArray("[alt]\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

} // namespace
