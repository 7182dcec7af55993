// Hand-made enhanced metafiles, laid out after the published record layouts,
// played onto images.
#include "MetafileTestSupport.h"
#include "metafile/EmfRecords.h"
#include "metafile/MetafilePlayer.h"

#include <gtest/gtest.h>

using namespace metafiletest;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr std::int32_t kRedRef = 0x0000FF;
constexpr std::int32_t kBlueRef = 0xFF0000;
constexpr std::int32_t kNullPen = static_cast<std::int32_t>(0x80000008u);

// 100 × 100 device pixels; the frame says the same in 0.01 mm (270 mm per 1024 pixels).
THandEmf Square() { return THandEmf({0, 0, 99, 99}, {0, 0, 2637, 2637}); }

QImage Play(const std::vector<std::uint8_t>& bytes, int size = 200, const TPlayOptions& options = {},
            QString* error = nullptr) {
    const TMetafile metafile = Load(bytes);
    QImage image = MakeImage(size, size);
    TQtCanvas canvas(&image);
    PlayMetafile(canvas, metafile, {0, 0, size, size}, options, error);
    return image;
}

TEST(MetafilePlayer, AnisotropicMappingStretchesTheWindowOntoTheViewport) {
    THandEmf emf = Square();
    emf.Record(Emf::EMR_SETMAPMODE, {Emf::MM_ANISOTROPIC})
        .Record(Emf::EMR_SETWINDOWORGEX, {-500, 500})
        .Record(Emf::EMR_SETWINDOWEXTEX, {1000, -1000}) // y grows upwards
        .Record(Emf::EMR_SETVIEWPORTEXTEX, {100, 100})
        .Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {1})
        .Record(Emf::EMR_SELECTOBJECT, {kNullPen})
        // Logical (-500, 500) … (0, 0): the top-left quarter once y is turned.
        .Record(Emf::EMR_RECTANGLE, {-500, 500, 0, 0});
    const QImage image = Play(emf.Finish());
    EXPECT_EQ(Pixel(image, 50, 50), kRed);
    EXPECT_EQ(Pixel(image, 5, 5), kRed);
    EXPECT_EQ(Pixel(image, 150, 50), kWhite);
    EXPECT_EQ(Pixel(image, 50, 150), kWhite);
    EXPECT_NEAR(CountColor(image, kRed), 100 * 100, 400);
}

TEST(MetafilePlayer, MetricMappingUsesTheReferenceDevice) {
    THandEmf emf = Square();
    // 0.1 mm units, y up: 1024 px / 270 mm gives 3.79 px per mm.
    emf.Record(Emf::EMR_SETMAPMODE, {Emf::MM_LOMETRIC})
        .Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kBlueRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {1})
        .Record(Emf::EMR_SELECTOBJECT, {kNullPen})
        .Record(Emf::EMR_RECTANGLE, {0, 0, 100, -100}); // 10 × 10 mm
    const QImage image = Play(emf.Finish(), 100);
    EXPECT_EQ(Pixel(image, 18, 18), kBlue);
    EXPECT_EQ(Pixel(image, 45, 45), kWhite);
    EXPECT_NEAR(CountColor(image, kBlue), 38 * 38, 80);
}

TEST(MetafilePlayer, PolygonRecordsInBothFormsAndHoles) {
    THandEmf emf = Square();
    TBytes poly16;
    poly16.I32s({0, 0, 99, 99}).U32(3).I16s({10, 10, 90, 10, 50, 90});
    TBytes polypoly;
    // Two nested squares (alternate filling leaves the inner one open).
    polypoly.I32s({0, 0, 99, 99}).U32(2).U32(8).U32(4).U32(4);
    polypoly.I32s({0, 0, 100, 0, 100, 100, 0, 100, 30, 30, 70, 30, 70, 70, 30, 70});
    emf.Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {1})
        .Record(Emf::EMR_SELECTOBJECT, {kNullPen})
        .Raw(Emf::EMR_POLYPOLYGON, polypoly.Data)
        .Record(Emf::EMR_CREATEBRUSHINDIRECT, {2, 0, kBlueRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {2})
        .Raw(Emf::EMR_POLYGON16, poly16.Data);
    const QImage image = Play(emf.Finish(), 100);
    EXPECT_EQ(Pixel(image, 5, 95), kRed);     // the outer square
    EXPECT_EQ(Pixel(image, 32, 68), kWhite);  // the hole, beside the triangle
    EXPECT_EQ(Pixel(image, 50, 20), kBlue);   // the 16-bit triangle on top
}

TEST(MetafilePlayer, StretchedBitmapKeepsItsRowOrder) {
    // A 2 × 2 bottom-up 24-bit bitmap: bottom row red, blue; top row white, black.
    TBytes record;
    record.I32s({0, 0, 99, 99, 0, 0, 0, 0, 2, 2}).U32(80).U32(40).U32(120).U32(16).U32(0).U32(Emf::SRCCOPY).I32s({100, 100});
    record.U32(40).I32(2).I32(2).U16(1).U16(24).U32(0).U32(16).U32(0).U32(0).U32(0).U32(0);
    record.U8(0).U8(0).U8(255).U8(255).U8(0).U8(0).U16(0);     // bottom row: red, blue (BGR) + padding
    record.U8(255).U8(255).U8(255).U8(0).U8(0).U8(0).U16(0);   // top row: white, black
    std::vector<std::uint8_t> params(record.Data.begin(), record.Data.end());
    THandEmf emf = Square();
    emf.Raw(Emf::EMR_STRETCHDIBITS, params);
    const QImage image = Play(emf.Finish(), 100);
    EXPECT_EQ(Pixel(image, 25, 25), kWhite);
    EXPECT_EQ(Pixel(image, 75, 25), 0xFF000000u);
    EXPECT_EQ(Pixel(image, 25, 75), kRed);
    EXPECT_EQ(Pixel(image, 75, 75), kBlue);
}

TEST(MetafilePlayer, SavedStatesBringBackTheirObjects) {
    THandEmf emf = Square();
    emf.Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0})
        .Record(Emf::EMR_CREATEBRUSHINDIRECT, {2, 0, kBlueRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {kNullPen})
        .Record(Emf::EMR_SELECTOBJECT, {1})
        .Record(Emf::EMR_SAVEDC, {})
        .Record(Emf::EMR_SELECTOBJECT, {2})
        .Record(Emf::EMR_RECTANGLE, {0, 0, 50, 101})
        .Record(Emf::EMR_RESTOREDC, {-1})
        .Record(Emf::EMR_RECTANGLE, {50, 0, 101, 101});
    const QImage image = Play(emf.Finish(), 100);
    EXPECT_EQ(Pixel(image, 25, 50), kBlue);
    EXPECT_EQ(Pixel(image, 75, 50), kRed);
}

// Without objects of its own a picture draws with the canvas's pen and brush.
TEST(MetafilePlayer, PictureStartsWithTheCanvasObjectsAndLeavesThemAlone) {
    THandEmf emf = Square();
    emf.Record(Emf::EMR_RECTANGLE, {10, 10, 90, 90})
        .Record(Emf::EMR_SELECTOBJECT, {static_cast<std::int32_t>(0x80000004u)}); // BLACK_BRUSH
    const TMetafile metafile = Load(emf.Finish());
    QImage image = MakeImage(100, 100);
    TQtCanvas canvas(&image);
    canvas.SetPen({0, 1, TPenStyle::psClear});
    canvas.SetBrush({kBlueRef, TBrushStyle::bsSolid});
    EXPECT_TRUE(PlayMetafile(canvas, metafile, {0, 0, 100, 100}));
    EXPECT_EQ(Pixel(image, 50, 50), kBlue);
    EXPECT_EQ(canvas.Brush(), (TBrushSpec{kBlueRef, TBrushStyle::bsSolid}));
}

TEST(MetafilePlayer, ClipRegionRecordLimitsDrawing) {
    TBytes region;
    region.U32(32 + 16).U32(Emf::RGN_COPY).U32(32).U32(1).U32(1).U32(16).I32s({0, 0, 50, 100}).I32s({0, 0, 50, 100});
    THandEmf emf = Square();
    emf.Raw(Emf::EMR_EXTSELECTCLIPRGN, region.Data)
        .Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {1})
        .Record(Emf::EMR_RECTANGLE, {0, 0, 100, 100})
        .Record(Emf::EMR_EXTSELECTCLIPRGN, {0, Emf::RGN_COPY})
        .Record(Emf::EMR_CREATEBRUSHINDIRECT, {2, 0, kBlueRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {2})
        .Record(Emf::EMR_INTERSECTCLIPRECT, {60, 60, 70, 70})
        .Record(Emf::EMR_RECTANGLE, {55, 0, 100, 100});
    const QImage image = Play(emf.Finish(), 100);
    EXPECT_EQ(Pixel(image, 25, 50), kRed);
    EXPECT_EQ(Pixel(image, 52, 50), kWhite);
    EXPECT_EQ(CountColor(image, kBlue), 100);
    EXPECT_EQ(Pixel(image, 65, 65), kBlue);
}

// The per-record callback sees every record and may change or skip one, or stop.
TEST(MetafilePlayer, RecordCallbackCanChangeSkipAndStop) {
    TBytes text;
    text.I32s({0, 0, 99, 99}).U32(Emf::GM_ADVANCED).U32(0).U32(0);
    text.I32s({10, 10}).U32(2).U32(76).U32(0).I32s({0, 0, -1, -1}).U32(0).U16(u'H').U16(u'I');
    THandEmf emf = Square();
    emf.Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {1})
        .Record(Emf::EMR_RECTANGLE, {0, 0, 50, 50})
        .Raw(Emf::EMR_EXTTEXTOUTW, text.Data)
        .Record(Emf::EMR_RECTANGLE, {50, 50, 100, 100});
    const std::vector<std::uint8_t> bytes = emf.Finish();

    std::vector<std::uint32_t> modesSeen;
    int rectangles = 0;
    TPlayOptions options;
    options.Filter = [&](TPlayedRecord& record) {
        if (record.Type == Emf::EMR_EXTTEXTOUTW) {
            Emf::SetTextGraphicsMode(record.Bytes, 0);
            modesSeen.push_back(Emf::TByteView(record.Bytes).U32(24));
        }
        if (record.Type == Emf::EMR_RECTANGLE && ++rectangles == 2) return TRecordAction::Stop;
        if (record.Type == Emf::EMR_SELECTOBJECT) return TRecordAction::Skip;
        return TRecordAction::Play;
    };
    const QImage image = Play(bytes, 100, options);
    EXPECT_EQ(modesSeen, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(Pixel(image, 25, 40), kWhite); // brush selection skipped: the canvas's white brush
    EXPECT_EQ(Pixel(image, 75, 75), kWhite); // stopped before the second rectangle
    EXPECT_LT(CountColor(image, kWhite), 100 * 100); // outline and text drawn
}

TEST(MetafilePlayer, MirroredTargetFlipsThePicture) {
    THandEmf emf = Square();
    emf.Record(Emf::EMR_CREATEBRUSHINDIRECT, {1, 0, kRedRef, 0})
        .Record(Emf::EMR_SELECTOBJECT, {1})
        .Record(Emf::EMR_SELECTOBJECT, {kNullPen})
        .Record(Emf::EMR_RECTANGLE, {0, 0, 30, 30});
    const TMetafile metafile = Load(emf.Finish());
    QImage image = MakeImage(100, 100);
    TQtCanvas canvas(&image);
    PlayMetafile(canvas, metafile, {100, 100, 0, 0});
    EXPECT_EQ(Pixel(image, 85, 85), kRed);
    EXPECT_EQ(Pixel(image, 15, 15), kWhite);
}

} // namespace
