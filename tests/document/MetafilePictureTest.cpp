// Metafile pictures in the drawing: inserting enhanced and old-style files,
// the stored record kept byte for byte (damaged metafile bytes too), how the
// picture looks when painted, and the picture and metafile tools.
#include "DocumentFixture.h"
#include "MouseToolsSupport.h"

#include "metafile/MetafileRecorder.h"
#include "model/PopupMenu.h"
#include "model/figures/FigureClass.h"
#include "model/figures/Layer.h"
#include "model/figures/ModPoint.h"
#include "model/geometry/Geometry.h"
#include "model/io/TaggedStream.h"
#include "model/pictures/WMFObject.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QRgb At(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }

// 40 × 20 pixels at 101.6 dots per inch (10 × 5 mm): the left half red, the right half blue.
std::vector<std::uint8_t> HalfAndHalfEmf() {
    // At 101.6 dots per inch the 40 pixels are 40 / 101.6 = 0.3937 inch, which is 10 mm, and the
    // 20 pixels are 5 mm; the insert test expects exactly these sizes for the box.
    TMetafileRecorder recorder(40, 20, 101.6);
    recorder.SetPen({0, 1, TPenStyle::psClear});
    // The brush colours have red in the low byte, the reverse of a QRgb value: this 0x0000FF fills
    // the left half, which the paint test reads back as 0xFF0000.
    recorder.SetBrush({0x0000FF, TBrushStyle::bsSolid});
    recorder.Rectangle(0, 0, 21, 21);
    recorder.SetBrush({0xFF0000, TBrushStyle::bsSolid});
    // Both rectangles cover column 20; the second is drawn later and covers it, so the split falls
    // at half the width.
    recorder.Rectangle(20, 0, 41, 21);
    return recorder.FinishBytes();
}

// An old-style metafile with the placeable header: 1000 × 500 units at 1000
// units per inch (25.4 × 12.7 mm), filled with a red rectangle.
std::vector<std::uint8_t> RedWmf() {
    std::vector<std::uint8_t> out;
    // Writes a 16-bit value low byte first; u32 writes its low half first, so every field of the
    // file is little-endian.
    const auto u16 = [&out](int v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    const auto u32 = [&u16](std::uint32_t v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>(v >> 16));
    };
    u32(0x9AC6CDD7);
    u16(0);
    for (int v : {0, 0, 1000, 500, 1000}) u16(v);
    u32(0);
    // The header checksum is the XOR of every 16-bit word written so far, read back from the byte
    // pairs in the same low-byte-first order.
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) sum ^= static_cast<std::uint16_t>(out[i] | (out[i + 1] << 8));
    u16(sum);
    struct TRecord {
        int Function;
        std::vector<int> Words;
    };
    const std::vector<TRecord> records = {
        {0x020B, {0, 0}},          // window origin
        {0x020C, {500, 1000}},     // window extent (y, x)
        {0x02FC, {0, 0x00FF, 0, 0}}, // red solid brush
        {0x02FA, {5, 0, 0, 0, 0}}, // null pen
        {0x012D, {0}},
        {0x012D, {1}},
        {0x041B, {500, 1000, 0, 0}}, // rectangle: bottom, right, top, left
        {0x0000, {}},
    };
    // The file size in 16-bit words: 9 for the header written below, plus for each record 3 words
    // of size and function and one word per parameter, e.g. 3 + 4 = 7 for the rectangle.
    std::size_t words = 9;
    for (const TRecord& r : records) words += 3 + r.Words.size();
    u16(1);
    u16(9);
    u16(0x300);
    u32(static_cast<std::uint32_t>(words));
    u16(2);
    u32(7);
    u16(0);
    // Each record is its size in words, counting its own 3, then its function, then its parameters
    // in the order listed above.
    for (const TRecord& r : records) {
        u32(static_cast<std::uint32_t>(3 + r.Words.size()));
        u16(r.Function);
        for (int w : r.Words) u16(w);
    }
    return out;
}

// Uses EXPECT rather than ASSERT because a fatal assertion cannot sit in a function that returns a
// value; a failed open still returns the path, and the load of that file then fails in the test.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::vector<std::uint8_t>& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return file.fileName();
}

// The figure's record exactly as its own save writes it; the round-trip tests compare these bytes.
std::vector<std::uint8_t> Record(const TFigure& figure) {
    TMemoryStream out;
    figure.SaveToStream(out);
    return out.TakeData();
}

// Reads a record back as a new figure for the drawing's first layer; the caller owns the result
// and decides whether to add it to the drawing.
std::unique_ptr<TFigure> ReadRecord(const std::vector<std::uint8_t>& bytes, TVXDrawing& doc) {
    TMemoryStream in(bytes);
    return TFigure::CreateFromStream(in, doc.LayerAt(0), &doc, true);
}

// Keeps each offered item's caption and tag and ignores both flags, so a test can check what a
// figure adds to its menu.
struct TItems : TPopupMenuBuilder {
    void AddItem(const QString& caption, int tag, bool, bool) override { Items.emplace_back(caption, tag); }
    std::vector<std::pair<QString, int>> Items;
};

class MetafilePictureTest : public DocumentTest {
protected:
    // The drawing gets a fixed size and is relocated before anything is painted, so the pixels
    // from Inside are computed for the same layout that PaintTo draws.
    MetafilePictureTest() {
        Doc.resize(800, 600);
        Doc.ReLocate();
    }
    QImage Paint() {
        QImage image;
        Doc.PaintTo(image);
        return image;
    }
    // The device pixel at the fractions (u, v) across the picture's box.
    QPoint Inside(const TFigure& p, double u, double v) {
        // Points 1, 2 and 4 are the box's corners: u runs along the edge from point 1 to point 2
        // and v along the edge from point 1 to point 4, so u = v = 0.5 is the centre and u = 0
        // lies on the edge through points 1 and 4.
        const TDoublePoint a = p.GetPoint(1), b = p.GetPoint(2), d = p.GetPoint(4);
        return Doc.Engine()->ToPixel(
            DoublePoint(a.X + u * (b.X - a.X) + v * (d.X - a.X), a.Y + u * (b.Y - a.Y) + v * (d.Y - a.Y)));
    }

    TScriptedUiServices Ui;
    // Declared after Ui, so it is built once Ui exists and destroyed before Ui is.
    TUiServicesScope Scope{Ui};
    QTemporaryDir Dir;
};

} // namespace

TEST_F(MetafilePictureTest, InsertWMFSizesTheBoxByTheMetafileFrame) {
    struct TCase {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        double Width, Height;
    };
    // Sizes in millimetres: 40 pixels at 101.6 dpi give 10 mm and 20 give 5 mm; 1000 units at 1000
    // per inch give 25.4 mm and 500 give 12.7 mm.
    const TCase cases[] = {{"half.emf", HalfAndHalfEmf(), 10.0, 5.0}, {"red.wmf", RedWmf(), 25.4, 12.7}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = WriteFile(Dir, QString::fromLatin1(c.Name), c.Bytes);
        // Counts only creations; the handler is set again for each case, so each case counts from
        // zero.
        int inserted = 0;
        Doc.OnObjectInserted = [&inserted](TDrawingDocument*, TInsertReason reason) {
            if (reason == TInsertReason::irCreate) ++inserted;
        };
        // InsertWMF returns an integer that is cast back to the figure; the dynamic_cast gives
        // null if the insert made a figure of another class.
        auto* p = dynamic_cast<TWMFObject*>(reinterpret_cast<TFigure*>(Doc.InsertWMF(0, file, true, 20, 80)));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(inserted, 1);
        EXPECT_TRUE(p->FSelected);
        EXPECT_TRUE(p->IsMetafile());
        EXPECT_EQ(p->GetTypeName(), QStringLiteral("WMFObject"));
        EXPECT_EQ(p->FileName(), QString::fromLatin1(c.Name));
        EXPECT_EQ(p->StoredBytes(), c.Bytes);
        // The frame's hundredths of a millimetre / 100 from the click (the height
        // runs downwards on the page, against the drawing's vertical zero at the top).
        EXPECT_NEAR(p->GetPoint(1).X, 20, 1e-9);
        EXPECT_NEAR(p->GetPoint(1).Y, 80, 1e-9);
        // The tolerance of 0.011 mm allows for the frame being rounded to whole hundredths of a
        // millimetre.
        EXPECT_NEAR(p->GetPoint(2).X - p->GetPoint(1).X, c.Width, 0.011);
        EXPECT_EQ(Doc.VerticalZero(), TVertZero::vzTop);
        EXPECT_NEAR(p->GetPoint(4).Y - p->GetPoint(1).Y, c.Height, 0.011);
        EXPECT_DOUBLE_EQ(p->GetPoint(2).X - p->GetPoint(1).X, p->Metafile().MMWidth() / 100.0);
        // A layer outside the drawing's becomes the base layer.
        auto* other = reinterpret_cast<TFigure*>(Doc.InsertWMF(9, file, false, 0, 0));
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->FLayer, Doc.LayerAt(0));
    }
    // Each of the two cases inserts two pictures.
    EXPECT_EQ(Doc.FigureCount(), 4);
}

TEST_F(MetafilePictureTest, AFileThatIsNoMetafileGivesTheMessageAndNoFigure) {
    std::vector<std::uint8_t> truncated = HalfAndHalfEmf();
    // Cut to 60 bytes, the file begins like the valid EMF but ends part-way through it.
    truncated.resize(60);
    const QString names[] = {WriteFile(Dir, QStringLiteral("text.emf"), {'n', 'o', ' ', 'p', 'i', 'c'}),
                             WriteFile(Dir, QStringLiteral("cut.emf"), truncated),
                             Dir.filePath(QStringLiteral("missing.wmf"))};
    for (const QString& file : names) {
        SCOPED_TRACE(file.toStdString());
        // Cleared for each file, so each failed insert must give exactly one message.
        Ui.Reset();
        EXPECT_EQ(Doc.InsertWMF(0, file, false, 0, 0), -1);
        ASSERT_EQ(Ui.Messages().size(), 1u);
        EXPECT_EQ(Ui.Messages()[0], QStringLiteral("kein gültiges Bildformat"));
    }
    // None of the three failed files added a figure.
    EXPECT_EQ(Doc.FigureCount(), 0);
}

TEST_F(MetafilePictureTest, TheRecordRoundTripsByteForByte) {
    for (const std::vector<std::uint8_t>& bytes : {HalfAndHalfEmf(), RedWmf()}) {
        const QString file = WriteFile(Dir, QStringLiteral("p.wmf"), bytes);
        std::unique_ptr<TWMFObject> p = TWMFObject::CreateFromFile(file, &Doc, true, Doc.LayerAt(0), 5, 5);
        ASSERT_NE(p, nullptr);
        // Brush values that differ from the defaults, so their return after the read cannot come
        // from the defaults.
        p->FBrushStyle = static_cast<int>(TBrushStyle::bsCross);
        p->FBrushColor = 0x123456;
        const std::vector<std::uint8_t> first = Record(*p);
        // Kept beside the test program as seeds for the record fuzzer.
        QFile seed(bytes.size() > 4 && bytes[0] == 0xD7 ? QStringLiteral("metafile_record_wmf.bin")
                                                        : QStringLiteral("metafile_record_emf.bin"));
        // Writing the seed may fail without failing the test; the open is only checked, not
        // asserted.
        if (seed.open(QIODevice::WriteOnly)) seed.write(reinterpret_cast<const char*>(first.data()), static_cast<qint64>(first.size()));
        std::unique_ptr<TFigure> copy = ReadRecord(first, Doc);
        auto* read = dynamic_cast<TWMFObject*>(copy.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->StoredBytes(), bytes);
        EXPECT_EQ(read->FileName(), QStringLiteral("p.wmf"));
        EXPECT_EQ(read->FBrushStyle, static_cast<int>(TBrushStyle::bsCross));
        EXPECT_EQ(read->FBrushColor, 0x123456);
        // Saving the read figure, and a clone of it, must give the same bytes, so nothing is lost
        // or added by loading or by cloning.
        EXPECT_EQ(Record(*read), first);
        EXPECT_EQ(Record(*read->Clone()), first);
    }
}

TEST_F(MetafilePictureTest, DamagedMetafileBytesAreKeptAndOnlyTheFrameIsDrawn) {
    std::unique_ptr<TWMFObject> p =
        TWMFObject::CreateFromFile(WriteFile(Dir, QStringLiteral("h.emf"), HalfAndHalfEmf()), &Doc, true,
                                   Doc.LayerAt(0), 20, 80);
    ASSERT_NE(p, nullptr);
    std::vector<std::uint8_t> record = Record(*p);
    // The blob is the record's last item: its payload is the metafile; spoil its signature.
    const std::vector<std::uint8_t> good = p->StoredBytes();
    ASSERT_GE(record.size(), good.size());
    // The payload's offset; it is only valid because the assertion above showed that the metafile
    // bytes end the record.
    const std::size_t at = record.size() - good.size();
    ASSERT_TRUE(std::equal(good.begin(), good.end(), record.begin() + static_cast<std::ptrdiff_t>(at)));
    // XOR-ing the first 44 bytes of the payload changes its content but not its length, so the
    // record's framing still reads as a picture.
    for (std::size_t i = 0; i < 44; ++i) record[at + i] ^= 0x5A;
    std::unique_ptr<TFigure> read = ReadRecord(record, Doc);
    auto* damaged = dynamic_cast<TWMFObject*>(read.get());
    ASSERT_NE(damaged, nullptr);
    // The metafile no longer loads, yet saving the figure gives back the damaged record byte for
    // byte.
    EXPECT_TRUE(damaged->Metafile().IsEmpty());
    EXPECT_EQ(Record(*damaged), record);

    // The drawing takes ownership of the figure; shown is the drawing's own pointer to it.
    TWMFObject* shown = static_cast<TWMFObject*>(Doc.AddFigure(std::move(read), false, TInsertReason::irCreate, kNoUndoStep));
    const QImage image = Paint();
    image.save(QStringLiteral("metafile_damaged.png"));
    // Inside the box nothing is painted, so the pixel stays white; on the edge at u = 0 the frame
    // is black.
    EXPECT_EQ(At(image, Inside(*shown, 0.25, 0.5)), 0xFFFFFFu);
    EXPECT_EQ(At(image, Inside(*shown, 0.0, 0.5)), 0x000000u);
}

TEST_F(MetafilePictureTest, PaintingShowsTheMetafileInItsBox) {
    auto* p = dynamic_cast<TWMFObject*>(reinterpret_cast<TFigure*>(
        Doc.InsertWMF(0, WriteFile(Dir, QStringLiteral("h.emf"), HalfAndHalfEmf()), false, 20, 80)));
    ASSERT_NE(p, nullptr);
    // Stretched to 40 × 20 mm.
    p->SetPoint(2, DoublePoint(60, 80));
    p->SetPoint(3, DoublePoint(60, 60));
    p->SetPoint(4, DoublePoint(20, 60));
    p->FreeRegion();
    auto* wmf = dynamic_cast<TWMFObject*>(reinterpret_cast<TFigure*>(
        Doc.InsertWMF(0, WriteFile(Dir, QStringLiteral("r.wmf"), RedWmf()), false, 80, 80)));
    ASSERT_NE(wmf, nullptr);
    QImage image = Paint();
    image.save(QStringLiteral("metafile_pictures.png"));
    // A quarter and three quarters across the stretched box fall in the left red half and the
    // right blue half.
    EXPECT_EQ(At(image, Inside(*p, 0.25, 0.5)), 0xFF0000u);
    EXPECT_EQ(At(image, Inside(*p, 0.75, 0.5)), 0x0000FFu);
    EXPECT_EQ(At(image, Inside(*wmf, 0.5, 0.5)), 0xFF0000u);
    // The region is the box: a click inside hits, one beside it does not.
    EXPECT_TRUE(p->HitTest(30, 70));
    EXPECT_FALSE(p->HitTest(70, 70));

    // Grayed pictures draw their box only.
    Doc.LayerAt(0)->State = TLayerState::Grayed;
    image = Paint();
    // Only checks that the point is no longer red; the colour drawn for a grayed picture is left
    // open.
    EXPECT_NE(At(image, Inside(*p, 0.25, 0.4)), 0xFF0000u);
}

TEST_F(MetafilePictureTest, HandlesAndThePopupItem) {
    std::unique_ptr<TWMFObject> p = TWMFObject::CreateFromFile(
        WriteFile(Dir, QStringLiteral("h.emf"), HalfAndHalfEmf()), &Doc, true, Doc.LayerAt(0), 20, 80);
    ASSERT_NE(p, nullptr);
    TWMFObject* added = static_cast<TWMFObject*>(Doc.AddFigure(std::move(p), true, TInsertReason::irCreate, kNoUndoStep));
    ASSERT_EQ(added->FHandles.size(), 8u);
    // Corners 1, 3, 5, 7 and side midpoints 2, 4, 6, 8.
    for (const TModPoint* h : added->FHandles) {
        // Index 1 gives corner 1 and an odd index is that corner; index 2 gives the midpoint of
        // corners 1 and 2; index 8 gives corner 4, and 4 % 4 + 1 = 1 wraps its midpoint round to
        // corner 1.
        const int corner = (h->Index - 1) / 2 + 1;
        const TDoublePoint expected = h->Index % 2 ? added->GetPoint(corner)
                                                   : MidPoint(added->GetPoint(corner), added->GetPoint(corner % 4 + 1));
        EXPECT_NEAR(h->X, expected.X, 1e-9) << h->Index;
        EXPECT_NEAR(h->Y, expected.Y, 1e-9) << h->Index;
    }

    TItems menu;
    // The first free tag; the picture's one item takes 10 and moves tag on to 11.
    int tag = 10;
    added->AddPopupItems(menu, tag);
    ASSERT_EQ(menu.Items.size(), 1u);
    EXPECT_EQ(menu.Items[0].first, QStringLiteral("zum bearbeiten clonen"));
    EXPECT_EQ(menu.Items[0].second, 10);
    EXPECT_EQ(tag, 11);
    // Without an importer the item does nothing; an installed one gets the picture.
    SetMetafileImportHook(nullptr);
    added->PopupItemClicked(10);
    EXPECT_EQ(Doc.FigureCount(), 1);
    // Static, so the lambda can reach it without a capture.
    static TWMFObject* imported = nullptr;
    SetMetafileImportHook([](TWMFObject& picture) { imported = &picture; });
    // Tag 11 is not the picture's item, so the hook is not called.
    added->PopupItemClicked(11);
    EXPECT_EQ(imported, nullptr);
    added->PopupItemClicked(10);
    EXPECT_EQ(imported, added);
    // Removed again so that the hook does not stay set after this test.
    SetMetafileImportHook(nullptr);
}

class MetafileToolTest : public MouseToolsTest {};

TEST_F(MetafileToolTest, ThePictureToolMakesAMetafilePictureOfAnEmfFile) {
    // The file name has an uppercase extension; the tool still makes a metafile picture from it.
    const QString file = Dir.filePath(QStringLiteral("tool.EMF"));
    {
        const std::vector<std::uint8_t> bytes = HalfAndHalfEmf();
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    Doc.SetTool(ToolKind::Picture, QString());
    Ui.ChooseFile(file);
    Click(30, 40);
    ASSERT_EQ(Doc.FigureCount(), 1);
    auto* p = dynamic_cast<TWMFObject*>(Last());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->FDiagonal);
    EXPECT_EQ(p->FileName(), QStringLiteral("tool.EMF"));
    // A loose tolerance of half a millimetre for where the click places the picture's first point.
    EXPECT_NEAR(p->GetPoint(1).X, 30, 0.5);

    // The metafile tool offers metafiles only.
    Doc.SetTool(ToolKind::Figure, QStringLiteral("TWMFObject"));
    Ui.ChooseFile(file);
    Click(60, 40);
    ASSERT_EQ(Doc.FigureCount(), 2);
    EXPECT_NE(dynamic_cast<TWMFObject*>(Last()), nullptr);
    ASSERT_FALSE(Ui.Calls().empty());
    // The last UI call must be a request to open a file.
    EXPECT_EQ(Ui.Calls().back().Kind, TUiCallKind::OpenFile);
}
