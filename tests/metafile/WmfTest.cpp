// Old-style metafiles, with and without the placeable header, read into
// enhanced-metafile records and played.
#include "MetafileTestSupport.h"
#include "metafile/EmfRecords.h"
#include "metafile/MetafilePlayer.h"
#include "metafile/WmfConverter.h"

#include <gtest/gtest.h>

using namespace metafiletest;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

enum : std::uint16_t {
    SETWINDOWORG = 0x020B,
    SETWINDOWEXT = 0x020C,
    SETTEXTCOLOR = 0x0209,
    SETBKMODE = 0x0102,
    CREATEPENINDIRECT = 0x02FA,
    CREATEBRUSHINDIRECT = 0x02FC,
    CREATEFONTINDIRECT = 0x02FB,
    SELECTOBJECT = 0x012D,
    DELETEOBJECT = 0x01F0,
    RECTANGLE = 0x041B,
    ELLIPSE = 0x0418,
    POLYGON = 0x0324,
    TEXTOUT = 0x0521,
    SAVEDC = 0x001E,
    RESTOREDC = 0x0127,
    DIBSTRETCHBLT = 0x0B41,
    ESCAPE = 0x0626,
};

// Red solid brush in slot 0, a null pen in slot 1, both selected.
THandWmf& RedBrushNoPen(THandWmf& wmf) {
    return wmf.Record(CREATEBRUSHINDIRECT, {0, 0x00FF, 0x0000, 0})
        .Record(CREATEPENINDIRECT, {5, 0, 0, 0, 0})
        .Record(SELECTOBJECT, {0})
        .Record(SELECTOBJECT, {1});
}

QImage Play(const TMetafile& metafile, int size = 100) {
    QImage image = MakeImage(size, size);
    TQtCanvas canvas(&image);
    QString error;
    EXPECT_TRUE(PlayMetafile(canvas, metafile, {0, 0, size, size}, {}, &error)) << error.toStdString();
    return image;
}

TEST(WmfReading, PlaceableFileIsConvertedAndPlayed) {
    THandWmf wmf;
    wmf.Placeable(0, 0, 1000, 1000, 1000).Record(SETWINDOWORG, {0, 0}).Record(SETWINDOWEXT, {1000, 1000});
    RedBrushNoPen(wmf)
        .Record(RECTANGLE, {500, 500, 0, 0}) // bottom, right, top, left
        .Record(DELETEOBJECT, {0})
        .Record(CREATEBRUSHINDIRECT, {0, 0x0000, 0x00FF, 0}) // blue, reusing slot 0
        .Record(SELECTOBJECT, {0})
        .Record(ESCAPE, {15, 0})
        .Record(POLYGON, {4, 500, 500, 1000, 500, 1000, 1000, 500, 1000});
    const std::vector<std::uint8_t> bytes = wmf.Finish();
    const TMetafile metafile = Load(bytes);
    EXPECT_TRUE(metafile.IsOldStyle());
    EXPECT_EQ(metafile.StoredBytes(), bytes);
    EXPECT_EQ(metafile.MMWidth(), 2540); // 1000 units at 1000 units per inch
    EXPECT_EQ(metafile.MMHeight(), 2540);
    EXPECT_EQ(metafile.CheckRecords(), QString());

    std::vector<std::uint32_t> types;
    Emf::TRecordReader reader(metafile.EmfBytes());
    Emf::TRecord record;
    while (reader.Next(record)) types.push_back(record.Type);
    EXPECT_NE(std::find(types.begin(), types.end(), Emf::EMR_RECTANGLE), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), Emf::EMR_POLYGON16), types.end());

    const QImage image = Play(metafile);
    EXPECT_EQ(Pixel(image, 25, 25), kRed);
    EXPECT_EQ(Pixel(image, 75, 75), kBlue);
    EXPECT_EQ(Pixel(image, 75, 25), kWhite);
    EXPECT_EQ(Pixel(image, 25, 75), kWhite);
}

TEST(WmfReading, FileWithoutPlaceableHeaderTakesItsSizeFromTheWindow) {
    THandWmf wmf;
    wmf.Record(SETWINDOWORG, {100, 200}).Record(SETWINDOWEXT, {400, 800}); // y, x
    RedBrushNoPen(wmf).Record(ELLIPSE, {500, 1000, 100, 200});
    const TMetafile metafile = Load(wmf.Finish());
    // 800 × 400 units at 96 per inch.
    EXPECT_EQ(metafile.MMWidth(), 21167);
    EXPECT_EQ(metafile.MMHeight(), 10583);
    const QImage image = Play(metafile);
    EXPECT_EQ(Pixel(image, 50, 50), kRed);
    EXPECT_EQ(Pixel(image, 2, 2), kWhite);
}

TEST(WmfReading, TextTakesItsFontAndColour) {
    THandWmf wmf;
    wmf.Placeable(0, 0, 200, 100, 96).Record(SETWINDOWEXT, {100, 200});
    TBytes font;
    font.I16s({-40, 0, 0, 0, 700}).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
    for (const char ch : std::string("Arial")) font.U8(static_cast<std::uint8_t>(ch));
    font.U8(0);
    wmf.RawRecord(CREATEFONTINDIRECT, font.Data)
        .Record(SELECTOBJECT, {0})
        .Record(SETTEXTCOLOR, {0x00FF, 0x0000})
        .Record(SETBKMODE, {1});
    TBytes text;
    text.U16(4);
    for (const char ch : std::string("Hall")) text.U8(static_cast<std::uint8_t>(ch));
    text.I16(20).I16(10);
    wmf.RawRecord(TEXTOUT, text.Data);
    const TMetafile metafile = Load(wmf.Finish());
    QImage image = MakeImage(200, 100);
    {
        TQtCanvas canvas(&image);
        EXPECT_TRUE(PlayMetafile(canvas, metafile, {0, 0, 200, 100}));
    }
    EXPECT_GT(CountColor(image, kRed), 100);
    int left = 200;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (Pixel(image, x, y) == kRed) left = std::min(left, x);
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 16);
}

TEST(WmfReading, StretchedBitmapAndSavedStates) {
    TBytes blt;
    blt.U32(0x00CC0020).I16s({2, 2, 0, 0, 50, 50, 0, 0}); // rop, src h, w, y, x, dest h, w, y, x
    blt.U32(40).I32(2).I32(2).U16(1).U16(24).U32(0).U32(16).U32(0).U32(0).U32(0).U32(0);
    blt.U8(0).U8(0).U8(255).U8(255).U8(0).U8(0).U16(0);
    blt.U8(255).U8(255).U8(255).U8(0).U8(0).U8(0).U16(0);
    THandWmf wmf;
    wmf.Placeable(0, 0, 100, 100, 96).Record(SETWINDOWEXT, {100, 100}).RawRecord(DIBSTRETCHBLT, blt.Data);
    RedBrushNoPen(wmf)
        .Record(SAVEDC, {})
        .Record(CREATEBRUSHINDIRECT, {0, 0x0000, 0x00FF, 0})
        .Record(SELECTOBJECT, {2})
        .Record(RESTOREDC, {-1})
        .Record(RECTANGLE, {100, 100, 60, 60});
    const TMetafile metafile = Load(wmf.Finish());
    const QImage image = Play(metafile);
    EXPECT_EQ(Pixel(image, 12, 12), kWhite);
    EXPECT_EQ(Pixel(image, 37, 12), 0xFF000000u);
    EXPECT_EQ(Pixel(image, 12, 37), kRed);
    EXPECT_EQ(Pixel(image, 37, 37), kBlue);
    EXPECT_EQ(Pixel(image, 80, 80), kRed); // the brush of the restored state
}

TEST(WmfReading, NotAMetafileIsRefusedWithAMessage) {
    TMetafile metafile;
    QString error;
    EXPECT_FALSE(metafile.LoadFromBytes({'G', 'I', 'F', '8', '9', 'a'}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(metafile.IsEmpty());
    error.clear();
    EXPECT_FALSE(metafile.LoadFromBytes({0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("platzierbar"))) << error.toStdString();
}

} // namespace
