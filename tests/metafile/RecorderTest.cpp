// The records and the header the recorder writes.
#include "MetafileTestSupport.h"
#include "metafile/EmfRecords.h"
#include "metafile/MetafileRecorder.h"

#include <gtest/gtest.h>
#include <map>

using namespace metafiletest;
using namespace Emf;

namespace {

// The records are views into `bytes`, which must outlive them.
std::vector<TRecord> Records(std::vector<std::uint8_t>&&) = delete;
std::vector<TRecord> Records(const std::vector<std::uint8_t>& bytes) {
    std::vector<TRecord> records;
    TRecordReader reader(bytes);
    TRecord record;
    while (reader.Next(record)) records.push_back(record);
    EXPECT_EQ(reader.Error(), QString());
    EXPECT_TRUE(reader.SawEndOfFile());
    return records;
}

std::vector<std::uint32_t> Types(const std::vector<TRecord>& records) {
    std::vector<std::uint32_t> types;
    for (const TRecord& r : records) types.push_back(r.Type);
    return types;
}

std::size_t CountType(const std::vector<TRecord>& records, std::uint32_t type) {
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [&](const TRecord& r) { return r.Type == type; }));
}

TEST(MetafileRecorderHeader, FieldsDescribeTheFileAndTheDrawing) {
    TMetafileRecorder recorder(400, 300, 96.0, QStringLiteral("KELDRA"));
    recorder.SetPen({0x0000FF, 1, TPenStyle::psSolid});
    recorder.Rectangle(10, 20, 50, 60);
    recorder.MoveTo(100, 5);
    recorder.LineTo(120, 200);
    const std::vector<std::uint8_t> bytes = recorder.FinishBytes();

    THeader header;
    QString error;
    ASSERT_TRUE(ParseHeader(bytes, header, &error)) << error.toStdString();
    const TByteView view(bytes);
    EXPECT_EQ(view.U32(40), 0x464D4520u); // " EMF"
    EXPECT_EQ(view.U32(44), 0x10000u);
    EXPECT_EQ(header.Bytes, bytes.size());
    const std::vector<TRecord> records = Records(bytes);
    EXPECT_EQ(header.Records, records.size());
    EXPECT_EQ(records.front().Type, EMR_HEADER);
    EXPECT_EQ(records.back().Type, EMR_EOF);
    EXPECT_EQ(header.Description, QStringLiteral("KELDRA"));
    // The rectangle's pixels run from (10, 20) to (49, 59); the line reaches (120, 200).
    EXPECT_EQ(header.Bounds, (TRect32{10, 5, 120, 200}));
    // 400 × 300 pixels at 96 dpi: 105.83 × 79.38 mm.
    EXPECT_EQ(header.Frame, (TRect32{0, 0, 10583, 7938}));
    EXPECT_EQ(header.DeviceCx, 1920);
    EXPECT_EQ(header.MillimetersCx, 508);
    EXPECT_EQ(header.MicrometersX, 508000u);
    EXPECT_GE(header.Handles, 2); // index 0 and the pen

    const TMetafile metafile = Load(bytes);
    EXPECT_EQ(metafile.MMWidth(), 10583);
    EXPECT_EQ(metafile.MMHeight(), 7938);
    EXPECT_EQ(metafile.Width(), 400);
    EXPECT_EQ(metafile.Height(), 300);
    EXPECT_FALSE(metafile.IsOldStyle());
    EXPECT_EQ(metafile.StoredBytes(), bytes);
}

TEST(MetafileRecorderHeader, AnEmptyPictureHasEmptyBounds) {
    TMetafileRecorder recorder(10, 10);
    const std::vector<std::uint8_t> bytes = recorder.FinishBytes();
    THeader header;
    ASSERT_TRUE(ParseHeader(bytes, header, nullptr));
    EXPECT_EQ(header.Bounds, (TRect32{0, 0, -1, -1}));
    EXPECT_EQ(Types(Records(bytes)), (std::vector<std::uint32_t>{EMR_HEADER, EMR_EOF}));
}

// Short records only when every coordinate fits into 16 bits.
TEST(MetafileRecorderRecords, SixteenBitFormsOnlyWhenEveryCoordinateFits) {
    struct TCase {
        std::vector<QPoint> Points;
        std::uint32_t Expected;
    };
    const TCase cases[] = {
        {{{0, 0}, {32767, -32768}}, EMR_POLYLINE16},
        {{{0, 0}, {32768, 0}}, EMR_POLYLINE},
        {{{0, -32769}, {5, 5}}, EMR_POLYLINE},
    };
    for (const TCase& c : cases) {
        TMetafileRecorder recorder(100, 100);
        recorder.Polyline(c.Points);
        const std::vector<std::uint8_t> finished = recorder.FinishBytes();
        const std::vector<TRecord> records = Records(finished);
        const auto it = std::find_if(records.begin(), records.end(), [](const TRecord& r) {
            return r.Type == EMR_POLYLINE || r.Type == EMR_POLYLINE16;
        });
        ASSERT_NE(it, records.end());
        EXPECT_EQ(it->Type, c.Expected);
        const bool small = c.Expected == EMR_POLYLINE16;
        EXPECT_EQ(it->Size, 28u + (small ? 4u : 8u) * c.Points.size());
        EXPECT_EQ(it->Bytes.U32(24), c.Points.size());
        EXPECT_EQ(small ? it->Bytes.I16(28 + 4) : it->Bytes.I32(28 + 8), c.Points[1].x());
    }
    TMetafileRecorder recorder(100, 100);
    const QPoint small[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    const QPoint large[] = {{1, 1}, {2, 2}, {3, 3}, {40000, 4}};
    recorder.Polygon(small);
    recorder.Polygon(large);
    recorder.PolyBezier(small);
    recorder.PolyBezier(large);
    const std::vector<std::uint8_t> finished = recorder.FinishBytes();
    const std::vector<TRecord> records = Records(finished);
    EXPECT_EQ(CountType(records, EMR_POLYGON16), 1u);
    EXPECT_EQ(CountType(records, EMR_POLYGON), 1u);
    EXPECT_EQ(CountType(records, EMR_POLYBEZIER16), 1u);
    EXPECT_EQ(CountType(records, EMR_POLYBEZIER), 1u);
}

// Objects are created when first needed, selected, and deleted once nothing
// (neither the device context nor a saved state) selects them; indexes are reused.
TEST(MetafileRecorderRecords, ObjectTableIsKeptTidy) {
    TMetafileRecorder recorder(100, 100);
    recorder.SetPen({0x0000FF, 1, TPenStyle::psSolid});
    recorder.Rectangle(0, 0, 10, 10);
    recorder.SaveState();
    recorder.SetPen({0x00FF00, 1, TPenStyle::psSolid});
    recorder.Rectangle(0, 0, 10, 10);
    recorder.SetPen({0xFF0000, 1, TPenStyle::psSolid});
    recorder.Rectangle(0, 0, 10, 10);
    recorder.RestoreState();
    recorder.Rectangle(0, 0, 10, 10); // the red pen's state is gone: the blue one is selected again
    const std::vector<std::uint8_t> bytes = recorder.FinishBytes();
    const std::vector<TRecord> records = Records(bytes);

    std::map<std::uint32_t, bool> live;
    std::size_t maxLive = 0;
    for (const TRecord& r : records) {
        const std::uint32_t index = r.Bytes.U32(8);
        if (r.Type == EMR_CREATEPEN || r.Type == EMR_CREATEBRUSHINDIRECT || r.Type == EMR_EXTCREATEFONTINDIRECTW) {
            EXPECT_FALSE(live[index]) << "index " << index << " created twice without deletion";
            live[index] = true;
        } else if (r.Type == EMR_SELECTOBJECT && !(index & kStockObject)) {
            EXPECT_TRUE(live[index]) << "selected index " << index << " is not live";
        } else if (r.Type == EMR_DELETEOBJECT) {
            EXPECT_TRUE(live[index]);
            live[index] = false;
        }
        maxLive = std::max<std::size_t>(maxLive, static_cast<std::size_t>(std::count_if(live.begin(), live.end(), [](const auto& e) { return e.second; })));
    }
    EXPECT_EQ(CountType(records, EMR_CREATEPEN), 3u);
    EXPECT_EQ(CountType(records, EMR_SAVEDC), 1u);
    EXPECT_EQ(CountType(records, EMR_RESTOREDC), 1u);
    // The brush, the saved blue pen, and the green pen until the red one is selected.
    EXPECT_EQ(maxLive, 4u);
    EXPECT_EQ(CountType(records, EMR_DELETEOBJECT), 2u); // green, then red after the restore
    THeader header;
    ASSERT_TRUE(ParseHeader(bytes, header, nullptr));
    for (const auto& [index, alive] : live) EXPECT_LT(index, header.Handles);
    // The restore brings back the blue pen: no new pen is made for the last rectangle.
    EXPECT_EQ(records[records.size() - 2].Type, EMR_RECTANGLE);
    EXPECT_NE(records[records.size() - 3].Type, EMR_CREATEPEN);
}

TEST(MetafileRecorderRecords, StateRecordsAreWrittenOnlyWhenTheyChange) {
    TMetafileRecorder recorder(100, 100);
    for (int i = 0; i < 3; ++i) recorder.Rectangle(i, i, 50, 50);
    recorder.SetPenMode(TPenMode::pmXor);
    recorder.Rectangle(0, 0, 10, 10);
    recorder.Rectangle(0, 0, 10, 10);
    const std::vector<std::uint8_t> finished = recorder.FinishBytes();
    const std::vector<TRecord> records = Records(finished);
    EXPECT_EQ(CountType(records, EMR_CREATEPEN), 1u);
    EXPECT_EQ(CountType(records, EMR_CREATEBRUSHINDIRECT), 1u);
    ASSERT_EQ(CountType(records, EMR_SETROP2), 2u);
    std::vector<std::uint32_t> modes;
    for (const TRecord& r : records)
        if (r.Type == EMR_SETROP2) modes.push_back(r.Bytes.U32(8));
    EXPECT_EQ(modes, (std::vector<std::uint32_t>{R2_COPYPEN, R2_XORPEN}));
    EXPECT_EQ(CountType(records, EMR_SETBKMODE), 1u);
}

TEST(MetafileRecorderRecords, TextRecordCarriesStringAdvancesAndFont) {
    TMetafileRecorder recorder(200, 100);
    TFontSpec font;
    font.Name = QStringLiteral("Liberation Sans");
    font.Height = -20;
    font.Escapement = 450;
    font.Bold = true;
    font.Color = 0x123456;
    recorder.SetFont(font);
    recorder.SetTextCharacterExtra(3);
    recorder.TextOut(10, 20, QStringLiteral("Äbc"));
    const std::vector<std::uint8_t> finished = recorder.FinishBytes();
    const std::vector<TRecord> records = Records(finished);
    const auto text = std::find_if(records.begin(), records.end(), [](const TRecord& r) { return r.Type == EMR_EXTTEXTOUTW; });
    ASSERT_NE(text, records.end());
    const TByteView& b = text->Bytes;
    EXPECT_EQ(b.U32(24), GM_ADVANCED);
    EXPECT_EQ(b.I32(36), 10);
    EXPECT_EQ(b.I32(40), 20);
    EXPECT_EQ(b.U32(44), 3u);
    const std::uint32_t offString = b.U32(48);
    EXPECT_EQ(b.U16(offString), 0x00C4);
    EXPECT_EQ(b.U16(offString + 4), u'c');
    const std::uint32_t offDx = b.U32(72);
    std::int32_t sum = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(b.I32(offDx + 4 * static_cast<std::uint64_t>(i)), 3);
        sum += b.I32(offDx + 4 * static_cast<std::uint64_t>(i));
    }
    EXPECT_EQ(sum, recorder.TextExtent(QStringLiteral("Äbc")).width() + 9);

    const auto create = std::find_if(records.begin(), records.end(), [](const TRecord& r) { return r.Type == EMR_EXTCREATEFONTINDIRECTW; });
    ASSERT_NE(create, records.end());
    EXPECT_EQ(create->Size, 12u + kLogFontPanoseSize);
    EXPECT_EQ(create->Bytes.I32(12), -20);
    EXPECT_EQ(create->Bytes.I32(20), 450);
    EXPECT_EQ(create->Bytes.I32(28), 700);
    EXPECT_EQ(create->Bytes.U16(40), u'L');
    const auto color = std::find_if(records.begin(), records.end(), [](const TRecord& r) { return r.Type == EMR_SETTEXTCOLOR; });
    ASSERT_NE(color, records.end());
    EXPECT_EQ(color->Bytes.U32(8), 0x123456u);
}

TEST(MetafileRecorderRecords, ClipRegionIsWrittenAsRectangles) {
    TMetafileRecorder recorder(100, 100);
    const TDeviceRegion region = TDeviceRegion::FromRect({10, 20, 30, 25});
    recorder.SelectClipRegion(&region);
    recorder.SelectClipRegion(nullptr);
    const std::vector<std::uint8_t> finished = recorder.FinishBytes();
    const std::vector<TRecord> records = Records(finished);
    std::vector<TRecord> clips;
    for (const TRecord& r : records)
        if (r.Type == EMR_EXTSELECTCLIPRGN) clips.push_back(r);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].Bytes.U32(12), RGN_COPY);
    EXPECT_EQ(clips[0].Bytes.U32(24), 1u); // one rectangle
    EXPECT_EQ(clips[0].Bytes.I32(48), 10);
    EXPECT_EQ(clips[0].Bytes.I32(52), 20);
    EXPECT_EQ(clips[0].Bytes.I32(56), 30);
    EXPECT_EQ(clips[0].Bytes.I32(60), 25);
    EXPECT_EQ(clips[1].Bytes.U32(8), 0u); // no region: the clip is removed
}

} // namespace
