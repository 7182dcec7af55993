// Each drawing record the converter knows, built byte by byte, and the
// entities it becomes; the mapping and state records around them.
#include "DxfWriterTestSupport.h"

#include "metafile/EmfBuilder.h"

#include <QPoint>
#include <gtest/gtest.h>

#include <functional>

using namespace DxfTest;
using namespace Emf;

namespace {

std::string Convert(const std::function<void(TEmfBuilder&)>& build, bool hundredths = true) {
    TEmfBuilder b;
    build(b);
    Dxf::TDxDXFExport exporter;
    exporter.Hundredths = hundredths;
    exporter.LineWeightFactor = 0.3;
    EXPECT_TRUE(exporter.ConvertBytes(b.Finish({})));
    return exporter.FileText();
}

std::vector<std::string> Kinds(const std::string& text) {
    std::vector<std::string> kinds;
    for (const TEntity& e : Entities(text))
        kinds.push_back(e.Kind);
    return kinds;
}

void SolidBrush(TEmfBuilder& b, std::uint32_t index, std::uint32_t color, std::uint32_t style = BS_SOLID,
                std::uint32_t hatch = 0) {
    b.Begin(EMR_CREATEBRUSHINDIRECT);
    b.Out().U32(index);
    b.Out().U32(style);
    b.Out().U32(color);
    b.Out().U32(hatch);
    b.End();
    b.U32Record(EMR_SELECTOBJECT, index);
}

void Pen(TEmfBuilder& b, std::uint32_t index, std::uint32_t style, std::int32_t width, std::uint32_t color) {
    b.Begin(EMR_CREATEPEN);
    b.Out().U32(index);
    b.Out().U32(style);
    b.Out().I32(width);
    b.Out().I32(0);
    b.Out().U32(color);
    b.End();
    b.U32Record(EMR_SELECTOBJECT, index);
}

const std::vector<QPoint> kTriangle = {{0, 0}, {1000, 0}, {0, 1000}};

} // namespace

TEST(DxfWriterRecords, EachDrawingRecordAndItsEntities) {
    struct TCase {
        const char* Name;
        std::function<void(TEmfBuilder&)> Build;
        std::vector<std::string> Kinds;
    };
    const TCase cases[] = {
        {"polyline",
         [](TEmfBuilder& b) { b.Points(EMR_POLYLINE, EMR_POLYLINE16, {}, kTriangle); },
         {"LWPOLYLINE"}},
        {"polyline 32",
         [](TEmfBuilder& b) {
             const std::vector<QPoint> far = {{0, 0}, {100000, 0}, {0, 100000}};
             b.Points(EMR_POLYLINE, EMR_POLYLINE16, {}, far);
         },
         {"LWPOLYLINE"}},
        {"polygon without brush",
         [](TEmfBuilder& b) { b.Points(EMR_POLYGON, EMR_POLYGON16, {}, kTriangle); },
         {"LWPOLYLINE"}},
        {"polygon with brush",
         [](TEmfBuilder& b) {
             SolidBrush(b, 1, 0x0000FF);
             b.Points(EMR_POLYGON, EMR_POLYGON16, {}, kTriangle);
         },
         {"LWPOLYLINE", "HATCH"}},
        {"polypolygon",
         [](TEmfBuilder& b) {
             SolidBrush(b, 1, 0x0000FF);
             const std::uint32_t counts[] = {3, 3};
             const std::vector<QPoint> pts = {{0, 0}, {100, 0}, {0, 100}, {500, 500}, {600, 500}, {500, 600}};
             b.PolyPoints(EMR_POLYPOLYGON, EMR_POLYPOLYGON16, {}, counts, pts);
         },
         {"LWPOLYLINE", "LWPOLYLINE", "HATCH"}},
        {"polypolyline",
         [](TEmfBuilder& b) {
             const std::uint32_t counts[] = {2, 2};
             const std::vector<QPoint> pts = {{0, 0}, {100, 0}, {0, 100}, {500, 500}};
             b.PolyPoints(EMR_POLYPOLYLINE, EMR_POLYPOLYLINE16, {}, counts, pts);
         },
         {"LWPOLYLINE", "LWPOLYLINE"}},
        {"polylineto",
         [](TEmfBuilder& b) {
             b.PointRecord(EMR_MOVETOEX, 5, 5);
             b.Points(EMR_POLYLINETO, EMR_POLYLINETO16, {}, kTriangle);
             b.PointRecord(EMR_LINETO, 7, 7);
         },
         {"LWPOLYLINE", "LINE"}},
        {"polybezierto",
         [](TEmfBuilder& b) {
             b.PointRecord(EMR_MOVETOEX, 5, 5);
             const std::vector<QPoint> pts = {{100, 0}, {200, 0}, {300, 300}};
             b.Points(EMR_POLYBEZIERTO, EMR_POLYBEZIERTO16, {}, pts);
         },
         {"SPLINE"}},
        {"bezier with a wrong count",
         [](TEmfBuilder& b) { b.Points(EMR_POLYBEZIER, EMR_POLYBEZIER16, {}, kTriangle); },
         {"LWPOLYLINE"}},
        {"rectangle",
         [](TEmfBuilder& b) {
             b.RectRecord(EMR_RECTANGLE, {0, 0, 100, 100});
         },
         {"LWPOLYLINE"}},
        {"ellipse with brush",
         [](TEmfBuilder& b) {
             SolidBrush(b, 1, 0x00FF00);
             b.RectRecord(EMR_ELLIPSE, {0, 0, 200, 100});
         },
         {"ELLIPSE", "HATCH"}},
        {"round rectangle",
         [](TEmfBuilder& b) {
             b.Begin(EMR_ROUNDRECT);
             b.Rect32({0, 0, 1000, 500});
             b.Out().I32(200);
             b.Out().I32(200);
             b.End();
         },
         {"LWPOLYLINE", "LWPOLYLINE", "LWPOLYLINE", "LWPOLYLINE", "ARC", "ARC", "ARC", "ARC"}},
        {"arc",
         [](TEmfBuilder& b) {
             b.ArcRecord(EMR_ARC, {0, 0, 100, 100}, {100, 50}, {50, 0});
         },
         {"ARC"}},
        {"elliptic arc",
         [](TEmfBuilder& b) {
             b.ArcRecord(EMR_ARC, {0, 0, 200, 100}, {200, 50}, {100, 0});
         },
         {"ELLIPSE"}},
        {"chord",
         [](TEmfBuilder& b) {
             b.ArcRecord(EMR_CHORD, {0, 0, 100, 100}, {100, 50}, {50, 0});
         },
         {"ARC", "LWPOLYLINE"}},
        {"pie",
         [](TEmfBuilder& b) {
             b.ArcRecord(EMR_PIE, {0, 0, 100, 100}, {100, 50}, {50, 0});
         },
         {"ARC", "LWPOLYLINE"}},
        {"arcto",
         [](TEmfBuilder& b) {
             b.PointRecord(EMR_MOVETOEX, 0, 0);
             b.ArcRecord(EMR_ARCTO, {0, 0, 100, 100}, {100, 50}, {50, 0});
             b.PointRecord(EMR_LINETO, 0, 0);
         },
         {"LWPOLYLINE", "ARC", "LINE"}},
        {"anglearc",
         [](TEmfBuilder& b) {
             b.PointRecord(EMR_MOVETOEX, 0, 0);
             b.Begin(EMR_ANGLEARC);
             b.Out().I32(500);
             b.Out().I32(500);
             b.Out().U32(100);
             b.Out().F32(0);
             b.Out().F32(90);
             b.End();
         },
         {"LWPOLYLINE", "ARC"}},
        {"pixel",
         [](TEmfBuilder& b) {
             b.Begin(EMR_SETPIXELV);
             b.Out().I32(10);
             b.Out().I32(20);
             b.Out().U32(0x0000FF);
             b.End();
         },
         {"POINT"}},
        {"null pen draws no outlines",
         [](TEmfBuilder& b) {
             b.U32Record(EMR_SELECTOBJECT, kStockObject | NULL_PEN);
             b.PointRecord(EMR_LINETO, 100, 100);
             b.RectRecord(EMR_ELLIPSE, {0, 0, 100, 100});
         },
         {}},
        {"unknown records are ignored",
         [](TEmfBuilder& b) {
             b.Simple(EMR_BEGINPATH);
             b.U32Record(EMR_SETBKMODE, 1);
             b.Simple(EMR_ENDPATH);
         },
         {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Kinds(Convert(c.Build)), c.Kinds) << c.Name;
}

TEST(DxfWriterRecords, ArcsRunCounterClockwiseWithYUp) {
    // From the radial through (100, 50) (east) to the one through (50, 0)
    // (north on the page): 0° to 90°; chord and pie close it.
    const auto entities = Entities(Convert([](TEmfBuilder& b) {
        b.ArcRecord(EMR_PIE, {0, 0, 100, 100}, {100, 50}, {50, 0});
    }));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].First(50), "0");
    EXPECT_EQ(entities[0].First(51), "90");
    EXPECT_EQ(entities[1].All(10), (std::vector<std::string>{"0.5", "0.5", "1"}));
    EXPECT_EQ(entities[1].All(20), (std::vector<std::string>{"0", "-0.5", "-0.5"}));
    // An elliptic arc's parameters: the same quarter of a 2 × 1 ellipse.
    const auto ellipse = Entities(Convert([](TEmfBuilder& b) {
        b.ArcRecord(EMR_ARC, {0, 0, 200, 100}, {200, 50}, {100, 0});
    }));
    ASSERT_EQ(ellipse.size(), 1u);
    EXPECT_EQ(ellipse[0].First(41), "0");
    EXPECT_EQ(ellipse[0].First(42), "1.5707963267949");
}

TEST(DxfWriterRecords, MappingRecordsMoveAndScale) {
    const auto entities = Entities(Convert([](TEmfBuilder& b) {
        b.U32Record(EMR_SETMAPMODE, MM_ANISOTROPIC);
        b.PointRecord(EMR_SETWINDOWEXTEX, 10, 10);
        b.PointRecord(EMR_SETVIEWPORTEXTEX, 20, 30);
        b.PointRecord(EMR_SETWINDOWORGEX, 100, 100);
        b.PointRecord(EMR_MOVETOEX, 100, 100);
        b.PointRecord(EMR_LINETO, 150, 200);
        b.Simple(EMR_SAVEDC);
        b.Begin(EMR_MODIFYWORLDTRANSFORM);
        for (const float v : {1.0f, 0.0f, 0.0f, 1.0f, 50.0f, 0.0f})
            b.Out().F32(v);
        b.Out().U32(MWT_LEFTMULTIPLY);
        b.End();
        b.PointRecord(EMR_MOVETOEX, 100, 100);
        b.PointRecord(EMR_LINETO, 100, 110);
        b.U32Record(EMR_RESTOREDC, static_cast<std::uint32_t>(-1));
        b.PointRecord(EMR_MOVETOEX, 100, 100);
        b.PointRecord(EMR_LINETO, 100, 110);
    }));
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[0].All(10), std::vector<std::string>{"0"});
    EXPECT_EQ(entities[0].All(11), std::vector<std::string>{"1"});
    EXPECT_EQ(entities[0].All(21), std::vector<std::string>{"-3"});
    EXPECT_EQ(entities[1].All(10), std::vector<std::string>{"1"}); // moved 50 units, twice as wide
    EXPECT_EQ(entities[1].All(21), std::vector<std::string>{"-0.3"});
    EXPECT_EQ(entities[2].All(10), std::vector<std::string>{"0"}); // the transform went with the saved state
}

TEST(DxfWriterRecords, HatchStylesAsPatterns) {
    struct TCase {
        std::uint32_t Hatch;
        const char* Name;
        std::vector<std::string> Angles, OffsetX, OffsetY;
    };
    const std::string s = "0.0500000007450581";
    const TCase cases[] = {
        {0, "LINE", {"0"}, {"0"}, {s}},
        {1, "LINE", {"90"}, {"-" + s}, {"0"}},
        {2, "ANSI31", {"135"}, {"-" + s}, {"-" + s}},
        {3, "ANSI31", {"45"}, {"-" + s}, {s}},
        {4, "NET", {"0", "90"}, {"0", "-" + s}, {s, s}},
        {5, "ANSI37", {"45", "135"}, {"-" + s, "-" + s}, {s, "-" + s}},
    };
    for (const TCase& c : cases) {
        const auto entities = Entities(Convert([&](TEmfBuilder& b) {
            b.U32Record(EMR_SELECTOBJECT, kStockObject | NULL_PEN);
            SolidBrush(b, 1, 0xFF0000, BS_HATCHED, c.Hatch);
            b.RectRecord(EMR_RECTANGLE, {0, 0, 100, 100});
        }));
        ASSERT_EQ(entities.size(), 1u) << c.Hatch;
        const TEntity& h = entities[0];
        EXPECT_EQ(h.First(2), c.Name);
        EXPECT_EQ(h.First(70), "0");
        EXPECT_EQ(h.First(78), std::to_string(c.Angles.size()));
        EXPECT_EQ(h.All(53), c.Angles) << c.Hatch;
        EXPECT_EQ(h.All(45), c.OffsetX) << c.Hatch;
        EXPECT_EQ(h.All(46), c.OffsetY) << c.Hatch;
        EXPECT_EQ(h.All(79), std::vector<std::string>(c.Angles.size(), "0"));
    }
}

TEST(DxfWriterRecords, PenObjectsAndTheirDeletion) {
    const auto entities = Entities(Convert([](TEmfBuilder& b) {
        Pen(b, 1, PS_DASHDOT, 3, 0x00FF00);
        b.PointRecord(EMR_LINETO, 100, 0);
        b.U32Record(EMR_SELECTOBJECT, kStockObject | BLACK_PEN);
        b.U32Record(EMR_DELETEOBJECT, 1);
        b.U32Record(EMR_SELECTOBJECT, 1);  // deleted: ignored, the black pen stays
        b.U32Record(EMR_SELECTOBJECT, 99); // never created
        b.PointRecord(EMR_LINETO, 200, 0);
    }));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].First(62), "3");
    EXPECT_EQ(entities[0].First(6), "_DASHDOT");
    EXPECT_EQ(entities[0].First(370), "90");
    EXPECT_EQ(entities[1].First(62), "7");
    EXPECT_EQ(entities[1].First(6), "Continuous");
    EXPECT_FALSE(entities[1].Has(370));
}

TEST(DxfWriterRecords, DamagedRecordsConvertWhatIsSound) {
    // Saved states nested far too deep, a restore to a level that was never
    // saved, short point lists and object numbers out of range.
    const auto entities = Entities(Convert([](TEmfBuilder& b) {
        for (int i = 0; i < 20000; ++i)
            b.Simple(EMR_SAVEDC);
        b.U32Record(EMR_RESTOREDC, static_cast<std::uint32_t>(-30000));
        b.U32Record(EMR_RESTOREDC, 50000);
        b.Begin(EMR_POLYLINE16);
        b.Rect32({});
        b.Out().U32(1000000); // far more points than the record holds
        b.Out().I16(0);
        b.Out().I16(0);
        b.End();
        b.Begin(EMR_POLYPOLYGON16);
        b.Rect32({});
        b.Out().U32(0x40000000); // polygon count beyond the record
        b.Out().U32(3);
        b.End();
        b.U32Record(EMR_SELECTOBJECT, 0x7FFFFFFF);
        b.U32Record(EMR_DELETEOBJECT, 0x7FFFFFFF);
        Pen(b, 0x7FFFFFF0, PS_DASH, 1, 0x0000FF); // an object number far beyond the table: not kept
        b.PointRecord(EMR_MOVETOEX, 0, 0);
        b.PointRecord(EMR_LINETO, 100, 100);
    }));
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].Kind, "LINE");
    EXPECT_EQ(entities[0].First(62), "7");
}
