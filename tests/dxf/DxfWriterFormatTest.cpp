// The file's own vocabulary: numbers, colour numbers, lineweights, handles
// and the complete frame of an empty drawing.
#include "DxfWriterTestSupport.h"

#include "dxf/writer/DxfColors.h"
#include "dxf/writer/DxfMetafile.h"
#include "dxf/writer/DxfText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <locale>
#include <random>

using namespace DxfTest;

TEST(DxfWriterNumbers, GeneralFormatWithFifteenDigits) {
    struct TCase {
        double Value;
        const char* Text;
    };
    const TCase cases[] = {
        {1, "1"},
        {0.5, "0.5"},
        {0.0000001, "1E-7"},
        {static_cast<double>(0.05f), "0.0500000007450581"},
        {0, "0"},
        {-0.0, "0"},
        {-2.25, "-2.25"},
        {100, "100"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {static_cast<double>(1e20f), "1.00000002004088E20"},
        {-static_cast<double>(1e20f) / 100, "-1.00000002004088E18"},
        {0.00001, "0.00001"},
        {0.0000099, "9.9E-6"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {12.34, "12.34"},
        {static_cast<double>(1.0f / 12.0f), "0.0833333358168602"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Dxf::RealText(c.Value), c.Text) << c.Value;
}

// The value rounded to 15 significant digits by the C library, laid out in
// the file's general format.
std::string ReferenceText(double v) {
    if (v == 0) return "0";
    char b[64];
    std::snprintf(b, sizeof b, "%.14e", v);
    std::string m;
    const char* p = b;
    const bool negative = *p == '-';
    if (negative) ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') m += *p;
    const int e = std::atoi(p + 1);
    while (m.size() > 1 && m.back() == '0')
        m.pop_back();
    std::string out = negative ? "-" : "";
    if (e < -5 || e >= 15) {
        out += m[0];
        if (m.size() > 1) out += "." + m.substr(1);
        return out + "E" + std::to_string(e);
    }
    if (e < 0) return out + "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + m;
    const std::size_t whole = static_cast<std::size_t>(e) + 1;
    for (std::size_t i = 0; i < whole; ++i)
        out += i < m.size() ? m[i] : '0';
    if (m.size() > whole) out += "." + m.substr(whole);
    return out;
}

TEST(DxfWriterNumbers, RoundedLikeTheCLibraryOnManyValues) {
    std::mt19937_64 random(7);
    int checked = 0;
    for (int i = 0; i < 400000; ++i) {
        double v = 0;
        switch (i % 5) {
        case 0: {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) continue;
            break;
        }
        case 1:
            v = std::uniform_real_distribution<double>(-1000, 1000)(random);
            break;
        case 2:
            v = static_cast<float>(std::uniform_real_distribution<double>(0, 1)(random));
            break;
        case 3:
            v = std::uniform_real_distribution<double>(-1e-300, 1e-300)(random) * 1e-10;
            break; // subnormal
        default:
            v = std::nearbyint(std::uniform_real_distribution<double>(-1e6, 1e6)(random)) / 100.0;
            break;
        }
        ASSERT_EQ(Dxf::RealText(v), ReferenceText(v)) << std::setprecision(17) << v;
        ++checked;
    }
    EXPECT_GT(checked, 390000);
}

TEST(DxfWriterNumbers, IgnoreTheLocale) {
    // A process-wide locale with a decimal comma, as a German desktop may set.
    struct TComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale old = std::locale::global(std::locale(std::locale::classic(), new TComma));
    const char* c = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = c ? c : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(Dxf::RealText(0.5), "0.5");
    EXPECT_EQ(Dxf::RealText(1e-7), "1E-7");
    std::setlocale(LC_NUMERIC, saved.c_str());
    std::locale::global(old);
}

TEST(DxfWriterNumbers, GroupCodesRightAlignedAndHandlesInHex) {
    Dxf::TDxText text;
    text.Code(0);
    text.Code(10);
    text.Code(370);
    text.Code(1071);
    text.Handle(5, 32);
    text.Handle(5, 0xA);
    text.Handle(5, 0x1FF);
    text.Int(70, -3);
    text.Code(1071);
    EXPECT_EQ(text.View(), "  0\n 10\n370\n1071\n  5\n20\n  5\n0A\n  5\n1FF\n 70\n-3\n1071\n");
}

TEST(DxfWriterColors, ColorNumbers) {
    struct TCase {
        std::uint32_t ColorRef; // 0x00BBGGRR
        int Number;
    };
    const TCase cases[] = {
        {0x0000FF, 1}, {0x00FFFF, 2}, {0x00FF00, 3},   {0xFFFF00, 4},      {0xFF0000, 5},
        {0xFF00FF, 6}, {0x000000, 7}, {0xFFFFFF, 255}, {Dxf::kNoColor, 7}, {0x808080, 8},
        {0xC0C0C0, 9}, {0x0000FE, 1}, {0x003F7F, 36},  {0x333333, 250},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Dxf::ColorNumber(c.ColorRef), c.Number) << std::hex << c.ColorRef;
}

TEST(DxfWriterColors, PaletteHasTheStandardEntries) {
    const auto& p = Dxf::AciPalette();
    struct TCase {
        int Index;
        int R, G, B;
    };
    const TCase cases[] = {{1, 255, 0, 0},      {7, 255, 255, 255}, {10, 255, 0, 0},    {11, 255, 127, 127},
                           {12, 204, 0, 0},     {14, 153, 0, 0},    {18, 76, 0, 0},     {20, 255, 63, 0},
                           {21, 255, 159, 127}, {30, 255, 127, 0},  {50, 255, 255, 0},  {90, 0, 255, 0},
                           {130, 0, 255, 255},  {170, 0, 0, 255},   {210, 255, 0, 255}, {250, 51, 51, 51},
                           {255, 255, 255, 255}};
    for (const TCase& c : cases) {
        const auto& e = p[static_cast<std::size_t>(c.Index)];
        EXPECT_EQ((std::array<int, 3>{e.R, e.G, e.B}), (std::array<int, 3>{c.R, c.G, c.B})) << c.Index;
    }
}

TEST(DxfWriterLineWeights, PenWidthToLineWeight) {
    struct TCase {
        double Width;
        int Weight;
    };
    // Factor 0.3 as the application exports: width × 30.
    const TCase cases[] = {{0, -1},  {0.1, -1}, {0.2, 5}, {1, 30},     {2, 60},  {3, 90},   {1.5, 40},
                           {5, 140}, {6, 158},  {7, 200}, {7.03, 211}, {8, 211}, {100, 211}};
    for (const TCase& c : cases)
        EXPECT_EQ(Dxf::LineWeightOf(c.Width, 0.3), c.Weight) << c.Width;
}

TEST(DxfWriterFile, EmptyDrawingIsACompleteFile) {
    const std::string text = ExportDrawn([](TCanvas&) {});
    const std::vector<std::string> lines = SplitLines(text);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"  0", "SECTION", "  2", "HEADER"}));
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"  0", "ENDSEC", "  0", "EOF"}));
    const std::vector<TGroup> groups = Groups(text);
    const auto header = [&](const std::string& name) {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i].Code == 9 && groups[i].Value == name)
                for (std::size_t j = i + 1; j < groups.size() && groups[j].Code != 9 && groups[j].Code != 0;
                     ++j)
                    values.push_back(groups[j].Value);
        return values;
    };
    EXPECT_EQ(header("$ACADVER"), std::vector<std::string>{"AC1015"});
    // Handles 32 on: one layer takes 20, the seed is the one after the next.
    EXPECT_EQ(header("$HANDSEED"), std::vector<std::string>{"22"});
    EXPECT_EQ(header("$LIMMIN"), (std::vector<std::string>{"1.00000002004088E18", "1.00000002004088E18"}));
    EXPECT_EQ(header("$LIMMAX"), (std::vector<std::string>{"-1.00000002004088E18", "-1.00000002004088E18"}));
    EXPECT_EQ(header("$MEASUREMENT"), std::vector<std::string>{"1"});
    EXPECT_TRUE(Entities(text).empty());
    const auto tables = Records(text, "TABLES");
    std::vector<std::string> kinds;
    for (const TEntity& r : tables)
        kinds.push_back(r.Kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         // BYBLOCK and BYLAYER, then the Continuous every solid line names
                         "TABLE",  "ENDTAB", "TABLE",        "LTYPE",        "LTYPE",  "LTYPE",  "ENDTAB", "TABLE",
                         "LAYER",  "ENDTAB", "TABLE",        "STYLE",        "ENDTAB", "TABLE",  "ENDTAB",
                         "TABLE",  "ENDTAB", "TABLE",        "APPID",        "ENDTAB", "TABLE",  "DIMSTYLE",
                         "ENDTAB", "TABLE",  "BLOCK_RECORD", "BLOCK_RECORD", "ENDTAB"}));
    EXPECT_EQ(Count(Records(text, "BLOCKS"), "BLOCK"), 2);
    EXPECT_EQ(Count(Records(text, "OBJECTS"), "DICTIONARY"), 4);
    // Without the hundredths option the initial extents stand as they are.
    const std::string raw = ExportDrawn([](TCanvas&) {}, false);
    EXPECT_NE(raw.find("$LIMMIN\n 10\n1.00000002004088E20\n"), std::string::npos);
}

TEST(DxfWriterFile, LayerRecordAndTemplatesLineByLine) {
    const std::string text = ExportDrawn([](TCanvas&) {});
    EXPECT_NE(
        text.find("  0\nLAYER\n  5\n20\n330\n 1A\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
                  "  2\n0\n 70\n0\n 62\n7\n  6\nContinuous\n370\n-3\n390\n 19\n  0\nENDTAB\n"),
        std::string::npos);
    EXPECT_NE(
        text.find(
            "  2\nSTANDARD\n 70\n     0\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n     0\n 42\n10.0\n  3\ntxt\n"
            "  4\n\n  0\nENDTAB\n"),
        std::string::npos);
    EXPECT_NE(
        text.find(
            "  0\nACDBPLACEHOLDER\n  5\n 19\n102\n{ACAD_REACTORS\n330\n 18\n102\n}\n330\n 18\n  0\nENDSEC\n"),
        std::string::npos);
}
