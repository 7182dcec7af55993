// Drawing records as entities: coordinates, colours, linetypes, lineweights,
// splines, fills and their clipping, text, and records that must not reach
// the file.
#include "DxfWriterTestSupport.h"

#include "metafile/EmfBuilder.h"

#include <QPoint>
#include <gtest/gtest.h>

#include <limits>

using namespace DxfTest;

namespace {

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

std::vector<std::string> Values(const std::vector<TEntity>& entities, const std::string& kind, int code) {
    std::vector<std::string> values;
    for (const TEntity& e : entities)
        if (e.Kind == kind) values.push_back(e.First(code));
    return values;
}

} // namespace

TEST(DxfWriterConvert, LineInMillimetresWithYUp) {
    const std::string text = ExportDrawn([](TCanvas& c) { Line(c, 100, 250, 3000, 4001); });
    const auto entities = Entities(text);
    ASSERT_EQ(entities.size(), 1u);
    const TEntity& line = entities[0];
    EXPECT_EQ(line.Kind, "LINE");
    EXPECT_EQ(line.First(5), "20");
    EXPECT_EQ(line.First(100), "AcDbEntity");
    EXPECT_EQ(line.All(100), (std::vector<std::string>{"AcDbEntity", "AcDbLine"}));
    EXPECT_EQ(line.First(8), "0");
    EXPECT_EQ(line.All(10), std::vector<std::string>{"1"});
    EXPECT_EQ(line.All(20), std::vector<std::string>{"-2.5"});
    EXPECT_EQ(line.All(11), std::vector<std::string>{"30"});
    EXPECT_EQ(line.All(21), std::vector<std::string>{"-40.01"});
    EXPECT_EQ(line.First(6), "Continuous");
    // The extents follow what was written.
    EXPECT_NE(text.find("$LIMMIN\n 10\n1\n 20\n-40.0099983215332\n"), std::string::npos);
    EXPECT_NE(text.find("$LIMMAX\n 10\n30\n 20\n-2.5\n"), std::string::npos);
}

TEST(DxfWriterConvert, PenColoursBecomeColourNumbers) {
    struct TCase {
        TColor Color;
        const char* Number;
    };
    const TCase cases[] = {{0x0000FF, "1"}, {0x000000, "7"}, {0xFFFFFF, "255"}, {0xFF0000, "5"}};
    const std::string text = ExportDrawn([&](TCanvas& c) {
        int y = 0;
        for (const TCase& k : cases) {
            c.SetPen({k.Color, 1, TPenStyle::psSolid});
            Line(c, 0, y, 1000, y);
            y += 100;
        }
    });
    std::vector<std::string> expected;
    for (const TCase& k : cases)
        expected.push_back(k.Number);
    EXPECT_EQ(Values(Entities(text), "LINE", 62), expected);
}

TEST(DxfWriterConvert, EachDashStyleMakesOneLinetypeRecord) {
    const std::string text = ExportDrawn([](TCanvas& c) {
        c.SetPen({0, 1, TPenStyle::psDash});
        for (int i = 0; i < 5; ++i)
            Line(c, 0, i * 100, 1000, i * 100);
        c.SetPen({0, 1, TPenStyle::psDashDotDot});
        Line(c, 0, 900, 1000, 900);
        c.SetPen({0, 1, TPenStyle::psDash});
        Line(c, 0, 1000, 1000, 1000);
    });
    const auto tables = Records(text, "TABLES");
    std::vector<std::string> names;
    for (const TEntity& r : tables)
        if (r.Kind == "LTYPE") names.push_back(r.First(2));
    EXPECT_EQ(names, (std::vector<std::string>{"BYBLOCK", "BYLAYER", "Continuous", "_DASH", "_DASHDOTDOT"}));
    for (const TEntity& r : tables) {
        if (r.First(2) == "_DASH") {
            EXPECT_EQ(r.All(49), (std::vector<std::string>{"8", "-2"}));
        }
        if (r.First(2) == "_DASHDOTDOT") {
            EXPECT_EQ(r.All(49), (std::vector<std::string>{"8", "-2", "2", "-2", "2", "-2"}));
        }
    }
    EXPECT_EQ(Values(Entities(text), "LINE", 6), (std::vector<std::string>{"_DASH", "_DASH", "_DASH", "_DASH",
                                                                           "_DASH", "_DASHDOTDOT", "_DASH"}));
}

TEST(DxfWriterConvert, PenWidthsAsLineweights) {
    const int widths[] = {0, 1, 8};
    const std::string text = ExportDrawn([&](TCanvas& c) {
        for (const int w : widths) {
            c.SetPen({0, w, TPenStyle::psSolid});
            Line(c, 0, w * 100, 1000, w * 100);
        }
    });
    EXPECT_EQ(Values(Entities(text), "LINE", 370), (std::vector<std::string>{"", "30", "211"}));
}

TEST(DxfWriterConvert, WhiteFillCutsAwayWhatLiesUnderIt) {
    const std::string text = ExportDrawn([](TCanvas& c) {
        Line(c, 0, 0, 10000, 0);                      // crosses the fill
        Line(c, 2500, -500, 3500, 500);               // wholly under it
        Line(c, 0, 5000, 10000, 5000);                // far from it
        c.SetBrush({0x0000FF, TBrushStyle::bsSolid}); // a red fill does not erase
        c.SetPen({0, 0, TPenStyle::psClear});
        c.Rectangle(6000, -1000, 7000, 1000);
        c.SetBrush({0xFFFFFF, TBrushStyle::bsSolid});
        c.Rectangle(2000, -1000, 4000, 1000);
        c.SetFont(TFontSpec{});
        c.TextOut(2100, -900, QStringLiteral("Text"));
    });
    const auto entities = Entities(text);
    std::vector<std::string> kinds;
    for (const TEntity& e : entities)
        kinds.push_back(e.Kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"LINE", "LINE", "LINE", "HATCH", "MTEXT"}));
    // The crossing line in two pieces, the rest kept, the white fill gone, the red one and the text kept.
    EXPECT_EQ(Values(entities, "LINE", 10), (std::vector<std::string>{"0", "40", "0"}));
    EXPECT_EQ(Values(entities, "LINE", 11), (std::vector<std::string>{"20", "100", "100"}));
    EXPECT_EQ(Values(entities, "HATCH", 62), std::vector<std::string>{"1"});
    // Without the option the white fill is written and nothing is cut.
    const auto unclipped = Entities(ExportDrawn(
        [](TCanvas& c) {
            Line(c, 0, 0, 10000, 0);
            c.SetBrush({0xFFFFFF, TBrushStyle::bsSolid});
            c.Rectangle(2000, -1000, 4000, 1000);
        },
        true, false));
    EXPECT_EQ(Count(unclipped, "LINE"), 1);
    EXPECT_EQ(Count(unclipped, "HATCH"), 1);
}

TEST(DxfWriterConvert, WhiteFillKeepsTheOutlineOnItsEdge) {
    const auto entities = Entities(ExportDrawn([](TCanvas& c) {
        c.SetBrush({0xFFFFFF, TBrushStyle::bsSolid});
        c.Rectangle(0, 0, 1000, 1000);
    }));
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].Kind, "LWPOLYLINE");
    EXPECT_EQ(entities[0].First(90), "5");
    EXPECT_EQ(entities[0].All(10), (std::vector<std::string>{"0", "10", "10", "0", "0"}));
    EXPECT_EQ(entities[0].All(20), (std::vector<std::string>{"0", "0", "-10", "-10", "0"}));
}

TEST(DxfWriterConvert, BezierPiecesBecomeASplineWithFourfoldKnots) {
    const std::vector<QPoint> points = {{0, 0},     {100, 0}, {200, 100}, {300, 100},
                                        {400, 100}, {500, 0}, {600, 0}};
    const auto entities = Entities(ExportDrawn([&](TCanvas& c) { c.PolyBezier(points); }));
    ASSERT_EQ(entities.size(), 1u);
    const TEntity& s = entities[0];
    EXPECT_EQ(s.Kind, "SPLINE");
    EXPECT_EQ(s.First(70), "8");
    EXPECT_EQ(s.First(71), "3");
    EXPECT_EQ(s.First(72), "12");
    EXPECT_EQ(s.First(73), "8");
    EXPECT_EQ(s.First(74), "0");
    EXPECT_EQ(s.First(42), "1E-7");
    EXPECT_EQ(s.First(43), "1E-7");
    EXPECT_EQ(s.All(40), (std::vector<std::string>{"0", "0", "0", "0", "0.125", "0.125", "0.125", "0.125",
                                                   "1", "1", "1", "1"}));
    EXPECT_EQ(s.All(10), (std::vector<std::string>{"0", "1", "2", "3", "3", "4", "5", "6"}));
    EXPECT_EQ(s.All(20), (std::vector<std::string>{"0", "0", "-1", "-1", "-1", "-1", "0", "0"}));
    EXPECT_EQ(s.All(210), std::vector<std::string>{"0"});
    EXPECT_EQ(s.All(230), std::vector<std::string>{"1"});
}

TEST(DxfWriterConvert, SplineKnotsAccumulateInSinglePrecision) {
    std::vector<QPoint> points;
    for (int i = 0; i < 10; ++i)
        points.push_back({i * 100, (i % 2) * 100}); // k = 3, m = 12
    const auto entities = Entities(ExportDrawn([&](TCanvas& c) { c.PolyBezier(points); }));
    ASSERT_EQ(entities.size(), 1u);
    const auto knots = entities[0].All(40);
    ASSERT_EQ(knots.size(), 16u);
    EXPECT_EQ(knots[4], "0.0833333358168602");
    EXPECT_EQ(knots[8], "0.16666667163372");
    EXPECT_EQ(knots[12], "1");
}

TEST(DxfWriterConvert, FillsAsHatches) {
    const std::string text = ExportDrawn([](TCanvas& c) {
        c.SetPen({0, 0, TPenStyle::psClear});
        c.SetBrush({0x0000FF, TBrushStyle::bsSolid});
        c.Rectangle(0, 0, 1000, 500);
        c.SetBrush({0x00FF00, TBrushStyle::bsCross});
        c.Ellipse(0, 0, 1000, 1000);
        c.SetBrush({0xFF0000, TBrushStyle::bsFDiagonal});
        c.Ellipse(0, 0, 2000, 1000);
    });
    const auto entities = Entities(text);
    ASSERT_EQ(entities.size(), 3u);
    const TEntity& solid = entities[0];
    EXPECT_EQ(solid.First(2), "SOLID");
    EXPECT_EQ(solid.First(70), "1");
    EXPECT_EQ(solid.First(62), "1");
    EXPECT_EQ(solid.First(91), "1");
    EXPECT_EQ(solid.First(93), "4");
    EXPECT_EQ(solid.All(72), (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_EQ(solid.All(11), (std::vector<std::string>{"10", "10", "0", "0"}));
    EXPECT_EQ(solid.All(210), std::vector<std::string>{"0"});
    EXPECT_FALSE(solid.Has(78));
    EXPECT_EQ(solid.First(98), "1");

    const TEntity& net = entities[1];
    EXPECT_EQ(net.First(2), "NET");
    EXPECT_EQ(net.First(70), "0");
    EXPECT_EQ(net.First(72), "2");
    EXPECT_EQ(net.First(40), "5");
    EXPECT_EQ(net.First(78), "2");
    EXPECT_EQ(net.All(53), (std::vector<std::string>{"0", "90"}));
    EXPECT_EQ(net.All(45), (std::vector<std::string>{"0", "-0.0500000007450581"}));
    EXPECT_EQ(net.All(46), (std::vector<std::string>{"0.0500000007450581", "0.0500000007450581"}));
    EXPECT_EQ(net.First(41), "1");

    const TEntity& ansi = entities[2];
    EXPECT_EQ(ansi.First(2), "ANSI31");
    EXPECT_EQ(ansi.First(72), "3");
    EXPECT_EQ(ansi.All(11), std::vector<std::string>{"10"});
    EXPECT_EQ(ansi.All(40), std::vector<std::string>{"0.5"});
    EXPECT_EQ(ansi.All(53), std::vector<std::string>{"135"});
}

TEST(DxfWriterConvert, PatternSpacingWithoutHundredthsUsesTheScaleBase) {
    const auto entities = Entities(ExportDrawn(
        [](TCanvas& c) {
            c.SetBrush({0, TBrushStyle::bsHorizontal});
            c.Rectangle(0, 0, 1000, 500);
        },
        false));
    const TEntity* hatch = nullptr;
    for (const TEntity& e : entities)
        if (e.Kind == "HATCH") hatch = &e;
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->First(2), "LINE");
    EXPECT_EQ(hatch->All(46), std::vector<std::string>{"15"});
}

TEST(DxfWriterConvert, HatchBoundariesAreCleaned) {
    // A spike back to the point two before is dropped; a path of two points
    // is no fill at all.
    const std::vector<QPoint> spiky = {{0, 0}, {1000, 0}, {0, 0}, {1000, 1000}, {0, 1000}};
    const std::vector<QPoint> flat = {{0, 0}, {1000, 0}};
    const auto entities = Entities(ExportDrawn([&](TCanvas& c) {
        c.SetPen({0, 0, TPenStyle::psClear});
        c.SetBrush({0x0000FF, TBrushStyle::bsSolid});
        c.Polygon(spiky);
        c.Polygon(flat);
    }));
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].First(93), "4");
    EXPECT_EQ(entities[0].All(10), (std::vector<std::string>{"0", "0", "10", "10", "0", "0"}));
}

TEST(DxfWriterConvert, CirclesEllipsesAndArcs) {
    const auto entities = Entities(ExportDrawn([](TCanvas& c) {
        c.SetBrush({0, TBrushStyle::bsClear});
        c.Ellipse(0, 0, 1000, 1000);
        c.Ellipse(0, 0, 2000, 1000);
        c.Arc(0, 0, 1000, 1000, 1000, 500, 500, 0); // a quarter from 0° to 90°
    }));
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[0].Kind, "CIRCLE");
    EXPECT_EQ(entities[0].First(10), "5");
    EXPECT_EQ(entities[0].First(20), "-5");
    EXPECT_EQ(entities[0].First(40), "5");
    EXPECT_EQ(entities[1].Kind, "ELLIPSE");
    EXPECT_EQ(entities[1].First(11), "10");
    EXPECT_EQ(entities[1].First(21), "0");
    EXPECT_EQ(entities[1].First(40), "0.5");
    EXPECT_FALSE(entities[1].Has(41));
    EXPECT_EQ(entities[2].Kind, "ARC");
    EXPECT_EQ(entities[2].All(100), (std::vector<std::string>{"AcDbEntity", "AcDbCircle", "AcDbArc"}));
    EXPECT_EQ(entities[2].First(50), "0");
    EXPECT_EQ(entities[2].First(51), "90");
}

TEST(DxfWriterConvert, TextAsMText) {
    const auto entities = Entities(ExportDrawn([](TCanvas& c) {
        TFontSpec font;
        font.Name = QStringLiteral("Arial");
        font.Height = -500;
        font.Bold = true;
        font.Color = 0x0000FF;
        c.SetFont(font);
        c.TextOut(1000, 2000, QString::fromUtf8("Maß \\ 5€ {x}"));
    }));
    ASSERT_EQ(entities.size(), 1u);
    const TEntity& t = entities[0];
    EXPECT_EQ(t.Kind, "MTEXT");
    EXPECT_EQ(t.First(10), "10");
    EXPECT_EQ(t.First(20), "-20");
    EXPECT_EQ(t.First(40), "5");
    EXPECT_EQ(t.First(62), "1");
    EXPECT_EQ(t.First(71), "1");
    EXPECT_EQ(t.First(1), "{\\fArial|b1|i0;Ma\xDF \\\\ 5\\U+20AC \\{x\\}}");
    EXPECT_EQ(t.First(7), "STANDARD");
    EXPECT_FALSE(t.Has(50));
}

TEST(DxfWriterConvert, NonFiniteCoordinatesNeverReachTheFile) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float bad : {inf, nan}) {
        Emf::TEmfBuilder b;
        b.PointRecord(Emf::EMR_MOVETOEX, 0, 0);
        b.PointRecord(Emf::EMR_LINETO, 100, 100); // sound
        b.Begin(Emf::EMR_SETWORLDTRANSFORM);
        for (const float v : {bad, 0.0f, 0.0f, bad, 0.0f, 0.0f})
            b.Out().F32(v);
        b.End();
        b.PointRecord(Emf::EMR_LINETO, 2000000000, 2000000000);
        b.RectRecord(Emf::EMR_ELLIPSE, {0, 0, 2000000000, 2000000000});
        const std::vector<std::uint8_t> bytes = b.Finish({});
        Dxf::TDxDXFExport exporter;
        exporter.Hundredths = true;
        ASSERT_TRUE(exporter.ConvertBytes(bytes));
        const std::string text = exporter.FileText();
        const auto entities = Entities(text);
        EXPECT_EQ(Count(entities, "LINE"), 1) << bad;
        for (const char* word : {"inf", "nan", "INF", "NAN"})
            EXPECT_EQ(text.find(word), std::string::npos) << word;
    }
}

TEST(DxfWriterConvert, StockObjectsSelectTheirColourNumbers) {
    struct TCase {
        std::uint32_t Stock;
        const char* Kind;
        const char* Color; // empty: nothing drawn
    };
    const TCase cases[] = {{Emf::WHITE_BRUSH, "HATCH", "255"},    {Emf::LTGRAY_BRUSH, "HATCH", "254"},
                           {Emf::GRAY_BRUSH, "HATCH", "8"},       {Emf::DKGRAY_BRUSH, "HATCH", "251"},
                           {Emf::BLACK_BRUSH, "HATCH", "7"},      {Emf::NULL_BRUSH, "HATCH", ""},
                           {Emf::WHITE_PEN, "LWPOLYLINE", "255"}, {Emf::BLACK_PEN, "LWPOLYLINE", "7"},
                           {Emf::NULL_PEN, "LWPOLYLINE", ""}};
    for (const TCase& k : cases) {
        Emf::TEmfBuilder b;
        b.U32Record(Emf::EMR_SELECTOBJECT, Emf::kStockObject | Emf::NULL_PEN);
        b.U32Record(Emf::EMR_SELECTOBJECT, Emf::kStockObject | k.Stock);
        b.RectRecord(Emf::EMR_RECTANGLE, {0, 0, 100, 100});
        Dxf::TDxDXFExport exporter;
        ASSERT_TRUE(exporter.ConvertBytes(b.Finish({})));
        const auto entities = Entities(exporter.FileText());
        const std::vector<std::string> colors = Values(entities, k.Kind, 62);
        if (*k.Color) {
            EXPECT_EQ(colors, std::vector<std::string>{k.Color}) << k.Stock;
        } else {
            EXPECT_TRUE(colors.empty()) << k.Stock;
        }
    }
}

TEST(DxfWriterConvert, WhiteFillsCutOutlinesOpenInOrder) {
    const std::vector<QPoint> square = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
    const auto entities = Entities(ExportDrawn([&](TCanvas& c) {
        c.SetBrush({0, TBrushStyle::bsClear});
        c.Polygon(square); // a closed outline
        c.MoveTo(0, 5000);
        c.LineTo(10000, 5000); // a line through both fills
        c.SetPen({0, 0, TPenStyle::psClear});
        c.SetBrush({0xFFFFFF, TBrushStyle::bsSolid});
        c.Rectangle(4000, -1000, 6000, 1000); // over the outline's bottom edge
        c.Rectangle(2000, 4000, 3000, 6000);  // over the line only
        c.SetPen({0x0000FF, 0, TPenStyle::psSolid});
        c.MoveTo(2500, 4500);
        c.LineTo(2600, 4500); // drawn after: stays
    }));
    std::vector<std::string> kinds;
    for (const TEntity& e : entities)
        kinds.push_back(e.Kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"LWPOLYLINE", "LINE", "LINE", "LINE"}));
    ASSERT_EQ(entities.size(), 4u);
    // The outline opened at the cut and running once around.
    EXPECT_EQ(entities[0].First(70), "0");
    EXPECT_EQ(entities[0].All(10), (std::vector<std::string>{"60", "100", "100", "0", "0", "40"}));
    EXPECT_EQ(entities[0].All(20), (std::vector<std::string>{"0", "0", "-100", "-100", "0", "0"}));
    EXPECT_EQ(entities[1].All(11), std::vector<std::string>{"20"});
    EXPECT_EQ(entities[2].All(10), std::vector<std::string>{"30"});
    EXPECT_EQ(entities[3].First(62), "1");
}

TEST(DxfWriterConvert, LineScaleFactorOnlyWhenNotOne) {
    for (const float scale : {1.0f, 1.0000001f, 2.5f}) {
        Dxf::TDxDXFExport exporter;
        exporter.Hundredths = true;
        exporter.LineScaleFactor = scale;
        TCanvas& c = exporter.Canvas(1000, 1000);
        Line(c, 0, 0, 100, 100);
        exporter.Convert();
        const auto entities = Entities(exporter.FileText());
        ASSERT_EQ(entities.size(), 1u);
        EXPECT_EQ(entities[0].All(48),
                  scale == 2.5f ? std::vector<std::string>{"2.5"} : std::vector<std::string>{})
            << scale;
    }
}
