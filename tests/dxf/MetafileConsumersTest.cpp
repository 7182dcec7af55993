// The three interpreters of metafile records (the player, the figure import
// and the DXF export) share one walk through the records: the same small
// metafiles, with objects created, selected, deleted and taken from stock,
// and states saved and restored at and beyond the limits, must give each of
// them the same pen and fill for the rectangle drawn last.
#include "DxfWriterTestSupport.h"

#include "document/MetafileImport.h"
#include "dxf/writer/DxfColors.h"
#include "metafile/EmfBuilder.h"
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileWalker.h"
#include "platform/QtCanvas.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace DxfTest;
using namespace Emf;

namespace {

constexpr std::uint32_t kRed = 0x0000FF; // COLORREF: 0x00BBGGRR
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kYellow = 0x00FFFF;

void CreatePen(TEmfBuilder& b, std::uint32_t index, std::uint32_t style, std::uint32_t color) {
    b.Begin(EMR_CREATEPEN);
    b.Out().U32(index);
    b.Out().U32(style);
    b.Out().I32(0); // width 0: one pixel
    b.Out().I32(0);
    b.Out().U32(color);
    b.End();
}

void CreateBrush(TEmfBuilder& b, std::uint32_t index, std::uint32_t color, std::uint32_t style = BS_SOLID) {
    b.Begin(EMR_CREATEBRUSHINDIRECT);
    b.Out().U32(index);
    b.Out().U32(style);
    b.Out().U32(color);
    b.Out().U32(0);
    b.End();
}

void Select(TEmfBuilder& b, std::uint32_t index) {
    b.U32Record(EMR_SELECTOBJECT, index);
}
void Delete(TEmfBuilder& b, std::uint32_t index) {
    b.U32Record(EMR_DELETEOBJECT, index);
}
void Save(TEmfBuilder& b, int times = 1) {
    for (int i = 0; i < times; ++i)
        b.Simple(EMR_SAVEDC);
}
void Restore(TEmfBuilder& b, std::int32_t which) {
    b.U32Record(EMR_RESTOREDC, static_cast<std::uint32_t>(which));
}

// Every case starts with a red pen (object 1) and a blue brush (object 2)
// selected, then its own records, then a rectangle.
struct TWalkCase {
    const char* Name;
    std::function<void(TEmfBuilder&)> Records;
    std::optional<std::uint32_t> Pen;  // outline colour; none: no outline
    std::optional<std::uint32_t> Fill; // fill colour; none: not filled
};

const int kBig = static_cast<int>(kMaxSavedStates) + 10;

std::vector<TWalkCase> Cases() {
    return {
        {"created objects", [](TEmfBuilder&) {}, kRed, kBlue},
        {"a later selection replaces the brush",
         [](TEmfBuilder& b) {
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
         },
         kRed, kGreen},
        {"a deleted object stays selected", [](TEmfBuilder& b) { Delete(b, 2); }, kRed, kBlue},
        {"a deleted object cannot be selected again",
         [](TEmfBuilder& b) {
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Delete(b, 2);
             Select(b, 2);
         },
         kRed, kGreen},
        {"an index is reused after deletion",
         [](TEmfBuilder& b) {
             Delete(b, 2);
             CreateBrush(b, 2, kYellow);
             Select(b, 2);
         },
         kRed, kYellow},
        {"a pen index holding a brush selects the brush",
         [](TEmfBuilder& b) {
             Delete(b, 1);
             CreateBrush(b, 1, kGreen);
             Select(b, 1);
         },
         kRed, kGreen},
        {"stock null brush", [](TEmfBuilder& b) { Select(b, kStockObject | NULL_BRUSH); }, kRed,
         std::nullopt},
        {"stock null pen", [](TEmfBuilder& b) { Select(b, kStockObject | NULL_PEN); }, std::nullopt, kBlue},
        {"stock null pen and brush",
         [](TEmfBuilder& b) {
             Select(b, kStockObject | NULL_PEN);
             Select(b, kStockObject | NULL_BRUSH);
         },
         std::nullopt, std::nullopt},
        {"stock black brush and white pen",
         [](TEmfBuilder& b) {
             Select(b, kStockObject | BLACK_BRUSH);
             Select(b, kStockObject | WHITE_PEN);
         },
         0xFFFFFF, 0x000000},
        {"stock gray brush", [](TEmfBuilder& b) { Select(b, kStockObject | GRAY_BRUSH); }, kRed, 0x808080},
        {"a stock number that names nothing changes nothing",
         [](TEmfBuilder& b) { Select(b, kStockObject | 9); }, kRed, kBlue},
        {"a null pen object",
         [](TEmfBuilder& b) {
             CreatePen(b, 3, PS_NULL, kGreen);
             Select(b, 3);
         },
         std::nullopt, kBlue},
        {"a null brush object",
         [](TEmfBuilder& b) {
             CreateBrush(b, 3, kGreen, BS_NULL);
             Select(b, 3);
         },
         kRed, std::nullopt},
        {"restore one back",
         [](TEmfBuilder& b) {
             Save(b);
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Restore(b, -1);
         },
         kRed, kBlue},
        {"restore by absolute number",
         [](TEmfBuilder& b) {
             Save(b); // state 1: blue
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Save(b); // state 2: green
             Select(b, kStockObject | NULL_BRUSH);
             Restore(b, 1);
         },
         kRed, kBlue},
        {"restore two back",
         [](TEmfBuilder& b) {
             Save(b);
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Save(b);
             Select(b, kStockObject | NULL_BRUSH);
             Restore(b, -2);
         },
         kRed, kBlue},
        {"a relative restore deeper than the saves is ignored",
         [](TEmfBuilder& b) {
             Save(b);
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Restore(b, -2);
         },
         kRed, kGreen},
        {"an absolute restore beyond the saves is ignored",
         [](TEmfBuilder& b) {
             Save(b);
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Restore(b, 2);
         },
         kRed, kGreen},
        {"restore 0 is ignored",
         [](TEmfBuilder& b) {
             Save(b);
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Restore(b, 0);
         },
         kRed, kGreen},
        {"restore without a save is ignored",
         [](TEmfBuilder& b) {
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Restore(b, -1);
         },
         kRed, kGreen},
        {"saves beyond the limit still pair up with their restores",
         [](TEmfBuilder& b) {
             Save(b, kBig);
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Restore(b, -kBig);
         },
         kRed, kBlue},
        {"a restore of a save beyond the limit keeps the state",
         [](TEmfBuilder& b) {
             Save(b, kBig);
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Restore(b, -1);
         },
         kRed, kGreen},
        {"an absolute restore reaches a state kept below the limit",
         [](TEmfBuilder& b) {
             Save(b); // state 1: blue
             CreateBrush(b, 3, kGreen);
             Select(b, 3);
             Save(b, kBig);
             Restore(b, 1);
         },
         kRed, kBlue},
        {"the highest object index",
         [](TEmfBuilder& b) {
             CreateBrush(b, kMaxObjectIndex, kGreen);
             Select(b, kMaxObjectIndex);
         },
         kRed, kGreen},
        {"an object index past the limit makes no object",
         [](TEmfBuilder& b) {
             CreateBrush(b, kMaxObjectIndex + 1, kGreen);
             Select(b, kMaxObjectIndex + 1);
         },
         kRed, kBlue},
        {"object index 0 is the metafile's own",
         [](TEmfBuilder& b) {
             CreateBrush(b, 0, kGreen);
             Select(b, 0);
         },
         kRed, kBlue},
        {"a brush record shorter than its fixed part makes no object",
         [](TEmfBuilder& b) {
             b.Begin(EMR_CREATEBRUSHINDIRECT);
             b.Out().U32(3);
             b.Out().U32(BS_SOLID);
             b.Out().U32(kGreen); // the hatch field is missing
             b.End();
             Select(b, 3);
         },
         kRed, kBlue},
        {"an index without its top bit is no stock object", [](TEmfBuilder& b) { Select(b, NULL_BRUSH); },
         kRed, kBlue},
    };
}

std::vector<std::uint8_t> CaseBytes(const TWalkCase& c) {
    TEmfBuilder b;
    CreatePen(b, 1, PS_SOLID, kRed);
    Select(b, 1);
    CreateBrush(b, 2, kBlue);
    Select(b, 2);
    c.Records(b);
    b.RectRecord(EMR_RECTANGLE, {10, 10, 110, 110});
    THeaderFields fields;
    fields.Bounds = {0, 0, 199, 199};
    fields.Frame = {0, 0, 5000, 5000};
    return b.Finish(fields);
}

TMetafile Load(const std::vector<std::uint8_t>& bytes) {
    TMetafile metafile;
    EXPECT_TRUE(metafile.LoadFromBytes(bytes));
    return metafile;
}

TColor Rgb(std::uint32_t colorRef) {
    return static_cast<TColor>(colorRef & 0xFFFFFF);
}

} // namespace

TEST(MetafileConsumers, PlayerDrawsWithTheWalkedPenAndBrush) {
    for (const TWalkCase& c : Cases()) {
        const TMetafile metafile = Load(CaseBytes(c));
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TQtCanvas canvas(&image);
            canvas.SetPen({0x808080, 1, TPenStyle::psSolid});
            canvas.SetBrush({0x808080, TBrushStyle::bsSolid});
            PlayMetafileAt(canvas, metafile, QPoint(0, 0));
        }
        const TColor inside = QColorToColor(image.pixelColor(60, 60));
        const TColor edge = QColorToColor(image.pixelColor(10, 60));
        EXPECT_EQ(inside, c.Fill ? Rgb(*c.Fill) : 0xFFFFFF) << c.Name;
        EXPECT_EQ(edge, c.Pen ? Rgb(*c.Pen) : (c.Fill ? Rgb(*c.Fill) : 0xFFFFFF)) << c.Name;
    }
}

TEST(MetafileConsumers, ImportGivesTheFigureTheWalkedPenAndBrush) {
    for (const TWalkCase& c : Cases()) {
        TImportPage page;
        const TImportedDrawing read = ReadMetafileFigures(Load(CaseBytes(c)), page);
        ASSERT_TRUE(read.Refusal.isEmpty()) << c.Name;
        ASSERT_EQ(read.Figures.size(), 1u) << c.Name;
        const TImportedFigure& figure = read.Figures[0];
        EXPECT_EQ(figure.Kind, TImportedKind::Rectangle) << c.Name;
        if (c.Pen) {
            EXPECT_EQ(figure.PenStyle, TPenStyle::psSolid) << c.Name;
            EXPECT_EQ(figure.PenColor, Rgb(*c.Pen)) << c.Name;
        } else {
            EXPECT_EQ(figure.PenStyle, TPenStyle::psClear) << c.Name;
        }
        if (c.Fill) {
            EXPECT_EQ(figure.BrushStyle, TBrushStyle::bsSolid) << c.Name;
            EXPECT_EQ(figure.BrushColor, Rgb(*c.Fill)) << c.Name;
        } else {
            EXPECT_EQ(figure.BrushStyle, TBrushStyle::bsClear) << c.Name;
        }
    }
}

TEST(MetafileConsumers, DxfExportWritesTheWalkedPenAndBrush) {
    // The stock objects carry colour numbers of their own.
    const auto number = [](std::uint32_t color) {
        switch (color) {
        case 0xFFFFFF:
            return std::string("255");
        case 0x000000:
            return std::string("7");
        case 0x808080:
            return std::string("8");
        default:
            return std::to_string(Dxf::ColorNumber(color));
        }
    };
    for (const TWalkCase& c : Cases()) {
        Dxf::TDxDXFExport exporter;
        ASSERT_TRUE(exporter.ConvertBytes(CaseBytes(c))) << c.Name;
        const auto entities = Entities(exporter.FileText());
        std::vector<std::string> outlines, fills;
        for (const TEntity& e : entities) {
            if (e.Kind == "HATCH")
                fills.push_back(e.First(62));
            else
                outlines.push_back(e.First(62));
        }
        EXPECT_EQ(outlines, c.Pen ? std::vector<std::string>{number(*c.Pen)} : std::vector<std::string>{})
            << c.Name;
        EXPECT_EQ(fills, c.Fill ? std::vector<std::string>{number(*c.Fill)} : std::vector<std::string>{})
            << c.Name;
    }
}

TEST(MetafileConsumers, StockObjectsHaveTheirPublishedDefinitions) {
    const auto nullBrush = StockObject(NULL_BRUSH);
    ASSERT_TRUE(nullBrush);
    EXPECT_EQ(nullBrush->Kind, TObjectKind::Brush);
    EXPECT_EQ(nullBrush->Brush.Style, BS_NULL);
    EXPECT_EQ(nullBrush->Brush.Color, 0u);
    const auto nullPen = StockObject(NULL_PEN);
    ASSERT_TRUE(nullPen);
    EXPECT_EQ(nullPen->Pen.Style, PS_NULL);
    const auto dcBrush = StockObject(DC_BRUSH);
    ASSERT_TRUE(dcBrush);
    EXPECT_EQ(dcBrush->Brush.Color, 0xFFFFFFu);
    EXPECT_FALSE(StockObject(9));
    EXPECT_FALSE(StockObject(DEFAULT_PALETTE));
    EXPECT_EQ(kMaxObjectIndex, 0xFFFFu);
    EXPECT_EQ(kMaxSavedStates, 256u);
}

TEST(MetafileConsumers, ImportKeepsTheNullBrushColourBlack) {
    // The null stock brush has the zero colour, as GDI's own.
    TEmfBuilder b;
    Select(b, kStockObject | NULL_BRUSH);
    b.RectRecord(EMR_RECTANGLE, {10, 10, 110, 110});
    THeaderFields fields;
    fields.Bounds = {0, 0, 199, 199};
    fields.Frame = {0, 0, 5000, 5000};
    const TImportedDrawing read = ReadMetafileFigures(Load(b.Finish(fields)), TImportPage{});
    ASSERT_EQ(read.Figures.size(), 1u);
    EXPECT_EQ(read.Figures[0].BrushStyle, TBrushStyle::bsClear);
    EXPECT_EQ(read.Figures[0].BrushColor, 0);
}
