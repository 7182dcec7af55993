// The host functions for files, output, printing, the clipboard, custom data,
// painting, the view and surface input, and the event callbacks plug-ins
// set, called as a plug-in calls them: each against the drawing operation it
// forwards to; missing pointers, bad handles and an unbound control give the
// empty result; callbacks are called where the control fires the event,
// after the program's own handler, and never after they were cleared or
// replaced or while another control is bound.
#include "VxSupport.h"

#include "document/BlockFile.h"
#include "document/PrinterDevice.h"
#include "dxf/DxfExchange.h"
#include "metafile/Metafile.h"
#include "model/figures/Group.h"
#include "platform/QtCanvas.h"
#include "plugins/PluginEvents.h"
#include "render/PaintBoxExt.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A quiet NaN fed to host functions in place of a coordinate, scale, tile size or scroll delta;
// every test that passes it expects the call to change nothing and to return the empty result.
constexpr double kVxFveNaN = std::numeric_limits<double>::quiet_NaN();

// Returns a std::string rather than a QString so the caller can hand c_str() to the C-style host
// functions; the caller must keep the returned string alive while that pointer is in use.
std::string VxFvePath(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
}

// Counts the pixels whose colour is not pure white, masking off the top byte so only red, green
// and blue are compared; on an image from VxFveWhite that nothing has painted on, the count is 0,
// so any positive count means something was drawn.
int VxFveInked(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
    return inked;
}

// RGB32 has no transparency, so two of these images painted the same way compare equal pixel for
// pixel, which the drawing comparisons rely on.
QImage VxFveWhite(int width = 200, int height = 200) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Each test gets its own temporary directory and starts and ends with no plug-in relays set. Doc,
// the bound control, and Ui come from VxTest.
class VxFilesViewEventsTest : public VxTest {
protected:
    void SetUp() override {
        // The file tests write into Dir, so the test stops here if the directory could not be
        // created.
        ASSERT_TRUE(Dir.isValid());
        // Drops callbacks left by an earlier test, so none of them fires while this test builds
        // its drawing.
        PluginEvents::ClearAll();
    }
    // Clears again on the way out, so no callback set here stays active in the next test.
    void TearDown() override { PluginEvents::ClearAll(); }

    // Adds a line on layer 0 with zeros for the three arguments after the pen width and returns
    // what Doc.Line gives back as a figure pointer. Passing select = true only marks the figure;
    // the tests call RefreshSelection before using the selection.
    TFigure* AddLine(double x1, double y1, double x2, double y2, bool select = false, int width = 1) {
        return reinterpret_cast<TFigure*>(Doc.Line(0, x1, y1, x2, y2, width, 0, 0, 0, select));
    }

    // QTemporaryDir removes the directory and every file in it when the fixture is destroyed, so
    // the tests can reuse names such as Plan.qld.
    QTemporaryDir Dir;
};

// --- files ---

TEST_F(VxFilesViewEventsTest, SaveClearAndLoadGoThroughTheDrawingsFileOperations) {
    AddLine(10, 10, 50, 50);
    AddLine(20, 10, 60, 50);
    const std::string file = VxFvePath(Dir, "Plan.qld");
    vxSaveToFile(12345, file.c_str()); // the number is ignored
    ASSERT_TRUE(QFile::exists(QString::fromStdString(file)));
    // Saving makes the saved path the drawing's file name and clears its changed flag.
    EXPECT_EQ(Doc.FileName, QString::fromStdString(file));
    EXPECT_FALSE(Doc.Updated());

    // Layer number 0 clears every layer, not just the first one.
    vxClear(0);
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(Doc.UndoStepCount(), 0) << "clearing for good records no step";

    // Loading the file brings back both lines that were saved before the clear.
    vxLoadFromFile(file.c_str());
    EXPECT_EQ(Doc.FigureCount(), 2);

    // No name: nothing is written, read or cleared.
    vxSaveToFile(0, nullptr);
    // An empty string counts as no name, just like nullptr.
    vxSaveToFile(0, "");
    vxLoadFromFile(nullptr);
    vxLoadFromFile("");
    // The figures and the file name are the ones from the successful load, and no message was
    // shown for the refused calls.
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.FileName, QString::fromStdString(file));
    EXPECT_TRUE(Ui.Messages().empty());
}

TEST_F(VxFilesViewEventsTest, ClearTakesOneLayerOrAllAndIgnoresNegativeNumbers) {
    // NewLayer returns the number of the new layer, and the test passes that number to vxClear and
    // Doc.Line.
    const int layer = Doc.NewLayer(QStringLiteral("Oben"));
    AddLine(0, 0, 10, 10);
    Doc.Line(layer, 0, 0, 20, 20, 1, 0, 0, 0, false);
    int clears = 0;
    // Counts how many clears actually start, so the test can tell a refused call from one that
    // ran.
    Doc.OnBeforeClear = [&clears](TDrawingDocument*) { ++clears; };
    // A negative layer number is refused before the clear handler runs, so the count stays 0 and
    // both lines remain.
    vxClear(-1);
    EXPECT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(clears, 0);
    // Clearing the new layer removes only the figure drawn on it; the line on the first layer
    // stays, as the next check on its FLayer shows.
    vxClear(layer);
    ASSERT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.GetFigure(0)->FLayer, Doc.LayerAt(0));
    // After this all-layer clear the handler has run twice in total, once for each accepted
    // vxClear.
    vxClear(0);
    EXPECT_EQ(Doc.FigureCount(), 0);
    EXPECT_EQ(clears, 2);
}

TEST_F(VxFilesViewEventsTest, BlockInfoBlockCountAndBlockMetafile) {
    // A figure handle that does not belong to Doc; the host must reject it like a null handle.
    TForeignFigure foreign;
    TFigure* line = AddLine(0, 0, 20, 10, true);
    // Non-ASCII text in UTF-8 arrives unchanged in the figure's FInfo.
    vxSetBlockInfo(line, "Tür links");
    EXPECT_EQ(line->FInfo, QStringLiteral("Tür links"));
    vxSetBlockInfo(foreign.Handle, "fremd");
    vxSetBlockInfo(nullptr, "nichts");
    EXPECT_EQ(line->FInfo, QStringLiteral("Tür links"));
    // The foreign figure did not receive the text, and the line kept its own.
    EXPECT_NE(static_cast<TFigure*>(foreign.Handle)->FInfo, QStringLiteral("fremd"));

    const QString blockFile = Dir.filePath(QStringLiteral("Tür.qlb"));
    // MakeSelectionBlock works on the refreshed selection, so the selected line has to be
    // refreshed into it first.
    Doc.RefreshSelection();
    ASSERT_TRUE(Doc.MakeSelectionBlock(blockFile));
    // The block is inserted twice without undo steps, which gives vxCountBlock two instances to
    // find.
    ASSERT_NE(Doc.InsertBlockwithFileName(0, blockFile, 50, 50, kNoUndoStep), nullptr);
    ASSERT_NE(Doc.InsertBlockwithFileName(0, blockFile, 80, 50, kNoUndoStep), nullptr);
    const std::string name = BlockFile::BlockNameOfFile(blockFile).toStdString();
    // vxCountBlock looks the block up by the block name derived from its file, the same name
    // Doc.CountBlock receives.
    EXPECT_EQ(vxCountBlock(name.c_str()), Doc.CountBlock(BlockFile::BlockNameOfFile(blockFile)));
    EXPECT_EQ(vxCountBlock(name.c_str()), 2);
    // A name with no inserted block gives 0, as does nullptr.
    EXPECT_EQ(vxCountBlock("Fenster"), 0);
    EXPECT_EQ(vxCountBlock(nullptr), 0);

    // The block as a metafile: four units a millimetre, plus one, in the host's slot.
    const std::string file = blockFile.toStdString();
    // The host keeps the picture itself; the caller only reads it through the pointer.
    auto* picture = static_cast<TMetafile*>(vxBlockAsMetafile(file.c_str()));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsEmpty());
    // The line spans 20 by 10 millimetres, so 20 * 4 + 1 = 81 units wide and 10 * 4 + 1 = 41 units
    // high, each allowed to be off by one.
    EXPECT_NEAR(picture->Width(), 81, 1);
    EXPECT_NEAR(picture->Height(), 41, 1);
    // A second call hands back the same slot, so a plug-in must copy the picture before asking
    // again.
    EXPECT_EQ(vxBlockAsMetafile(file.c_str()), picture) << "one slot, valid until the next call";
    // A block file that does not exist gives nullptr.
    EXPECT_EQ(vxBlockAsMetafile(VxFvePath(Dir, "fehlt.qlb").c_str()), nullptr);
    EXPECT_EQ(vxBlockAsMetafile(nullptr), nullptr);
    // A file that is no block file.
    const std::string drawing = VxFvePath(Dir, "Plan.qld");
    // A genuine drawing file, saved so that the only thing wrong with it is its format.
    ASSERT_TRUE(Doc.SaveToFile(QString::fromStdString(drawing)));
    EXPECT_EQ(vxBlockAsMetafile(drawing.c_str()), nullptr);
}

TEST_F(VxFilesViewEventsTest, SelectionMetafileAndPageExports) {
    // With nothing selected there is no picture to hand out, so the host returns nullptr.
    EXPECT_EQ(vxSelectionAsMetaFile(), nullptr) << "nothing selected";
    AddLine(10, 10, 40, 30, true);
    Doc.RefreshSelection();
    // The host's picture is compared with the drawing's own selection metafile by size and by the
    // number of EMF bytes.
    auto* picture = static_cast<TMetafile*>(vxSelectionAsMetaFile());
    ASSERT_NE(picture, nullptr);
    const TMetafile expected = Doc.SelectionAsMetaFile();
    EXPECT_EQ(picture->Width(), expected.Width());
    EXPECT_EQ(picture->Height(), expected.Height());
    EXPECT_EQ(picture->EmfBytes().size(), expected.EmfBytes().size());
    // After deselecting and refreshing, the selection is empty again, so the host returns nullptr
    // once more.
    Doc.DeselectAll(0);
    Doc.RefreshSelection();
    EXPECT_EQ(vxSelectionAsMetaFile(), nullptr);

    const std::string wmf = VxFvePath(Dir, "Seite.wmf");
    const std::string bmp = VxFvePath(Dir, "Seite.bmp");
    // Both exports write the whole page, not the selection, so they produce files even though
    // nothing is selected.
    vxExportAsWmf(wmf.c_str());
    vxSaveAsBitmap(bmp.c_str());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(wmf)));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(bmp)));
    const QImage page(QString::fromStdString(bmp));
    // The bitmap is 4 pixels per unit of the work width, rounded to the nearest pixel; a work
    // width of 210 would give 840 pixels.
    EXPECT_EQ(page.width(), static_cast<int>(std::nearbyint(4 * Doc.WorkWidth())));
    // A null path writes nothing and shows no message.
    vxExportAsWmf(nullptr);
    vxSaveAsBitmap(nullptr);
    EXPECT_TRUE(Ui.Messages().empty());
}

TEST_F(VxFilesViewEventsTest, DrawingOntoAPlugInsPainterMatchesTheDrawingsOwnPasses) {
    // A pen width of 3 makes the line cover enough pixels for the ink count to be positive.
    AddLine(5, 5, 40, 40, false, 3);
    struct TCase {
        const char* Name;
        std::function<void(QPainter*)> Host;
        std::function<void(TCanvas&)> Direct;
    };
    // vxDrawToDC takes the scale last while DrawToCanvas takes it second, so 7, 3, 1.5 reaches it
    // as 7, 1.5, 3. vxStretchToDC takes a width and height while StretchToDC takes the far corner:
    // 10, 20, 120, 90 becomes 10, 20, 130, 110.
    const std::vector<TCase> cases{
        {"DrawToDC", [](QPainter* p) { vxDrawToDC(p, 7, 3, 1.5); },
         [this](TCanvas& c) { Doc.DrawToCanvas(c, 7, 1.5, 3); }},
        {"StretchToDC", [](QPainter* p) { vxStretchToDC(p, 10, 20, 120, 90); },
         [this](TCanvas& c) { Doc.StretchToDC(c, 10, 20, 130, 110); }},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        QImage viaHost = VxFveWhite();
        {
            QPainter painter(&viaHost);
            test.Host(&painter);
        }
        QImage direct = VxFveWhite();
        {
            // The canvas is scoped the same way, so the direct picture is finished before the
            // comparison.
            TQtCanvas canvas(&direct);
            test.Direct(canvas);
        }
        EXPECT_GT(VxFveInked(viaHost), 0);
        // The drawing made through a plug-in's painter must match the drawing's own pass pixel for
        // pixel.
        EXPECT_EQ(viaHost, direct);
    }

    // No painter, an inactive one, a scale or size that makes no picture: nothing drawn.
    QImage untouched = VxFveWhite();
    vxDrawToDC(nullptr, 0, 0, 1);
    vxStretchToDC(nullptr, 0, 0, 100, 100);
    // A default-constructed QPainter has no device and is not active; the host must not draw
    // through it.
    QPainter inactive;
    vxDrawToDC(&inactive, 0, 0, 1);
    {
        QPainter painter(&untouched);
        // A scale that is NaN, zero or negative gives no picture.
        vxDrawToDC(&painter, 0, 0, kVxFveNaN);
        vxDrawToDC(&painter, 0, 0, 0);
        vxDrawToDC(&painter, 0, 0, -1);
        // A zero or negative stretch size gives no picture either.
        vxStretchToDC(&painter, 0, 0, 0, 100);
        vxStretchToDC(&painter, 0, 0, 100, -5);
        // With x five below the int32 maximum, adding the width of 100 passes the int32 range; the
        // call must still draw nothing.
        vxStretchToDC(&painter, std::numeric_limits<int32_t>::max() - 5, 0, 100, 100);
    }
    // None of these calls touched the white image.
    EXPECT_EQ(VxFveInked(untouched), 0);
}

TEST_F(VxFilesViewEventsTest, PrintingGoesToTheCurrentPrinter) {
    AddLine(10, 10, 90, 90);
    const QString single = Dir.filePath(QStringLiteral("einzeln.pdf"));
    // A printer that writes a PDF to the given file; TPrinterScope makes it the printer the host
    // prints to for the rest of the test.
    auto printer = MakePdfPrinter({single, QPageSize::A4, false, 100});
    TPrinterScope scope(*printer);
    vxPrintDrawing("Plan");
    EXPECT_TRUE(QFile::exists(single));

    const QString job = Dir.filePath(QStringLiteral("auftrag.pdf"));
    // Each job gets its own output file on the same printer, so every check below looks at exactly
    // one job's output.
    printer->setOutputFileName(job);
    vxPrnStartJob("Auftrag");
    // The job stays open between start and end; vxPrnDoJob adds the drawing to it.
    EXPECT_TRUE(Doc.PrintJobActive());
    vxPrnDoJob(0);
    vxPrnDoJob(7); // non-zero: on a new sheet
    vxPrnEndJob();
    EXPECT_FALSE(Doc.PrintJobActive());
    ASSERT_TRUE(QFile::exists(job));
    // Pages can only be counted when the PDF tool is available; otherwise only the file's
    // existence is checked.
    if (PdfTools::Available()) {
        // Two pages: the first vxPrnDoJob(0) stays on the first sheet and vxPrnDoJob(7) starts a
        // second.
        EXPECT_EQ(PdfTools::PageCount(job), 2);
    }

    const QString aborted = Dir.filePath(QStringLiteral("abgebrochen.pdf"));
    printer->setOutputFileName(aborted);
    // A job may start without a title.
    vxPrnStartJob(nullptr);
    vxPrnDoJob(0);
    vxPrnAbortJob();
    EXPECT_FALSE(Doc.PrintJobActive());
    // An aborted job leaves no file behind.
    EXPECT_FALSE(QFile::exists(aborted));

    // Tiles of 60 mm paper: as many sheets as the drawing's own tiling prints.
    const QString tiles = Dir.filePath(QStringLiteral("kacheln.pdf"));
    printer->setOutputFileName(tiles);
    // A NaN tile width and a zero tile height are both refused before anything is printed, so no
    // file exists yet.
    vxPrintByTiling("Kacheln", kVxFveNaN, 60);
    vxPrintByTiling("Kacheln", 60, 0);
    EXPECT_FALSE(QFile::exists(tiles));
    vxPrintByTiling("Kacheln", 60, 60);
    ASSERT_TRUE(QFile::exists(tiles));
    const QString direct = Dir.filePath(QStringLiteral("direkt.pdf"));
    printer->setOutputFileName(direct);
    // The same tiling printed directly by the drawing gives the reference page count for the
    // host's file.
    ASSERT_TRUE(Doc.PrintByTiling(QStringLiteral("Kacheln"), 60, 60));
    if (PdfTools::Available()) {
        // More than one page means the drawing does not fit on a single 60 mm tile.
        EXPECT_GT(PdfTools::PageCount(tiles), 1);
        EXPECT_EQ(PdfTools::PageCount(tiles), PdfTools::PageCount(direct));
    }
    EXPECT_TRUE(Ui.Messages().empty());

    int previews = 0;
    // The handler is static and its lambda holds a reference to the local counter, so it is reset
    // below before that counter goes out of scope.
    TVXDrawing::SetPrintPreviewHandler([&previews, this](TVXDrawing& drawing) {
        // The preview is asked for the bound control, Doc.
        EXPECT_EQ(&drawing, static_cast<TVXDrawing*>(&Doc));
        ++previews;
    });
    vxPrintPreview();
    TVXDrawing::SetPrintPreviewHandler(nullptr);
    EXPECT_EQ(previews, 1);
}

// Records the arguments of the last import call and how many calls have been made.
struct TVxFveDxfCall {
    TDrawingDocument* Drawing = nullptr;
    QString File;
    bool Layers = false;
    bool Points = false;
    int Calls = 0;
};
// The fake importer is a plain function and cannot capture anything, so it reports through this
// global.
TVxFveDxfCall gVxFveDxf;

bool VxFveFakeDxfImport(TDrawingDocument& drawing, const QString& fileName, bool layersFromFile, bool importPoints) {
    // The new count is computed from the old record before the whole record is replaced, so Calls
    // counts every call.
    gVxFveDxf = {&drawing, fileName, layersFromFile, importPoints, gVxFveDxf.Calls + 1};
    return true;
}

TEST_F(VxFilesViewEventsTest, ImportDxfHandsFileAndFlagsToTheImporter) {
    // Reset so counts from an earlier test cannot leak in.
    gVxFveDxf = {};
    // Installs the fake in the first slot and nullptr in the second, so this test's imports reach
    // VxFveFakeDxfImport.
    TVXDrawing::SetDxfExchange(&VxFveFakeDxfImport, nullptr);
    // Non-zero flags become true and zero becomes false: 5 sets layers from the file, 0 leaves
    // points off.
    vxImportDXF("/daten/plan.dxf", 5, 0);
    EXPECT_EQ(gVxFveDxf.Calls, 1);
    EXPECT_EQ(gVxFveDxf.Drawing, static_cast<TVXDrawing*>(&Doc));
    EXPECT_EQ(gVxFveDxf.File, QStringLiteral("/daten/plan.dxf"));
    EXPECT_TRUE(gVxFveDxf.Layers);
    EXPECT_FALSE(gVxFveDxf.Points);
    // -1 also counts as true.
    vxImportDXF("/daten/punkte.dxf", 0, -1);
    EXPECT_FALSE(gVxFveDxf.Layers);
    EXPECT_TRUE(gVxFveDxf.Points);
    vxImportDXF(nullptr, 1, 1);
    vxImportDXF("", 1, 1);
    // Neither a null nor an empty file name reached the importer, so the count is still 2.
    EXPECT_EQ(gVxFveDxf.Calls, 2);
    InstallDxfExchange(); // the program's reader again
}

TEST_F(VxFilesViewEventsTest, ClipboardCopyCutAndPaste) {
    AddLine(0, 0, 10, 10, true);
    Doc.RefreshSelection();
    // Copying and then pasting onto layer 0 adds a duplicate, so the count goes from 1 to 2.
    vxCopyToClipBoard();
    vxPasteFromClipBoard(0);
    EXPECT_EQ(Doc.FigureCount(), 2);
    Doc.DeselectAll(0);
    // Only the original line is selected, so the cut takes that one.
    Doc.SelectFigure(Doc.GetFigure(0));
    Doc.RefreshSelection();
    vxCutToClipBoard();
    EXPECT_EQ(Doc.FigureCount(), 1);
    const int layer = Doc.NewLayer(QStringLiteral("Ziel"));
    // The cut figure is pasted onto the new layer and appended at index 1.
    vxPasteFromClipBoard(layer);
    ASSERT_EQ(Doc.FigureCount(), 2);
    EXPECT_EQ(Doc.GetFigure(1)->FLayer, Doc.LayerAt(layer));
}

// --- custom data ---

TEST_F(VxFilesViewEventsTest, CustomStreamsRoundTripAsHostCopies) {
    // The zero in the middle shows that the stream is copied by its size, not up to the first zero
    // byte.
    const unsigned char data[] = {1, 2, 0, 4, 250};
    // Starts at -7 to prove the host writes 0 when there is no stream.
    int32_t size = -7;
    EXPECT_EQ(vxGetCustomStream(&size), nullptr);
    EXPECT_EQ(size, 0);

    vxSetCustomStream(sizeof data, data);
    void* got = vxGetCustomStream(&size);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(size, static_cast<int32_t>(sizeof data));
    EXPECT_EQ(std::memcmp(got, data, sizeof data), 0);
    // The host keeps its own copy, so the plug-in may free or reuse its buffer after
    // vxSetCustomStream.
    EXPECT_NE(got, static_cast<const void*>(data)) << "the host's own copy";
    EXPECT_EQ(*Doc.GetCustomStream(), QByteArray(reinterpret_cast<const char*>(data), sizeof data));

    // Refused: a negative size, bytes missing, no place for the size.
    vxSetCustomStream(-1, data);
    vxSetCustomStream(3, nullptr);
    // The refused calls left the 5 stored bytes in place.
    EXPECT_EQ(Doc.GetCustomStream()->size(), static_cast<qsizetype>(sizeof data));
    // Without a place to write the size, the host returns no data at all.
    EXPECT_EQ(vxGetCustomStream(nullptr), nullptr);
    // Size 0 removes it.
    vxSetCustomStream(0, nullptr);
    // The stream is gone entirely, not left as an empty array.
    EXPECT_FALSE(Doc.GetCustomStream().has_value());

    // Figures.
    TForeignFigure foreign;
    TFigure* line = AddLine(0, 0, 10, 10);
    // A new figure has no stream yet: nullptr, and the size is written as 0.
    EXPECT_EQ(vxGetFigureCustomStream(line, &size), nullptr);
    EXPECT_EQ(size, 0);
    // Only the first two bytes are copied.
    vxSetFigureCustomStream(line, 2, data);
    got = vxGetFigureCustomStream(line, &size);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(std::memcmp(got, data, 2), 0);
    EXPECT_EQ(*Doc.GetFigureCustomStream(line), QByteArray(reinterpret_cast<const char*>(data), 2));

    vxSetFigureCustomStream(foreign.Handle, 2, data);
    vxSetFigureCustomStream(nullptr, 2, data);
    vxSetFigureCustomStream(line, -2, data);
    vxSetFigureCustomStream(line, 2, nullptr);
    // None of the refused calls wrote to the foreign figure or changed the line's two bytes.
    EXPECT_FALSE(static_cast<TFigure*>(foreign.Handle)->FCustomStream);
    EXPECT_EQ(Doc.GetFigureCustomStream(line)->size(), 2);
    // Set to 99 so the test can see that a bad handle leaves the size untouched.
    size = 99;
    EXPECT_EQ(vxGetFigureCustomStream(foreign.Handle, &size), nullptr);
    EXPECT_EQ(vxGetFigureCustomStream(nullptr, &size), nullptr);
    EXPECT_EQ(size, 99) << "a bad handle writes nothing";
    EXPECT_EQ(vxGetFigureCustomStream(line, nullptr), nullptr);

    // Saved and loaded with the drawing.
    vxSetCustomStream(sizeof data, data);
    const std::string file = VxFvePath(Dir, "Daten.qld");
    vxSaveToFile(0, file.c_str());
    // Removed after saving, so only loading the file can bring it back.
    vxSetCustomStream(0, nullptr);
    vxLoadFromFile(file.c_str());
    got = vxGetCustomStream(&size);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(size, static_cast<int32_t>(sizeof data));
    EXPECT_EQ(std::memcmp(got, data, sizeof data), 0);
    // The only figure in the file is the line from this test, and it comes back with its two-byte
    // stream.
    ASSERT_EQ(Doc.FigureCount(), 1);
    got = vxGetFigureCustomStream(Doc.GetFigure(0), &size);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(size, 2);
}

// --- painting ---

TEST_F(VxFilesViewEventsTest, PaintingFunctionsDrawIntoTheWorkingBitmap) {
    // The line is thick, selected and shows its info text, so every pass below, including
    // selection points and figure guides, has something to paint.
    TFigure* line = AddLine(20, 20, 60, 60, true, 3);
    line->FInfo = QStringLiteral("Hinweis");
    line->FShowInfo = true;
    Doc.RefreshSelection();
    struct TCase {
        const char* Name;
        void (*Call)();
    };
    const TCase cases[] = {
        {"Draw", [] { vxDraw(); }},
        {"DrawFigures", [] { vxDrawFigures(1); }},
        {"DrawSelectedFigures", [] { vxDrawSelectedFigures(); }},
        {"DrawSelectionPoints", [] { vxDrawSelectionPoints(); }},
        {"DrawFigureGuides", [] { vxDrawFigureGuides(); }},
        {"ManualRefresh", [] { vxManualRefresh(); }},
        {"Refresh", [] { vxRefresh(); }},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // The working bitmap is made white before each case, so the ink counted afterwards comes
        // from that call alone.
        Doc.WorkBitmap().fill(Qt::white);
        ASSERT_EQ(VxFveInked(Doc.WorkBitmap()), 0);
        test.Call();
        EXPECT_GT(VxFveInked(Doc.WorkBitmap()), 0);
    }

    int refreshes = 0;
    // Counts refresh notifications, to tell the two refresh calls apart.
    Doc.OnRefresh = [&refreshes](TVexal*) { ++refreshes; };
    // vxManualRefresh repaints without notifying; vxRefresh notifies once.
    vxManualRefresh();
    EXPECT_EQ(refreshes, 0) << "no notification";
    vxRefresh();
    EXPECT_EQ(refreshes, 1);

    // The surface picture: a copy of the working bitmap in the host's slot.
    auto* image = static_cast<QImage*>(vxGetSurfaceBitmapHandle());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(*image, Doc.WorkBitmap());
    EXPECT_EQ(image->size(), QSize(Doc.SurfaceWidth(), Doc.SurfaceHeight()));
    EXPECT_EQ(vxGetSurfaceBitmapHandle(), image);
}

// --- layout and custom surface ---

TEST_F(VxFilesViewEventsTest, LayoutFollowsASizeChange) {
    // The same check runs for both host functions.
    for (const auto& [name, call] : std::vector<std::pair<const char*, void (*)()>>{
             {"ReLocate", [] { vxReLocate(); }}, {"DoResize", [] { vxDoResize(); }}}) {
        SCOPED_TRACE(name);
        // Switches between 700 and 800, so each case starts from a different size than the last
        // one.
        const int width = Doc.width() == 800 ? 700 : 800;
        Doc.resize(width, 600);
        call();
        EXPECT_EQ(vxSurfaceWidth(), width);
        EXPECT_EQ(vxSurfaceHeight(), 600);
        // The page (narrower than the surface) is centred right of the ruler.
        EXPECT_EQ(Doc.OriginX(), (width - 30 - Doc.PageWidthPixels()) / 2 + 30);
    }
}

TEST_F(VxFilesViewEventsTest, CustomSurfaceAndItsMargin) {
    QWidget window;
    window.resize(300, 200);
    // The window becomes the surface, and its 300 by 200 size becomes the surface size.
    vxSetCustomSurface(&window, nullptr);
    EXPECT_EQ(Doc.CustomSurface(), &window);
    EXPECT_EQ(vxSurfaceWidth(), 300);
    EXPECT_EQ(vxSurfaceHeight(), 200);
    // A margin of 20 takes 20 off each size, so 300 by 200 becomes 280 by 180.
    vxSetSurfaceMargin(20);
    EXPECT_EQ(vxSurfaceWidth(), 280);
    EXPECT_EQ(vxSurfaceHeight(), 180);
    // A negative margin is refused, and the width stays 280.
    vxSetSurfaceMargin(-5);
    EXPECT_EQ(vxSurfaceWidth(), 280);

    // Client and screen pixels go through the custom window.
    const VXIPOINT client{12, 34};
    VXIPOINT screen{0, 0};
    // The conversion uses the custom window's mapToGlobal, not the paint box's.
    vxClientToScreen(&client, &screen);
    const QPoint expected = window.mapToGlobal(QPoint(12, 34));
    EXPECT_EQ(screen.X, expected.x());
    EXPECT_EQ(screen.Y, expected.y());

    // Anything that is no widget of the program is ignored.
    int notAWidget = 0;
    // Neither a pointer that is no widget nor the control itself is accepted as a custom surface;
    // the window set above stays.
    vxSetCustomSurface(&notAWidget, nullptr);
    vxSetCustomSurface(&Doc, nullptr);
    EXPECT_EQ(Doc.CustomSurface(), &window);
    // nullptr as the first argument removes the custom surface, whatever the second argument is.
    vxSetCustomSurface(nullptr, &notAWidget);
    EXPECT_EQ(Doc.CustomSurface(), nullptr);
    // With no custom surface and no margin, the surface is as wide as the control.
    vxSetSurfaceMargin(0);
    EXPECT_EQ(vxSurfaceWidth(), Doc.width());
}

TEST_F(VxFilesViewEventsTest, ClientAndScreenPixelsOfThePaintBox) {
    const VXIPOINT client{40, 50};
    VXIPOINT screen{0, 0};
    // Client pixels are mapped through the paint box, and the reverse call brings them back to 40,
    // 50.
    vxClientToScreen(&client, &screen);
    const QPoint expected = Doc.PaintBox()->mapToGlobal(QPoint(40, 50));
    EXPECT_EQ(screen.X, expected.x());
    EXPECT_EQ(screen.Y, expected.y());
    VXIPOINT back{0, 0};
    vxScreenToClient(&screen, &back);
    EXPECT_EQ(back.X, 40);
    EXPECT_EQ(back.Y, 50);

    VXIPOINT untouched{-3, -4};
    // A missing pointer on either side leaves the output point as it was.
    vxClientToScreen(nullptr, &untouched);
    vxScreenToClient(nullptr, &untouched);
    vxClientToScreen(&client, nullptr);
    vxScreenToClient(&client, nullptr);
    EXPECT_EQ(untouched.X, -3);
    EXPECT_EQ(untouched.Y, -4);
}

// --- zoom and scrolling ---

TEST_F(VxFilesViewEventsTest, ZoomFunctions) {
    const VXRECT area{10, 10, 20, 20};
    // Zooming to a 10 by 10 area makes the zoom far larger than actual size; the test only needs
    // more than 1000.
    vxZoomArea(&area);
    const int zoomed = Doc.ZoomScale();
    EXPECT_GT(zoomed, 1000);
    // A null rectangle and one with zero size are ignored, so the zoom stays where it was.
    vxZoomArea(nullptr);
    const VXRECT empty{5, 5, 5, 5};
    vxZoomArea(&empty);
    EXPECT_EQ(Doc.ZoomScale(), zoomed);

    vxActualSize();
    // Actual size is a zoom of 100.
    EXPECT_EQ(Doc.ZoomScale(), 100);
    vxFitToWindow();
    const int fitted = Doc.ZoomScale();
    // The drawing's own fit, also started from a zoom of 100, must give the same zoom as the
    // host's.
    Doc.SetZoomScale(100);
    Doc.FitToWindow();
    EXPECT_EQ(fitted, Doc.ZoomScale());
}

TEST_F(VxFilesViewEventsTest, ScrollPositionsAndThumbMoves) {
    // At a zoom of 500 the page overflows the surface, so both scroll bars are active; the ASSERTs
    // stop the test if they are not.
    Doc.SetZoomScale(500);
    ASSERT_TRUE(Doc.HScrollActive());
    ASSERT_TRUE(Doc.VScrollActive());
    vxSetScrollPositions(50, 60);
    EXPECT_EQ(vxHSCBarPosition(), 50);
    EXPECT_EQ(vxVSCBarPosition(), 60);
    EXPECT_EQ(Doc.HSCBarPosition(), 50);
    vxSetHScrollPosition(70, 1);
    vxSetVScrollPosition(80, 0);
    EXPECT_EQ(vxHSCBarPosition(), 70);
    EXPECT_EQ(vxVSCBarPosition(), 80);

    // The deltas below are measured from where this drag starts.
    Doc.BeginScrollDrag();
    // A positive delta moves the horizontal position past 70, and a negative one moves the
    // vertical position back below 80.
    vxSetHScrollDelta(10.4, 1);
    vxSetVScrollDelta(-10, 0);
    const int h = vxHSCBarPosition();
    const int v = vxVSCBarPosition();
    EXPECT_GT(h, 70);
    EXPECT_LT(v, 80);
    // The same thumb movement through the surface gives the same position.
    Doc.SetHScrollDelta(true, 10);
    EXPECT_EQ(Doc.HSCBarPosition(), h);
    // A non-finite delta is ignored in both directions.
    vxSetHScrollDelta(kVxFveNaN, 1);
    vxSetVScrollDelta(std::numeric_limits<double>::infinity(), 1);
    EXPECT_EQ(vxHSCBarPosition(), h);
    EXPECT_EQ(vxVSCBarPosition(), v);
}

TEST_F(VxFilesViewEventsTest, PointsOnRulersAndScrollBars) {
    Doc.SetZoomScale(500);
    ASSERT_TRUE(Doc.RulerVisible());
    const int w = Doc.SurfaceWidth();
    const int h = Doc.SurfaceHeight();
    struct TCase {
        const char* Name;
        // The host takes doubles and answers 1 or 0; the drawing's own test takes whole pixels and
        // answers a bool.
        unsigned char (*Host)(double, double);
        bool (TVXDrawBox::*Direct)(int, int) const;
        int X, Y;
    };
    const TCase cases[] = {
        {"HRuler", vxPointInHRuler, &TVXDrawBox::PointInHRuler, 100, 10},
        {"VRuler", vxPointInVRuler, &TVXDrawBox::PointInVRuler, 10, 100},
        {"HScroll", vxPointInHScroll, &TVXDrawBox::PointInHScroll, 100, h - 5},
        {"VScroll", vxPointInVScroll, &TVXDrawBox::PointInVScroll, w - 5, 100},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // First the test checks, with the drawing's own function, that the chosen point really
        // lies in the area.
        EXPECT_TRUE((Doc.*test.Direct)(test.X, test.Y));
        // Moving the point by a fraction of a pixel still finds the same area.
        EXPECT_EQ(test.Host(test.X + 0.3, test.Y - 0.3), 1);
        EXPECT_EQ(test.Host(w / 2.0, h / 2.0), 0) << "the middle of the surface";
        // NaN and a coordinate far beyond the int range are never inside any area.
        EXPECT_EQ(test.Host(kVxFveNaN, test.Y), 0);
        EXPECT_EQ(test.Host(test.X, 1e300), 0);
    }
}

TEST_F(VxFilesViewEventsTest, GuideLinePickedUpAndDropped) {
    Doc.AddGuide(TGuideLine::kVertical, 40);
    ASSERT_EQ(Doc.GuideCount(), 1);
    // At 80 the guide at 40 is too far away to be picked up.
    EXPECT_EQ(vxCheckGuideLine(80, 50), 0) << "far from the guide";
    EXPECT_EQ(vxCheckGuideLine(kVxFveNaN, 50), 0);
    // A point 0.1 from the guide picks it up, and the guide leaves the list while it is dragged.
    EXPECT_EQ(vxCheckGuideLine(40.1, 50), 1);
    EXPECT_EQ(Doc.GuideCount(), 0);
    const TDoublePoint at = Doc.WorldToDevice(60, 50);
    // Dropping at the device pixel for world x 60 puts the guide back; truncating to whole pixels
    // moves it by less than half a unit.
    EXPECT_EQ(vxCheckForGuideDrop(static_cast<int32_t>(at.X), static_cast<int32_t>(at.Y)), 1);
    ASSERT_EQ(Doc.GuideCount(), 1);
    EXPECT_NEAR(Doc.GuideAt(0).Position, 60, 0.5);
    // Without a guide being dragged, a drop does nothing.
    EXPECT_EQ(vxCheckForGuideDrop(10, 10), 0) << "no drag in progress";
}

// --- rectangles, conversions, handles ---

TEST_F(VxFilesViewEventsTest, RectanglesOfTheSelectionTheDrawingAndTheView) {
    AddLine(10, 20, 30, 50, true);
    AddLine(60, 70, 80, 90);
    Doc.RefreshSelection();
    struct TCase {
        const char* Name;
        void (*Host)(VXRECT*);
        TDoubleRect Expected;
    };
    // The expected rectangles are read before the host fills anything, so each case is compared
    // against the drawing's own answer.
    const TCase cases[] = {
        {"Selection", vxGetSelectionRect, Doc.GetSelectionRect()},
        {"Drawing", vxGetDrawingRect, Doc.GetDrawingRect()},
        {"Visible", vxGetVisibleRect, Doc.GetVisibleRect()},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // -1 in every field shows that each field is written.
        VXRECT rect{-1, -1, -1, -1};
        test.Host(&rect);
        EXPECT_EQ(rect.Left, test.Expected.Left);
        EXPECT_EQ(rect.Top, test.Expected.Top);
        EXPECT_EQ(rect.Right, test.Expected.Right);
        EXPECT_EQ(rect.Bottom, test.Expected.Bottom);
        // A null pointer is passed as well; the test only needs the call to return.
        test.Host(nullptr);
    }
}

TEST_F(VxFilesViewEventsTest, ConversionsUseThePageMapping) {
    Doc.SetZoomScale(150);
    double x = 25, y = 40;
    VXIPOINT device{0, 0};
    // x and y are overwritten in place with the device coordinates as doubles, and device gets the
    // same values rounded to whole pixels.
    vxConvertXY(&x, &y, &device);
    const TDoublePoint expected = Doc.WorldToDevice(25, 40);
    EXPECT_DOUBLE_EQ(x, expected.X);
    EXPECT_DOUBLE_EQ(y, expected.Y);
    EXPECT_EQ(device.X, static_cast<int32_t>(std::lround(expected.X)));
    EXPECT_EQ(device.Y, static_cast<int32_t>(std::lround(expected.Y)));

    double wx = 0, wy = 0;
    // The reverse call starts from the rounded pixel, so the result lies within half a unit of 25
    // rather than exactly on it.
    vxDeConvertXY(&wx, &wy, &device);
    const TDoublePoint world = Doc.DeviceToWorld(device.X, device.Y);
    EXPECT_DOUBLE_EQ(wx, world.X);
    EXPECT_DOUBLE_EQ(wy, world.Y);
    EXPECT_NEAR(wx, 25, 0.5);

    double length = 10;
    vxConvertDim(&length);
    // A length is scaled by the drawing's factor only; the origin plays no part. Scaling back
    // gives exactly 10.
    EXPECT_DOUBLE_EQ(length, 10 * Doc.Factor());
    vxDeConvertDim(&length);
    EXPECT_DOUBLE_EQ(length, 10);

    // Any pointer missing: nothing is written.
    double ux = 1, uy = 2;
    VXIPOINT ud{3, 4};
    vxConvertXY(nullptr, &uy, &ud);
    vxConvertXY(&ux, nullptr, &ud);
    vxConvertXY(&ux, &uy, nullptr);
    vxDeConvertXY(&ux, &uy, nullptr);
    vxDeConvertXY(nullptr, &uy, &ud);
    vxConvertDim(nullptr);
    vxDeConvertDim(nullptr);
    // With any pointer missing, none of the outputs was written.
    EXPECT_EQ(ux, 1);
    EXPECT_EQ(uy, 2);
    EXPECT_EQ(ud.X, 3);
    EXPECT_EQ(ud.Y, 4);
}

TEST_F(VxFilesViewEventsTest, HandleHitTestFindsTheSelectionsHandles) {
    AddLine(20, 20, 60, 20, true);
    Doc.RefreshSelection();
    // 20, 20 is an end point of the selected line, so the host finds the same handle as the
    // drawing's own hit test.
    void* handle = vxHitTestModPointInt(20, 20);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle, static_cast<void*>(Doc.HitTestModPointInt(20, 20)));
    // A point well away from the line finds no handle, and NaN finds none either.
    EXPECT_EQ(vxHitTestModPointInt(40, 70), nullptr);
    EXPECT_EQ(vxHitTestModPointInt(kVxFveNaN, 20), nullptr);
}

TEST_F(VxFilesViewEventsTest, StatusMessageFacesAndTheView3D) {
    vxPrintMessage("Fertig: Änderung");
    // The message appears in the angle text of the status area.
    EXPECT_EQ(Doc.AngleText(), QStringLiteral("Fertig: Änderung"));
    vxPrintMessage(nullptr);
    // nullptr clears that text to an empty string.
    EXPECT_EQ(Doc.AngleText(), QString());

    AddLine(0, 0, 10, 10);
    int collections = 0;
    int figures = 0;
    // Two handlers: one for the whole collection and one for each figure.
    Doc.OnCollectFaces = [&collections](TDrawingDocument*, TFaceList&) { ++collections; };
    Doc.OnCollectFigureFaces = [&figures](TDrawingDocument*, TFigure*, TFaceList&) { ++figures; };
    // One collection, with one figure call for the single line.
    vxCollectFaces();
    EXPECT_EQ(collections, 1);
    EXPECT_EQ(figures, 1);
    // vxView3D does not collect faces again and leaves the figures as they were.
    vxView3D();
    EXPECT_EQ(collections, 1);
    EXPECT_EQ(Doc.FigureCount(), 1);
}

// --- input from a plug-in's window ---

TEST_F(VxFilesViewEventsTest, SurfaceInputArrivesAsTheSurfacesEvents) {
    std::vector<std::string> seen;
    TDoublePoint last{0, 0};
    int lastButton = -1;
    unsigned lastShift = 0;
    // Records each surface event in the order it arrives, along with the last button, shift state
    // and world point.
    Doc.OnSurfaceMouseDown = [&](TVXDrawBox*, TMouseButton b, TShiftState s, double x, double y) {
        seen.push_back("down");
        lastButton = static_cast<int>(b);
        lastShift = s;
        last = {x, y};
    };
    Doc.OnSurfaceMouseUp = [&](TVXDrawBox*, TMouseButton b, TShiftState, double, double) {
        seen.push_back("up");
        lastButton = static_cast<int>(b);
    };
    Doc.OnSurfaceMove = [&](TVXDrawBox*, TShiftState s, double x, double y) {
        seen.push_back("move");
        lastShift = s;
        last = {x, y};
    };
    Doc.OnSurfaceClick = [&](TVXDrawBox*) { seen.push_back("click"); };
    Doc.OnSurfaceDblClick = [&](TVXDrawBox*) { seen.push_back("dblclick"); };
    Doc.OnSurfaceLeave = [&](TVXDrawBox*) { seen.push_back("leave"); };
    Doc.OnSurfaceDragDrop = [&](TVXDrawBox*, int kind, double, double) { seen.push_back("drop" + std::to_string(kind)); };
    Doc.OnSurfaceEndDrag = [&](TVXDrawBox*, double, double) { seen.push_back("enddrag"); };

    // A point inside the page, 80 by 60 pixels from its origin; handlers receive it in world
    // coordinates.
    const int px = Doc.OriginX() + 80;
    const int py = Doc.OriginY() + 60;
    const TDoublePoint world = Doc.DeviceToWorld(px, py);
    // The move arrives with its shift state and the point converted to world coordinates.
    vxDoSurfaceMove(Shift::ssShift, px, py);
    EXPECT_EQ(lastShift, Shift::ssShift);
    EXPECT_NEAR(last.X, world.X, 1e-9);
    EXPECT_NEAR(last.Y, world.Y, 1e-9);
    // Button 0 arrives as the handler's button 0.
    vxDoSurfacePush(0, 0, px, py);
    EXPECT_EQ(lastButton, 0);
    // The push and the pull together give down, click and up; the vxDoSurfaceClick that follows
    // adds the second click.
    vxDoSurfacePull(0, 0, px, py);
    vxDoSurfaceClick();
    vxDoSurfaceDblClick();
    vxDoSurfaceLeave();
    vxDoSurfaceDragDrop(0, px, py);
    vxDoSurfaceDragEnd(px, py);
    // A button that does not exist is no input.
    vxDoSurfacePush(3, 0, px, py);
    vxDoSurfacePull(-1, 0, px, py);
    const std::vector<std::string> expected{"move",     "down",  "click", "up",   "click",
                                            "dblclick", "leave", "drop0", "enddrag"};
    EXPECT_EQ(seen, expected);
}

TEST_F(VxFilesViewEventsTest, DragOverAnswersThroughTheAcceptPointer) {
    int calls = 0;
    // The handler only counts calls and never changes accept, so the answers below come from the
    // control alone.
    Doc.OnSurfaceDragOver = [&calls](TVXDrawBox*, int, double, double, TDragState, bool&) { ++calls; };
    const int px = Doc.OriginX() + 20;
    const int py = Doc.OriginY() + 20;
    int32_t accept = 77;
    vxDoSurfaceDragOver(4, px, py, 2, &accept); // a block library entry is taken
    EXPECT_EQ(accept, 1);
    // Kind 0 in state 0 is not taken, and accept is written as 0.
    vxDoSurfaceDragOver(0, px, py, 0, &accept);
    EXPECT_EQ(accept, 0);
    EXPECT_EQ(calls, 2);
    accept = 77;
    // Drag states 3 and -1, and a missing accept pointer, reach neither the handler nor accept.
    vxDoSurfaceDragOver(4, px, py, 3, &accept); // no such drag state
    vxDoSurfaceDragOver(4, px, py, -1, &accept);
    vxDoSurfaceDragOver(4, px, py, 1, nullptr);
    EXPECT_EQ(accept, 77);
    EXPECT_EQ(calls, 2);
}

TEST_F(VxFilesViewEventsTest, KeyStrokesRunTheKeyTable) {
    constexpr int32_t kDelete = 0x2E;
    constexpr int32_t kF1 = 0x70;
    AddLine(0, 0, 10, 10, true);
    Doc.RefreshSelection();
    // kF1 runs no command: the answer is 0 and the line stays.
    EXPECT_EQ(vxDoKeyStroke(kF1, 0), 0);
    EXPECT_EQ(Doc.FigureCount(), 1);
    // With key commands off, even kDelete does nothing and answers 0.
    Doc.SetKeyCommands(false);
    EXPECT_EQ(vxDoKeyStroke(kDelete, 0), 0);
    EXPECT_EQ(Doc.FigureCount(), 1) << "the key commands are off";
    Doc.SetKeyCommands(true);
    // With key commands on, kDelete removes the selected line and answers 1.
    EXPECT_EQ(vxDoKeyStroke(kDelete, 0), 1);
    EXPECT_EQ(Doc.FigureCount(), 0);
}

// --- event callbacks ---

struct TVxFveSeen {
    // One counter for each of the 30 TVxFveEvent values; the loops below use the literal 30, so a
    // new event needs both changed.
    int Count[30] = {};
    // Order holds "plugin" for each callback, and "program" or "other" from the handlers that test
    // order and replacement.
    std::vector<std::string> Order;
    std::string Text;
    void* Figure = nullptr;
    int32_t Number = 0;
    double X = 0, Y = 0;
    // What the callbacks that answer return; 1 allows, accepts or takes over, and 0 refuses.
    int Answer = 1;
};
// The callbacks are plain C functions that cannot capture anything, so they all report into this
// global.
TVxFveSeen gVxFve;

// Used only as an index into Count; the values have no meaning to the host.
enum TVxFveEvent {
    kFveCustomCommand, kFvePopMenuClicked, kFveFileNameChange, kFveStatusMessages, kFveSelectionChange,
    kFveObjectInserted, kFveFigureMoved, kFveFigureModify, kFveFigureSelect, kFveBeforeDelete,
    kFveAfterDelete, kFveBeforeUndo, kFveAfterUndo, kFveSurfacePaint, kFveMapScaleChanged,
    kFveScaleChanged, kFveCursorChange, kFveSurfaceMove, kFveSurfaceMouseDown, kFveSurfaceMouseUp,
    kFveSurfaceLeave, kFveSurfaceClick, kFveSurfaceDblClick, kFveSurfaceDragDrop, kFveSurfaceDragOver,
    kFveUserDraw, kFveUserHitTest, kFveGUIEvent, kFveBeforeClear, kFveBeforePaint
};

void VxFveHit(int event) {
    ++gVxFve.Count[event];
    gVxFve.Order.push_back("plugin");
}

extern "C" {
// The comma operator runs the hit first and then keeps the argument, so Text and Number show the
// latest call.
static void VxFveOnCustomCommand(const char* name) { VxFveHit(kFveCustomCommand), gVxFve.Text = name; }
static void VxFveOnPopMenuClicked(int32_t index) { VxFveHit(kFvePopMenuClicked), gVxFve.Number = index; }
static void VxFveOnFileNameChange(const char* name) { VxFveHit(kFveFileNameChange), gVxFve.Text = name; }
// Only the third text is kept, and the argument test expects the printed message there.
static void VxFveOnStatusMessages(const char*, const char*, const char* s3, const char*) {
    VxFveHit(kFveStatusMessages), gVxFve.Text = s3;
}
static void VxFveOnSelectionChange(void) { VxFveHit(kFveSelectionChange); }
static void VxFveOnObjectInserted(void* figure, int32_t reason) {
    VxFveHit(kFveObjectInserted), gVxFve.Figure = figure, gVxFve.Number = reason;
}
static void VxFveOnFigureMoved(void* figure) { VxFveHit(kFveFigureMoved), gVxFve.Figure = figure; }
static void VxFveOnFigureModify(void* figure) { VxFveHit(kFveFigureModify), gVxFve.Figure = figure; }
static void VxFveOnFigureSelect(void* figure) { VxFveHit(kFveFigureSelect), gVxFve.Figure = figure; }
// The answer decides the deletion: 0 keeps the figure.
static int VxFveOnBeforeDelete(void* figure) {
    VxFveHit(kFveBeforeDelete), gVxFve.Figure = figure;
    return gVxFve.Answer;
}
static void VxFveOnAfterDelete(void) { VxFveHit(kFveAfterDelete); }
static void VxFveOnBeforeUndo(void) { VxFveHit(kFveBeforeUndo); }
static void VxFveOnAfterUndo(void) { VxFveHit(kFveAfterUndo); }
static void VxFveOnSurfacePaint(void) { VxFveHit(kFveSurfacePaint); }
static void VxFveOnMapScaleChanged(int32_t scale) { VxFveHit(kFveMapScaleChanged), gVxFve.Number = scale; }
static void VxFveOnScaleChanged(int32_t zoom) { VxFveHit(kFveScaleChanged), gVxFve.Number = zoom; }
static void VxFveOnCursorChange(int32_t cursor) { VxFveHit(kFveCursorChange), gVxFve.Number = cursor; }
static void VxFveOnSurfaceMove(int32_t shift, double x, double y) {
    VxFveHit(kFveSurfaceMove), gVxFve.Number = shift, gVxFve.X = x, gVxFve.Y = y;
}
static void VxFveOnSurfaceMouseDown(int32_t button, int32_t, double x, double y) {
    VxFveHit(kFveSurfaceMouseDown), gVxFve.Number = button, gVxFve.X = x, gVxFve.Y = y;
}
static void VxFveOnSurfaceMouseUp(int32_t button, int32_t, double, double) {
    VxFveHit(kFveSurfaceMouseUp), gVxFve.Number = button;
}
static void VxFveOnSurfaceLeave(void) { VxFveHit(kFveSurfaceLeave); }
static void VxFveOnSurfaceClick(void) { VxFveHit(kFveSurfaceClick); }
static void VxFveOnSurfaceDblClick(void) { VxFveHit(kFveSurfaceDblClick); }
static void VxFveOnSurfaceDragDrop(int32_t kind, double, double) { VxFveHit(kFveSurfaceDragDrop), gVxFve.Number = kind; }
// The answer becomes the value written through vxDoSurfaceDragOver's accept pointer.
static int VxFveOnSurfaceDragOver(int32_t kind, double, double, int32_t) {
    VxFveHit(kFveSurfaceDragOver), gVxFve.Number = kind;
    return gVxFve.Answer;
}
// The answer becomes the result of UserDraw, as a bool.
static int VxFveOnUserDraw(void* figure) {
    VxFveHit(kFveUserDraw), gVxFve.Figure = figure;
    return gVxFve.Answer;
}
// The answer becomes UserHitTest's optional bool.
static int VxFveOnUserHitTest(void* figure, double x, double y) {
    VxFveHit(kFveUserHitTest), gVxFve.Figure = figure, gVxFve.X = x, gVxFve.Y = y;
    return gVxFve.Answer;
}
static void VxFveOnGUIEvent(int32_t, int32_t, const char*, double, int) { VxFveHit(kFveGUIEvent); }
static void VxFveOnBeforeClear(void) { VxFveHit(kFveBeforeClear); }
static void VxFveOnBeforePaint(void) { VxFveHit(kFveBeforePaint); }
// Leaves no count behind and logs "other", so a replaced callback can be told apart from the first
// one.
static void VxFveOtherSelectionChange(void) { gVxFve.Order.push_back("other"); }
}

// Sets (or, with false, clears) every callback.
void VxFveSetAll(bool set) {
    vxSetEventCustomCommand(set ? VxFveOnCustomCommand : nullptr);
    vxSetEventPopMenuClicked(set ? VxFveOnPopMenuClicked : nullptr);
    vxSetEventFileNameChange(set ? VxFveOnFileNameChange : nullptr);
    vxSetEventStatusMessages(set ? VxFveOnStatusMessages : nullptr);
    vxSetEventSelectionChange(set ? VxFveOnSelectionChange : nullptr);
    vxSetEventObjectInserted(set ? VxFveOnObjectInserted : nullptr);
    vxSetEventFigureMoved(set ? VxFveOnFigureMoved : nullptr);
    vxSetEventFigureModify(set ? VxFveOnFigureModify : nullptr);
    vxSetEventFigureSelect(set ? VxFveOnFigureSelect : nullptr);
    vxSetEventBeforeDelete(set ? VxFveOnBeforeDelete : nullptr);
    vxSetEventAfterDelete(set ? VxFveOnAfterDelete : nullptr);
    vxSetEventBeforeUndo(set ? VxFveOnBeforeUndo : nullptr);
    vxSetEventAfterUndo(set ? VxFveOnAfterUndo : nullptr);
    vxSetEventSurfacePaint(set ? VxFveOnSurfacePaint : nullptr);
    vxSetEventMapScaleChanged(set ? VxFveOnMapScaleChanged : nullptr);
    vxSetEventScaleChanged(set ? VxFveOnScaleChanged : nullptr);
    vxSetEventCursorChange(set ? VxFveOnCursorChange : nullptr);
    vxSetEventSurfaceMove(set ? VxFveOnSurfaceMove : nullptr);
    vxSetEventSurfaceMouseDown(set ? VxFveOnSurfaceMouseDown : nullptr);
    vxSetEventSurfaceMouseUp(set ? VxFveOnSurfaceMouseUp : nullptr);
    vxSetEventSurfaceLeave(set ? VxFveOnSurfaceLeave : nullptr);
    vxSetEventSurfaceClick(set ? VxFveOnSurfaceClick : nullptr);
    vxSetEventSurfaceDblClick(set ? VxFveOnSurfaceDblClick : nullptr);
    vxSetEventSurfaceDragDrop(set ? VxFveOnSurfaceDragDrop : nullptr);
    vxSetEventSurfaceDragOver(set ? VxFveOnSurfaceDragOver : nullptr);
    vxSetEventUserDraw(set ? VxFveOnUserDraw : nullptr);
    vxSetEventUserHitTest(set ? VxFveOnUserHitTest : nullptr);
    vxSetEventGUIEvent(set ? VxFveOnGUIEvent : nullptr);
    vxSetEventBeforeClear(set ? VxFveOnBeforeClear : nullptr);
    vxSetEventBeforePaint(set ? VxFveOnBeforePaint : nullptr);
}

class VxFveEventsTest : public VxFilesViewEventsTest {
protected:
    void SetUp() override {
        VxFilesViewEventsTest::SetUp();
        // gVxFve is global, so it is reset here after the base SetUp has cleared the relays.
        gVxFve = {};
    }

    // What makes the control fire each event; each row names the event it fires.
    struct TTrigger {
        const char* Name;
        int Event;
        std::function<void()> Fire;
    };
    // Built anew on each call, so px and py follow the control's current origin. Events that fire
    // together, such as BeforeDelete and AfterDelete, share the same steps, because each row
    // checks only its own counter.
    std::vector<TTrigger> Triggers() {
        const int px = Doc.OriginX() + 40;
        const int py = Doc.OriginY() + 40;
        return {
            {"CustomCommand", kFveCustomCommand, [this] { Doc.ExecuteCustomCommand(QStringLiteral("Zählen")); }},
            {"PopMenuClicked", kFvePopMenuClicked, [this] { Doc.PopupItemClicked(502); }},
            {"FileNameChange", kFveFileNameChange, [this] { Doc.SetActiveFile(QStringLiteral("/plan/Haus.qld")); }},
            {"StatusMessages", kFveStatusMessages, [this] { Doc.PrintMessage(QStringLiteral("Hallo")); }},
            {"SelectionChange", kFveSelectionChange, [this] { Doc.SelectionChanged(); }},
            {"ObjectInserted", kFveObjectInserted, [this] { AddLine(0, 0, 5, 5); }},
            {"FigureMoved", kFveFigureMoved,
             [this] {
                 // Adds and selects a line, refreshes the selection and moves it by one unit each
                 // way.
                 AddLine(0, 0, 5, 5, true);
                 Doc.RefreshSelection();
                 Doc.MoveSelection(1, 1);
             }},
            {"FigureModify", kFveFigureModify, [this] { Doc.FigureModified(AddLine(0, 0, 5, 5)); }},
            {"FigureSelect", kFveFigureSelect,
             [this] {
                 // The line runs from 10 to 50 along y = 10, so the point 30, 10 lies on it and
                 // selecting by that point picks it.
                 AddLine(10, 10, 50, 10);
                 Doc.SelectByPoint(0, false, 30, 10);
             }},
            {"BeforeDelete", kFveBeforeDelete,
             [this] {
                 // The selected line is removed, which fires BeforeDelete.
                 AddLine(0, 0, 5, 5, true);
                 Doc.RefreshSelection();
                 Doc.RemoveSelection();
             }},
            {"AfterDelete", kFveAfterDelete,
             [this] {
                 AddLine(0, 0, 5, 5, true);
                 Doc.RefreshSelection();
                 Doc.RemoveSelection();
             }},
            {"BeforeUndo", kFveBeforeUndo,
             [this] {
                 // The line added just before is undone, which fires the undo events.
                 AddLine(0, 0, 5, 5);
                 Doc.UnDo();
             }},
            {"AfterUndo", kFveAfterUndo,
             [this] {
                 AddLine(0, 0, 5, 5);
                 Doc.UnDo();
             }},
            {"SurfacePaint", kFveSurfacePaint,
             [this] {
                 // Painting into an empty QImage fires the paint events.
                 QImage target;
                 Doc.PaintTo(target);
             }},
            {"MapScaleChanged", kFveMapScaleChanged, [this] { Doc.SetMapScale(Doc.MapScale() == 100 ? 200 : 100); }},
            {"ScaleChanged", kFveScaleChanged, [this] { Doc.SetZoomScale(Doc.ZoomScale() == 200 ? 150 : 200); }},
            {"CursorChange", kFveCursorChange,
             [this] { Doc.SetTool(Doc.ToolIdx() == ToolKind::ZoomArea ? ToolKind::Select : ToolKind::ZoomArea, {}); }},
            {"SurfaceMove", kFveSurfaceMove, [this, px, py] { Doc.DoSurfaceMove(Shift::ssCtrl, px, py); }},
            {"SurfaceMouseDown", kFveSurfaceMouseDown,
             [this, px, py] {
                 Doc.DoSurfacePush(TMouseButton::mbLeft, 0, px, py);
                 Doc.DoSurfacePull(TMouseButton::mbLeft, 0, px, py);
             }},
            {"SurfaceMouseUp", kFveSurfaceMouseUp,
             [this, px, py] {
                 Doc.DoSurfacePush(TMouseButton::mbLeft, 0, px, py);
                 Doc.DoSurfacePull(TMouseButton::mbLeft, 0, px, py);
             }},
            {"SurfaceLeave", kFveSurfaceLeave, [this] { Doc.DoSurfaceLeave(); }},
            {"SurfaceClick", kFveSurfaceClick, [this] { Doc.DoSurfaceClick(); }},
            {"SurfaceDblClick", kFveSurfaceDblClick, [this] { Doc.DoSurfaceDblClick(); }},
            {"SurfaceDragDrop", kFveSurfaceDragDrop, [this, px, py] { Doc.DoSurfaceDragDrop(0, px, py); }},
            {"SurfaceDragOver", kFveSurfaceDragOver,
             [this, px, py] {
                 bool accept = false;
                 // accept is only there to receive the control's answer.
                 Doc.DoSurfaceDragOver(0, TDragState::dsDragMove, accept, px, py);
             }},
            {"UserDraw", kFveUserDraw,
             [this] { Doc.UserDraw(AddLine(0, 0, 5, 5), QStringLiteral("Eigen"), Doc.DrawEngine(), false); }},
            {"UserHitTest", kFveUserHitTest,
             [this] { (void)Doc.UserHitTest(AddLine(0, 0, 5, 5), QStringLiteral("Eigen"), 1, 1); }},
            {"BeforeClear", kFveBeforeClear, [this] { Doc.Clear(0, false); }},
            {"BeforePaint", kFveBeforePaint,
             [this] {
                 QImage target;
                 Doc.PaintTo(target);
             }},
        };
    }
};

TEST_F(VxFveEventsTest, EveryCallbackIsCalledWhereTheControlFiresItsEvent) {
    VxFveSetAll(true);
    // The count only has to grow, because several triggers fire more than one event; adding a
    // line, for example, also fires ObjectInserted.
    for (const TTrigger& trigger : Triggers()) {
        SCOPED_TRACE(trigger.Name);
        const int before = gVxFve.Count[trigger.Event];
        trigger.Fire();
        EXPECT_GT(gVxFve.Count[trigger.Event], before);
    }
    EXPECT_EQ(gVxFve.Count[kFveGUIEvent], 0) << "the state channels are not handed on";
}

TEST_F(VxFveEventsTest, NoCallbackAfterClearAllOrWhenClearedOneByOne) {
    for (const bool clearAll : {true, false}) {
        SCOPED_TRACE(clearAll ? "ClearAll" : "each set to null");
        VxFveSetAll(true);
        if (clearAll)
            PluginEvents::ClearAll();
        else
            VxFveSetAll(false);
        // Reset after clearing, because setting the file-name callback calls it at once with the
        // current name.
        gVxFve = {};
        for (const TTrigger& trigger : Triggers()) trigger.Fire();
        for (int event = 0; event < 30; ++event) EXPECT_EQ(gVxFve.Count[event], 0) << event;
        // The relays are off again: the program's handlers are what they were.
        EXPECT_FALSE(Doc.OnObjectInserted);
        EXPECT_FALSE(Doc.OnUserHitTest);
        EXPECT_FALSE(Doc.OnBeforePaint);
    }
}

TEST_F(VxFveEventsTest, ArgumentsOfTheCallbacks) {
    // Only these, so that no other event writes the same fields in between.
    vxSetEventCustomCommand(VxFveOnCustomCommand);
    vxSetEventPopMenuClicked(VxFveOnPopMenuClicked);
    vxSetEventFileNameChange(VxFveOnFileNameChange);
    // Setting the file-name callback reports the current name right away, once.
    EXPECT_EQ(gVxFve.Count[kFveFileNameChange], 1) << "told the current name at once";
    EXPECT_EQ(gVxFve.Text, Doc.ActiveFile().toStdString());
    vxSetEventStatusMessages(VxFveOnStatusMessages);
    vxSetEventObjectInserted(VxFveOnObjectInserted);
    vxSetEventMapScaleChanged(VxFveOnMapScaleChanged);
    vxSetEventScaleChanged(VxFveOnScaleChanged);
    vxSetEventSurfaceMove(VxFveOnSurfaceMove);
    vxSetEventSurfaceDragDrop(VxFveOnSurfaceDragDrop);
    Doc.ExecuteCustomCommand(QStringLiteral("Zählen"));
    EXPECT_EQ(gVxFve.Text, "Zählen");
    Doc.PopupItemClicked(502);
    // Item 502 reaches the callback as 2.
    EXPECT_EQ(gVxFve.Number, 2);
    Doc.SetActiveFile(QStringLiteral("/plan/Haus.qld"));
    EXPECT_EQ(gVxFve.Text, "/plan/Haus.qld");
    Doc.PrintMessage(QStringLiteral("Hallo"));
    EXPECT_EQ(gVxFve.Text, "Hallo") << "the third text";

    TFigure* line = AddLine(0, 0, 5, 5);
    EXPECT_EQ(gVxFve.Figure, static_cast<void*>(line));
    // Number holds the reason passed to ObjectInserted, 0 for a figure just created.
    EXPECT_EQ(gVxFve.Number, 0) << "created";

    Doc.SetMapScale(250);
    EXPECT_EQ(gVxFve.Number, 250);
    Doc.SetZoomScale(175);
    EXPECT_EQ(gVxFve.Number, 175);

    const int px = Doc.OriginX() + 40;
    const int py = Doc.OriginY() + 40;
    const TDoublePoint world = Doc.DeviceToWorld(px, py);
    Doc.DoSurfaceMove(Shift::ssCtrl, px, py);
    // The shift state arrives as its int32 value, and the point in world coordinates.
    EXPECT_EQ(gVxFve.Number, static_cast<int32_t>(Shift::ssCtrl));
    EXPECT_NEAR(gVxFve.X, world.X, 1e-9);
    EXPECT_NEAR(gVxFve.Y, world.Y, 1e-9);
    Doc.DoSurfaceDragDrop(3, px, py);
    EXPECT_EQ(gVxFve.Number, 3);
}

TEST_F(VxFveEventsTest, TheProgramsHandlerRunsFirstAndStays) {
    // The program's handler is set first; the relay must keep it and run it before the plug-in's
    // callback.
    Doc.OnSelectionChange = [](TDrawingDocument*) { gVxFve.Order.push_back("program"); };
    vxSetEventSelectionChange(VxFveOnSelectionChange);
    Doc.SelectionChanged();
    EXPECT_EQ(gVxFve.Order, (std::vector<std::string>{"program", "plugin"}));

    // Setting it again, or replacing it, does not chain a second relay.
    vxSetEventSelectionChange(VxFveOnSelectionChange);
    gVxFve.Order.clear();
    Doc.SelectionChanged();
    EXPECT_EQ(gVxFve.Order, (std::vector<std::string>{"program", "plugin"}));
    vxSetEventSelectionChange(VxFveOtherSelectionChange);
    gVxFve.Order.clear();
    Doc.SelectionChanged();
    EXPECT_EQ(gVxFve.Order, (std::vector<std::string>{"program", "other"})) << "the later callback replaces";

    // Clearing the callback removes only the relay.
    vxSetEventSelectionChange(nullptr);
    gVxFve.Order.clear();
    Doc.SelectionChanged();
    EXPECT_EQ(gVxFve.Order, std::vector<std::string>{"program"});
    ASSERT_TRUE(Doc.OnSelectionChange) << "the program's own handler is back in place";
}

TEST_F(VxFveEventsTest, BeforeDeleteAnsweringZeroKeepsTheFigure) {
    vxSetEventBeforeDelete(VxFveOnBeforeDelete);
    TFigure* line = AddLine(0, 0, 5, 5, true);
    Doc.RefreshSelection();
    // The callback answers 0, so the removal is refused and the line stays.
    gVxFve.Answer = 0;
    Doc.RemoveSelection();
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(gVxFve.Figure, static_cast<void*>(line));
    gVxFve.Answer = 1;
    // The line is selected again, because the refused removal left it in the drawing.
    Doc.SelectFigure(line);
    Doc.RefreshSelection();
    Doc.RemoveSelection();
    EXPECT_EQ(Doc.FigureCount(), 0);

    // The program's refusal stands whatever the callback answers.
    Doc.OnBeforeDelete = [](TDrawingDocument*, TFigure*, bool& canDelete) { canDelete = false; };
    vxSetEventBeforeDelete(VxFveOnBeforeDelete);
    AddLine(0, 0, 5, 5, true);
    Doc.RefreshSelection();
    Doc.RemoveSelection();
    EXPECT_EQ(Doc.FigureCount(), 1);
}

TEST_F(VxFveEventsTest, AnswersOfDragOverUserDrawAndUserHitTest) {
    vxSetEventSurfaceDragOver(VxFveOnSurfaceDragOver);
    vxSetEventUserDraw(VxFveOnUserDraw);
    vxSetEventUserHitTest(VxFveOnUserHitTest);
    const int px = Doc.OriginX() + 40;
    const int py = Doc.OriginY() + 40;
    TFigure* line = AddLine(0, 0, 5, 5);
    // Each answer is checked through all three routes: the accept pointer, UserDraw's bool and
    // UserHitTest's optional.
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        gVxFve.Answer = answer;
        int32_t accept = 55;
        vxDoSurfaceDragOver(0, px, py, 2, &accept);
        EXPECT_EQ(accept, answer);
        EXPECT_EQ(Doc.UserDraw(line, QStringLiteral("Eigen"), Doc.DrawEngine(), false), answer != 0);
        EXPECT_EQ(Doc.UserHitTest(line, QStringLiteral("Eigen"), 2, 3), std::optional<bool>(answer != 0));
        // UserHitTest receives the figure and the point 2, 3 unchanged.
        EXPECT_EQ(gVxFve.Figure, static_cast<void*>(line));
        EXPECT_EQ(gVxFve.X, 2);
        EXPECT_EQ(gVxFve.Y, 3);
    }
}

TEST_F(VxFveEventsTest, OnlyTheBoundLivingControlCallsBack) {
    VxFveSetAll(true);
    TVexal other;
    // Once another control is bound, Doc's events are no longer handed to the callbacks.
    vxSetControlForPlugins(&other);
    gVxFve = {};
    for (const TTrigger& trigger : Triggers()) trigger.Fire(); // on Doc, no longer bound
    for (int event = 0; event < 30; ++event) EXPECT_EQ(gVxFve.Count[event], 0) << event;
    // Doc is bound again for the rest of the test.
    vxSetControlForPlugins(&Doc);

    // A bound control that is destroyed calls nothing while it goes.
    auto temporary = std::make_unique<TVexal>();
    temporary->resize(300, 200);
    temporary->Line(0, 0, 0, 10, 10, 1, 0, 0, 0, true);
    vxSetControlForPlugins(temporary.get());
    VxFveSetAll(true);
    gVxFve = {};
    temporary.reset();
    for (int event = 0; event < 30; ++event) EXPECT_EQ(gVxFve.Count[event], 0) << event;
    // After the reset temporary.get() is null, so this call binds no control and returns nullptr.
    EXPECT_EQ(vxSetControlForPlugins(temporary.get()), nullptr);
}

TEST_F(VxFveEventsTest, CallbacksAreStoredWhileNoControlIsBound) {
    // With no control bound, the setters still store the callbacks.
    vxSetControlForPlugins(nullptr);
    vxSetEventObjectInserted(VxFveOnObjectInserted);
    vxSetEventGUIEvent(VxFveOnGUIEvent);
    vxSetControlForPlugins(&Doc);
    PluginEvents::Attach(&Doc); // what binding a control does for the relays
    TFigure* line = AddLine(0, 0, 5, 5);
    // Once Doc is bound and attached, the stored callback fires for the new line.
    EXPECT_EQ(gVxFve.Count[kFveObjectInserted], 1);
    EXPECT_EQ(gVxFve.Figure, static_cast<void*>(line));
    // GUIEvent changes nothing in the drawing.
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(gVxFve.Count[kFveGUIEvent], 0);
    PluginEvents::Attach(nullptr); // nothing to attach to
}

// --- unbound ---

TEST_F(VxFilesViewEventsTest, UnboundEveryFunctionGivesTheEmptyResult) {
    // Everything a host function could change is recorded before unbinding, so the end of the test
    // can check that nothing changed.
    TFigure* line = AddLine(10, 10, 50, 50, true);
    Doc.RefreshSelection();
    const unsigned char bytes[] = {1, 2, 3};
    Doc.SetCustomStream(3, bytes);
    const int zoom = Doc.ZoomScale();
    const QString name = Doc.ActiveFile();
    const QString status = Doc.AngleText();
    QImage image = VxFveWhite();
    QWidget window;
    // From here until Doc is bound again, every host function must do nothing and give its empty
    // result.
    vxSetControlForPlugins(nullptr);

    const std::string file = VxFvePath(Dir, "x.qld");
    vxSaveToFile(0, file.c_str());
    vxLoadFromFile(file.c_str());
    vxClear(0);
    vxSetBlockInfo(line, "info");
    EXPECT_EQ(vxCountBlock("x"), 0);
    EXPECT_EQ(vxBlockAsMetafile(file.c_str()), nullptr);
    vxExportAsWmf(VxFvePath(Dir, "x.wmf").c_str());
    EXPECT_EQ(vxSelectionAsMetaFile(), nullptr);
    vxSaveAsBitmap(VxFvePath(Dir, "x.bmp").c_str());
    {
        QPainter painter(&image);
        vxDrawToDC(&painter, 0, 0, 1);
        vxStretchToDC(&painter, 0, 0, 100, 100);
    }
    vxPrintDrawing("x");
    vxPrnStartJob("x");
    vxPrnDoJob(1);
    vxPrnEndJob();
    vxPrnAbortJob();
    vxPrintByTiling("x", 100, 100);
    vxPrintPreview();
    vxImportDXF(file.c_str(), 1, 1);
    vxCopyToClipBoard();
    vxCutToClipBoard();
    vxPasteFromClipBoard(0);
    int32_t size = 42;
    EXPECT_EQ(vxGetCustomStream(&size), nullptr);
    vxSetCustomStream(0, nullptr);
    EXPECT_EQ(vxGetFigureCustomStream(line, &size), nullptr);
    vxSetFigureCustomStream(line, 3, bytes);
    // The size pointer was never written by the unbound calls.
    EXPECT_EQ(size, 42);

    vxDraw();
    vxDrawFigures(1);
    vxDrawSelectedFigures();
    vxDrawSelectionPoints();
    vxDrawFigureGuides();
    vxManualRefresh();
    vxRefresh();
    EXPECT_EQ(vxGetSurfaceBitmapHandle(), nullptr);
    vxReLocate();
    vxDoResize();
    vxSetSurfaceMargin(10);
    vxSetCustomSurface(&window, nullptr);
    const VXRECT area{10, 10, 20, 20};
    vxZoomArea(&area);
    vxFitToWindow();
    vxActualSize();
    EXPECT_EQ(vxSurfaceWidth(), 0);
    EXPECT_EQ(vxSurfaceHeight(), 0);
    vxSetScrollPositions(10, 10);
    vxSetHScrollPosition(10, 1);
    vxSetVScrollPosition(10, 1);
    vxSetHScrollDelta(5, 1);
    vxSetVScrollDelta(5, 1);
    EXPECT_EQ(vxHSCBarPosition(), 0);
    EXPECT_EQ(vxVSCBarPosition(), 0);
    EXPECT_EQ(vxPointInHScroll(100, 470), 0);
    EXPECT_EQ(vxPointInVScroll(630, 100), 0);
    EXPECT_EQ(vxPointInHRuler(100, 10), 0);
    EXPECT_EQ(vxPointInVRuler(10, 100), 0);
    EXPECT_EQ(vxCheckGuideLine(10, 10), 0);
    EXPECT_EQ(vxCheckForGuideDrop(10, 10), 0);
    VXRECT rect{1, 2, 3, 4};
    vxGetSelectionRect(&rect);
    vxGetDrawingRect(&rect);
    vxGetVisibleRect(&rect);
    // The rectangle and the points keep their starting values.
    EXPECT_EQ(rect.Left, 1);
    EXPECT_EQ(rect.Bottom, 4);
    double x = 5, y = 6, length = 7;
    VXIPOINT device{8, 9}, other{10, 11};
    vxConvertXY(&x, &y, &device);
    vxDeConvertXY(&x, &y, &device);
    vxConvertDim(&length);
    vxDeConvertDim(&length);
    vxClientToScreen(&device, &other);
    vxScreenToClient(&device, &other);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(device.X, 8);
    EXPECT_EQ(other.X, 10);
    EXPECT_EQ(vxHitTestModPointInt(10, 10), nullptr);
    vxPrintMessage("x");
    vxCollectFaces();
    vxView3D();

    vxDoSurfaceMove(0, 100, 100);
    vxDoSurfaceClick();
    vxDoSurfaceDblClick();
    vxDoSurfaceLeave();
    vxDoSurfaceDragDrop(4, 100, 100);
    vxDoSurfaceDragEnd(100, 100);
    int32_t accept = 33;
    vxDoSurfaceDragOver(4, 100, 100, 2, &accept);
    // The accept value is not written either.
    EXPECT_EQ(accept, 33);
    vxDoSurfacePush(0, 0, 100, 100);
    vxDoSurfacePull(0, 0, 100, 100);
    EXPECT_EQ(vxDoKeyStroke(0x2E, 0), 0);

    // Doc is bound again, and its state is compared with the values recorded at the start.
    vxSetControlForPlugins(&Doc);
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_TRUE(line->FInfo.isEmpty());
    EXPECT_FALSE(line->FCustomStream);
    // The three bytes set before unbinding survive the unbound call that would have removed them.
    EXPECT_EQ(Doc.GetCustomStream()->size(), 3);
    EXPECT_EQ(Doc.ZoomScale(), zoom);
    EXPECT_EQ(Doc.ActiveFile(), name);
    EXPECT_EQ(Doc.CustomSurface(), nullptr);
    EXPECT_EQ(Doc.AngleText(), status);
    // Neither the drawing file nor the bitmap was written, the image stayed white, and no message
    // was shown.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("x.bmp"))));
    EXPECT_EQ(VxFveInked(image), 0);
    EXPECT_TRUE(Ui.Messages().empty());
}

} // namespace
