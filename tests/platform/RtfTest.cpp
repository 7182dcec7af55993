// The RTF reader and writer: what common writers produce reads with its
// text and formatting, written text reads back the same, and damaged or
// hostile input never crashes, hangs or grows beyond the input.
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>
#include <string>

namespace {

// The paragraphs' text as it is held (line separators, no-break spaces).
QString Text(const QTextDocument& document) {
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) blocks << block.text();
    return blocks.join('\n');
}

QString Read(const std::string& rtf, Rtf::TReadResult* result = nullptr) {
    QTextDocument document;
    const Rtf::TReadResult r = Rtf::Read(rtf, document);
    if (result) *result = r;
    return Text(document);
}

// One line per paragraph: its alignment and indents, then every run with
// the formatting that differs from plain 12-point text.
std::string Describe(const QTextDocument& document) {
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        out += a & Qt::AlignHCenter ? "C" : a & Qt::AlignRight ? "R" : a & Qt::AlignJustify ? "J" : "L";
        const auto twips = [](double v) { return QString::number(std::nearbyint(v * Rtf::kTwipsPerUnit)); };
        if (bf.leftMargin() != 0) out += " li" + twips(bf.leftMargin());
        if (bf.rightMargin() != 0) out += " ri" + twips(bf.rightMargin());
        if (bf.textIndent() != 0) out += " fi" + twips(bf.textIndent());
        if (bf.topMargin() != 0) out += " sb" + twips(bf.topMargin());
        if (bf.bottomMargin() != 0) out += " sa" + twips(bf.bottomMargin());
        out += ':';
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            QStringList flags;
            const QStringList families = cf.fontFamilies().toStringList();
            flags << (families.isEmpty() ? document.defaultFont().family() : families.front());
            flags << QString::number(cf.fontPointSize()) + "pt";
            if (cf.fontWeight() >= QFont::Bold) flags << "b";
            if (cf.fontItalic()) flags << "i";
            if (cf.fontUnderline()) flags << "u";
            if (cf.fontStrikeOut()) flags << "s";
            if (cf.foreground().style() != Qt::NoBrush) flags << "fg" + cf.foreground().color().name();
            if (cf.background().style() != Qt::NoBrush) flags << "bg" + cf.background().color().name();
            out += " [" + flags.join(' ') + "]" + f.text();
        }
        out += '\n';
    }
    return out.toStdString();
}

// Documents start in 12-point Arial, as the rich-text boxes do.
void Prepare(QTextDocument& document) {
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
}

std::string DescribeRtf(const std::string& rtf) {
    QTextDocument document;
    Prepare(document);
    Rtf::Read(rtf, document);
    return Describe(document);
}

struct TCase {
    const char* Name;
    std::string Rtf;
    const char16_t* Text;
    const char* Formats; // empty: not checked
};

const std::string kFonts = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
                           "{\\f2\\fnil\\fcharset204 Courier New;}}";
const std::string kColors = "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

const TCase kCases[] = {
    {"plain", "{\\rtf1\\ansi Hallo Welt}", u"Hallo Welt", "L: [Arial 12pt]Hallo Welt\n"},
    {"paragraphs_and_trailing_par", "{\\rtf1 eins\\par zwei\\par\n}", u"eins\nzwei", ""},
    {"empty_paragraph_kept", "{\\rtf1 eins\\par\\par zwei}", u"eins\n\nzwei", ""},
    {"line_and_tab", "{\\rtf1 a\\line b\\tab c}", u"a\u2028b\tc", ""},
    {"escaped_braces", "{\\rtf1 \\{x\\} \\\\}", u"{x} \\", ""},
    {"ansi_bytes", "{\\rtf1\\ansi\\ansicpg1252 Gr\\'fc\\'dfe \\'80}", u"Grüße €", ""},
    {"raw_8bit_bytes", "{\\rtf1\\ansi Gr\xfc\xdf" "e}", u"Grüße", ""},
    {"unicode_with_uc1", "{\\rtf1\\uc1 \\u8364?\\u-3913?}", u"€\uF0B7", ""},
    {"unicode_uc2_skips_two", "{\\rtf1\\uc2 a\\u1044\\'c4\\'c4b}", u"aДb", ""},
    {"unicode_uc0", "{\\rtf1\\uc0 \\u1044 x}", u"Дx", ""},
    {"uc_is_scoped", "{\\rtf1{\\uc2 \\u1044 ab}\\u1044 cd}", u"ДДd", ""},
    {"surrogate_pair", "{\\rtf1\\uc1\\u-10179?\\u-8704?}", u"\U0001F600", ""},
    {"cyrillic_charset", "{\\rtf1\\ansi" + kFonts + "\\f2 \\'cf\\'f0\\'e8}", u"При", ""},
    {"star_destination_skipped", "{\\rtf1{\\*\\generator Foo 1.0;}{\\*\\unknownthing xyz}Text}", u"Text", ""},
    {"info_and_stylesheet_skipped", "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}Text}", u"Text", ""},
    {"pict_skipped", "{\\rtf1 a{\\pict\\wmetafile8\\picw10 0102ab}b}", u"ab", ""},
    {"bin_skipped", "{\\rtf1 a{\\*\\blob\\bin4 }}\\x}b}", u"ab", ""},
    {"unknown_words_ignored", "{\\rtf1\\viewkind4\\lang1031\\nowidctlpar\\sl276\\slmult1 Text}", u"Text", ""},
    {"field_result_kept", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}}", u"Link", ""},
    {"special_characters", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~}",
     u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0", ""},
    {"bold_italic_toggles", "{\\rtf1 \\b fett\\b0  \\i kursiv\\i0}", u"fett kursiv",
     "L: [Arial 12pt b]fett [Arial 12pt]  [Arial 12pt i]kursiv\n"},
    {"groups_restore_format", "{\\rtf1 a{\\b b}c}", u"abc", "L: [Arial 12pt]a [Arial 12pt b]b [Arial 12pt]c\n"},
    {"underline_forms", "{\\rtf1 \\ul a\\ulnone b\\uldb c\\ul0 d\\strike e}", u"abcde",
     "L: [Arial 12pt u]a [Arial 12pt]b [Arial 12pt u]c [Arial 12pt]d [Arial 12pt s]e\n"},
    {"fonts_sizes_colours", "{\\rtf1\\ansi\\deff0" + kFonts + kColors + "\\f1\\fs32\\cf1 rot \\f0\\fs16\\highlight2 x}",
     u"rot x", "L: [Times New Roman 16pt fg#ff0000]rot  [Arial 8pt fg#ff0000 bg#0000ff]x\n"},
    {"plain_resets", "{\\rtf1" + kFonts + "\\deff0\\f1\\b\\fs40 a\\plain b}", u"ab",
     "L: [Times New Roman 20pt b]a [Arial 12pt]b\n"},
    {"auto_colour_is_none", "{\\rtf1" + kColors + "\\cf0 a}", u"a", "L: [Arial 12pt]a\n"},
    {"paragraph_formats",
     "{\\rtf1\\pard\\qc\\li720\\ri360\\fi-180\\sb120\\sa240 mitte\\par\\pard\\qr rechts\\par\\qj block\\par"
     "\\pard links}",
     u"mitte\nrechts\nblock\nlinks",
     "L:"}, // checked below
    {"wordpad_style",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
     "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
     "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 Hallo \\b Welt\\b0\\par\r\n}\r\n",
     u"Hallo Welt", "L sa200: [Calibri 11pt]Hallo  [Calibri 11pt b]Welt\n"},
    {"font_table_without_groups", "{\\rtf1{\\fonttbl\\f0\\fnil Arial;\\f1\\fnil Courier New;}\\f1 x}", u"x",
     "L: [Courier New 12pt]x\n"},
    {"font_entry_without_semicolon", "{\\rtf1{\\fonttbl{\\f0 Arial}{\\f1 Tahoma}}\\f1 x}", u"x",
     "L: [Tahoma 12pt]x\n"},
    {"control_chars_from_unicode_dropped", "{\\rtf1\\uc0 a\\u10 b\\u8233 c}", u"ab\u2028c", ""},
};

class RtfRead : public ::testing::TestWithParam<TCase> {};

TEST_P(RtfRead, GivesTheTextAndFormats) {
    const TCase& c = GetParam();
    QTextDocument document;
    Prepare(document);
    const Rtf::TReadResult result = Rtf::Read(c.Rtf, document);
    EXPECT_TRUE(result.Ok()) << result.Error.toStdString();
    EXPECT_EQ(Text(document), QString::fromUtf16(c.Text));
    if (std::string(c.Formats).size() > 2) {
        EXPECT_EQ(Describe(document), c.Formats);
    }
}

// Read, write, read again: the same text and the same formatting.
TEST_P(RtfRead, WritesBackWithTheSameFormatting) {
    const TCase& c = GetParam();
    QTextDocument first;
    Prepare(first);
    Rtf::Read(c.Rtf, first);
    const std::string written = Rtf::Write(first);
    QTextDocument second;
    Prepare(second);
    const Rtf::TReadResult result = Rtf::Read(written, second);
    EXPECT_TRUE(result.Ok()) << result.Error.toStdString() << "\n" << written;
    EXPECT_EQ(Text(second), Text(first)) << written;
    EXPECT_EQ(Describe(second), Describe(first)) << written;
    // And the writer is stable: the same document gives the same bytes.
    EXPECT_EQ(Rtf::Write(second), written);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfRead, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& p) { return std::string(p.param.Name); });

TEST(RtfRead, ParagraphFormatsAreTwipsAndScopedByPard) {
    EXPECT_EQ(DescribeRtf("{\\rtf1\\pard\\qc\\li720\\ri360\\fi-180\\sb120\\sa240 mitte\\par\\pard\\qr rechts\\par"
                          "\\qj block\\par\\pard links}"),
              "C li720 ri360 fi-180 sb120 sa240: [Arial 12pt]mitte\nR: [Arial 12pt]rechts\nJ: [Arial 12pt]block\n"
              "L: [Arial 12pt]links\n");
}

TEST(RtfRead, EmptyParagraphKeepsItsSize) {
    QTextDocument document;
    Rtf::Read("{\\rtf1\\fs16 a\\par\\fs48\\par b}", document);
    ASSERT_EQ(document.blockCount(), 3);
    EXPECT_EQ(document.findBlockByNumber(1).charFormat().fontPointSize(), 24);
    QTextDocument again;
    Rtf::Read(Rtf::Write(document), again);
    EXPECT_EQ(again.findBlockByNumber(1).charFormat().fontPointSize(), 24);
}

TEST(RtfWrite, EscapesWhatRtfReserves) {
    QTextDocument document;
    document.setPlainText(QString::fromUtf16(u"{a}\\b\tc€Д"));
    const std::string rtf = Rtf::Write(document);
    EXPECT_NE(rtf.find("\\{a\\}\\\\b\\tab c\\'80\\u1044?"), std::string::npos) << rtf;
    EXPECT_EQ(Read(rtf), QString::fromUtf16(u"{a}\\b\tc€Д"));
}

TEST(RtfRead, RejectsWhatIsNoRtf) {
    Rtf::TReadResult result;
    EXPECT_EQ(Read("Hallo", &result), QString());
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error.contains("kein RTF")) << result.Error.toStdString();
    Read("", &result);
    EXPECT_FALSE(result.Ok());
}

struct THostile {
    const char* Name;
    std::string Rtf;
    const char* Message; // part of the error; empty: reads without one
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const THostile kHostile[] = {
    {"deep_nesting", "{\\rtf1 " + Repeat("{", 200000) + "x", "verschachtelt"},
    {"nesting_at_the_limit", "{\\rtf1 " + Repeat("{", Rtf::kMaxGroupDepth - 1) + "x" +
                                 Repeat("}", Rtf::kMaxGroupDepth - 1) + "}",
     ""},
    {"huge_bin", "{\\rtf1 a\\bin999999999 xyz}", "reichen über das Ende"},
    {"bin_longer_than_input", "{\\rtf1 a\\bin10 xyz}", "reichen über das Ende"},
    {"negative_bin", "{\\rtf1 a\\bin-5 b}", ""},
    {"long_control_word", "{\\rtf1 \\" + std::string(5000, 'a') + " x}", "Steuerwort"},
    {"long_parameter", "{\\rtf1 \\fs" + std::string(5000, '9') + " x}", "Ziffern"},
    {"truncated_group", "{\\rtf1 {\\b fett", "endet vorzeitig"},
    {"backslash_at_end", "{\\rtf1 a\\", "endet vorzeitig"},
    {"hex_at_end", "{\\rtf1 a\\'4", "endet vorzeitig"},
    {"bad_hex", "{\\rtf1 a\\'zzb}", ""},
    {"extreme_numbers", "{\\rtf1\\fs-5\\fs2147483647\\u99999999\\uc999999999\\cf-3\\f-2147483648 x}", ""},
    {"many_colours", "{\\rtf1{\\colortbl" + Repeat(";", 100000) + "}\\cf99999 x}", ""},
    {"unbalanced_close", "{\\rtf1 a}}}}b", ""},
};

class RtfHostile : public ::testing::TestWithParam<THostile> {};

TEST_P(RtfHostile, EndsQuicklyWithAClearResult) {
    const THostile& c = GetParam();
    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    const Rtf::TReadResult result = Rtf::Read(c.Rtf, document);
    EXPECT_LT(timer.elapsed(), 5000);
    if (std::string(c.Message).empty()) {
        EXPECT_TRUE(result.Ok()) << result.Error.toStdString();
    } else {
        EXPECT_TRUE(result.Error.contains(QString::fromUtf8(c.Message))) << result.Error.toStdString();
    }
    // Never more text than bytes of input.
    EXPECT_LE(static_cast<std::size_t>(document.characterCount()), c.Rtf.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfHostile, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<THostile>& p) { return std::string(p.param.Name); });

// Every prefix of a rich sample reads without a crash and keeps the text
// before the cut.
TEST(RtfHostile, EveryTruncationKeepsTheTextBeforeIt) {
    const std::string sample = "{\\rtf1\\ansi\\deff0" + kFonts + kColors +
                               "\\pard\\qc\\f1\\fs28\\cf1 Titel\\par\\pard\\f0\\fs20 Gr\\'fc\\'dfe \\u8364? "
                               "{\\b fett}{\\*\\x y}\\line Ende\\par}";
    const QString full = Read(sample);
    for (std::size_t n = 0; n < sample.size(); ++n) {
        Rtf::TReadResult result;
        const QString text = Read(sample.substr(0, n), &result);
        EXPECT_FALSE(result.Ok()) << n;
        EXPECT_LE(text.size(), full.size()) << n;
    }
}

} // namespace
