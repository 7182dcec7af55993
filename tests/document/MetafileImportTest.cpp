// Reading a metafile's drawing records as figures in millimetres: the
// conversion of every mapping mode, the orientation rules, the state the
// records keep (saved states, world transform, current position, objects),
// the figure kinds, and the metafiles that must not be imported at all.
#include "ImportTestSupport.h"

#include "document/MetafileImport.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

using namespace importtest;
using namespace Emf;

namespace {


TImportPage Page(bool zeroRight = false, bool zeroTop = false) {
    TImportPage page;
    page.WorkWidth = 210;
    page.WorkHeight = 297;
    page.ZeroRight = zeroRight;
    page.ZeroTop = zeroTop;
    page.DefaultTextHeight = 5;
    return page;
}

TImportedDrawing Read(const std::vector<std::uint8_t>& bytes, const TImportPage& page = Page()) {
    return ReadMetafileFigures(metafiletest::Load(bytes), page);
}

TImportedDrawing Read(THandEmf& emf, const TImportPage& page = Page()) { return Read(emf.Finish(), page); }

// The end of a line from the origin to (200, 100) in the given state.
struct TMappingCase {
    const char* Name;
    std::uint32_t Mode;
    std::vector<std::int32_t> WindowExt, ViewportExt; // empty: not set
    bool ZeroRight, ZeroTop;
    double X, Y;
};

} // namespace

TEST(MetafileImportTest, EveryMappingModeAndOrientationGivesTheTablesMillimetres) {
    const std::vector<TMappingCase> cases = {
        // v / u with u = 10; y points down and the page counts from the bottom.
        {"text", MM_TEXT, {}, {}, false, false, 20, 297 - 10},
        {"lometric", MM_LOMETRIC, {}, {}, false, false, 20, 10},
        {"himetric", MM_HIMETRIC, {}, {}, false, false, 2, 1},
        {"loenglish", MM_LOENGLISH, {}, {}, false, false, 50.8, 25.4},
        {"hienglish", MM_HIENGLISH, {}, {}, false, false, 5.08, 2.54},
        {"twips", MM_TWIPS, {}, {}, false, false, 200.0 / 12 / 10, 100.0 / 12 / 10},
        // v · |viewport / window| / u; equal signs put y down.
        {"anisotropic", MM_ANISOTROPIC, {100, 100}, {200, 50}, false, false, 40, 297 - 5},
        {"isotropic y up", MM_ISOTROPIC, {100, -100}, {100, 100}, false, false, 20, 10},
        {"anisotropic x mirrored", MM_ANISOTROPIC, {-100, 100}, {100, 100}, false, false, 210 - 20, 297 - 10},
        // The page's zero corner flips too; two flips cancel.
        {"text, zero top", MM_TEXT, {}, {}, false, true, 20, 10},
        {"lometric, zero top", MM_LOMETRIC, {}, {}, false, true, 20, 297 - 10},
        {"text, zero right", MM_TEXT, {}, {}, true, false, 210 - 20, 297 - 10},
        {"mirrored x, zero right", MM_ANISOTROPIC, {-100, 100}, {100, 100}, true, false, 20, 297 - 10},
        {"y up, zero top", MM_ISOTROPIC, {100, -100}, {100, 100}, false, true, 20, 297 - 10},
    };
    for (const TMappingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THandEmf emf = TenPerMM();
        emf.Record(EMR_SETMAPMODE, {static_cast<std::int32_t>(c.Mode)});
        if (!c.WindowExt.empty()) emf.Record(EMR_SETWINDOWEXTEX, {c.WindowExt[0], c.WindowExt[1]});
        if (!c.ViewportExt.empty()) emf.Record(EMR_SETVIEWPORTEXTEX, {c.ViewportExt[0], c.ViewportExt[1]});
        Line(emf, 0, 0, 200, 100);
        const TImportedDrawing read = Read(emf, Page(c.ZeroRight, c.ZeroTop));
        ASSERT_TRUE(read.Refusal.isEmpty()) << read.Refusal.toStdString();
        ASSERT_EQ(read.Figures.size(), 1u);
        const TImportedFigure& line = read.Figures[0];
        EXPECT_EQ(line.Kind, TImportedKind::Line);
        EXPECT_NEAR(line.Points[1].X, c.X, 1e-9);
        EXPECT_NEAR(line.Points[1].Y, c.Y, 1e-9);
        // The origin goes through the same flips.
        EXPECT_NEAR(line.Points[0].X, c.X == 210 - 20 ? 210 : 0, 1e-9);
    }
}

TEST(MetafileImportTest, TheWorldTransformScalesAndShiftsBeforeTheMapping) {
    THandEmf emf = TenPerMM();
    emf.Raw(EMR_SETWORLDTRANSFORM, Floats({2, 0, 0, 3, 10, 20}));
    Line(emf, 0, 0, 200, 100);
    // Applied first: translate by (100, 0); then the scale set above.
    emf.Raw(EMR_MODIFYWORLDTRANSFORM, Floats({1, 0, 0, 1, 100, 0}, {MWT_LEFTMULTIPLY}));
    Line(emf, 0, 0, 200, 100);
    emf.Raw(EMR_MODIFYWORLDTRANSFORM, Floats({0, 0, 0, 0, 0, 0}, {MWT_IDENTITY}));
    Line(emf, 0, 0, 200, 100);
    const TImportedDrawing read = Read(emf);
    ASSERT_EQ(read.Figures.size(), 3u);
    EXPECT_NEAR(read.Figures[0].Points[1].X, (200 * 2 + 10) / 10.0, 1e-9);
    EXPECT_NEAR(read.Figures[0].Points[1].Y, 297 - (100 * 3 + 20) / 10.0, 1e-9);
    EXPECT_NEAR(read.Figures[1].Points[1].X, ((200 + 100) * 2 + 10) / 10.0, 1e-9);
    EXPECT_NEAR(read.Figures[2].Points[1].X, 20, 1e-9);
    EXPECT_NEAR(read.Figures[2].Points[1].Y, 287, 1e-9);
}

TEST(MetafileImportTest, LineToChainsFromTheCurrentPosition) {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    emf.Record(EMR_MOVETOEX, {100, 100});
    emf.Record(EMR_LINETO, {300, 100}).Record(EMR_LINETO, {300, 400}).Record(EMR_LINETO, {100, 100});
    // Without a move the next line starts where the last one ended.
    emf.Record(EMR_LINETO, {0, 0});
    const TImportedDrawing read = Read(emf);
    ASSERT_EQ(read.Figures.size(), 4u);
    const std::vector<std::pair<TDoublePoint, TDoublePoint>> expected = {
        {{10, 10}, {30, 10}}, {{30, 10}, {30, 40}}, {{30, 40}, {10, 10}}, {{10, 10}, {0, 0}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.Figures[i].Points[0], expected[i].first) << i;
        EXPECT_EQ(read.Figures[i].Points[1], expected[i].second) << i;
        EXPECT_EQ(read.Figures[i].BrushStyle, TBrushStyle::bsClear);
    }
}

TEST(MetafileImportTest, SavedStatesComeBackWithMappingPenAndPosition) {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    emf.Record(EMR_CREATEPEN, {1, PS_DASH, 0, 0, 0x0000FF}).Record(EMR_SELECTOBJECT, {1});
    emf.Record(EMR_MOVETOEX, {100, 0});
    emf.Record(EMR_SAVEDC, {});
    emf.Record(EMR_SETMAPMODE, {MM_HIMETRIC});
    emf.Record(EMR_CREATEPEN, {2, PS_SOLID, 0, 0, 0xFF0000}).Record(EMR_SELECTOBJECT, {2});
    emf.Record(EMR_SAVEDC, {});
    emf.Record(EMR_MOVETOEX, {0, 500});
    emf.Record(EMR_LINETO, {1000, 500});
    // Two states back by number: the first save.
    emf.Record(EMR_RESTOREDC, {1});
    emf.Record(EMR_LINETO, {100, 300});
    // Nothing left to restore: no change.
    emf.Record(EMR_RESTOREDC, {-1});
    emf.Record(EMR_LINETO, {200, 300});
    const TImportedDrawing read = Read(emf);
    ASSERT_EQ(read.Figures.size(), 3u);
    EXPECT_EQ(read.Figures[0].PenColor, 0xFF0000);
    EXPECT_EQ(read.Figures[0].Points[1], DoublePoint(10, 5));
    EXPECT_EQ(read.Figures[1].PenColor, 0x0000FF);
    EXPECT_EQ(read.Figures[1].PenStyle, TPenStyle::psDash);
    EXPECT_EQ(read.Figures[1].Points[0], DoublePoint(10, 0));
    EXPECT_EQ(read.Figures[1].Points[1], DoublePoint(10, 30));
    EXPECT_EQ(read.Figures[2].Points[1], DoublePoint(20, 30));
}

TEST(MetafileImportTest, ShapesTakeThePenAndBrushOfTheirRecord) {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    // A geometric pen 20 units (2 mm, 8 pixels) wide and a hatched brush.
    emf.Record(EMR_EXTCREATEPEN, {3, 0, 0, 0, 0, static_cast<std::int32_t>(0x00010000 | PS_DOT), 20, BS_SOLID, 0x00FF00, 0, 0});
    emf.Record(EMR_SELECTOBJECT, {3});
    emf.Record(EMR_CREATEBRUSHINDIRECT, {4, BS_HATCHED, 0x123456, 4}).Record(EMR_SELECTOBJECT, {4});
    Points16(emf, EMR_POLYGON16, {0, 0, 100, 0, 100, 100});
    Points32(emf, EMR_POLYLINE, {0, 0, 100, 0, 100, 100});
    Points16(emf, EMR_POLYBEZIER16, {0, 0, 10, 10, 20, 10, 30, 0});
    emf.Record(EMR_CLOSEFIGURE, {});
    emf.Record(EMR_RECTANGLE, {0, 0, 200, 100});
    emf.Record(EMR_ELLIPSE, {0, 0, 200, 100});
    emf.Record(EMR_SELECTOBJECT, {static_cast<std::int32_t>(kStockObject | NULL_BRUSH)});
    emf.Record(EMR_RECTANGLE, {0, 0, 200, 100});
    const TImportedDrawing read = Read(emf);
    ASSERT_EQ(read.Figures.size(), 6u);
    const TImportedFigure& polygon = read.Figures[0];
    EXPECT_EQ(polygon.Kind, TImportedKind::Polyline);
    EXPECT_TRUE(polygon.Closed);
    EXPECT_EQ(polygon.Points.size(), 3u);
    EXPECT_EQ(polygon.PenWidth, 8);
    EXPECT_EQ(polygon.PenStyle, TPenStyle::psDot);
    EXPECT_EQ(polygon.PenColor, 0x00FF00);
    EXPECT_EQ(polygon.BrushStyle, TBrushStyle::bsCross);
    EXPECT_EQ(polygon.BrushColor, 0x123456);
    EXPECT_FALSE(read.Figures[1].Closed);
    EXPECT_EQ(read.Figures[1].BrushStyle, TBrushStyle::bsClear);
    // The close-figure record closes the curve made last.
    EXPECT_EQ(read.Figures[2].Kind, TImportedKind::Bezier);
    EXPECT_EQ(read.Figures[2].Points.size(), 4u);
    EXPECT_TRUE(read.Figures[2].Closed);
    EXPECT_EQ(read.Figures[3].Kind, TImportedKind::Rectangle);
    EXPECT_EQ(read.Figures[3].Points[1], DoublePoint(20, 10));
    const TImportedFigure& ellipse = read.Figures[4];
    EXPECT_EQ(ellipse.Kind, TImportedKind::Ellipse);
    EXPECT_EQ(ellipse.Points[0], DoublePoint(10, 5));
    EXPECT_DOUBLE_EQ(ellipse.A, 10);
    EXPECT_DOUBLE_EQ(ellipse.B, 5);
    EXPECT_EQ(read.Figures[5].BrushStyle, TBrushStyle::bsClear);
}

TEST(MetafileImportTest, PolyPolygonsGiveOnePolylinePerPart) {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    TBytes parts;
    parts.I32s({0, 0, 0, 0}).U32(3).U32(6).U32(3).U32(1).U32(2);
    parts.I16s({0, 0, 100, 0, 100, 100, 50, 50, 0, 100, 0, 200});
    emf.Raw(EMR_POLYPOLYGON16, parts.Data);
    // Counts that do not add up to the total: the record is skipped.
    TBytes bad;
    bad.I32s({0, 0, 0, 0}).U32(1).U32(5).U32(2).I16s({0, 0, 10, 10});
    emf.Raw(EMR_POLYPOLYLINE16, bad.Data);
    const TImportedDrawing read = Read(emf);
    // The one-point part makes nothing.
    ASSERT_EQ(read.Figures.size(), 2u);
    EXPECT_TRUE(read.Figures[0].Closed);
    EXPECT_EQ(read.Figures[0].Points.size(), 3u);
    EXPECT_EQ(read.Figures[1].Points[1], DoublePoint(0, 20));
}

TEST(MetafileImportTest, ArcsChordsAndPiesRunFromTheStartToTheEndRadial) {
    struct TCase {
        std::uint32_t Type;
        TArcStyle Style;
        TBrushStyle Brush;
    };
    for (const TCase c : {TCase{EMR_ARC, TArcStyle::asOpen, TBrushStyle::bsClear},
                          TCase{EMR_CHORD, TArcStyle::asChord, TBrushStyle::bsSolid},
                          TCase{EMR_PIE, TArcStyle::asPie, TBrushStyle::bsSolid}}) {
        SCOPED_TRACE(static_cast<int>(c.Type));
        for (const bool text : {false, true}) {
            THandEmf emf = TenPerMM();
            if (!text) emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
            // Box 0 … 200 × 0 … 100: centre (100, 50), half the width 100.
            emf.Record(c.Type, {0, 0, 200, 100, 400, 50, 100, 300});
            const std::vector<std::uint8_t> bytes = emf.Finish();
            const TImportedDrawing read = Read(bytes);
            ASSERT_EQ(read.Figures.size(), 1u);
            const TImportedFigure& arc = read.Figures[0];
            EXPECT_EQ(arc.Kind, TImportedKind::Arc);
            EXPECT_EQ(arc.ArcStyle, c.Style);
            EXPECT_EQ(arc.BrushStyle, c.Brush);
            EXPECT_DOUBLE_EQ(arc.A, 10);
            EXPECT_NEAR(arc.StartAngle, 0, 1e-12);
            // Y grows downwards in text mode: the end radial points down the page.
            EXPECT_NEAR(arc.EndAngle, text ? 3 * std::numbers::pi / 2 : std::numbers::pi / 2, 1e-12);
            EXPECT_EQ(arc.Points[0], DoublePoint(10, text ? 297 - 5 : 5));
            // Counted from the top, a counter-clockwise run as seen goes from the end radial.
            const TImportedFigure turned = Read(bytes, Page(false, true)).Figures.at(0);
            EXPECT_NEAR(turned.StartAngle, text ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2, 1e-12);
            EXPECT_NEAR(turned.EndAngle, 0, 1e-12);
        }
    }
}

TEST(MetafileImportTest, WideTextTakesTheSelectedFontAndTextColour) {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    emf.Record(EMR_SETTEXTCOLOR, {0x0000FF});
    Font(emf, 5, -40, 20, 900, 700, QStringLiteral("Courier New"));
    Text(emf, 100, 200, QStringLiteral("Grüße"));
    // An empty text makes nothing; the narrow text record is not imported.
    Text(emf, 0, 0, QString());
    emf.Record(EMR_EXTTEXTOUTA, {0, 0, 0, 0, 1, 0, 0, 10, 10, 1, 76, 0, 0, 0, -1, -1, 0, 0x41});
    const std::vector<std::uint8_t> bytes = emf.Finish();
    const TImportedDrawing read = Read(bytes);
    ASSERT_EQ(read.Figures.size(), 1u);
    const TImportedFigure& text = read.Figures[0];
    EXPECT_EQ(text.Kind, TImportedKind::Text);
    EXPECT_EQ(text.Text, QStringLiteral("Grüße"));
    EXPECT_EQ(text.FontName, QStringLiteral("Courier New"));
    EXPECT_EQ(text.Points[0], DoublePoint(10, 20));
    EXPECT_DOUBLE_EQ(text.TextHeight, 4);
    EXPECT_DOUBLE_EQ(text.TextRatio, 0.5);
    EXPECT_NEAR(text.TextAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(text.TextColor, 0x0000FF);
    EXPECT_TRUE(text.Bold);
    EXPECT_TRUE(text.Italic);
    // Counted from the top, the same look turns the other way in world angles.
    EXPECT_NEAR(Read(bytes, Page(false, true)).Figures.at(0).TextAngle, -std::numbers::pi / 2, 1e-12);
}

TEST(MetafileImportTest, UnusableSizesExtentsAndTransformsRefuseTheWholeMetafile) {
    struct TCase {
        const char* Name;
        THandEmf Emf;
        const char* Reason;
    };
    // Each starts with a sound line in millimetres, which is dropped as well.
    const auto start = [](std::initializer_list<std::int32_t> bounds, std::initializer_list<std::int32_t> frame) {
        THandEmf emf(bounds, frame);
        emf.Record(EMR_SETMAPMODE, {MM_HIMETRIC});
        Line(emf, 0, 0, 100, 100);
        emf.Record(EMR_SETMAPMODE, {MM_TEXT});
        return emf;
    };
    std::vector<TCase> cases;
    {
        // The header's frame has no width: device units cannot be measured.
        THandEmf emf = start({0, 0, 1000, 500}, {0, 0, 0, 5000});
        Line(emf, 0, 0, 100, 100);
        cases.push_back({"frame", emf, "keine gültige Größe"});
    }
    {
        THandEmf emf = start({5, 0, 5, 500}, {0, 0, 10000, 5000});
        emf.Record(EMR_SETMAPMODE, {MM_TWIPS});
        Line(emf, 0, 0, 100, 100);
        cases.push_back({"bounds", emf, "keine gültige Größe"});
    }
    for (const bool window : {true, false}) {
        THandEmf emf = start({0, 0, 1000, 500}, {0, 0, 10000, 5000});
        emf.Record(EMR_SETMAPMODE, {MM_ANISOTROPIC});
        emf.Record(window ? EMR_SETWINDOWEXTEX : EMR_SETVIEWPORTEXTEX, {0, 100});
        Line(emf, 0, 0, 100, 100);
        cases.push_back({window ? "window extent" : "viewport extent", emf, "Ausdehnung von 0"});
    }
    for (const float m11 : {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        THandEmf emf = start({0, 0, 1000, 500}, {0, 0, 10000, 5000});
        emf.Raw(EMR_SETWORLDTRANSFORM, Floats({m11, 0, 0, 1, 0, 0}));
        Line(emf, 0, 0, 100, 100);
        cases.push_back({"transform", emf, "nicht umkehrbare Transformation"});
    }
    {
        // A transform that collapses the picture onto one line.
        THandEmf emf = start({0, 0, 1000, 500}, {0, 0, 10000, 5000});
        emf.Raw(EMR_MODIFYWORLDTRANSFORM, Floats({1, 1, 1, 1, 0, 0}, {MWT_RIGHTMULTIPLY}));
        cases.push_back({"singular", emf, "nicht umkehrbare Transformation"});
    }
    {
        // Finite, but 10^15 mm away.
        THandEmf emf = start({0, 0, 1, 500}, {0, 0, 100000000, 5000});
        Line(emf, 0, 0, 2000000000, 100);
        cases.push_back({"far", emf, "außerhalb der Zeichnung"});
    }
    for (TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TImportedDrawing read = Read(c.Emf);
        EXPECT_TRUE(read.Figures.empty());
        EXPECT_TRUE(read.Refusal.contains(QString::fromUtf8(c.Reason))) << read.Refusal.toStdString();
        EXPECT_TRUE(read.Refusal.endsWith(QStringLiteral("Es wurde nichts importiert.")));
    }
}

TEST(MetafileImportTest, ASizelessHeaderStillImportsMetricDrawings) {
    // Millimetre modes need no device size.
    THandEmf emf({0, 0, 0, 0}, {0, 0, 0, 0});
    emf.Record(EMR_SETMAPMODE, {MM_HIMETRIC});
    Line(emf, 0, 0, 1000, 500);
    const TImportedDrawing read = Read(emf);
    ASSERT_TRUE(read.Refusal.isEmpty());
    ASSERT_EQ(read.Figures.size(), 1u);
    EXPECT_EQ(read.Figures[0].Points[1], DoublePoint(10, 5));
}

TEST(MetafileImportTest, MoreFiguresThanTheLimitRefuseTheMetafile) {
    for (const std::size_t lines : {kMaxImportFigures, kMaxImportFigures + 1}) {
        THandEmf emf = TenPerMM();
        for (std::size_t i = 0; i < lines; ++i) emf.Record(EMR_LINETO, {static_cast<std::int32_t>(i % 100), 7});
        const TImportedDrawing read = Read(emf);
        if (lines == kMaxImportFigures) {
            EXPECT_TRUE(read.Refusal.isEmpty());
            EXPECT_EQ(read.Figures.size(), kMaxImportFigures);
        } else {
            EXPECT_TRUE(read.Figures.empty());
            EXPECT_EQ(read.Refusal,
                      QStringLiteral("Das Metafile ergibt mehr als 10000 Figuren. Es wurde nichts importiert."));
        }
    }
}

TEST(MetafileImportTest, RecordsTooShortForTheirCountsAreSkipped) {
    THandEmf emf = TenPerMM();
    emf.Record(EMR_SETMAPMODE, {MM_LOMETRIC});
    // 1000 points announced, two present.
    TBytes points;
    points.I32s({0, 0, 0, 0}).U32(1000).I16s({0, 0, 10, 10});
    emf.Raw(EMR_POLYLINE16, points.Data);
    emf.Record(EMR_RECTANGLE, {0, 0});
    emf.Record(EMR_POLYBEZIER16, {0, 0, 0, 0, 2, 0, 0}); // two points: no curve
    Line(emf, 0, 0, 10, 10);
    const TImportedDrawing read = Read(emf);
    ASSERT_TRUE(read.Refusal.isEmpty());
    ASSERT_EQ(read.Figures.size(), 1u);
    EXPECT_EQ(read.Figures[0].Kind, TImportedKind::Line);
}
