// quellin --convert to metafiles and bitmaps: the real program writes the
// page as the drawing's own export does.
#include "app/QuellinProcess.h"
#include "document/VXDrawing.h"
#include "metafile/Metafile.h"
#include "platform/Bmp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return {data.begin(), data.end()};
}

TEST(QuellinBatchExport, ConvertWritesMetafilesAndBitmapsOfThePage) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("blatt.qld"));
    {
        TVXDrawing doc;
        doc.SetSaveWithPreview(false);
        doc.SetWorkWidth(150);
        doc.SetWorkHeight(100);
        doc.Line(0, 10, 10, 140, 90, 2, 0, 0x0000FF, 0, false);
        doc.DrawCircle(0, 75, 50, 30, 1, 0, 0, 0, 0x00FF00, false);
        ASSERT_TRUE(doc.SaveToFile(source));
    }
    for (const char* name : {"blatt.emf", "blatt.wmf", "blatt.bmp"}) {
        SCOPED_TRACE(name);
        const QString target = dir.filePath(QString::fromLatin1(name));
        const TRun run = RunQuellin({QStringLiteral("--convert"), source, target});
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    }
    TMetafile enhanced, old;
    ASSERT_TRUE(enhanced.LoadFromFile(dir.filePath(QStringLiteral("blatt.emf"))));
    EXPECT_FALSE(enhanced.IsOldStyle());
    EXPECT_EQ(enhanced.Header().Bounds, (Emf::TRect32{0, 0, 599, 399}));
    EXPECT_EQ(enhanced.Header().Frame, (Emf::TRect32{0, 0, 15000, 10000}));
    ASSERT_TRUE(old.LoadFromFile(dir.filePath(QStringLiteral("blatt.wmf"))));
    EXPECT_TRUE(old.IsOldStyle());
    EXPECT_EQ(old.MMWidth(), 15000);
    EXPECT_EQ(old.MMHeight(), 10000);
    const QImage bitmap = Bmp::Decode(ReadAll(dir.filePath(QStringLiteral("blatt.bmp"))));
    EXPECT_EQ(bitmap.size(), QSize(600, 400));
    // The circle's green fill below the line through the page's centre.
    EXPECT_EQ(bitmap.pixel(300, 240) & 0xFFFFFF, 0x00FF00u);

    // An output that cannot be written: one German line, status 1, no file.
    const qsizetype files = QDir(dir.path()).entryList(QDir::Files).size();
    const TRun failed = RunQuellin({QStringLiteral("--convert"), source, dir.filePath(QStringLiteral("fehlt/x.wmf"))});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(QString::fromUtf8(failed.Err).count(QLatin1Char('\n')), 1) << failed.Err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(failed.Err).contains(QStringLiteral("kann nicht geschrieben werden")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), files);
}

} // namespace
