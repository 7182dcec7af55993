// The page exported as metafiles and bitmaps: sizes and headers, what the
// files draw when read back, and exports that fail without harming a
// previous file.
#include "DrawingFileTestSupport.h"
#include "ExportSample.h"

#include "metafile/EmfReader.h"
#include "metafile/Metafile.h"
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileRecorder.h"
#include "platform/Bmp.h"
#include "platform/QtCanvas.h"
#include "platform/UiServices.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses ASSERT, so a file that cannot be opened ends the calling test at once; the write's own
// result is not checked.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Yields an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected content.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads four bytes little-endian, as BMP and metafile headers store them. The top byte is widened
// to unsigned before its shift by 24, because shifting a promoted int holding 0x80 or more into
// the sign bit would overflow.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The metafile is played onto a white page the size of the rendered page. EXPECT rather than
// ASSERT keeps the function returning a value, and the image is returned even if playing fails.
QImage Played(const TMetafile& metafile, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtCanvas canvas(&image);
    QString error;
    EXPECT_TRUE(PlayMetafile(canvas, metafile, {0, 0, size.width(), size.height()}, {}, &error)) << error.toStdString();
    return image;
}

// Returns the share of pixels whose RGB differ, 0.0 meaning identical. Alpha is masked off, so
// only colour counts, and images of different sizes count as entirely different.
double DifferentShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int different = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if ((x.pixel(col, row) & 0xFFFFFF) != (y.pixel(col, row) & 0xFFFFFF)) ++different;
    return static_cast<double>(different) / (x.width() * x.height());
}

class PageExportTest : public ::testing::Test {
protected:
    // Ui is declared before Scope, so it already exists when Scope is built from it. The sample
    // page is 210 × 297 millimetres, which at four pixels per millimetre gives 840 × 1188.
    PageExportTest() : Scope(Ui) { DrawExportSample(Doc, 210, 297); }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // Only a lower-case ".bmp" goes to the bitmap writer; every other name goes through
    // ExportAsWmf, which picks the metafile kind itself.
    bool Export(const QString& name) {
        return name.endsWith(QLatin1String(".bmp")) ? Doc.SaveAsBitmap(Path(name)) : Doc.ExportAsWmf(Path(name));
    }
    // Directories are listed too, so the directories the failure test creates stay in the
    // comparison. QDir sorts by name, which the expected lists rely on.
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    QTemporaryDir Dir;
    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TVXDrawing Doc;
};

TEST_F(PageExportTest, BitmapOfAnA4PageHas840By1188Pixels) {
    ASSERT_TRUE(Doc.SaveAsBitmap(Path("seite.bmp")));
    EXPECT_TRUE(Ui.Calls().empty());
    const std::vector<std::uint8_t> bytes = ReadAll(Path("seite.bmp"));
    // 54 bytes is the 14-byte file header plus the 40-byte info header. The offsets read below are
    // BMP header fields: file size at 2, width at 18, height at 22, bits per pixel at 28, and
    // horizontal and vertical pixels per metre at 38 and 42.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 18), 840u);
    EXPECT_EQ(U32(bytes, 22), 1188u);
    EXPECT_EQ(bytes[28], 24);
    // Four pixels per millimetre.
    EXPECT_EQ(U32(bytes, 38), 4000u);
    EXPECT_EQ(U32(bytes, 42), 4000u);
    const QImage read = Bmp::Decode(bytes);
    // The decoded file must match the page rendered at the same four pixels per millimetre
    // exactly, not merely within a tolerance.
    EXPECT_EQ(DifferentShare(read, Doc.RenderPageImage(4.0)), 0.0);
}

// Both metafiles are the page, whichever corner the drawing counts from.
TEST_F(PageExportTest, MetafilesAreThePageAndReadBack) {
    // The two opposite corners check that the chosen origin does not shift or mirror what is
    // exported.
    const std::pair<TVertZero, THorzZero> corners[] = {{TVertZero::vzTop, THorzZero::vzLeft},
                                                       {TVertZero::vzBottom, THorzZero::vzRight}};
    for (const auto& [vertical, horizontal] : corners) {
        SCOPED_TRACE(static_cast<int>(vertical));
        Doc.SetVerticalZero(vertical);
        Doc.SetHorizontalZero(horizontal);
        const QImage page = Doc.RenderPageImage(4.0);
        ASSERT_EQ(page.size(), QSize(840, 1188));

        ASSERT_TRUE(Doc.ExportAsWmf(Path("seite.emf")));
        TMetafile enhanced;
        QString error;
        ASSERT_TRUE(enhanced.LoadFromFile(Path("seite.emf"), &error)) << error.toStdString();
        EXPECT_FALSE(enhanced.IsOldStyle());
        // Bounds are inclusive device pixels, so 840 pixels run from 0 to 839. Frame is in
        // hundredths of a millimetre as in the EMF header, so 210 mm becomes 21000.
        EXPECT_EQ(enhanced.Header().Bounds, (Emf::TRect32{0, 0, 839, 1187}));
        EXPECT_EQ(enhanced.Header().Frame, (Emf::TRect32{0, 0, 21000, 29700}));
        EXPECT_EQ(enhanced.CheckRecords(), QString());
        EXPECT_LE(DifferentShare(Played(enhanced, page.size()), page), 0.0005);

        ASSERT_TRUE(Doc.ExportAsWmf(Path("seite.wmf")));
        const std::vector<std::uint8_t> bytes = ReadAll(Path("seite.wmf"));
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(U32(bytes, 0), 0x9AC6CDD7u); // placeable
        TMetafile old;
        ASSERT_TRUE(old.LoadFromFile(Path("seite.wmf"), &error)) << error.toStdString();
        EXPECT_TRUE(old.IsOldStyle());
        EXPECT_EQ(old.MMWidth(), 21000);
        EXPECT_EQ(old.MMHeight(), 29700);
        EXPECT_EQ(old.CheckRecords(), QString());
        // The old-style file is allowed four times the differing share of the enhanced one.
        EXPECT_LE(DifferentShare(Played(old, page.size()), page), 0.002);
    }
    EXPECT_TRUE(Ui.Calls().empty());
    // The second corner's exports overwrite the same two names, so exactly two entries remain.
    EXPECT_EQ(Files(), QStringList({"seite.emf", "seite.wmf"})); // no temporary file left
}

// The extension decides, in any case: ".wmf" is old-style, anything else enhanced.
TEST_F(PageExportTest, ExtensionChoosesTheMetafileKind) {
    const struct {
        const char* Name;
        bool OldStyle;
    } cases[] = {{"a.emf", false}, {"b.WMF", true}, {"c.pic", false}, {"d", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Doc.ExportAsWmf(Path(c.Name)));
        const std::vector<std::uint8_t> bytes = ReadAll(Path(c.Name));
        ASSERT_GE(bytes.size(), 4u);
        // An enhanced metafile starts with its header record, whose type is 1; the upper-case
        // "b.WMF" shows that the extension is matched without regard to case.
        EXPECT_EQ(U32(bytes, 0), c.OldStyle ? 0x9AC6CDD7u : 1u);
    }
}

TEST_F(PageExportTest, FailedExportReportsAndWritesNothing) {
    // A directory carrying the target name cannot be replaced by a file, and the "fehlt" paths
    // name a folder that does not exist.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("ordner.emf"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir("ordner.wmf"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir("ordner.bmp"));
    const QStringList before = Files();
    for (const QString name : {"fehlt/seite.emf", "fehlt/seite.wmf", "fehlt/seite.bmp", "ordner.emf", "ordner.wmf",
                               "ordner.bmp"}) {
        SCOPED_TRACE(name.toStdString());
        // Reset before each export, so exactly one error message must come from that export alone.
        Ui.Reset();
        EXPECT_FALSE(Export(name));
        ASSERT_EQ(Ui.Calls().size(), 1u);
        EXPECT_EQ(Ui.Calls()[0].MessageKind, TMessageKind::Error);
        EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("kann nicht geschrieben werden"))) << Ui.Messages()[0].toStdString();
        EXPECT_TRUE(Ui.Messages()[0].contains(name)) << Ui.Messages()[0].toStdString();
    }
    // Neither partial nor temporary files remain beside the directories created above.
    EXPECT_EQ(Files(), before);
}

// A write that breaks off (here: the file may not grow past 200 bytes, as on a
// full disk) leaves the previous file as it was and no temporary file.
TEST_F(PageExportTest, BrokenOffWriteKeepsThePreviousFile) {
    for (const QString name : {"alt.emf", "alt.wmf", "alt.bmp"}) {
        SCOPED_TRACE(name.toStdString());
        WriteAll(Path(name), "vorher");
        Ui.Reset();
        bool written = true;
        {
            // The limit lives only in this block, so it is lifted before the file is read back and
            // before the next name's WriteAll.
            TFileSizeLimit limit(200);
            written = Export(name);
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(Ui.Messages().size(), 1u);
        EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("kann nicht geschrieben werden")));
        EXPECT_EQ(ReadBytes(Path(name)), QByteArray("vorher"));
    }
    EXPECT_EQ(Files(), QStringList({"alt.bmp", "alt.emf", "alt.wmf"}));
}

TEST_F(PageExportTest, PagesBeyondTheFormatsAreRefused) {
    // 40 m square: the bitmap would be far beyond 4 GiB, the metafiles hold it
    // (the old-style one at a smaller scale).
    Doc.SetWorkWidth(40000);
    Doc.SetWorkHeight(40000);
    // At four pixels per millimetre, 40000 mm is 160000 pixels a side; at three bytes each that is
    // about 77 GB.
    EXPECT_FALSE(Doc.SaveAsBitmap(Path("gross.bmp")));
    // Only the bitmap refusal may produce a message; the two metafile exports that follow are
    // expected to succeed.
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("für eine Bitmap zu groß"))) << Ui.Messages()[0].toStdString();
    EXPECT_TRUE(Doc.ExportAsWmf(Path("gross.emf")));
    EXPECT_TRUE(Doc.ExportAsWmf(Path("gross.wmf")));
    TMetafile old;
    ASSERT_TRUE(old.LoadFromFile(Path("gross.wmf")));
    // 40000 mm in hundredths of a millimetre is 4000000; the tolerance allows for the reduced
    // scale.
    EXPECT_NEAR(old.MMWidth(), 4000000, 1000);
    // Beyond what 32-bit metafile coordinates hold.
    Doc.SetWorkWidth(1e12);
    Ui.Reset();
    EXPECT_FALSE(Doc.ExportAsWmf(Path("riesig.emf")));
    EXPECT_FALSE(Doc.ExportAsWmf(Path("riesig.wmf")));
    EXPECT_FALSE(Doc.SaveAsBitmap(Path("riesig.bmp")));
    ASSERT_EQ(Ui.Messages().size(), 3u);
    for (const QString& message : Ui.Messages()) EXPECT_TRUE(message.contains(QStringLiteral("zu groß"))) << message.toStdString();
    // None of the refused exports leaves a file, not even an empty one.
    EXPECT_EQ(Files(), QStringList({"gross.emf", "gross.wmf"}));
}

// The page at 0.4 pixels per millimetre (84 × 119 for A4), stretched into
// the rectangle.
TEST(PageStretch, CoarsePageBitmapStretchedIntoTheRectangle) {
    TVXDrawing doc;
    doc.SetWorkWidth(210);
    doc.SetWorkHeight(297);
    // The rectangle spans x from 0 to 105, the left half of the 210 mm page.
    doc.Rectangle(0, 0, 0, 105, 297, 1, 0, 0, 0, 0, false); // the left half black
    TMetafileRecorder recorder(300, 300);
    // The destination runs from (10, 20) to (110, 170), so it is 100 × 150 device units, the
    // values expected at offsets 72 and 76 of the record.
    doc.StretchToDC(recorder, 10, 20, 110, 170);
    const TMetafile picture = [&] {
        TMetafile m;
        m.LoadFromBytes(recorder.FinishBytes());
        return m;
    }();
    Emf::TRecordReader reader(picture.EmfBytes());
    Emf::TRecord record;
    int bitmaps = 0;
    while (reader.Next(record)) {
        if (record.Type != Emf::EMR_STRETCHDIBITS) continue;
        ++bitmaps;
        // Offsets count from the record's start, including its type and size. 24 and 28 are the
        // destination origin and 40 and 44 the source size: 210 × 0.4 = 84, and 297 × 0.4 = 118.8
        // rounds to 119.
        EXPECT_EQ(record.Bytes.I32(24), 10);  // destination
        EXPECT_EQ(record.Bytes.I32(28), 20);
        EXPECT_EQ(record.Bytes.I32(72), 100);
        EXPECT_EQ(record.Bytes.I32(76), 150);
        EXPECT_EQ(record.Bytes.I32(40), 84);  // source: the page's bitmap
        EXPECT_EQ(record.Bytes.I32(44), 119);
    }
    EXPECT_EQ(bitmaps, 1);

    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(0x808080);
    {
        TQtCanvas canvas(&image);
        doc.StretchToDC(canvas, 10, 20, 110, 170);
    }
    // x = 30 lies in the destination's left half (10 to 60), x = 90 in its right half (60 to 110),
    // and x = 150 is outside it, so the grey fill stays.
    EXPECT_EQ(image.pixel(30, 100) & 0xFFFFFF, 0u);        // left half of the page
    EXPECT_EQ(image.pixel(90, 100) & 0xFFFFFF, 0xFFFFFFu); // right half
    EXPECT_EQ(image.pixel(150, 100) & 0xFFFFFF, 0x808080u); // beside the rectangle
}

} // namespace
