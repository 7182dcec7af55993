// The batch mode: number format, the listing, page rendering and the real
// program's behaviour on bad input.
#include "app/BatchCommands.h"
#include "app/NumberFormat.h"
#include "app/ProgramFigures.h"
#include "app/QuellinProcess.h"
#include "document/VXDrawing.h"
#include "model/dimensions/LinearDimLines.h"
#include "model/figures/FigureClass.h"
#include "model/figures/Text.h"
#include "model/geometry/Geometry.h"
#include "platform/Bmp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Each case gives a value and the exact text expected: at most four decimals, trailing zeros and
// the decimal point dropped, and a rounded or negative zero written as "0".
TEST(NumberFormat, CLocaleFourDecimalsNoTrailingZeros) {
    struct Case {
        double Value;
        const char* Text;
    } const cases[] = {
        {0, "0"},        {-0.0, "0"},        {210, "210"},          {297.5, "297.5"},
        {1.25, "1.25"},  {0.1 + 0.2, "0.3"}, {1.23456, "1.2346"},   {-12.00004, "-12"},
        {-0.00004, "0"}, {1e7, "10000000"},  {-3.14159, "-3.1416"}, {2.99999, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(FormatNumber(c.Value).toStdString(), c.Text);
    }
}

// A small drawing whose listing is known line by line.
class ListingTest : public ::testing::Test {
protected:
    ListingTest() {
        // A page of 210 × 148.5 mm; the other tests count on it being 840 × 594 pixels at 4 px/mm.
        Doc.SetWorkWidth(210);
        Doc.SetWorkHeight(148.5);
        const int walls = Doc.NewLayer(QStringLiteral("Wände"));
        const int notes = Doc.NewLayer(QStringLiteral("Notiz \"A\""));
        // One layer hidden and another grayed, so the listing shows all three layer states.
        Doc.HideLayer(notes);
        Doc.GrayLayer(walls);
        Doc.Line(walls, 10, 20.5, 110.25, 20.5, 1, 0, 0, 0, false);
        const std::vector<TDoublePoint> points{DoublePoint(1.0 / 3, 2), DoublePoint(5, 6),
                                               DoublePoint(7, 8.12345)};
        // Layer 0 is the base layer, so the polyline shows that figures on the default layer are
        // listed too.
        Doc.PolyLine(0, points, 1, 0, 0, 0, 1, 0, false, false);
        Doc.DrawCircle(walls, 50, 60, 12.5, 1, 0, 0, 1, 0, false);
        Doc.TextOut(notes, 5, 5, 0, 4, 0, QStringLiteral("Größe"), QStringLiteral("Arial"), 0, 0, false);
    }
    // Collects ListDrawing's output in a string; each call lists the document as it is at that
    // moment.
    QString Listing() {
        QString text;
        QTextStream out(&text);
        ListDrawing(Doc, out);
        return text;
    }
    TVXDrawing Doc;
};

TEST_F(ListingTest, PageLayersAndFiguresInZOrder) {
    const QStringList lines = Listing().split(QLatin1Char('\n'));
    // Nine parts: the page line, three layers, four figures, and the empty string after the final
    // newline.
    ASSERT_EQ(lines.size(), 9) << Listing().toStdString();
    EXPECT_EQ(lines[0].toStdString(), "page 210 x 148.5 mm");
    EXPECT_EQ(lines[1].toStdString(), "layer 0 \"Base Layer\" visible");
    EXPECT_EQ(lines[2].toStdString(), "layer 1 \"Wände\" grayed");
    // Quotes inside a layer name are written with a backslash, so the name still reads as one
    // quoted field.
    EXPECT_EQ(lines[3].toStdString(), "layer 2 \"Notiz \\\"A\\\"\" hidden");
    const auto figureLine = [&](int i) { return lines[4 + i].toStdString(); };
    // Figure names are generated by the document, so the expected line takes the name from the
    // figure.
    EXPECT_EQ(figureLine(0), "figure 0 TLine \"" + Doc.GetFigure(0)->FName.toStdString() +
                                 "\" layer 1 points (10,20.5) (110.25,20.5)");
    // 1/3 shows as 0.3333 and 8.12345 as 8.1235: points go through the same four-decimal
    // formatting.
    EXPECT_EQ(figureLine(1), "figure 1 TPolyline \"" + Doc.GetFigure(1)->FName.toStdString() +
                                 "\" layer 0 points (0.3333,2) (5,6) (7,8.1235)");
    // rfind at position 0 tests whether the line starts with the text; for the circle and the text
    // only the start and the first point are fixed.
    EXPECT_EQ(figureLine(2).rfind("figure 2 TCircle \"", 0), 0u) << figureLine(2);
    EXPECT_NE(figureLine(2).find("\" layer 1 points (50,60)"), std::string::npos) << figureLine(2);
    EXPECT_EQ(figureLine(3).rfind("figure 3 TText \"", 0), 0u) << figureLine(3);
    EXPECT_NE(figureLine(3).find("\" layer 2 points (5,5)"), std::string::npos) << figureLine(3);
    EXPECT_TRUE(lines[8].isEmpty());
}

TEST_F(ListingTest, NamesAreUtf8) {
    Doc.GetFigure(0)->FName = QStringLiteral("Maß ä");
    QByteArray bytes;
    {
        QTextStream out(&bytes);
        out.setEncoding(QStringConverter::Utf8);
        ListDrawing(Doc, out);
    }
    // ß and ä must appear as their UTF-8 byte pairs, both in a figure name and in a layer name.
    EXPECT_NE(bytes.indexOf("\"Ma\xC3\x9F \xC3\xA4\""), -1) << bytes.toStdString();
    EXPECT_NE(bytes.indexOf("\"W\xC3\xA4nde\""), -1);
}

// A picture lists its pixel size and file name and is rendered with the page.
TEST_F(ListingTest, PicturesListTheirPixelSizeAndFileAndAreRendered) {
    QTemporaryDir dir;
    QImage image(360, 180, QImage::Format_RGB888);
    image.fill(qRgb(255, 0, 0));
    // 3543 dots per metre is about 90 dpi, so 360 pixels are 4 inches, or 101.6 mm, on the page.
    image.setDotsPerMeterX(3543);
    const std::vector<std::uint8_t> bytes = Bmp::Encode(image);
    const QString file = dir.filePath(QStringLiteral("name.bmp"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // The picture goes on layer 0 at (100, 120) and becomes figure 4, after the four made in the
    // constructor.
    Doc.InsertBitmap(0, file, 100, 120);
    const QStringList lines = Listing().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 9);
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("figure 4 TBMPObject"))) << lines[8].toStdString();
    // Only the file name is listed, not the temporary folder path.
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral(" picture 360x180 \"name.bmp\""))) << lines[8].toStdString();
    // 101.6 × 50.8 mm from (100, 120) downwards on the page: red at its middle.
    const QImage page = RenderPage(Doc);
    // Measured from the top, y = 120 when zero is at the top; with zero at the bottom, the picture
    // starts 148.5 − 120 = 28.5 mm from the top.
    const double top = Doc.VerticalZero() == TVertZero::vzTop ? 120 : 148.5 - 120;
    // x = 4 × (100 + 50.8) and y = 4 × (top + 25.4): the centre of the 101.6 × 50.8 mm picture, at
    // 4 px/mm.
    EXPECT_EQ(page.pixel(static_cast<int>(4 * 150.8), static_cast<int>(4 * (top + 25.4))) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ListingTest, PageRenderedAtFullSizeShowsTheFigures) {
    const QImage page = RenderPage(Doc);
    // 210 × 148.5 mm at 4 px/mm gives 840 × 594 pixels.
    EXPECT_EQ(page.size(), QSize(840, 594));
    // The circle's rightmost point (62.5 mm, 60 mm) at 4 px/mm, drawn grayed.
    int marked = 0;
    // More than 200 non-white pixels show that figures are drawn at all, before the circle's own
    // position is checked.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++marked;
    EXPECT_GT(marked, 200);
    bool nearCircle = false;
    // Looks in a 5 × 5 pixel window around (250, 240), because stroke width and antialiasing can
    // move the edge by a pixel or two.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            nearCircle |= (page.pixel(250 + dx, 240 + dy) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(nearCircle);
}

TEST_F(ListingTest, ExportToPictures) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("blatt.png"));
    const QString bmp = dir.filePath(QStringLiteral("blatt.bmp"));
    // An empty string means success; any other text is the error message.
    ASSERT_EQ(ExportDrawing(Doc, png).toStdString(), "");
    ASSERT_EQ(ExportDrawing(Doc, bmp).toStdString(), "");
    const QImage fromPng(png);
    EXPECT_EQ(fromPng.size(), QSize(840, 594));
    QFile file(bmp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "BM" opens every BMP file, so this checks that the .bmp name produced a real BMP and not PNG
    // bytes.
    EXPECT_EQ(file.read(2), QByteArray("BM"));
    // Both exports must hold the same pixels; the comparison is made in one format.
    EXPECT_EQ(QImage(bmp).convertToFormat(QImage::Format_RGB32),
              fromPng.convertToFormat(QImage::Format_RGB32));
    // An unsupported extension returns a message and leaves no file behind.
    EXPECT_FALSE(ExportDrawing(Doc, dir.filePath(QStringLiteral("blatt.svg"))).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("blatt.svg"))));
}

// The exported page is the drawing only: the surface's page frame, shadow,
// grid, guide lines, centre cross and selection marks stay out, whatever the
// view shows, and the view is left as it was.
TEST(PageRender, OnlyTheFiguresOnThePageColour) {
    TVXDrawing doc;
    // A widget size, a zoom and view extras are set to show that none of them changes the exported
    // page.
    doc.resize(500, 400);
    doc.SetWorkWidth(210);
    doc.SetWorkHeight(297);
    doc.SetPageColor(0x00FFFF); // yellow (blue, green, red from the low byte)
    doc.SetGrids(true);
    doc.SetDrawShadow(true);
    doc.SetCenterGuide(true);
    doc.SetGuidesVisible(true);
    doc.AddGuide(TGuideLine::kHorizontal, 100);
    doc.AddGuide(TGuideLine::kVertical, 50);
    doc.SetZoomScale(50);
    // Across the page 10 mm below the top, selected, in red.
    doc.Line(0, 0, 10, 210, 10, 1, 0, 0x0000FF, 0, true);
    doc.Refresh();

    const QImage page = RenderPage(doc);
    // 210 × 297 mm at 4 px/mm gives 840 × 1188, regardless of the zoom of 50.
    ASSERT_EQ(page.size(), QSize(840, 1188));
    const QRgb paper = qRgb(255, 255, 0);
    int stray = 0;
    int onLine = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Setting the alpha byte lets the pixel be compared with qRgb values whatever alpha
            // the image stores.
            const QRgb pixel = page.pixel(x, y) | 0xFF000000;
            // The line at 10 mm is at y = 40; two rows on either side are its band, and every
            // pixel outside it must be paper colour.
            if (std::abs(y - 40) <= 2)
                onLine += pixel == qRgb(255, 0, 0);
            else if (pixel != paper)
                ++stray;
        }
    EXPECT_EQ(stray, 0);
    // At least one full row of 840 red pixels across the band.
    EXPECT_GE(onLine, 840);
    // The line reaches both page edges: no frame drawn over it.
    EXPECT_EQ(page.pixel(0, 40) | 0xFF000000, qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(839, 40) | 0xFF000000, qRgb(255, 0, 0));

    // The render must give back the view's zoom, grid, shadow and selection exactly as they were.
    EXPECT_EQ(doc.ZoomScale(), 50);
    EXPECT_TRUE(doc.Grids());
    EXPECT_TRUE(doc.DrawShadow());
    EXPECT_TRUE(doc.GetFigure(0)->FSelected);
}

TEST(PageRender, ZeroAtTheBottomRightFlipsThePicture) {
    TVXDrawing doc;
    doc.SetWorkWidth(100);
    doc.SetWorkHeight(50);
    // With zero at the bottom right, x grows to the left and y grows upwards.
    doc.SetVerticalZero(TVertZero::vzBottom);
    doc.SetHorizontalZero(THorzZero::vzRight);
    // A short line 5 mm from the zero corner, 10 mm long in x.
    doc.Line(0, 5, 5, 15, 5, 1, 0, 0, 0, false);
    const QImage page = RenderPage(doc);
    // 100 × 50 mm at 4 px/mm.
    ASSERT_EQ(page.size(), QSize(400, 200));
    // Device: x from 400 − 4·15 = 340 to 380, y = 200 − 20 = 180.
    EXPECT_NE(page.pixel(360, 180) & 0xFFFFFF, 0xFFFFFFu);
    // (40, 20) is where the line would be if zero were at the top left; it must stay white, which
    // proves both axes were flipped.
    EXPECT_EQ(page.pixel(40, 20) & 0xFFFFFF, 0xFFFFFFu);
}

// Runs the real program; the display is taken away so batch mode must not need one.
TEST(QuellinBatch, BadInputGivesOneGermanLineAndWritesNothing) {
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("kaputt.qld"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("das ist keine Zeichnung, nur Text.\n");
    }
    const QString truncated = dir.filePath(QStringLiteral("abgeschnitten.qld"));
    {
        // The magic, the version and a section count, then nothing.
        QFile file(truncated);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the first bytes of a drawing file, so loading fails partway through instead of at
        // the start.
        file.write(QByteArray::fromHex("7B7DD4EA4C41A9D6220104"));
    }
    // Never created, so the missing-file cases really find no file.
    const QString missing = dir.filePath(QStringLiteral("fehlt.qld"));
    struct Case {
        const char* Name;
        QStringList Args;
        QString Output;
    } const cases[] = {
        {"list damaged", {QStringLiteral("--list"), damaged}, {}},
        {"list truncated", {QStringLiteral("--list"), truncated}, {}},
        {"list missing", {QStringLiteral("--list"), missing}, {}},
        {"convert damaged to png",
         {QStringLiteral("--convert"), damaged, dir.filePath("a.png")},
         dir.filePath("a.png")},
        {"convert truncated to qld",
         {QStringLiteral("--convert"), truncated, dir.filePath("b.qld")},
         dir.filePath("b.qld")},
        {"convert missing to bmp",
         {QStringLiteral("--convert"), missing, dir.filePath("c.bmp")},
         dir.filePath("c.bmp")},
        {"convert to unknown format",
         {QStringLiteral("--convert"), damaged, dir.filePath("d.svg")},
         dir.filePath("d.svg")},
    };
    // Every case must exit with 1, write nothing to standard output, and write exactly one line of
    // more than 10 characters to standard error; a convert must not create its target file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunQuellin(c.Args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        const QString message = QString::fromUtf8(run.Err);
        EXPECT_TRUE(message.endsWith(QLatin1Char('\n'))) << run.Err.toStdString();
        EXPECT_EQ(message.count(QLatin1Char('\n')), 1) << run.Err.toStdString();
        EXPECT_GT(message.size(), 10);
        if (!c.Output.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.Output));
        }
    }
    // Only the two input files are left in the folder; no run created a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// Batch mode knows the program's own figure classes as the window does: a
// striped text is listed as one and drawn by --convert.
TEST(QuellinBatch, StripedTextIsKnownWithoutTheWindow) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("streifen.qld"));
    const QString picture = dir.filePath(QStringLiteral("streifen.png"));
    {
        // Registers the program's figure classes in this test process so it can create and save a
        // TStripedText; the quellin run must find the class without this.
        RegisterProgramFigureClasses();
        TVXDrawing doc;
        doc.SetSaveWithPreview(false);
        doc.AddFigure(TStripedText::Create(QStringLiteral("Gestreift"), &doc, true, doc.LayerAt(0), 0, 0,
                                           QStringLiteral("Arial"), 0, 20, 30, 40),
                      false, TInsertReason::irCreate, kNoUndoStep);
        ASSERT_TRUE(doc.SaveToFile(source));
    }
    const TRun list = RunQuellin({QStringLiteral("--list"), source});
    ASSERT_EQ(list.Status, 0) << list.Err.toStdString();
    const QStringList figures =
        QString::fromUtf8(list.Out).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^figure ")));
    ASSERT_EQ(figures.size(), 1) << list.Out.toStdString();
    EXPECT_TRUE(figures[0].startsWith(QStringLiteral("figure 0 TStripedText "))) << figures[0].toStdString();
    // "unknown" is what the listing shows for a class it cannot load, as the next test shows.
    EXPECT_FALSE(figures[0].contains(QStringLiteral("unknown"))) << figures[0].toStdString();

    const TRun convert = RunQuellin({QStringLiteral("--convert"), source, picture});
    ASSERT_EQ(convert.Status, 0) << convert.Err.toStdString();
    QImage image(picture);
    ASSERT_FALSE(image.isNull());
    // Counts pixels darker than mid grey; more than 50 means the text was really drawn, not just
    // an empty page.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 50) << "the text is drawn";
}

TEST(QuellinBatch, ListShowsARecordOfAnUnknownClassInItsPlace) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("drei.qld"));
    {
        TVXDrawing doc;
        doc.SetSaveWithPreview(false);
        doc.Line(0, 10, 10, 50, 10, 1, 0, 0, 0, false);
        doc.Rectangle(0, 20, 20, 60, 40, 1, 0, 0, 0, 0xFF, false);
        doc.Line(0, 10, 50, 50, 50, 1, 0, 0, 0, false);
        ASSERT_TRUE(doc.SaveToFile(source));
    }
    // The rectangle's record renamed to a class no version knows (same length).
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("TRectangle");
    ASSERT_GE(at, 0);
    // Replaces the name with one of the same length, so every size and offset in the file stays
    // valid and only the class lookup fails.
    bytes.replace(at, 10, "TRectangX_");
    file.seek(0);
    file.write(bytes);
    file.close();

    const TRun run = RunQuellin({QStringLiteral("--list"), source});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QStringList lines = QString::fromUtf8(run.Out).split(QLatin1Char('\n'));
    const QStringList figures = lines.filter(QRegularExpression(QStringLiteral("^figure ")));
    ASSERT_EQ(figures.size(), 3) << run.Out.toStdString();
    EXPECT_TRUE(figures[0].startsWith(QStringLiteral("figure 0 TLine ")));
    // The unknown record keeps its place as figure 1, with its name and layer, and shows "unknown"
    // where the points would be; the records around it still load.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^figure 1 TRectangX_ \"Rectangle\\d+\" layer 0 unknown$"))
                    .match(figures[1])
                    .hasMatch())
        << figures[1].toStdString();
    EXPECT_TRUE(figures[2].startsWith(QStringLiteral("figure 2 TLine ")));

    // Converting to a drawing keeps the record as it was.
    const QString copy = dir.filePath(QStringLiteral("kopie.qld"));
    ASSERT_EQ(RunQuellin({QStringLiteral("--convert"), source, copy}).Status, 0);
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A 40-byte stretch starting one byte before the renamed class must appear unchanged in the
    // copy, so the unreadable record was carried over byte for byte.
    EXPECT_TRUE(written.readAll().contains(bytes.mid(at - 1, 40)));
}

// A dimension lists the text it draws after its points, and a figure's own
// dimensions follow it, with the settings the command line gives.
TEST(QuellinBatch, ListShowsTheTextsOfDimensions) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("masse.qld"));
    {
        TVXDrawing doc;
        doc.SetSaveWithPreview(false);
        doc.SetMapScale(1); // stored with the drawing; 1:1 measures millimetres
        std::unique_ptr<TFigure> dimension = NewFigure(THDimLine::StaticClass(), doc.LayerAt(0), &doc);
        dimension->SetPoint(1, DoublePoint(0, 20));
        dimension->SetPoint(2, DoublePoint(12.6, 20));
        dimension->SetPoint(3, DoublePoint(6.3, 30));
        doc.AddFigure(std::move(dimension), false, TInsertReason::irCreate, kNoUndoStep);
        // The line is created selected, so the next call adds dimensions to it.
        doc.Line(0, 10, 50, 50, 50, 1, 0, 0, 0, true);
        doc.AddDimensionsToSelection();
        ASSERT_TRUE(doc.SaveToFile(source));
    }
    struct TCase {
        QStringList Options;
        const char* Measured;
        const char* Owned;
    } const cases[] = {
        {{}, "13", "40"},
        {{QStringLiteral("--dimension-decimals"), QStringLiteral("1")}, "12.6", "40.0"},
        {{QStringLiteral("--dimension-unit"), QStringLiteral("cm"), QStringLiteral("--dimension-decimals"),
          QStringLiteral("2")},
         "1.26",
         "4.00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Options.join(QLatin1Char(' ')).toStdString());
        const TRun run = RunQuellin(QStringList{QStringLiteral("--list"), source} + c.Options);
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        const QStringList lines = QString::fromUtf8(run.Out).split(QLatin1Char('\n'));
        // Only lines starting with "figure " are counted, so the indented dimension line does not
        // add to the two figures.
        const QStringList figures = lines.filter(QRegularExpression(QStringLiteral("^figure ")));
        ASSERT_EQ(figures.size(), 2) << run.Out.toStdString();
        EXPECT_TRUE(figures[0].startsWith(QStringLiteral("figure 0 THDimLine ")));
        EXPECT_TRUE(figures[0].endsWith(QStringLiteral(" points (0,20) (12.6,20) (6.3,30) text \"%1\"")
                                            .arg(QString::fromLatin1(c.Measured))))
            << figures[0].toStdString();
        // Finds the line's position in the full output, because its own dimension is printed on
        // the following indented line.
        const qsizetype line = lines.indexOf(figures[1]);
        ASSERT_GE(line, 0);
        EXPECT_EQ(lines.value(line + 1),
                  QStringLiteral("  dimension TADimLine text \"%1\"").arg(QString::fromLatin1(c.Owned)));
    }
}

} // namespace
