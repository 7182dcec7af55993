// Enhanced metafiles written out as old-style placeable metafiles: what a
// canvas draws directly and what it draws through the recorded enhanced
// metafile, the old-style file made of it, read back and played, give
// (nearly) the same pixels; the file's headers and records follow the
// published layout.
#include "MetafileTestSupport.h"
#include "metafile/EmfReader.h"
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileRecorder.h"
#include "metafile/WmfRecorder.h"
#include "metafile/WmfWriter.h"

#include <QPainterPath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace metafiletest;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// 4 pixels per millimetre, as pages are exported.
constexpr double kDpi = 101.6;

using TScene = std::function<void(TCanvas&)>;

QImage Direct(const TScene& scene, int width = kWidth, int height = kHeight) {
    QImage image = MakeImage(width, height);
    {
        TQtCanvas canvas(&image);
        scene(canvas);
    }
    return image;
}

TMetafile Enhanced(const TScene& scene, int width = kWidth, int height = kHeight) {
    TMetafileRecorder recorder(width, height, kDpi);
    recorder.SetWholePictureBounds(true);
    scene(recorder);
    return Load(recorder.FinishBytes());
}

Wmf::TOldStyleFile OldStyle(const TMetafile& enhanced) {
    Wmf::TOldStyleFile file;
    QString error;
    EXPECT_TRUE(Wmf::FromEnhanced(enhanced, file, &error)) << error.toStdString();
    return file;
}

QImage Played(const TMetafile& metafile, int width = kWidth, int height = kHeight) {
    QImage image = MakeImage(width, height);
    {
        TQtCanvas canvas(&image);
        QString error;
        EXPECT_TRUE(PlayMetafile(canvas, metafile, {0, 0, width, height}, {}, &error)) << error.toStdString();
    }
    return image;
}

double DifferentShare(const QImage& a, const QImage& b) {
    return static_cast<double>(CountDifferent(a, b)) / (a.width() * a.height());
}

QImage Checker(int w, int h, bool alpha) {
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, ((x / 3 + y / 3) % 2) ? qRgba(200, 30, 30, alpha ? 0 : 255) : qRgba(20, 90, 220, 255));
    return image;
}

// The old-style records of a file, by function, walked from the header on.
struct TWalk {
    std::vector<std::pair<std::uint16_t, std::vector<std::int16_t>>> Records;
    std::uint32_t Largest = 0;
    bool Sound = false;
};

TWalk Walk(const std::vector<std::uint8_t>& bytes) {
    TWalk walk;
    const Emf::TByteView view(bytes);
    std::size_t at = 22 + 18;
    while (view.Has(at, 6)) {
        const std::uint32_t words = view.U32(at);
        const std::uint16_t function = view.U16(at + 4);
        if (words < 3 || !view.Has(at, std::uint64_t{words} * 2)) return walk;
        std::vector<std::int16_t> params;
        for (std::uint32_t i = 3; i < words; ++i) params.push_back(view.I16(at + 2 * i));
        walk.Records.emplace_back(function, params);
        walk.Largest = std::max(walk.Largest, words);
        at += std::size_t{words} * 2;
        if (function == 0) {
            walk.Sound = at == bytes.size();
            return walk;
        }
    }
    return walk;
}

struct TCase {
    const char* Name;
    TScene Scene;
    // Share of pixels that may differ: shapes the old format lacks become
    // polygons, which meet the pixels of the curves they replace closely
    // but not everywhere.
    double Tolerance;
};

const TCase kCases[] = {
    {"lines_and_polylines",
     [](TCanvas& c) {
         c.SetPen({0x0000FF, 1, TPenStyle::psSolid});
         c.MoveTo(5, 5);
         c.LineTo(150, 40);
         c.LineTo(20, 110);
         c.SetPen({0x008000, 1, TPenStyle::psDash});
         const QPoint points[] = {{10, 60}, {40, 20}, {70, 100}, {120, 15}};
         c.Polyline(points);
         c.SetPen({0x800080, 5, TPenStyle::psSolid});
         const QPoint wide[] = {{30, 90}, {90, 70}, {140, 110}};
         c.Polyline(wide);
     },
     0.0},
    {"shapes_and_brushes",
     [](TCanvas& c) {
         c.SetPen({0, 1, TPenStyle::psSolid});
         c.SetBrush({0x00FFFF, TBrushStyle::bsSolid});
         c.Rectangle(5, 5, 60, 40);
         c.SetBrush({0xFF0000, TBrushStyle::bsCross});
         c.Ellipse(70, 5, 150, 55);
         c.SetBrush({0x00A000, TBrushStyle::bsFDiagonal});
         c.SetBackgroundTransparent(false);
         c.SetBackgroundColor(0xC0C0FF);
         c.Pie(5, 50, 75, 115, 70, 60, 10, 60);
         c.SetBackgroundTransparent(true);
         c.SetPen({0x0000C0, 3, TPenStyle::psSolid});
         c.SetBrush({0, TBrushStyle::bsClear});
         c.Chord(80, 60, 155, 115, 150, 90, 85, 70);
         c.SetPen({0, 1, TPenStyle::psClear});
         c.SetBrush({0x808000, TBrushStyle::bsSolid});
         const QPoint star[] = {{100, 62}, {110, 110}, {85, 75}, {118, 75}, {92, 110}};
         c.Polygon(star, TPolyFillMode::Winding);
         c.FillRect({140, 2, 158, 20}, {0x4080FF, TBrushStyle::bsSolid});
         c.SetPen({0x202020, 1, TPenStyle::psSolid});
         c.Arc(10, 10, 150, 110, 150, 60, 10, 60);
     },
     0.0},
    {"bezier_xor_and_states",
     [](TCanvas& c) {
         c.SetBrush({0xE0E0E0, TBrushStyle::bsSolid});
         c.Rectangle(0, 0, 160, 120);
         c.SaveState();
         c.SetPenMode(TPenMode::pmXor);
         c.SetPen({0xFFFFFF, 1, TPenStyle::psSolid});
         c.SetBrush({0x00FF00, TBrushStyle::bsSolid});
         c.Ellipse(20, 20, 100, 90);
         c.RestoreState();
         c.SetPen({0xFF0000, 2, TPenStyle::psSolid});
         const QPoint curve[] = {{10, 110}, {40, 0}, {120, 160}, {150, 10}};
         c.PolyBezier(curve);
         c.SetPenMode(TPenMode::pmNotXor);
         c.SetPen({0x00FF00, 1, TPenStyle::psSolid});
         c.MoveTo(0, 60);
         c.LineTo(160, 60);
     },
     0.006},
    {"text",
     [](TCanvas& c) {
         TFontSpec font;
         font.Name = QStringLiteral("Arial");
         font.Height = -16;
         font.Color = 0x0000C0;
         c.SetFont(font);
         c.TextOut(5, 5, QStringLiteral("Grüße"));
         font.Bold = true;
         font.Escapement = 300;
         font.Color = 0x008000;
         c.SetFont(font);
         c.SetTextCharacterExtra(2);
         c.TextOut(20, 100, QStringLiteral("gedreht"));
         c.SetTextCharacterExtra(0);
         font.Escapement = 0;
         font.Italic = true;
         font.Height = 20;
         c.SetFont(font);
         c.SetBackgroundTransparent(false);
         c.SetBackgroundColor(0x80FFFF);
         c.TextOut(80, 40, QStringLiteral("Feld"));
     },
     0.0},
    {"paths_clipping_transform",
     [](TCanvas& c) {
         c.SetPen({0x000080, 2, TPenStyle::psSolid});
         c.SetBrush({0xA0A0FF, TBrushStyle::bsSolid});
         c.BeginPath();
         const QPoint tri[] = {{10, 10}, {70, 20}, {30, 60}};
         c.Polygon(tri);
         c.Ellipse(80, 10, 140, 50);
         c.EndPath();
         c.StrokeAndFillPath();
         c.SaveState();
         c.IntersectClipRect({20, 60, 100, 110});
         c.SetBrush({0x00C000, TBrushStyle::bsSolid});
         c.Ellipse(0, 50, 130, 120);
         c.RestoreState();
         c.BeginPath();
         const QPoint clip[] = {{110, 60}, {158, 70}, {130, 118}};
         c.Polygon(clip);
         c.EndPath();
         const TDeviceRegion region = c.PathToRegion();
         c.SelectClipRegion(&region);
         c.SetBrush({0x0080FF, TBrushStyle::bsDiagCross});
         c.Rectangle(100, 55, 160, 120);
         c.SelectClipRegion(nullptr);
         c.SetWorldTransform({0.5, 0.5, -0.5, 0.5, 60, 70});
         c.SetPen({0xFF00FF, 1, TPenStyle::psSolid});
         c.SetBrush({0, TBrushStyle::bsClear});
         c.Rectangle(0, 0, 40, 30);
         c.ResetWorldTransform();
     },
     0.006},
    {"stroked_filled_and_dropped_paths",
     [](TCanvas& c) {
         c.SetPen({0x004080, 1, TPenStyle::psSolid});
         c.BeginPath();
         c.MoveTo(10, 10);
         c.LineTo(150, 20);
         c.LineTo(80, 60);
         c.EndPath();
         c.StrokePath();
         c.SetBrush({0x40C040, TBrushStyle::bsSolid});
         c.BeginPath();
         c.Rectangle(20, 70, 70, 110);
         c.Ellipse(90, 70, 150, 110);
         c.EndPath();
         c.FillPath();
         c.BeginPath();
         c.Rectangle(0, 0, 160, 120);
         c.AbortPath();
         c.SetPen({0, 1, TPenStyle::psSolid});
         c.SetBrush({0x00C0FF, TBrushStyle::bsSolid});
         TFontSpec font;
         font.Height = -40;
         font.Bold = true;
         c.SetFont(font);
         c.BeginPath();
         c.TextOut(20, 20, QStringLiteral("KQ"));
         c.EndPath();
         c.StrokeAndFillPath();
     },
     0.004},
    {"bitmaps",
     [](TCanvas& c) {
         c.DrawBitmap(5, 5, Checker(30, 20, false));
         c.StretchBitmap({50, 5, 110, 45}, Checker(30, 20, false));
         c.StretchBitmap({150, 50, 110, 90}, Checker(30, 20, false)); // mirrored
         c.SetBrush({0x00FF00, TBrushStyle::bsSolid});
         c.Rectangle(5, 60, 60, 110);
         c.DrawBitmap(15, 70, Checker(30, 20, true)); // see-through squares show the rectangle
     },
     0.0},
    {"far_outside",
     [](TCanvas& c) {
         // Coordinates beyond 16 bits: the lines and the polygon are cut off
         // where the old format ends, their part on the picture stays.
         c.SetPen({0x0000FF, 1, TPenStyle::psSolid});
         const QPoint line[] = {{-60000, 30}, {80, 30}, {80, 200000}};
         c.Polyline(line);
         c.MoveTo(-70000, 100);
         c.LineTo(70000, 60);
         c.SetPen({0, 1, TPenStyle::psClear});
         c.SetBrush({0x00A0A0, TBrushStyle::bsSolid});
         const QPoint wedge[] = {{100, 40}, {150, 40}, {150, 50000}};
         c.Polygon(wedge);
         TFontSpec font;
         font.Height = -12;
         c.SetFont(font);
         c.TextOut(40000, 40000, QStringLiteral("weit weg"));
         // A picture reaching far beyond the range keeps its scale on the picture.
         c.StretchBitmap({-99880, 70, 120, 110}, Checker(50000, 8, false));
     },
     0.0},
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

class WmfRoundTrip : public ::testing::TestWithParam<TCase> {};

TEST_P(WmfRoundTrip, OldStyleFileDrawsWhatTheCanvasDrew) {
    const TScene& scene = GetParam().Scene;
    const Wmf::TOldStyleFile file = OldStyle(Enhanced(scene));
    const TWalk walk = Walk(file.Bytes);
    ASSERT_TRUE(walk.Sound);
    const TMetafile read = Load(file.Bytes);
    ASSERT_TRUE(read.IsOldStyle());
    EXPECT_EQ(read.CheckRecords(), QString());
    const QImage direct = Direct(scene);
    const QImage played = Played(read);
    const double share = DifferentShare(direct, played);
    if (share > GetParam().Tolerance || qEnvironmentVariableIsSet("KELDRA_SAVE_PICTURES")) {
        direct.save(QStringLiteral("wmf_%1_direct.png").arg(QLatin1String(GetParam().Name)));
        played.save(QStringLiteral("wmf_%1_played.png").arg(QLatin1String(GetParam().Name)));
    }
    EXPECT_LE(share, GetParam().Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WmfRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// The scenes above reach every record the enhanced recorder writes, so the
// round trip covers the conversion of each of them.
TEST(WmfWriter, ScenesCoverEveryRecordTheRecorderWrites) {
    std::set<std::uint32_t> seen;
    for (const TCase& c : kCases) {
        const TMetafile metafile = Enhanced(c.Scene);
        Emf::TRecordReader reader(metafile.EmfBytes());
        Emf::TRecord record;
        while (reader.Next(record)) seen.insert(record.Type);
    }
    using namespace Emf;
    const std::uint32_t written[] = {
        EMR_HEADER, EMR_EOF, EMR_SELECTOBJECT, EMR_DELETEOBJECT, EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT,
        EMR_EXTCREATEFONTINDIRECTW, EMR_SETTEXTCOLOR, EMR_SETROP2, EMR_SETBKMODE, EMR_SETBKCOLOR,
        EMR_SETPOLYFILLMODE, EMR_SETWORLDTRANSFORM, EMR_SAVEDC, EMR_RESTOREDC, EMR_MOVETOEX, EMR_LINETO,
        EMR_POLYLINE, EMR_POLYLINE16, EMR_POLYGON, EMR_POLYGON16, EMR_POLYBEZIER16, EMR_RECTANGLE, EMR_ELLIPSE,
        EMR_ARC, EMR_CHORD, EMR_PIE, EMR_EXTTEXTOUTW, EMR_BEGINPATH, EMR_ENDPATH, EMR_ABORTPATH, EMR_STROKEPATH,
        EMR_FILLPATH, EMR_STROKEANDFILLPATH, EMR_EXTSELECTCLIPRGN, EMR_INTERSECTCLIPRECT, EMR_STRETCHDIBITS,
        EMR_ALPHABLEND};
    for (const std::uint32_t type : written)
        EXPECT_TRUE(seen.count(type)) << RecordTypeName(type).toStdString();
}

TEST(WmfWriter, PlaceableHeaderGivesThePageSizeAndTheRecordsItsUnits) {
    // An A4 page at four units per millimetre.
    const Wmf::TOldStyleFile file = OldStyle(Enhanced(
        [](TCanvas& c) {
            c.SetBrush({0x0000FF, TBrushStyle::bsSolid});
            c.Rectangle(40, 40, 800, 1148);
        },
        840, 1188));
    EXPECT_EQ(file.Width, 840);
    EXPECT_EQ(file.Height, 1188);
    EXPECT_EQ(file.Scale, 1.0);
    const std::vector<std::uint8_t>& b = file.Bytes;
    const Emf::TByteView v(b);
    ASSERT_GT(b.size(), 40u);
    EXPECT_EQ(v.U32(0), 0x9AC6CDD7u);
    EXPECT_EQ(v.U16(4), 0);
    // The box in tenths of a millimetre: 210 × 297 mm.
    EXPECT_EQ((std::vector<int>{v.I16(6), v.I16(8), v.I16(10), v.I16(12)}), (std::vector<int>{0, 0, 2100, 2970}));
    EXPECT_EQ(v.U16(14), 254);
    EXPECT_EQ(v.U32(16), 0u);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i) checksum ^= v.U16(2 * static_cast<std::uint64_t>(i));
    EXPECT_EQ(v.U16(20), checksum);
    // The metafile header: in memory, 9 words, version 3.0, the size in words.
    EXPECT_EQ(v.U16(22), 1);
    EXPECT_EQ(v.U16(24), 9);
    EXPECT_EQ(v.U16(26), 0x0300);
    EXPECT_EQ(std::uint64_t{v.U32(28)} * 2, b.size() - 22);
    EXPECT_EQ(v.U16(38), 0); // no members
    const TWalk walk = Walk(b);
    ASSERT_TRUE(walk.Sound);
    EXPECT_EQ(v.U32(34), walk.Largest);
    // The window is the picture in its own units; the rectangle keeps them.
    ASSERT_GE(walk.Records.size(), 3u);
    EXPECT_EQ(walk.Records[0].first, Wmf::META_SETWINDOWORG);
    EXPECT_EQ(walk.Records[0].second, (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(walk.Records[1].first, Wmf::META_SETWINDOWEXT);
    EXPECT_EQ(walk.Records[1].second, (std::vector<std::int16_t>{1188, 840}));
    bool rectangle = false;
    for (const auto& [function, params] : walk.Records)
        if (function == Wmf::META_RECTANGLE) {
            EXPECT_EQ(params, (std::vector<std::int16_t>{1148, 800, 40, 40}));
            rectangle = true;
        }
    EXPECT_TRUE(rectangle);
    // The object table counts every slot a record used.
    std::uint16_t usedSlots = 0;
    for (const auto& [function, params] : walk.Records)
        if (function == Wmf::META_SELECTOBJECT) usedSlots = std::max<std::uint16_t>(usedSlots, static_cast<std::uint16_t>(params[0] + 1));
    EXPECT_GE(v.U16(32), usedSlots);
    EXPECT_GT(usedSlots, 0);

    // Read back, it is the page again.
    const TMetafile read = Load(b);
    EXPECT_EQ(read.MMWidth(), 21000);
    EXPECT_EQ(read.MMHeight(), 29700);
}

// A picture beyond 32,767 units in either direction is scaled down to fit,
// and its box is given in coarser units.
TEST(WmfWriter, LargePictureIsScaledIntoSixteenBits) {
    constexpr int kLong = 40000, kShort = 2000; // 10 m × 0.5 m at four units per millimetre
    const TScene scene = [](TCanvas& c) {
        c.SetPen({0, 1, TPenStyle::psClear});
        c.SetBrush({0x00FF00, TBrushStyle::bsSolid});
        c.Rectangle(20000, 0, 40001, 2001);
    };
    const Wmf::TOldStyleFile file = OldStyle(Enhanced(scene, kLong, kShort));
    EXPECT_NEAR(file.Scale, 32767.0 / kLong, 1e-12);
    EXPECT_EQ(file.Width, 32767);
    EXPECT_EQ(file.Height, 1638);
    const Emf::TByteView v(file.Bytes);
    // 83 units per inch is the finest that holds 10 m.
    EXPECT_EQ(v.U16(14), 83);
    EXPECT_EQ(v.I16(10), 32677);
    EXPECT_EQ(v.I16(12), 1634);
    const TMetafile read = Load(file.Bytes);
    EXPECT_NEAR(read.MMWidth(), 1000000, 200);
    // Played small: the right half is green, the left half white.
    const QImage played = Played(read, 400, 20);
    EXPECT_EQ(Pixel(played, 100, 10), kWhite);
    EXPECT_EQ(Pixel(played, 300, 10), 0xFF00FF00u);
}

// Objects no drawing needs any more are deleted, so their slots are used
// again: a hundred pens take a few slots, not a hundred.
TEST(WmfWriter, ObjectSlotsAreReused) {
    const Wmf::TOldStyleFile file = OldStyle(Enhanced([](TCanvas& c) {
        for (int i = 0; i < 100; ++i) {
            c.SetPen({i * 0x020202, 1, TPenStyle::psSolid});
            c.MoveTo(i, 0);
            c.LineTo(i, 100);
        }
    }));
    const Emf::TByteView v(file.Bytes);
    EXPECT_LE(v.U16(32), 3);
    int deletes = 0;
    for (const auto& [function, params] : Walk(file.Bytes).Records)
        if (function == Wmf::META_DELETEOBJECT) ++deletes;
    EXPECT_GE(deletes, 98);
}

// A clip region set after another one replaces it, and removing it lets the
// whole picture be drawn again.
TEST(WmfWriter, ClipRegionsReplaceEachOther) {
    const TScene scene = [](TCanvas& c) {
        c.SetPen({0, 1, TPenStyle::psClear});
        const TDeviceRegion left = TDeviceRegion::FromRect({0, 0, 40, 120});
        TDeviceRegion right = TDeviceRegion::FromRect({120, 0, 160, 60});
        right.Unite(TDeviceRegion::FromRect({100, 60, 160, 120}));
        c.SelectClipRegion(&left);
        c.SetBrush({0x0000FF, TBrushStyle::bsSolid});
        c.Rectangle(0, 0, 161, 121);
        c.SelectClipRegion(&right);
        c.SetBrush({0x00FF00, TBrushStyle::bsSolid});
        c.Rectangle(0, 0, 161, 121);
        c.SelectClipRegion(nullptr);
        c.SetBrush({0xFF0000, TBrushStyle::bsSolid});
        c.Rectangle(60, 50, 81, 71);
    };
    const QImage played = Played(Load(OldStyle(Enhanced(scene)).Bytes));
    EXPECT_EQ(CountDifferent(Direct(scene), played), 0);
    EXPECT_EQ(Pixel(played, 20, 100), 0xFFFF0000u);  // red in the first region
    EXPECT_EQ(Pixel(played, 110, 100), 0xFF00FF00u); // green in the second
    EXPECT_EQ(Pixel(played, 110, 30), kWhite);       // outside both
    EXPECT_EQ(Pixel(played, 70, 60), 0xFF0000FFu);   // blue after the clip is gone
}

// Text under a turning transform (a metafile picture placed at an angle)
// keeps its place and turns with the transform.
TEST(WmfRecorder, TurnedTransformTurnsTheText) {
    TWmfRecorder recorder(200, 200);
    TFontSpec font;
    font.Height = -20;
    recorder.SetFont(font);
    // A quarter turn counter-clockwise on screen about the point (100, 100).
    recorder.SetWorldTransform({0, -1, 1, 0, 0, 200});
    recorder.TextOut(50, 100, QStringLiteral("Hallo"));
    const std::vector<std::uint8_t> bytes = recorder.Finish(QRect(0, 0, 200, 200), 96);
    bool text = false;
    for (const auto& [function, params] : Walk(bytes).Records) {
        if (function == Wmf::META_CREATEFONTINDIRECT) {
            EXPECT_EQ(params[0], -20);  // height
            EXPECT_EQ(params[2], 900);  // escapement
        }
        if (function == Wmf::META_EXTTEXTOUT) {
            EXPECT_EQ(params[0], 150); // y of (50, 100) turned
            EXPECT_EQ(params[1], 100); // x
            text = true;
        }
    }
    EXPECT_TRUE(text);
}

} // namespace
