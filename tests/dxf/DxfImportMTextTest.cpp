// MTEXT entities: the formatting codes are removed, paragraph breaks give one
// text per line, and the texts stand where the attachment point puts them.
#include "DxfImportFixture.h"

#include "dxf/reader/DxfMText.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"

#include <QDir>
#include <QFile>
#include <cmath>

using namespace dxftest;

TEST(DxfMTextCodes, CodesAreRemovedAndEscapesWrittenOut) {
    const struct {
        const char* raw;
        QStringList lines;
    } cases[] = {
        {"Hallo", {"Hallo"}},
        // Our writer's font switch and underline.
        {"{\\fArial|b0|i0;Hallo}", {"Hallo"}},
        {"{\\fTimes New Roman|b1|i1;\\LUnter}{ und }{\\fArial|b0|i0;x}", {"Unter und x"}},
        {"\\LUnter\\l \\OOber\\o \\KWeg\\k", {"Unter Ober Weg"}},
        {"A\\PB\\P\\PC", {"A", "B", "", "C"}},
        {"a\\~b", {"a b"}},
        {"\\U+00E4\\U+00DF\\U+20AC", {"\u00e4\u00df\u20ac"}},
        // A character beyond the basic plane as its two halves.
        {"x\\U+D83D\\U+DE00y", {"x\U0001F600y"}},
        {"\\H2.5x;\\W0.8;\\C1;\\c255;\\Q15;\\T1.1;\\A1;\\pxi-3;Text", {"Text"}},
        {"\\S1/2; \\S3^4; \\S5#6;", {"1/2 3/4 5/6"}},
        {"\\\\ \\{ \\}", {"\\ { }"}},
        // Backslashes that start no code stand for themselves.
        {"C:\\temp\\x", {"C:\\temp\\x"}},
        {"\\U+00G1", {"\\U+00G1"}},
        {"ends in \\", {"ends in \\"}},
        // A switch without its semicolon swallows the rest.
        {"a\\fArial", {"a"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(DxfMTextLines(c.raw), c.lines);
    }
    // Bytes that are no UTF-8 are the Windows code page of older files.
    EXPECT_EQ(DxfMTextLines("{\\fArial|b0|i0;Gr\xfc\xdf\x80}"), QStringList{QStringLiteral("Gr\u00fc\u00df\u20ac")});
    EXPECT_EQ(DxfMTextLines("Gr\xc3\xbc\xc3\x9f"), QStringList{QStringLiteral("Gr\u00fc\u00df")});
}

namespace {

TGroups MText(double x, double y, double height, int attachment, const std::vector<std::string>& pieces,
              const TGroups& more = {}) {
    TGroups g{{0, "MTEXT"}, {8, "0"}, {62, "1"}, {100, "AcDbMText"}, {10, std::to_string(x)}, {20, std::to_string(y)},
              {30, "0"}, {40, std::to_string(height)}, {71, std::to_string(attachment)}};
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) g.push_back({3, pieces[i]});
    g.push_back({1, pieces.back()});
    g.push_back({7, "STANDARD"});
    return g + more;
}

} // namespace

TEST_F(DxfImportTest, MTextPiecesJoinBeforeTheirCodesAreRead) {
    // A code split across two pieces, and a character escape in the last one.
    ASSERT_TRUE(Import(EntitiesOnly(MText(10, 20, 2, 1, {"{\\fAri", "al|b0|i0;Lan", "g \\U+00E4}"}))));
    const auto texts = ImportedOf<TText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->FText, QStringLiteral("Lang \u00e4"));
    EXPECT_EQ(texts[0]->FFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(texts[0]->FPenColor, 0x0000FF);
    EXPECT_DOUBLE_EQ(texts[0]->FHeight, 2);
    EXPECT_EQ(Ui.Messages().size(), 0u);
}

TEST_F(DxfImportTest, MTextStandsWhereItsAttachmentPointSays) {
    const double h = 2, gap = h * 5 / 3; // lines follow at 5/3 of the height
    struct TCase {
        const char* what;
        TGroups mtext;
        std::vector<std::pair<double, double>> tops; // top-left corner of each line
        double angle;                                // of the base line, degrees
    };
    const TCase cases[] = {
        {"top left", MText(10, 20, h, 1, {"Eins"}), {{10, 20}}, 0},
        {"two lines", MText(10, 20, h, 1, {"Eins\\PZwei"}), {{10, 20}, {10, 20 - gap}}, 0},
        {"bottom left", MText(10, 20, h, 7, {"Eins\\PZwei"}), {{10, 20 + h + gap}, {10, 20 + h}}, 0},
        {"middle left", MText(10, 20, h, 4, {"Eins"}), {{10, 20 + h / 2}}, 0},
        {"line spacing factor", MText(10, 20, h, 1, {"Eins\\PZwei"}, {{44, "2"}}), {{10, 20}, {10, 20 - 2 * gap}}, 0},
        {"rotated by 50", MText(10, 20, h, 1, {"Eins"}, {{50, "90"}}), {{10, 20}}, 90},
        {"direction 11", MText(10, 20, h, 1, {"Eins\\PZwei"}, {{11, "0"}, {21, "-3"}}), {{10, 20}, {10 - gap, 20}},
         -90},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(EntitiesOnly(c.mtext)));
        const auto texts = ImportedOf<TText>();
        ASSERT_EQ(texts.size(), c.tops.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(i);
            const TDoublePoint p = texts[i]->GetPoint(1);
            EXPECT_NEAR(p.X, c.tops[i].first + W() / 2, 1e-9);
            EXPECT_NEAR(p.Y, c.tops[i].second + H() / 2, 1e-9);
            const auto box = texts[i]->Box();
            EXPECT_NEAR(std::atan2(box[1].Y - box[0].Y, box[1].X - box[0].X) * 180 / std::numbers::pi, c.angle, 1e-6);
        }
    }
}

TEST_F(DxfImportTest, MTextCentredOrRightEndsWhereItsPointIs) {
    for (const auto& [attachment, part] : {std::pair{2, 0.5}, {3, 1.0}, {9, 1.0}}) {
        SCOPED_TRACE(attachment);
        FiguresBefore = Doc.FigureCount();
        ASSERT_TRUE(Import(EntitiesOnly(MText(10, 20, 2, attachment, {"Breit"}))));
        const auto texts = ImportedOf<TText>();
        ASSERT_EQ(texts.size(), 1u);
        const auto box = texts[0]->Box();
        const double width = box[1].X - box[0].X;
        ASSERT_GT(width, 1);
        EXPECT_NEAR(box[0].X + width * part, 10 + W() / 2, 1e-9);
        EXPECT_NEAR(box[0].Y, 20 + H() / 2 + (attachment == 9 ? 2 : 0), 1e-9);
    }
}

TEST_F(DxfImportTest, TheFuzzSeedWithSplinesAndTextImportsWhole) {
    // The seed must reach the new code: a Bézier chain, a rational spline and a text of two lines.
    const QString seed = QDir::cleanPath(QStringLiteral(KELDRA_TEST_DATA "/../../fuzz/corpus/dxf_reader/spline_mtext.dxf"));
    ASSERT_TRUE(QFile::exists(seed));
    ASSERT_TRUE(DxfImport(Doc, seed, false, false));
    EXPECT_EQ(ImportedOf<TPolyline>().size(), 2u);
    const auto texts = ImportedOf<TText>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->FText, QStringLiteral("Gr\u00fc\u00df"));
    EXPECT_EQ(texts[1]->FText, QString::fromUtf8("1/2 rot \\ Ende\U0001F600"));
    EXPECT_EQ(Ui.Messages().size(), 0u);
    EXPECT_EQ(Ui.Questions().size(), 0u);
}

TEST_F(DxfImportTest, MTextOnAPageCountingFromTheTopReadsTheSameWay) {
    Doc.SetVerticalZero(TVertZero::vzTop);
    // Turned by 90°: the text reads upwards, its second line to the right of the first.
    ASSERT_TRUE(Import(EntitiesOnly(MText(10, 20, 2, 1, {"Eins\\PZwei"}, {{50, "90"}}))));
    const auto texts = ImportedOf<TText>();
    ASSERT_EQ(texts.size(), 2u);
    const double gap = 2.0 * 5 / 3;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto box = texts[i]->Box();
        EXPECT_NEAR(box[0].X, 10 + W() / 2 + gap * static_cast<double>(i), 1e-9);
        EXPECT_NEAR(box[0].Y, H() - (20 + H() / 2), 1e-9);
        // Upwards on this page is towards smaller y.
        EXPECT_NEAR(box[1].X, box[0].X, 1e-9);
        EXPECT_LT(box[1].Y, box[0].Y - 1);
    }
}
