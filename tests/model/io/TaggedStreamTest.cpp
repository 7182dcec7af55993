/*
 * Checks the tagged binary format, in which one tag byte's numeric range decides what payload
 * follows: none, a 32-bit int, a byte, a 16-bit word, a length-prefixed blob, a zero-terminated
 * string or an 8-byte double, each stored low byte first. The writer tests compare exact stored
 * bytes. The reader tests walk items back through ReadTaggedItem and the TTaggedItem accessors and
 * check that the DocumentSection dialect gives tags 120–149 no payload. Cut-short or impossible
 * input and non-finite doubles must raise EReadError, string bytes map one to one onto characters,
 * and a stream reachable only through Read must decode the same as a memory stream.
 */
#include "model/io/TaggedStream.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Each int is narrowed to uint8_t, so the byte tables can be written as short int lists mixing
// hex, decimals and character literals.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(TaggedStream, WritersProduceTheStoredBytes) {
    struct TCase {
        const char* name;
        std::function<void(TStream&)> write;
        std::vector<std::uint8_t> expected;
    };
    // Worked bytes: -255 is 0xFFFFFF01 as a 32-bit two's complement, stored as 01 FF FF FF. 1.0 is
    // 0x3FF0000000000000, so its last two stored bytes are F0 3F. A blob is a 4-byte length and
    // then its bytes. A string has no length, only a closing 0. In the stream case the source sits
    // at position 2, yet all three bytes are copied, so WriteTaggedStream takes the whole source
    // whatever its position.
    const TCase cases[] = {
        {"int tag 21 = 1", [](TStream& s) { WriteTaggedInt(21, s, 1); }, Bytes({0x15, 1, 0, 0, 0})},
        {"int tag 27 = -255", [](TStream& s) { WriteTaggedInt(27, s, -255); }, Bytes({27, 0x01, 0xFF, 0xFF, 0xFF})},
        {"byte tag 90 = 1", [](TStream& s) { WriteTaggedByte(90, s, 1); }, Bytes({90, 1})},
        {"double tag 220 = 1.0", [](TStream& s) { WriteTaggedDouble(220, s, 1.0); },
         Bytes({220, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"empty blob", [](TStream& s) { WriteTaggedBlob(153, s, nullptr, 0); }, Bytes({153, 0, 0, 0, 0})},
        {"blob", [](TStream& s) { const char d[] = {7, 8}; WriteTaggedBlob(150, s, d, 2); },
         Bytes({150, 2, 0, 0, 0, 7, 8})},
        {"empty string", [](TStream& s) { WriteStr(s, QString()); }, Bytes({0})},
        {"tagged string", [](TStream& s) { WriteTaggedStr(180, s, QStringLiteral("BaseEnd")); },
         Bytes({180, 'B', 'a', 's', 'e', 'E', 'n', 'd', 0})},
        {"Windows-1252 text", [](TStream& s) { WriteStr(s, QStringLiteral("Maße €")); },
         Bytes({'M', 'a', 0xDF, 'e', ' ', 0x80, 0})},
        {"stream", [](TStream& s) { TMemoryStream src(Bytes({1, 2, 3})); src.Seek(2); WriteTaggedStream(153, s, src); },
         Bytes({153, 3, 0, 0, 0, 1, 2, 3})},
    };
    // Every case writes into a fresh stream, so Data() holds only that case's bytes.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream s;
        c.write(s);
        EXPECT_EQ(s.Data(), c.expected);
    }
}

// Every tag from 0 to 255 is checked in both dialects. The only range where they differ is
// 120–149, which is Word in records and None in document sections.
TEST(TaggedStream, PayloadShapeFollowsTheTagRange) {
    struct TCase {
        int first, last;
        TTagPayload record, section;
    };
    const TCase cases[] = {
        {0, 19, TTagPayload::None, TTagPayload::None},       {20, 89, TTagPayload::Int32, TTagPayload::Int32},
        {90, 119, TTagPayload::Byte, TTagPayload::Byte},     {120, 149, TTagPayload::Word, TTagPayload::None},
        {150, 179, TTagPayload::Blob, TTagPayload::Blob},    {180, 219, TTagPayload::String, TTagPayload::String},
        {220, 239, TTagPayload::Double, TTagPayload::Double}, {240, 255, TTagPayload::None, TTagPayload::None},
    };
    for (const TCase& c : cases)
        for (int tag = c.first; tag <= c.last; ++tag) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(PayloadOfTag(static_cast<std::uint8_t>(tag), TTagDialect::Record), c.record);
            EXPECT_EQ(PayloadOfTag(static_cast<std::uint8_t>(tag), TTagDialect::DocumentSection), c.section);
        }
}

// One item is written near the edge of each range. Tags without a writer (5, 19, 130, 240, 255)
// are written as raw bytes, and tag 130 is followed by a 16-bit value because records give 120–149
// a Word payload.
TEST(TaggedStream, ReaderWalksEveryRangeIncludingUnknownTags) {
    TMemoryStream s;
    s.WriteU8(5);    // no payload
    s.WriteU8(19);   // no payload
    WriteTaggedInt(88, s, 0x12345678);
    WriteTaggedByte(119, s, 0xAB);
    s.WriteU8(130);  // two bytes in records
    s.WriteI16(-2);
    const char blob[] = {1, 2, 3};
    WriteTaggedBlob(170, s, blob, 3);
    WriteTaggedStr(210, s, QStringLiteral("x"));
    WriteTaggedDouble(239, s, 2.5);
    s.WriteU8(240);
    s.WriteU8(255);
    // Writing left the position at the end, so the stream must be rewound before it is read.
    s.Seek(0);

    std::vector<int> tags;
    TTaggedItem item;
    // ReadTaggedItem returns false once the stream ends cleanly. One item object is reused, so
    // each read must replace both Tag and Data.
    while (ReadTaggedItem(s, item)) {
        tags.push_back(item.Tag);
        switch (item.Tag) {
        case 88: EXPECT_EQ(item.AsInt(), 0x12345678); break;
        case 119: EXPECT_EQ(item.AsByte(), 0xAB); break;
        case 130: EXPECT_EQ(item.AsWord(), -2); break;
        case 170: EXPECT_EQ(item.Data, Bytes({1, 2, 3})); break;
        case 210: EXPECT_EQ(item.AsString(), QStringLiteral("x")); break;
        case 239: EXPECT_EQ(item.AsDouble(), 2.5); break;
        // Tags 5, 19, 240 and 255 carry no payload and must report a size of 0.
        default: EXPECT_EQ(item.Size(), 0u); break;
        }
    }
    EXPECT_EQ(tags, (std::vector<int>{5, 19, 88, 119, 130, 170, 210, 239, 240, 255}));
    // The reader must consume exactly the bytes written, with nothing left over.
    EXPECT_TRUE(s.AtEnd());
}

// In the DocumentSection dialect, 130 is read as a bare tag, so the next byte, 21, starts a new
// item with the int 1. The Record dialect would take 21 and 1 as the word of tag 130.
TEST(TaggedStream, DocumentSectionsReadNoPayloadForTwoByteTags) {
    TMemoryStream s(Bytes({130, 21, 1, 0, 0, 0}));
    TTaggedItem item;
    ASSERT_TRUE(ReadTaggedItem(s, item, TTagDialect::DocumentSection));
    EXPECT_EQ(item.Tag, 130);
    ASSERT_TRUE(ReadTaggedItem(s, item, TTagDialect::DocumentSection));
    EXPECT_EQ(item.Tag, 21);
    EXPECT_EQ(item.AsInt(), 1);
}

TEST(TaggedStream, DamagedItemsRaiseReadErrors) {
    struct TCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // A blob length of FF FF FF FF is -1 when read as signed, and 7F FF FF FF far exceeds the
    // bytes that follow. Both must fail before any allocation of that size matters to the test.
    const TCase cases[] = {
        {"int cut short", Bytes({21, 1, 0})},
        {"double cut short", Bytes({220, 0, 0, 0})},
        {"byte missing", Bytes({90})},
        {"blob length missing", Bytes({150, 1, 0})},
        {"blob longer than the stream", Bytes({150, 10, 0, 0, 0, 1, 2})},
        {"negative blob length", Bytes({150, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge blob length", Bytes({150, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"string without its 0", Bytes({181, 'a', 'b'})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream s(c.bytes);
        TTaggedItem item;
        // The default dialect is used, so tag 150 is a blob and tag 181 a string.
        EXPECT_THROW(ReadTaggedItem(s, item), EReadError);
    }
}

// Each value is written twice, as tagged item 222 and as a bare double. Reading the tagged item
// succeeds, and only AsDouble refuses it, while the bare ReadDouble refuses at once.
TEST(TaggedStream, NonFiniteNumbersAreRefused) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        TMemoryStream s;
        WriteTaggedDouble(222, s, bad);
        s.WriteDouble(bad);
        s.Seek(0);
        TTaggedItem item;
        ASSERT_TRUE(ReadTaggedItem(s, item));
        EXPECT_THROW(item.AsDouble(), EReadError);
        EXPECT_THROW(s.ReadDouble(), EReadError);
    }
}

// Bytes 1 to 255 followed by the closing 0 decode to 255 characters, and writing them back gives
// the identical bytes, so the byte-to-character mapping is reversible for every non-zero byte.
// Zero is left out because it ends the string.
TEST(TaggedStream, StringsRoundTripEveryByteButZero) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    TMemoryStream s;
    s.Write(all.data(), all.size());
    s.WriteU8(0);
    s.Seek(0);
    const QString text = ReadStr(s);
    EXPECT_EQ(text.size(), 255);
    TMemoryStream again;
    WriteStr(again, text);
    EXPECT_EQ(again.Data(), s.Data());
}

TEST(TaggedStream, ReadErrorMessageIsGerman) {
    // A blob that claims 10 bytes but has none after its length.
    TMemoryStream s(Bytes({150, 10, 0, 0, 0}));
    TTaggedItem item;
    try {
        ReadTaggedItem(s, item);
        FAIL() << "no error raised";
    } catch (const EReadError& e) {
        // The message text must contain this word, and e.what() is printed if it does not.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Datenblock"))) << e.what();
    }
}

} // namespace

namespace {

// A stream that hands out its bytes only through Read, as a stream that
// does not hold them in memory does.
class TReadOnlyStream : public TStream {
public:
    // Every override forwards to FInner, so size, position and contents match a memory stream over
    // the same bytes. Only the stream's type differs.
    explicit TReadOnlyStream(std::vector<std::uint8_t> bytes) : FInner(std::move(bytes)) {}
    std::int64_t Size() const override { return FInner.Size(); }
    std::int64_t Position() const override { return FInner.Position(); }
    void Seek(std::int64_t position) override { FInner.Seek(position); }
    std::size_t Read(void* buffer, std::size_t count) override { return FInner.Read(buffer, count); }
    void Write(const void* buffer, std::size_t count) override { FInner.Write(buffer, count); }

private:
    TMemoryStream FInner;
};

} // namespace

// A mixed sequence is built once, then read back in the same order through both stream kinds, so
// any shortcut a helper takes for memory streams must agree with the Read path.
TEST(TaggedStream, MemoryAndOtherStreamsReadTheSameValuesAndStrings) {
    TMemoryStream source;
    source.WriteU8(7);
    source.WriteI32(-123456);
    WriteStr(source, QStringLiteral("Maß"));
    source.WriteDouble(2.5);
    WriteStr(source, QString());
    source.WriteU16(0xBEEF);
    const std::vector<std::uint8_t> bytes = source.Data();

    TMemoryStream memory(bytes);
    TReadOnlyStream other(bytes);
    for (TStream* stream : {static_cast<TStream*>(&memory), static_cast<TStream*>(&other)}) {
        EXPECT_EQ(stream->ReadU8(), 7);
        EXPECT_EQ(stream->ReadI32(), -123456);
        EXPECT_EQ(ReadStr(*stream), QStringLiteral("Maß"));
        EXPECT_EQ(stream->ReadDouble(), 2.5);
        EXPECT_EQ(ReadStr(*stream), QString());
        EXPECT_EQ(stream->ReadU16(), 0xBEEF);
        EXPECT_TRUE(stream->AtEnd());
        // Reading at the end throws instead of returning 0.
        EXPECT_THROW(stream->ReadU8(), EReadError);
    }

    // Cut inside a number and inside a string: an error, and the number's
    // bytes are not consumed.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 3);
    // The cut keeps three bytes: the 7 and only two of the four bytes of -123456.
    TMemoryStream shortMemory(cut);
    TReadOnlyStream shortOther(cut);
    for (TStream* stream : {static_cast<TStream*>(&shortMemory), static_cast<TStream*>(&shortOther)}) {
        EXPECT_EQ(stream->ReadU8(), 7);
        EXPECT_THROW(stream->ReadI32(), EReadError);
        // The position is still 1 after the failed ReadI32, so a number read that fails leaves its
        // partial bytes unread.
        EXPECT_EQ(stream->Position(), 1);
    }
    // Two characters with no closing 0, so ReadStr runs off the end.
    const std::vector<std::uint8_t> open = {'A', 'b'};
    TMemoryStream openMemory(open);
    TReadOnlyStream openOther(open);
    EXPECT_THROW(ReadStr(openMemory), EReadError);
    EXPECT_THROW(ReadStr(openOther), EReadError);
}
