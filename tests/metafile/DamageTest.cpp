// Damaged metafiles: refused with a message or drawn as far as they are
// sound, never a crash or an allocation out of proportion to the input.
#include "MetafileTestSupport.h"
#include "metafile/EmfRecords.h"
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileRecorder.h"

#include <gtest/gtest.h>

using namespace metafiletest;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr std::int32_t kRedRef = 0x0000FF;

struct TOutcome {
    bool Loaded = false;
    QString LoadError;
    QString PlayError;
    QImage Image;
};

TOutcome Try(const std::vector<std::uint8_t>& bytes) {
    TOutcome outcome;
    TMetafile metafile;
    outcome.Loaded = metafile.LoadFromBytes(bytes, &outcome.LoadError);
    outcome.Image = MakeImage(60, 60);
    TQtCanvas canvas(&outcome.Image);
    PlayMetafile(canvas, metafile, {0, 0, 60, 60}, {}, &outcome.PlayError);
    PlayMetafileAt(canvas, metafile, QPoint(3, 3));
    return outcome;
}

std::vector<std::uint8_t> SoundEmf() {
    TMetafileRecorder recorder(60, 60, 101.6);
    recorder.SetBrush({kRedRef, TBrushStyle::bsSolid});
    recorder.SaveState();
    const QPoint points[] = {{1, 1}, {50, 5}, {30, 50}};
    recorder.Polygon(points);
    recorder.TextOut(2, 2, QStringLiteral("Ab"));
    recorder.RestoreState();
    recorder.DrawBitmap(10, 10, QImage(4, 4, QImage::Format_RGB32));
    recorder.Rectangle(40, 40, 58, 58);
    return recorder.FinishBytes();
}

TEST(MetafileDamage, EveryTruncationLoadsOrFailsWithAMessage) {
    const std::vector<std::uint8_t> sound = SoundEmf();
    for (std::size_t length = 0; length < sound.size(); length += 3) {
        const std::vector<std::uint8_t> cut(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length));
        const TOutcome outcome = Try(cut);
        if (!outcome.Loaded) {
            EXPECT_FALSE(outcome.LoadError.isEmpty()) << "length " << length;
        } else {
            EXPECT_FALSE(outcome.PlayError.isEmpty()) << "length " << length;
        }
    }
}

TEST(MetafileDamage, RecordLongerThanTheFileStopsWithItsName) {
    std::vector<std::uint8_t> bytes = THandEmf({0, 0, 9, 9}, {0, 0, 100, 100})
                                          .Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0})
                                          .Record(Emf::EMR_SELECTOBJECT, {1})
                                          .Record(Emf::EMR_RECTANGLE, {0, 0, 10, 10})
                                          .Record(Emf::EMR_ELLIPSE, {0, 0, 10, 10})
                                          .Finish();
    // The ellipse record claims far more bytes than follow.
    const std::size_t ellipse = bytes.size() - 20 - 24;
    bytes[ellipse + 4] = 0xF0;
    bytes[ellipse + 5] = 0xFF;
    const TOutcome outcome = Try(bytes);
    ASSERT_TRUE(outcome.Loaded);
    EXPECT_TRUE(outcome.PlayError.contains(QStringLiteral("EMR_ELLIPSE"))) << outcome.PlayError.toStdString();
    EXPECT_TRUE(outcome.PlayError.contains(QStringLiteral("abgeschnitten"))) << outcome.PlayError.toStdString();
    EXPECT_GT(CountColor(outcome.Image, kRed), 0); // the rectangle before the damage is drawn
}

TEST(MetafileDamage, RecordContentsAreCheckedAndTheRestIsDrawn) {
    struct TCase {
        const char* Name;
        std::function<void(THandEmf&)> Add;
        const char* Message;
    };
    TBytes hugePolyline;
    hugePolyline.I32s({0, 0, 9, 9}).U32(0x7FFFFFFF).I16s({1, 1, 5, 5});
    TBytes polyCounts;
    polyCounts.I32s({0, 0, 9, 9}).U32(0x40000000).U32(4).U32(4);
    TBytes countMismatch;
    countMismatch.I32s({0, 0, 9, 9}).U32(1).U32(4).U32(9).I16s({0, 0, 5, 0, 5, 5, 0, 5});
    TBytes hugeBitmap;
    hugeBitmap.I32s({0, 0, 9, 9, 0, 0, 0, 0, 1, 1}).U32(80).U32(40).U32(120).U32(4).U32(0).U32(Emf::SRCCOPY).I32s({10, 10});
    hugeBitmap.U32(40).I32(100000).I32(100000).U16(1).U16(32).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    TBytes outsideBitmap;
    outsideBitmap.I32s({0, 0, 9, 9, 0, 0, 0, 0, 1, 1}).U32(80).U32(0x7FFFFFF0).U32(120).U32(4).U32(0).U32(Emf::SRCCOPY).I32s({10, 10});
    TBytes text;
    text.I32s({0, 0, 9, 9}).U32(2).U32(0).U32(0).I32s({1, 1}).U32(0x7FFFFFFF).U32(76).U32(0).I32s({0, 0, -1, -1}).U32(0);
    TBytes region;
    region.U32(48).U32(Emf::RGN_COPY).U32(32).U32(1).U32(0x10000000).U32(16).I32s({0, 0, 1, 1}).I32s({0, 0, 1, 1});
    const TCase cases[] = {
        {"points", [&](THandEmf& e) { e.Raw(Emf::EMR_POLYLINE16, hugePolyline.Data); }, "Punkte"},
        {"poly_counts", [&](THandEmf& e) { e.Raw(Emf::EMR_POLYPOLYGON16, polyCounts.Data); }, "Teilzüge"},
        {"count_sum", [&](THandEmf& e) { e.Raw(Emf::EMR_POLYPOLYGON16, countMismatch.Data); }, "Gesamtzahl"},
        {"bitmap_size", [&](THandEmf& e) { e.Raw(Emf::EMR_STRETCHDIBITS, hugeBitmap.Data); }, "Größe"},
        {"bitmap_offset", [&](THandEmf& e) { e.Raw(Emf::EMR_STRETCHDIBITS, outsideBitmap.Data); }, "außerhalb"},
        {"text_length", [&](THandEmf& e) { e.Raw(Emf::EMR_EXTTEXTOUTW, text.Data); }, "außerhalb"},
        {"region_count", [&](THandEmf& e) { e.Raw(Emf::EMR_EXTSELECTCLIPRGN, region.Data); }, "Rechtecke"},
        {"short_record", [&](THandEmf& e) { e.Record(Emf::EMR_RECTANGLE, {1, 2}); }, "zu kurz"},
        {"never_created", [&](THandEmf& e) { e.Record(Emf::EMR_SELECTOBJECT, {77}); }, "nie angelegt"},
        {"bad_index", [&](THandEmf& e) { e.Record(Emf::EMR_CREATEPEN, {0, 0, 1, 0, 0}); }, "Objektnummer"},
        {"singular", [&](THandEmf& e) { e.Record(Emf::EMR_SETWORLDTRANSFORM, {0, 0, 0, 0, 0, 0}); }, "umkehrbar"},
        {"bezier", [&](THandEmf& e) { e.Record(Emf::EMR_POLYBEZIER, {0, 0, 9, 9, 2, 0, 0, 5, 5}); }, "3n + 1"},
    };
    for (const TCase& c : cases) {
        THandEmf emf({0, 0, 9, 9}, {0, 0, 100, 100});
        emf.Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0}).Record(Emf::EMR_SELECTOBJECT, {1});
        c.Add(emf);
        emf.Record(Emf::EMR_RECTANGLE, {0, 0, 10, 10});
        const TOutcome outcome = Try(emf.Finish());
        ASSERT_TRUE(outcome.Loaded) << c.Name;
        EXPECT_TRUE(outcome.PlayError.contains(QString::fromUtf8(c.Message)))
            << c.Name << ": " << outcome.PlayError.toStdString();
        EXPECT_GT(CountColor(outcome.Image, kRed), 0) << c.Name << ": the rectangle after the damage";
    }
}

TEST(MetafileDamage, UnpairedRestoresAndDeepSavesAreMended) {
    THandEmf emf({0, 0, 9, 9}, {0, 0, 100, 100});
    emf.Record(Emf::EMR_RESTOREDC, {-1}).Record(Emf::EMR_RESTOREDC, {5}).Record(Emf::EMR_RESTOREDC, {0});
    for (int i = 0; i < 2000; ++i) emf.Record(Emf::EMR_SAVEDC, {});
    emf.Record(Emf::EMR_RESTOREDC, {-1999});
    emf.Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0}).Record(Emf::EMR_SELECTOBJECT, {1});
    emf.Record(Emf::EMR_RECTANGLE, {0, 0, 10, 10});
    const TOutcome outcome = Try(emf.Finish());
    EXPECT_TRUE(outcome.Loaded);
    EXPECT_GT(CountColor(outcome.Image, kRed), 0);
}

TEST(MetafileDamage, EmptyOrInvertedFrameFallsBackToTheBounds) {
    for (const auto& frame : {std::initializer_list<std::int32_t>{0, 0, 0, 0}, {100, 100, 0, 0}}) {
        THandEmf emf({0, 0, 9, 9}, frame);
        emf.Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0})
            .Record(Emf::EMR_SELECTOBJECT, {1})
            .Record(Emf::EMR_SELECTOBJECT, {static_cast<std::int32_t>(0x80000008u)})
            .Record(Emf::EMR_RECTANGLE, {0, 0, 11, 11});
        const TOutcome outcome = Try(emf.Finish());
        EXPECT_TRUE(outcome.Loaded);
        EXPECT_EQ(outcome.PlayError, QString());
        // The 10-pixel bounds stretch to the 60-pixel target.
        EXPECT_EQ(Pixel(outcome.Image, 55, 55), kRed);
    }
    // Neither frame nor bounds: drawn unscaled.
    THandEmf emf({0, 0, -1, -1}, {0, 0, 0, 0});
    emf.Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0}).Record(Emf::EMR_SELECTOBJECT, {1}).Record(Emf::EMR_RECTANGLE, {0, 0, 11, 11});
    const TOutcome outcome = Try(emf.Finish());
    EXPECT_EQ(Pixel(outcome.Image, 5, 5), kRed);
    EXPECT_EQ(Pixel(outcome.Image, 30, 30), kWhite);
}

TEST(MetafileDamage, HeaderProblemsAreNamed) {
    struct TCase {
        std::vector<std::uint8_t> Bytes;
        const char* Message;
    };
    std::vector<std::uint8_t> sound = SoundEmf();
    std::vector<std::uint8_t> badSize = sound;
    badSize[4] = 0xFF;
    badSize[5] = 0xFF;
    std::vector<std::uint8_t> secondHeader = THandEmf({0, 0, 9, 9}, {0, 0, 100, 100}).Record(Emf::EMR_HEADER, {0}).Finish();
    std::vector<std::uint8_t> oddSize = THandEmf({0, 0, 9, 9}, {0, 0, 100, 100}).Finish();
    oddSize[88 + 4] = 13;
    const TCase cases[] = {
        {std::vector<std::uint8_t>(sound.begin(), sound.begin() + 40), "zu kurz"},
        {badSize, "Länge"},
    };
    for (const TCase& c : cases) {
        const TOutcome outcome = Try(c.Bytes);
        EXPECT_FALSE(outcome.Loaded);
        EXPECT_TRUE(outcome.LoadError.contains(QString::fromUtf8(c.Message))) << outcome.LoadError.toStdString();
    }
    EXPECT_TRUE(Try(secondHeader).PlayError.contains(QStringLiteral("zweiter"))) << Try(secondHeader).PlayError.toStdString();
    EXPECT_TRUE(Try(oddSize).PlayError.contains(QStringLiteral("ungültige Länge")));
}

TEST(MetafileDamage, DamagedOldStyleFilesAreDrawnAsFarAsTheyAreSound) {
    enum : std::uint16_t { CREATEBRUSHINDIRECT = 0x02FC, SELECTOBJECT = 0x012D, RECTANGLE = 0x041B, POLYGON = 0x0324 };
    auto base = [] {
        THandWmf wmf;
        wmf.Placeable(0, 0, 60, 60, 96)
            .Record(0x020C, {60, 60})
            .Record(CREATEBRUSHINDIRECT, {0, 0x00FF, 0, 0})
            .Record(SELECTOBJECT, {0})
            .Record(RECTANGLE, {30, 30, 0, 0});
        return wmf;
    };
    {
        THandWmf wmf = base();
        wmf.Record(POLYGON, {30000, 1, 2}).Record(SELECTOBJECT, {9});
        TMetafile metafile;
        ASSERT_TRUE(metafile.LoadFromBytes(wmf.Finish()));
        EXPECT_FALSE(metafile.CheckRecords().isEmpty());
    }
    const std::vector<std::uint8_t> sound = base().Finish();
    for (std::size_t length = 0; length < sound.size(); ++length) {
        std::vector<std::uint8_t> cut(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length));
        const TOutcome outcome = Try(cut);
        if (!outcome.Loaded) {
            EXPECT_FALSE(outcome.LoadError.isEmpty());
        }
    }
    // A record claiming a size of zero words ends the conversion.
    std::vector<std::uint8_t> zero = sound;
    ASSERT_GT(zero.size(), 60u);
    zero.at(22 + 18) = 0;
    zero.at(22 + 19) = 0;
    TMetafile metafile;
    ASSERT_TRUE(metafile.LoadFromBytes(zero));
    EXPECT_TRUE(metafile.CheckRecords().contains(QStringLiteral("Länge"))) << metafile.CheckRecords().toStdString();
}

} // namespace
