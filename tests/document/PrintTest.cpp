// Printing onto a PDF printer, read back with poppler's tools: single and
// tiled prints, the sheets' contents against the page as a picture, the
// marks for putting tiles together, the job control of plug-ins and the
// failures that must end the document and say so.
#include "DocumentFixture.h"
#include "support/PdfTools.h"

#include "document/PrintJob.h"
#include "document/PrinterDevice.h"
#include "model/PictureFeatures.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDpi = 100;
constexpr double kPixelsPerMm = kDpi / 25.4;

int Px(double mm) { return static_cast<int>(std::nearbyint(mm * kPixelsPerMm)); }

bool Dark(QRgb c) { return qGray(c) < 128; }

// The middles of the dark runs along row y.
std::vector<int> DarkColumns(const QImage& image, int y) {
    std::vector<int> middles;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool dark = x < image.width() && Dark(image.pixel(x, y));
        if (dark && start < 0) start = x;
        if (!dark && start >= 0) {
            middles.push_back((start + x - 1) / 2);
            start = -1;
        }
    }
    return middles;
}

void ExpectNear(const std::vector<int>& actual, const std::vector<int>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1) << i;
}

bool Alike(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 48 && std::abs(qGreen(a) - qGreen(b)) <= 48 &&
           std::abs(qBlue(a) - qBlue(b)) <= 48;
}

// The share of pixels of `a` with no pixel of like colour within one pixel
// in `b`, over the area both cover.
double Unmatched(const QImage& a, const QImage& b) {
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    int missing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = b.valid(x + dx, y + dy) && Alike(a.pixel(x, y), b.pixel(x + dx, y + dy));
            if (!found) ++missing;
        }
    }
    return static_cast<double>(missing) / (width * height);
}

class PrintTest : public DocumentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        if (!PdfTools::Available()) GTEST_SKIP() << PdfTools::kMissing;
    }

    // A PDF printer at 100 dots per inch without margins; installed as the current printer.
    QString UsePdf(const QString& name, QPageSize::PageSizeId paper = QPageSize::A4, bool landscape = false) {
        const QString path = Dir.filePath(name);
        Scope.reset();
        Printer = MakePdfPrinter({path, paper, landscape, kDpi});
        Scope = std::make_unique<TPrinterScope>(*Printer);
        return path;
    }

    void VerticalLine(double x) { Doc.Line(0, x, 50, x, 250, 1, 0, 0, 0, false); }

    QStringList FilesInDir() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir Dir;
    TScriptedUiServices Ui;
    TUiServicesScope UiScope{Ui};
    std::unique_ptr<QPrinter> Printer;
    std::unique_ptr<TPrinterScope> Scope;
};

TEST_F(PrintTest, PdfPrinterReportsThePaperInDotsWithoutMargins) {
    UsePdf(QStringLiteral("a4.pdf"));
    const TPrinterMetrics m = PrinterMetrics(CurrentPrinter());
    EXPECT_EQ(m.DpiX, kDpi);
    // Qt takes whole dots: 210 mm = 826.8 dots.
    EXPECT_EQ(m.Paper, QSize(826, 1169));
    EXPECT_EQ(m.Printable, QRect(0, 0, 826, 1169));
    EXPECT_EQ(m.Name, QStringLiteral("PDF-Datei a4.pdf"));
}

TEST_F(PrintTest, PageTwiceTheWidthOfThePaperPrintsOnThreeSheetsEachWithItsPart) {
    Doc.SetWorkWidth(420);
    Doc.SetWorkHeight(297);
    for (const double x : {100.0, 209.0, 300.0, 417.0}) VerticalLine(x);
    const QString pdf = UsePdf(QStringLiteral("tiles.pdf"));
    ASSERT_TRUE(Doc.AutoTilePrint());
    int sheets = 0;
    Doc.OnPrintProgress = [&sheets](TDrawingDocument*, int sheet, int count, bool&) {
        EXPECT_EQ(sheet, sheets + 1);
        EXPECT_EQ(count, 3);
        sheets = sheet;
    };
    ASSERT_TRUE(Doc.PrintDrawing(QStringLiteral("tiles")));
    EXPECT_TRUE(Ui.Messages().empty());
    EXPECT_EQ(sheets, 3);
    ASSERT_EQ(PdfTools::PageCount(pdf), 3);
    // Columns step by 208 mm: the line at 209 mm lies in the 2 mm both first sheets share.
    const std::vector<std::vector<int>> expected{
        {Px(100), Px(209)}, {Px(209 - 208), Px(300 - 208), Px(417 - 208)}, {Px(417 - 416)}};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QImage image = PdfTools::PageImage(pdf, page, kDpi);
        ASSERT_NEAR(image.width(), 827, 1);
        ASSERT_NEAR(image.height(), 1169, 1);
        ExpectNear(DarkColumns(image, Px(150)), expected[static_cast<std::size_t>(page - 1)]);
        // Nothing above or below the lines.
        EXPECT_TRUE(DarkColumns(image, Px(40)).empty());
    }
}

TEST_F(PrintTest, WithoutAutoTilingThePageIsCutOffAtThePaperEdge) {
    Doc.SetWorkWidth(420);
    Doc.SetWorkHeight(297);
    for (const double x : {100.0, 209.0, 300.0, 417.0}) VerticalLine(x);
    Doc.SetAutoTilePrint(false);
    const QString pdf = UsePdf(QStringLiteral("one.pdf"));
    ASSERT_TRUE(Doc.PrintDrawing(QStringLiteral("one")));
    ASSERT_EQ(PdfTools::PageCount(pdf), 1);
    ExpectNear(DarkColumns(PdfTools::PageImage(pdf, 1, kDpi), Px(150)), {Px(100), Px(209)});
}

TEST_F(PrintTest, PrintByTilingUsesTheGivenPaperSize) {
    Doc.SetWorkWidth(200);
    Doc.SetWorkHeight(200);
    VerticalLine(150);
    const QString pdf = UsePdf(QStringLiteral("given.pdf"));
    // 100 mm paper: steps of 98 mm, trunc(297 / 98) = 3 in each direction.
    ASSERT_TRUE(Doc.PrintByTiling(QStringLiteral("given"), 100, 100));
    EXPECT_EQ(PdfTools::PageCount(pdf), 9);
}

TEST_F(PrintTest, SheetMatchesThePageDrawnAsAPicture) {
    Doc.SetWorkWidth(210);
    Doc.SetWorkHeight(297);
    // Lines, shapes, text, a group with a member on a hidden layer, a grayed
    // layer and a transparent picture over a filled rectangle.
    const int hidden = Doc.NewLayer(QStringLiteral("Verborgen"));
    const int grayed = Doc.NewLayer(QStringLiteral("Grau"));
    Doc.Rectangle(0, 20, 20, 90, 60, 2, 0, 0x000000, 0, 0xFF0000, false);
    Doc.DrawCircle(0, 140, 50, 30, 1, 0, 0x0000FF, 1, 0, false);
    Doc.PolyLine(0, std::vector<TDoublePoint>{DoublePoint(20, 100), DoublePoint(80, 140), DoublePoint(150, 100)},
                 3, 0, 0x008000, 0, 1, 0, false, false);
    Doc.TextOut(0, 20, 160, 0, 10, 0, QStringLiteral("Druckprobe"), QStringLiteral("Arial"), 1, 0, false);
    Doc.Line(0, 20, 190, 180, 190, 1, 0, 0, 0, true);
    Doc.Line(hidden, 20, 200, 180, 200, 1, 0, 0, 0, true);
    Doc.GroupSelection();
    Doc.Rectangle(grayed, 120, 150, 190, 180, 1, 0, 0x0000FF, 0, 0x0000FF, false);
    Doc.HideLayer(hidden);
    Doc.GrayLayer(grayed);

    // A picture whose green (its bottom-left colour) is see-through, over a red rectangle.
    QImage bitmap(60, 60, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 255, 0));
    QPainter(&bitmap).fillRect(20, 20, 20, 20, QColor(0, 0, 255));
    const QString picturePath = Dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(bitmap.save(picturePath));
    Doc.Rectangle(0, 30, 220, 110, 280, 1, 0, 0x0000FF, 0, 0x0000FF, false);
    auto* picture = reinterpret_cast<TFigure*>(Doc.InsertBitmap(0, picturePath, false, 40, 230));
    ASSERT_NE(picture, nullptr);
    dynamic_cast<TPictureFeatures*>(picture)->SetTransparent(true);

    const QString pdf = UsePdf(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(Doc.PrintDrawing(QStringLiteral("sample")));
    const QImage printed = PdfTools::PageImage(pdf, 1, kDpi);
    const QImage drawn = Doc.RenderPageImage(kPixelsPerMm);
    // The PDF's page in points may round to one pixel more.
    ASSERT_NEAR(printed.width(), drawn.width(), 1);
    ASSERT_NEAR(printed.height(), drawn.height(), 1);
    EXPECT_LT(Unmatched(drawn, printed), 0.002);
    EXPECT_LT(Unmatched(printed, drawn), 0.002);

    // The picture's see-through part shows the red rectangle, its square stays blue.
    const TDoubleRect box = picture->GetBoundsRect();
    const QPoint corner(Px(box.Left) + 3, Px(box.Top) + 3);
    const QPoint middle(Px((box.Left + box.Right) / 2), Px((box.Top + box.Bottom) / 2));
    // (The PDF keeps the sheet's picture part as a JPEG: colours within a few steps.)
    EXPECT_TRUE(Alike(printed.pixel(corner), qRgb(255, 0, 0))) << QColor(printed.pixel(corner)).name().toStdString();
    EXPECT_TRUE(Alike(printed.pixel(middle), qRgb(0, 0, 255))) << QColor(printed.pixel(middle)).name().toStdString();
    // Nothing of the hidden member; the grayed rectangle in silver.
    EXPECT_TRUE(DarkColumns(printed, Px(200)).empty());
    EXPECT_EQ(QColor(printed.pixel(Px(155), Px(165))), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(PrintTest, CropMarksAndOverlapBandsOnTiledSheets) {
    Doc.SetWorkWidth(420);
    Doc.SetWorkHeight(297);
    const QString plain = UsePdf(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(Doc.PrintDrawing(QStringLiteral("plain")));
    Doc.SetPrintCropMarks(true);
    const QString marked = UsePdf(QStringLiteral("marked.pdf"));
    ASSERT_TRUE(Doc.PrintDrawing(QStringLiteral("marked")));
    ASSERT_EQ(PdfTools::PageCount(marked), 3);

    const QImage first = PdfTools::PageImage(marked, 1, kDpi);
    const QImage second = PdfTools::PageImage(marked, 2, kDpi);
    const QImage last = PdfTools::PageImage(marked, 3, kDpi);
    const QColor band(0xE8, 0xE8, 0xE8);
    // Sheet 1 shares 208 … 210 mm with sheet 2, which shares 0 … 2 mm with it and 208 … 210 mm with sheet 3.
    EXPECT_EQ(QColor(first.pixel(Px(209), Px(150))), band);
    EXPECT_EQ(QColor(first.pixel(Px(200), Px(150))), QColor(Qt::white));
    EXPECT_EQ(QColor(second.pixel(Px(1), Px(150))), band);
    EXPECT_EQ(QColor(second.pixel(Px(209), Px(150))), band);
    EXPECT_EQ(QColor(last.pixel(Px(1), Px(150))), band);
    EXPECT_EQ(QColor(last.pixel(Px(100), Px(150))), QColor(Qt::white));
    // Crop marks at the sheet's top and bottom edges through the middle of each band, and where the page ends.
    ExpectNear(DarkColumns(first, Px(2)), {Px(209)});
    ExpectNear(DarkColumns(second, Px(2)), {Px(1), Px(209)});
    ExpectNear(DarkColumns(last, 1166), {Px(1), Px(420 - 416)});
    EXPECT_TRUE(DarkColumns(first, Px(20)).empty());
    // Without the option the sheets are blank.
    const QImage blank = PdfTools::PageImage(plain, 1, kDpi);
    EXPECT_TRUE(DarkColumns(blank, Px(2)).empty());
    EXPECT_EQ(QColor(blank.pixel(Px(209), Px(150))), QColor(Qt::white));
}

TEST_F(PrintTest, PlugInJobControlPrintsSheetBySheet) {
    VerticalLine(100);
    const QString pdf = UsePdf(QStringLiteral("job.pdf"));
    EXPECT_FALSE(Doc.PrnDoJob(false)); // no job yet
    ASSERT_TRUE(Doc.PrnStartJob(QStringLiteral("job")));
    EXPECT_TRUE(Doc.PrintJobActive());
    EXPECT_FALSE(Doc.PrnStartJob(QStringLiteral("second"))); // one at a time
    EXPECT_TRUE(Doc.PrnDoJob(false));
    EXPECT_TRUE(Doc.PrnDoJob(true));
    EXPECT_TRUE(Doc.PrnEndJob());
    EXPECT_FALSE(Doc.PrintJobActive());
    EXPECT_EQ(PdfTools::PageCount(pdf), 2);
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages().front().contains(QStringLiteral("Es läuft bereits ein Druckauftrag.")));

    const QString aborted = UsePdf(QStringLiteral("aborted.pdf"));
    ASSERT_TRUE(Doc.PrnStartJob(QStringLiteral("aborted")));
    EXPECT_TRUE(Doc.PrnDoJob(false));
    Doc.PrnAbortJob();
    EXPECT_FALSE(Doc.PrintJobActive());
    EXPECT_FALSE(QFile::exists(aborted));
    EXPECT_FALSE(Doc.PrnEndJob());
}

TEST_F(PrintTest, UnwritableOutputReportsTheFailure) {
    VerticalLine(100);
    const QString pdf = UsePdf(QStringLiteral("missing-folder/out.pdf"));
    EXPECT_FALSE(Doc.PrintDrawing(QStringLiteral("plan.qld")));
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages().front(),
              QStringLiteral("\"plan.qld\" wurde nicht gedruckt. Die Datei \"%1\" kann nicht geschrieben werden.").arg(pdf));
    EXPECT_EQ(Ui.Calls().front().MessageKind, TMessageKind::Error);
    EXPECT_FALSE(QFile::exists(pdf));
    // The printer keeps its file name for the next attempt.
    EXPECT_EQ(CurrentPrinter().outputFileName(), pdf);
    EXPECT_NE(CurrentPrinter().printerState(), QPrinter::Active);
}

TEST_F(PrintTest, CancelledPrintLeavesAnEarlierFileAndNoPartOfTheNewOne) {
    Doc.SetWorkWidth(420);
    Doc.SetWorkHeight(297);
    VerticalLine(100);
    const QString pdf = UsePdf(QStringLiteral("earlier.pdf"));
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier print");
    }
    Doc.OnPrintProgress = [](TDrawingDocument*, int sheet, int, bool& cancel) { cancel = sheet == 2; };
    EXPECT_FALSE(Doc.PrintDrawing(QStringLiteral("tiles")));
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages().front(),
              QStringLiteral("\"tiles\" wurde nicht gedruckt. Der Druck wurde vor Blatt 2 von 3 abgebrochen."));
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier print"));
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("earlier.pdf")});

    // The next print goes through and replaces it.
    Doc.OnPrintProgress = nullptr;
    EXPECT_TRUE(Doc.PrintDrawing(QStringLiteral("tiles")));
    EXPECT_EQ(PdfTools::PageCount(pdf), 3);
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("earlier.pdf")});
}

TEST_F(PrintTest, PaperTooSmallToStepOverThePageIsRefused) {
    VerticalLine(100);
    const QString pdf = UsePdf(QStringLiteral("small.pdf"));
    EXPECT_FALSE(Doc.PrintByTiling(QStringLiteral("small"), 2, 2));
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages().front().contains(QStringLiteral("Das Papier ist zu klein")));
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
