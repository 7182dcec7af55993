// quellin --convert to and from DXF: the real program writes a drawing as a
// DXF file and reads one back onto a page that holds it; a damaged file
// writes nothing.
#include "app/DocumentIO.h"
#include "app/QuellinProcess.h"
#include "document/VXDrawing.h"
#include "model/figures/Circle.h"
#include "model/figures/Group.h"
#include "model/figures/Line.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(QuellinBatchDxf, ConvertsADrawingToDxfAndBackOntoAFittingPage) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("teil.qld"));
    {
        TVXDrawing doc;
        doc.SetSaveWithPreview(false);
        doc.SetWorkWidth(300);
        doc.SetWorkHeight(200);
        doc.Line(0, 20, 20, 260, 20, 1, 0, 0x0000FF, 0, false);
        doc.Line(0, 20, 20, 20, 160, 1, 0, 0, 0, false);
        doc.DrawCircle(0, 150, 100, 40, 1, 0, 0, 1, 0, false); // no fill
        ASSERT_TRUE(doc.SaveToFile(source));
    }
    const QString dxf = dir.filePath(QStringLiteral("teil.dxf"));
    TRun run = RunQuellin({QStringLiteral("--convert"), source, dxf});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    QFile file(dxf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n"));
    EXPECT_TRUE(text.endsWith("  0\nENDSEC\n  0\nEOF\n"));

    const QString back = dir.filePath(QStringLiteral("zurück.qld"));
    run = RunQuellin({QStringLiteral("--convert"), dxf, back});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    TVXDrawing doc;
    ASSERT_EQ(ReadDrawingFile(doc, back).toStdString(), "");
    // The new drawing's page grew to hold the part, which sits in its middle.
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    ASSERT_TRUE(doc.GetDrawingBounds(maxX, maxY, minX, minY));
    EXPECT_GE(minX, 0);
    EXPECT_GE(minY, 0);
    EXPECT_LE(maxX, doc.WorkWidth());
    EXPECT_LE(maxY, doc.WorkHeight());
    EXPECT_NEAR(minX + maxX, doc.WorkWidth(), 0.1);
    EXPECT_NEAR(minY + maxY, doc.WorkHeight(), 0.1);
    EXPECT_NEAR(maxX - minX, 240, 0.1);
    EXPECT_NEAR(maxY - minY, 140, 0.1);
    ASSERT_EQ(doc.FigureCount(), 1);
    auto* group = dynamic_cast<TFigureGrp*>(doc.GetFigure(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->FLayer->Name(), QStringLiteral("DXFLayer"));
    int lines = 0, circles = 0, red = 0;
    for (int i = 0; i < group->Count(); ++i) {
        const TFigure* member = group->Member(i);
        if (dynamic_cast<const TCircle*>(member)) {
            ++circles;
            EXPECT_NEAR(static_cast<const TCircle*>(member)->FRadius, 40, 0.01);
        } else if (dynamic_cast<const TLine*>(member)) {
            ++lines;
            if (member->FPenColor == 0x0000FF) ++red;
        }
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(red, 1);
}

TEST(QuellinBatchDxf, ADamagedOrMissingDxfWritesNothing) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("kaputt.dxf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\nzehn\n");
    file.close();
    for (const QString& input : {broken, dir.filePath(QStringLiteral("fehlt.dxf"))}) {
        SCOPED_TRACE(input.toStdString());
        const QString out = dir.filePath(QStringLiteral("aus.qld"));
        const TRun run = RunQuellin({QStringLiteral("--convert"), input, out});
        EXPECT_EQ(run.Status, 1);
        EXPECT_FALSE(run.Err.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
