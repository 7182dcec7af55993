// The document's DXF export: a drawing's figures in millimetres with y up,
// and failures that say so and leave an earlier file as it was.
#include "DxfWriterTestSupport.h"

#include "document/VXDrawing.h"
#include "dxf/DxfExchange.h"
#include "dxf/writer/DxfExport.h"
#include "platform/UiServices.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DxfTest;

namespace {

class DxfExportEntry : public ::testing::Test {
protected:
    DxfExportEntry() : Scope(Ui) {
        Doc.resize(640, 480);
        InstallDxfExchange();
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QTemporaryDir Dir;
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TVXDrawing Doc;
};

} // namespace

TEST_F(DxfExportEntry, FiguresInMillimetresWithTheirColours) {
    Doc.Line(0, 10, 20, 110.25, 40.5, 1, 0, 0x0000FF, 0, false);
    Doc.Line(0, 10, 30, 50, 30, 8, 1, 0x000000, 0, false);
    Doc.DrawCircle(0, 60, 70, 12.5, 0, 0, 0xFFFFFF, 1, 0, false);
    ASSERT_TRUE(Doc.ExportDXF(Path("a.dxf")));
    EXPECT_TRUE(Ui.Messages().empty());
    const std::string text = Read(Path("a.dxf")).toStdString();
    const auto entities = Entities(text);
    ASSERT_EQ(Count(entities, "LINE"), 2);
    ASSERT_EQ(Count(entities, "CIRCLE"), 1);
    const TEntity* red = nullptr;
    const TEntity* dashed = nullptr;
    const TEntity* circle = nullptr;
    for (const TEntity& e : entities) {
        if (e.Kind == "LINE" && e.First(62) == "1") red = &e;
        if (e.Kind == "LINE" && e.First(62) == "7") dashed = &e;
        if (e.Kind == "CIRCLE") circle = &e;
    }
    ASSERT_TRUE(red && dashed && circle);
    EXPECT_EQ(red->First(10), "10");
    EXPECT_EQ(red->First(20), "-20");
    EXPECT_EQ(red->First(11), "110.25");
    EXPECT_EQ(red->First(21), "-40.5");
    EXPECT_EQ(red->First(370), "30");
    EXPECT_EQ(dashed->First(6), "_DASH");
    EXPECT_EQ(dashed->First(370), "211");
    EXPECT_EQ(circle->First(62), "255");
    EXPECT_EQ(circle->First(10), "60");
    EXPECT_EQ(circle->First(20), "-70");
    EXPECT_EQ(circle->First(40), "12.5");
    EXPECT_FALSE(circle->Has(370));
}

TEST_F(DxfExportEntry, AFailedWriteKeepsTheOldFileAndSaysSo) {
    for (int i = 0; i < 200; ++i)
        Doc.Line(0, i, 0, i, 100, 1, 0, 0, 0, false);
    Write(Path("alt.dxf"), "vorher");
    bool written = true;
    {
        TFileSizeLimit limit(1000);
        written = Doc.ExportDXF(Path("alt.dxf"));
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("konnte nicht geschrieben werden")));
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("bleibt unverändert")));
    EXPECT_EQ(Read(Path("alt.dxf")), QByteArray("vorher"));
    EXPECT_EQ(Files(), QStringList({"alt.dxf"}));

    Ui.Reset();
    EXPECT_FALSE(Doc.ExportDXF(Path("fehlt/neu.dxf")));
    EXPECT_EQ(Ui.Messages().size(), 1u);
    // A sound write replaces the old file whole.
    Ui.Reset();
    ASSERT_TRUE(Doc.ExportDXF(Path("alt.dxf")));
    EXPECT_EQ(Count(Entities(Read(Path("alt.dxf")).toStdString()), "LINE"), 200);
}
