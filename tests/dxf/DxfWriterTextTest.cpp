// Text as MTEXT: formatting codes, rotation, attachment, long texts, the
// text styles made for narrowed or widened fonts; and the older file version.
#include "DxfWriterTestSupport.h"

#include "metafile/EmfBuilder.h"

#include <gtest/gtest.h>

using namespace DxfTest;

namespace {

TFontSpec Font(int width = 0) {
    TFontSpec font;
    font.Name = QStringLiteral("Arial");
    font.Height = -400;
    font.Width = width;
    return font;
}

std::vector<TEntity> TableRecords(const std::string& text, const std::string& kind) {
    std::vector<TEntity> records;
    for (const TEntity& r : Records(text, "TABLES"))
        if (r.Kind == kind) records.push_back(r);
    return records;
}

} // namespace

TEST(DxfWriterText, FormattingCodesRotationAndStyle) {
    const auto entities = Entities(ExportDrawn([](TCanvas& c) {
        TFontSpec font = Font();
        font.Italic = true;
        font.Underline = true;
        font.Escapement = 900;
        c.SetFont(font);
        c.TextOut(0, 0, QStringLiteral("Hallo"));
    }));
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].First(1), "{\\fArial|b0|i1;\\LHallo}");
    EXPECT_EQ(entities[0].First(50), "90");
    EXPECT_EQ(entities[0].First(40), "4");
    EXPECT_EQ(entities[0].First(7), "STANDARD");
}

TEST(DxfWriterText, OneStylePerWidthFactor) {
    const std::string text = ExportDrawn([](TCanvas& c) {
        for (const int width : {0, 400, 400, 100, 400}) {
            c.SetFont(Font(width));
            c.TextOut(0, 0, QStringLiteral("W"));
        }
    });
    const auto entities = Entities(text);
    std::vector<std::string> styles;
    for (const TEntity& e : entities)
        styles.push_back(e.First(7));
    EXPECT_EQ(styles,
              (std::vector<std::string>{"STANDARD", "SG_STYLE_0", "SG_STYLE_0", "SG_STYLE_1", "SG_STYLE_0"}));
    const auto records = TableRecords(text, "STYLE");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].First(2), "SG_STYLE_0");
    EXPECT_EQ(records[2].First(2), "SG_STYLE_1");
    EXPECT_EQ(records[1].First(330), "  5");
    // A font four times wider than its height is far wider than natural, a quarter of that narrower.
    EXPECT_GT(std::stod(records[1].First(41)), 1.0);
    EXPECT_LT(std::stod(records[2].First(41)), std::stod(records[1].First(41)));
    // Handles: five entities from 20, the layer 25, the styles 26 and 27; the seed one past the next.
    EXPECT_EQ(TableRecords(text, "LAYER")[0].First(5), "25");
    EXPECT_EQ(records[1].First(5), "26");
    EXPECT_EQ(records[2].First(5), "27");
    EXPECT_NE(text.find("$HANDSEED\n  5\n29\n"), std::string::npos);
}

TEST(DxfWriterText, AttachmentFromTheTextAlignment) {
    struct TCase {
        std::uint32_t Align;
        const char* Attachment;
    };
    const TCase cases[] = {{0, "1"},
                           {Emf::TA_CENTER, "2"},
                           {Emf::TA_RIGHT, "3"},
                           {Emf::TA_BASELINE, "7"},
                           {Emf::TA_BOTTOM | Emf::TA_CENTER, "8"},
                           {Emf::TA_BASELINE | Emf::TA_RIGHT, "9"}};
    for (const TCase& c : cases) {
        Emf::TEmfBuilder b;
        b.U32Record(Emf::EMR_SETTEXTALIGN, c.Align);
        const QString text = QStringLiteral("ab");
        b.Begin(Emf::EMR_EXTTEXTOUTW);
        b.Rect32({});
        b.Out().U32(1); // graphics mode
        b.Out().F32(0); // scales
        b.Out().F32(0);
        b.Out().I32(100); // reference point
        b.Out().I32(200);
        b.Out().U32(static_cast<std::uint32_t>(text.size()));
        b.Out().U32(76); // string offset
        b.Out().U32(0);  // options
        b.Rect32({});
        b.Out().U32(0); // no advances
        b.Out().Utf16(text);
        b.Out().PadTo4();
        b.End();
        Dxf::TDxDXFExport exporter;
        exporter.Hundredths = true;
        ASSERT_TRUE(exporter.ConvertBytes(b.Finish({})));
        const auto entities = Entities(exporter.FileText());
        ASSERT_EQ(entities.size(), 1u);
        EXPECT_EQ(entities[0].First(71), c.Attachment) << c.Align;
        EXPECT_EQ(entities[0].First(10), "1");
        EXPECT_EQ(entities[0].First(20), "-2");
        EXPECT_EQ(entities[0].First(1), "{\\f|b0|i0;ab}");
    }
}

TEST(DxfWriterText, LongTextsInPiecesThatKeepTheirCodes) {
    QString text;
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("a\u20AC");
    const auto entities = Entities(ExportDrawn([&](TCanvas& c) {
        c.SetFont(Font());
        c.TextOut(0, 0, text);
    }));
    ASSERT_EQ(entities.size(), 1u);
    std::string whole;
    for (const std::string& piece : entities[0].All(3)) {
        EXPECT_LE(piece.size(), 250u);
        whole += piece;
    }
    EXPECT_FALSE(entities[0].All(3).empty());
    whole += entities[0].First(1);
    std::string expected = "{\\fArial|b0|i0;";
    for (int i = 0; i < 120; ++i)
        expected += "a\\U+20AC";
    EXPECT_EQ(whole, expected + "}");
}

TEST(DxfWriterFile, OlderVersionUsesItsOwnTemplates) {
    Dxf::TDxDXFExport exporter;
    exporter.Version = 0;
    exporter.Hundredths = true;
    exporter.LineWeightFactor = 0.3;
    TCanvas& c = exporter.Canvas(1000, 1000);
    c.SetPen({0, 5, TPenStyle::psDash});
    c.MoveTo(0, 0);
    c.LineTo(100, 100);
    exporter.Convert();
    const std::string text = exporter.FileText();
    EXPECT_NE(text.find("$ACADVER\n  1\nAC1014\n"), std::string::npos);
    EXPECT_EQ(text.find("\n370\n"), std::string::npos);
    EXPECT_EQ(text.find("AcDbDimStyleTable\n"), std::string::npos);
    EXPECT_NE(text.find("  0\nMLINESTYLE\n  5\n16\n"), std::string::npos);
    EXPECT_EQ(text.find("ACAD_PLOTSTYLENAME"), std::string::npos);
    const auto dash = TableRecords(text, "LTYPE");
    ASSERT_EQ(dash.size(), 4u); // BYBLOCK, BYLAYER, Continuous, _DASH
    EXPECT_EQ(dash[3].First(2), "_DASH");
    EXPECT_FALSE(dash[3].Has(74));
}
