// What a canvas draws directly and what it draws through a recorded,
// written, read and played metafile give the same pixels.
#include "MetafileTestSupport.h"
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileRecorder.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace metafiletest;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// 4 pixels per millimetre: the frame in hundredths of a millimetre is exact.
constexpr double kDpi = 101.6;

using TScene = std::function<void(TCanvas&)>;

QImage Direct(const TScene& scene) {
    QImage image = MakeImage(kWidth, kHeight);
    {
        TQtCanvas canvas(&image);
        scene(canvas);
    }
    return image;
}

TMetafile Record(const TScene& scene) {
    TMetafileRecorder recorder(kWidth, kHeight, kDpi);
    scene(recorder);
    return Load(recorder.FinishBytes());
}

QImage Played(const TMetafile& metafile) {
    QImage image = MakeImage(kWidth, kHeight);
    {
        TQtCanvas canvas(&image);
        QString error;
        EXPECT_TRUE(PlayMetafile(canvas, metafile, {0, 0, kWidth, kHeight}, {}, &error)) << error.toStdString();
    }
    return image;
}

QImage Checker(int w, int h, bool alpha) {
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, ((x / 3 + y / 3) % 2) ? qRgba(200, 30, 30, alpha ? 128 : 255) : qRgba(20, 90, 220, 255));
    return image;
}

struct TCase {
    const char* Name;
    TScene Scene;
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
     }},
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
     }},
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
     }},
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
     }},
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
     }},
    {"bitmaps",
     [](TCanvas& c) {
         c.DrawBitmap(5, 5, Checker(30, 20, false));
         c.StretchBitmap({50, 5, 110, 45}, Checker(30, 20, false));
         c.StretchBitmap({150, 50, 110, 90}, Checker(30, 20, false)); // mirrored
         c.SetBrush({0x00FF00, TBrushStyle::bsSolid});
         c.Rectangle(5, 60, 60, 110);
         c.DrawBitmap(15, 70, Checker(30, 20, true));
     }},
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

class RoundTrip : public ::testing::TestWithParam<TCase> {};

TEST_P(RoundTrip, PlayedPicturesMatchDirectDrawing) {
    const TScene& scene = GetParam().Scene;
    const QImage direct = Direct(scene);
    const TMetafile metafile = Record(scene);
    ASSERT_FALSE(metafile.IsEmpty());
    EXPECT_EQ(metafile.CheckRecords(), QString());
    const QImage played = Played(metafile);
    const int different = CountDifferent(direct, played);
    if (different != 0 || qEnvironmentVariableIsSet("KELDRA_SAVE_PICTURES")) {
        direct.save(QStringLiteral("roundtrip_%1_direct.png").arg(QLatin1String(GetParam().Name)));
        played.save(QStringLiteral("roundtrip_%1_played.png").arg(QLatin1String(GetParam().Name)));
    }
    EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// Playing unscaled at an origin is a plain shift.
TEST(RoundTripPlacement, UnscaledAtOriginShiftsThePicture) {
    const TScene scene = kCases[1].Scene;
    const TMetafile metafile = Record(scene);
    // By whole hatch tiles (8 pixels), which stay anchored to the device.
    QImage shifted = MakeImage(kWidth + 24, kHeight + 16);
    {
        TQtCanvas canvas(&shifted);
        EXPECT_TRUE(PlayMetafileAt(canvas, metafile, QPoint(24, 16)));
    }
    const QImage direct = Direct(scene);
    EXPECT_EQ(CountDifferent(direct, shifted.copy(24, 16, kWidth, kHeight)), 0);
}

// A recording played onto another recorder records the same drawing again.
TEST(RoundTripPlacement, PlayingOntoARecorderRecordsTheSameDrawing) {
    const TMetafile first = Record(kCases[0].Scene);
    TMetafileRecorder again(kWidth, kHeight, kDpi);
    PlayMetafile(again, first, {0, 0, kWidth, kHeight});
    const TMetafile second = Load(again.FinishBytes());
    EXPECT_EQ(CountDifferent(Played(first), Played(second)), 0);
}

} // namespace
