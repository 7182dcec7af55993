// The drawing document without any window: this process has a
// QGuiApplication on the minimal platform (with its font database, so that
// texts measure as in the program) and no widget support, so a widget made
// anywhere on the way would abort it.
#include "document/DrawingDocument.h"
#include "document/DrawingFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Sample(const char* name) {
    return QStringLiteral(KELDRA_SAMPLES "/") + QString::fromLatin1(name);
}

class DocumentWithoutWidget : public ::testing::Test {
protected:
    QString Saved(TDrawingDocument& document, const QString& name) {
        const QString path = Folder.filePath(name);
        EXPECT_TRUE(document.SaveToFile(path));
        return path;
    }
    QTemporaryDir Folder;
};

TEST_F(DocumentWithoutWidget, RunsWithoutWidgetSupport) {
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("minimal"));
}

// Every sample loads and saves to the same bytes, drawing and sidecar.
TEST_F(DocumentWithoutWidget, SamplesRoundTripByteForByte) {
    for (const char* name : {"flansch", "grundriss", "bilder"}) {
        SCOPED_TRACE(name);
        const QString qld = Sample(name) + QStringLiteral(".qld");
        TDrawingDocument document;
        ASSERT_TRUE(document.LoadFromFile(qld));
        EXPECT_GT(document.FigureCount(), 0);
        const QString saved = Saved(document, QString::fromLatin1(name) + QStringLiteral(".qld"));
        EXPECT_EQ(FileBytes(saved), FileBytes(qld));
        EXPECT_EQ(FileBytes(DrawingFile::PinFileName(saved)), FileBytes(Sample(name) + QStringLiteral(".pin")));
    }
}

// Loading, editing, undoing and redoing work on the document alone; undone
// edits leave the file as it was.
TEST_F(DocumentWithoutWidget, LoadsEditsUndoesAndSaves) {
    TDrawingDocument document;
    ASSERT_TRUE(document.LoadFromFile(Sample("grundriss.qld")));
    const int figures = document.FigureCount();
    const QByteArray before = FileBytes(Saved(document, QStringLiteral("before.qld")));

    document.DeselectAll(0);
    const std::intptr_t line = document.Line(0, 10, 20, 60, 20, 1, 0, 0xFF, 0, true);
    ASSERT_NE(line, -1);
    document.MoveSelection(5, 7);
    EXPECT_EQ(document.FigureCount(), figures + 1);
    TFigure* added = document.GetFigure(figures);
    ASSERT_NE(added, nullptr);
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    added->GetBounds(maxX, maxY, minX, minY);
    EXPECT_DOUBLE_EQ(minX, 15);
    EXPECT_DOUBLE_EQ(maxX, 65);
    EXPECT_DOUBLE_EQ(minY, 27);
    EXPECT_TRUE(document.Updated());

    document.UnDo();
    document.UnDo();
    EXPECT_EQ(document.FigureCount(), figures);
    document.ReDo();
    document.ReDo();
    ASSERT_EQ(document.FigureCount(), figures + 1);
    document.GetFigure(figures)->GetBounds(maxX, maxY, minX, minY);
    EXPECT_DOUBLE_EQ(minX, 15);
    EXPECT_DOUBLE_EQ(minY, 27);
    document.UnDo();
    document.UnDo();
    EXPECT_EQ(FileBytes(Saved(document, QStringLiteral("undone.qld"))), before);

    document.Line(0, 10, 20, 60, 20, 1, 0, 0xFF, 0, true);
    const QString redone = Saved(document, QStringLiteral("redone.qld"));
    EXPECT_FALSE(document.Updated());

    TDrawingDocument again;
    ASSERT_TRUE(again.LoadFromFile(redone));
    EXPECT_EQ(again.FigureCount(), figures + 1);
    EXPECT_EQ(again.WorkWidth(), document.WorkWidth());
    EXPECT_EQ(again.WorkHeight(), document.WorkHeight());
    EXPECT_EQ(FileBytes(Saved(again, QStringLiteral("again.qld"))), FileBytes(redone));
}

} // namespace
