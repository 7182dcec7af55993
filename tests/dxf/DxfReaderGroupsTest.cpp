// The group reader: line ends, cut lines, push-back, positions, and the
// conversion messages with their line numbers.
#include "DxfTestSupport.h"

#include "dxf/reader/DxfGroupReader.h"

#include <gtest/gtest.h>

using namespace dxftest;

TEST(DxfReaderGroups, LineEndsOfEveryKindSeparateGroups) {
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        const std::string text = "0" + eol + "LINE" + eol + "  10 " + eol + "1.5" + eol;
        TDxfGroupReader r;
        r.OpenMemory(text);
        ASSERT_EQ(r.Next(), 0);
        EXPECT_EQ(r.Value(), "LINE");
        ASSERT_EQ(r.Next(), 10);
        EXPECT_DOUBLE_EQ(r.Real(), 1.5);
        EXPECT_EQ(r.Line(), 4);
        EXPECT_EQ(r.Next(), TDxfGroupReader::kEnd);
    }
}

TEST(DxfReaderGroups, EmptyCodeLinesAreSkippedAndBadCodesEndTheReading) {
    TDxfGroupReader r;
    const std::string text = "\n\n0\nLINE\nxx\nvalue\n0\nLINE\n";
    r.OpenMemory(text);
    EXPECT_EQ(r.Next(), 0);
    EXPECT_EQ(r.Next(), TDxfGroupReader::kEnd);
}

TEST(DxfReaderGroups, LongLinesAreCutAt255Characters) {
    const std::string text = "1\n" + std::string(10000, 'a') + "\n2\nNAME\n";
    TDxfGroupReader r;
    r.OpenMemory(text);
    ASSERT_EQ(r.Next(), 1);
    EXPECT_EQ(r.Value().size(), 255u);
    ASSERT_EQ(r.Next(), 2);
    EXPECT_EQ(r.Value(), "NAME");
    EXPECT_EQ(r.Line(), 4);
}

TEST(DxfReaderGroups, PushBackAndRestoreReturnTheSameGroups) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "10\n" + std::to_string(i) + "\n"; // more than one buffer
    TDxfGroupReader r;
    r.OpenMemory(text);
    for (int i = 0; i < 700; ++i) r.Next();
    EXPECT_EQ(r.Integer(), 699);
    r.PushBack();
    EXPECT_EQ(r.Next(), 10);
    EXPECT_EQ(r.Integer(), 699);
    const TDxfReadPosition at = r.Position();
    for (int i = 0; i < 900; ++i) r.Next();
    EXPECT_EQ(r.Integer(), 1599);
    r.Restore(at);
    r.Next();
    EXPECT_EQ(r.Integer(), 700);
    EXPECT_EQ(r.Line(), 1402);
}

TEST(DxfReaderGroups, ConversionErrorsNameTheValueLine) {
    struct TCase {
        const char* value;
        bool real;
        const char* message;
    };
    const TCase cases[] = {
        {"1.5x", true, "Invalid Floating point conversion\nError occured at or near line number 4"},
        {"", true, "Invalid Floating point conversion\nError occured at or near line number 4"},
        {"nan", true, "Invalid Floating point conversion\nError occured at or near line number 4"},
        {"12.5", false, "Invalid Integer conversion\nError occured at or near line number 4"},
        {"seven", false, "Invalid Integer conversion\nError occured at or near line number 4"},
    };
    for (const TCase& c : cases) {
        const std::string text = std::string("0\nLINE\n10\n") + c.value + "\n";
        TDxfGroupReader r;
        r.OpenMemory(text);
        r.Next();
        r.Next();
        try {
            if (c.real) r.Real();
            else r.Integer();
            ADD_FAILURE() << c.value;
        } catch (const DXF_read_exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.value;
        }
    }
    EXPECT_EQ(DXF_read_exception(QStringLiteral("x")).Message(), QStringLiteral("x"));
}

TEST(DxfReaderGroups, LineEndsAcrossTheBufferBoundaryCountOnce) {
    // Groups of 7 bytes: a CR falls on byte 4095 and its LF on byte 4096 (the next buffer).
    for (const std::string eol : {"\r\n", "\r", "\n"}) {
        std::string text;
        for (int i = 0; i < 1000; ++i) text += "10" + eol + std::to_string(i % 10) + eol;
        TDxfGroupReader r;
        r.OpenMemory(text);
        int groups = 0;
        while (r.Next() == 10) {
            ASSERT_EQ(r.Integer(), groups % 10) << groups;
            ++groups;
        }
        EXPECT_EQ(groups, 1000);
        EXPECT_EQ(r.Line(), 2000);
    }
}

TEST(DxfReaderGroups, TextsOfEveryReleaseDecode) {
    struct TCase {
        std::string bytes;
        QString text;
    } const cases[] = {
        {"Gr\xC3\xB6\xC3\x9F" "e", QStringLiteral("Größe")},          // UTF-8 of later releases
        {"Gr\xF6\xDF" "e \x80", QStringLiteral("Größe €")},            // Windows code page of older files
        {"Gr\\U+00F6\\U+00DFe", QStringLiteral("Größe")},               // escaped characters
        {"\\U+00F", QStringLiteral("\\U+00F")},                          // too short to be one
        {"\xC3", QStringLiteral("Ã")},                                   // a cut UTF-8 sequence
    };
    for (const TCase& c : cases) EXPECT_EQ(DxfDecodeText(c.bytes), c.text) << c.bytes;
}
