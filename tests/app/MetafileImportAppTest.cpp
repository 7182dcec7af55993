// Metafile import in the program: Datei → "Import..." with the file dialog
// answered by the scripted services, and quellin --import-metafile.
#include "app/MainWindow.h"
#include "document/ImportTestSupport.h"
#include "document/Vexal.h"
#include "model/figures/Group.h"
#include "platform/UiServices.h"

#include "QuellinProcess.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;
using namespace Emf;

namespace {

// The header comes from TenPerMM, followed by the LOMETRIC map mode, a rectangle from 0,0 to
// 400,400 and a diagonal line. Its two shapes are expected to import as one group of two figures.
std::vector<std::uint8_t> Square() {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    emf.Record(EMR_RECTANGLE, {0, 0, 400, 400});
    Line(emf, 0, 0, 400, 400);
    return emf.Finish();
}

// Returns the written file's path, or an empty string if the file cannot be opened.
QString Write(const QTemporaryDir& dir, const QString& name, const std::vector<std::uint8_t>& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return file.fileName();
}

} // namespace

TEST(MetafileImportMenu, ImportAsksForAMetafileAndImportsItIntoTheActiveLayer) {
    QTemporaryDir dir;
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TMainWindow window;
    TVexal& doc = window.Drawing();
    QMenu* file = nullptr;
    // If several top-level entries were captioned "Datei", the last one would win.
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == QStringLiteral("Datei")) file = action->menu();
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    // Returns the index of the first entry with that caption, or -1.
    const auto at = [&](const QString& text) {
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i]->text() == text) return i;
        return qsizetype{-1};
    };
    // In the file menu's own group, after saving and before quitting.
    const qsizetype import = at(QStringLiteral("Import..."));
    ASSERT_GE(import, 0);
    EXPECT_EQ(items[import]->objectName(), QStringLiteral("cmd10"));
    EXPECT_GT(import, at(QStringLiteral("Speichern unter...")));
    EXPECT_LT(import, at(QStringLiteral("Beenden")));
    // The entry before Import must be a separator, so Import starts its own group.
    EXPECT_TRUE(items[import - 1]->isSeparator());
    // The window's own import.
    ui.Cancel();
    window.ImportWithDialog();
    EXPECT_EQ(doc.FigureCount(), 0);

    // A second layer is made active so the test can prove the import goes into the active layer,
    // not layer 0.
    doc.NewLayer(QStringLiteral("Zwei"));
    doc.SetActiveLayer(1);
    ui.ChooseFile(Write(dir, QStringLiteral("quadrat.emf"), Square()));
    window.ImportWithDialog();
    // Two dialog calls are recorded, the cancelled one and this one; the second carries the
    // caption and the filter string offering DXF and both metafile extensions.
    ASSERT_EQ(ui.Calls().size(), 2u);
    EXPECT_EQ(ui.Calls()[1].Caption, QStringLiteral("Import"));
    EXPECT_EQ(ui.Calls()[1].Text,
              QStringLiteral("AutoCad DXF12 File (*.dxf *.DXF);;Metafile (*.emf *.wmf *.EMF *.WMF)"));
    ASSERT_EQ(doc.FigureCount(), 1);
    auto* group = dynamic_cast<TFigureGrp*>(doc.GetFigure(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 2);
    EXPECT_EQ(group->FLayer, doc.LayerAt(1));
    // The imported group comes in selected and marks the drawing changed, with no message shown.
    EXPECT_TRUE(group->FSelected);
    EXPECT_TRUE(doc.Updated());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(QuellinImportMetafile, WritesTheFiguresOfBothMetafileFormats) {
    QTemporaryDir dir;
    metafiletest::THandWmf wmf;
    // This is a placeable WMF header followed by two records, so the WMF path is tested alongside
    // the EMF square.
    wmf.Placeable(0, 0, 1000, 500, 1000).Record(0x020C, {500, 1000}).Record(0x041B, {500, 1000, 0, 0});
    const QString inputs[] = {Write(dir, QStringLiteral("a.emf"), Square()),
                              Write(dir, QStringLiteral("b.wmf"), wmf.Finish())};
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        // The output takes the input's base name, so a.emf becomes a.qld and b.wmf becomes b.qld.
        const QString output = dir.filePath(QFileInfo(input).baseName() + QStringLiteral(".qld"));
        const TRun run = RunQuellin({QStringLiteral("--import-metafile"), input, output});
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty());
        const TRun list = RunQuellin({QStringLiteral("--list"), output});
        ASSERT_EQ(list.Status, 0) << list.Err.toStdString();
        const QString listing = QString::fromUtf8(list.Out);
        // Exactly one line starting "figure " must follow a newline, meaning both metafiles arrive
        // as a single top-level group.
        EXPECT_EQ(listing.count(QStringLiteral("\nfigure ")), 1) << listing.toStdString();
        EXPECT_TRUE(listing.contains(QStringLiteral("figure 0 TFigureGrp"))) << listing.toStdString();
    }
    // The drawing as a picture, too.
    const QString png = dir.filePath(QStringLiteral("a.png"));
    // A .png output name makes the command write a picture; the test checks only that the file
    // exists.
    EXPECT_EQ(RunQuellin({QStringLiteral("--import-metafile"), inputs[0], png}).Status, 0);
    EXPECT_TRUE(QFile::exists(png));
}

TEST(QuellinImportMetafile, AMetafileThatGivesNoFiguresIsOneGermanLineAndWritesNothing) {
    QTemporaryDir dir;
    THandEmf degenerate = TenPerMM();
    // The world transform's first three matrix entries are zero, which makes it singular; the
    // import must refuse this file.
    degenerate.Raw(EMR_SETWORLDTRANSFORM, Floats({0, 0, 0, 1, 0, 0}));
    // This metafile has only the TenPerMM header and no drawing records.
    THandEmf empty = TenPerMM();
    QFile text(dir.filePath(QStringLiteral("text.emf")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("keine Metadatei\n");
    text.close();
    // Every case must exit with status 1 and print exactly one stderr line containing its German
    // message, and must not create the output file.
    struct TCase {
        const char* Name;
        QString Input;
        QString Output;
        const char* Message;
    } const cases[] = {
        {"missing", dir.filePath(QStringLiteral("fehlt.emf")), dir.filePath(QStringLiteral("a.qld")), "nicht gefunden"},
        {"no metafile", text.fileName(), dir.filePath(QStringLiteral("b.qld")), "kein Windows-Metafile"},
        {"refused", Write(dir, QStringLiteral("d.emf"), degenerate.Finish()), dir.filePath(QStringLiteral("c.qld")),
         "nichts importiert"},
        {"empty", Write(dir, QStringLiteral("e.emf"), empty.Finish()), dir.filePath(QStringLiteral("d.qld")),
         "nichts, woraus Figuren werden"},
        {"output format", Write(dir, QStringLiteral("f.emf"), Square()), dir.filePath(QStringLiteral("e.svg")),
         "nicht unterstützt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunQuellin({QStringLiteral("--import-metafile"), c.Input, c.Output});
        EXPECT_EQ(run.Status, 1);
        const QString message = QString::fromUtf8(run.Err);
        EXPECT_EQ(message.count(QLatin1Char('\n')), 1) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
        // No output may be written, not even partially, when the command fails.
        EXPECT_FALSE(QFile::exists(c.Output));
    }
}
