// The private figure block from an untrusted clipboard: damaged blocks give
// exactly the records that are whole, and pasting them gives those figures.
#include "DocumentFixture.h"

#include "document/ClipboardBlock.h"
#include "model/figures/UnknownFigure.h"

#include <algorithm>
#include <cstring>

namespace {

using ClipboardBlock::TBlockState;
using TBytes = std::vector<std::uint8_t>;

TBytes I32(std::int32_t value) {
    TBytes bytes(4);
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

TBytes Join(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TBytes Head(const TBytes& bytes, std::size_t size) {
    return TBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

class ClipboardBlockTest : public DocumentTest {
protected:
    ClipboardBlockTest() {
        TFigure* first = AddLine(0, 10, 10, 50, 10);
        TFigure* second = AddLine(0, 10, 20, 50, 20);
        // A rectangle record renamed to a class no program knows, same length.
        TFigure* third =
            reinterpret_cast<TFigure*>(Doc.Rectangle(0, 20, 20, 60, 40, 1, 0, 0, 0, 0xFF, false));
        for (TFigure* figure : {first, second, third}) {
            TMemoryStream out;
            figure->SaveToStream(out);
            Records.push_back(out.TakeData());
        }
        TBytes& unknown = Records[2];
        const QByteArray from("TRectangle");
        const auto at = std::search(unknown.begin(), unknown.end(), from.begin(), from.end());
        EXPECT_NE(at, unknown.end());
        std::memcpy(&*at, "TRectangX_", 10);
        Block = ClipboardBlock::Encode(Records);
        // Offsets of the length fields of the second and third record.
        Second = 4 + 4 + Records[0].size();
        Third = Second + 4 + Records[1].size();
    }

    TBytes WithLengthAt(std::size_t at, std::int32_t length) const {
        TBytes bytes = Block;
        const TBytes field = I32(length);
        std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    }

    std::vector<TBytes> Records;
    TBytes Block;
    std::size_t Second = 0;
    std::size_t Third = 0;
};

TEST_F(ClipboardBlockTest, TheBlockIsTheCountThenEachLengthAndRecord) {
    EXPECT_EQ(Block, Join({I32(3), I32(static_cast<std::int32_t>(Records[0].size())), Records[0],
                           I32(static_cast<std::int32_t>(Records[1].size())), Records[1],
                           I32(static_cast<std::int32_t>(Records[2].size())), Records[2]}));
    EXPECT_EQ(ClipboardBlock::Encode({}), I32(0));
}

TEST_F(ClipboardBlockTest, DamagedBlocksGiveOnlyTheWholeRecords) {
    struct TCase {
        const char* Name;
        TBytes Bytes;
        TBlockState State;
        std::size_t Records;
    };
    const TCase cases[] = {
        {"whole", Block, TBlockState::Whole, 3},
        {"bytes after the last record", Join({Block, TBytes(13, 0xEE)}), TBlockState::Whole, 3},
        {"empty", {}, TBlockState::Refused, 0},
        {"count cut short", Head(Block, 3), TBlockState::Refused, 0},
        {"no figures", I32(0), TBlockState::Whole, 0},
        {"negative count", Join({I32(-1), TBytes(Block.begin() + 4, Block.end())}), TBlockState::Refused, 0},
        {"count beyond any block", Join({I32(0x7FFFFFFF), TBytes(Block.begin() + 4, Block.end())}),
         TBlockState::Refused, 0},
        {"count larger than the records", Join({I32(5), TBytes(Block.begin() + 4, Block.end())}),
         TBlockState::Damaged, 3},
        {"length of the second cut short", Head(Block, Second + 2), TBlockState::Damaged, 1},
        {"negative length of the second", WithLengthAt(Second, -4), TBlockState::Damaged, 1},
        {"second record runs past the end", WithLengthAt(Second, 1'000'000), TBlockState::Damaged, 1},
        {"third record cut short", Head(Block, Block.size() - 1), TBlockState::Damaged, 2},
        {"third length at the very end", Head(Block, Third), TBlockState::Damaged, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ClipboardBlock::TDecodedBlock decoded = ClipboardBlock::Decode(c.Bytes);
        EXPECT_EQ(decoded.State, c.State);
        ASSERT_EQ(decoded.Records.size(), c.Records);
        for (std::size_t i = 0; i < c.Records; ++i)
            EXPECT_TRUE(std::ranges::equal(decoded.Records[i], Records[i])) << i;

        // Pasting gives those figures and nothing else, each its record unchanged.
        TVXDrawing target;
        EXPECT_EQ(target.PasteFigureBlock(c.Bytes, -1), static_cast<int>(c.Records));
        ASSERT_EQ(target.FigureCount(), static_cast<int>(c.Records));
        for (std::size_t i = 0; i < c.Records; ++i) {
            TMemoryStream out;
            target.GetFigure(static_cast<int>(i))->SaveToStream(out);
            EXPECT_EQ(out.Data(), Records[i]) << i;
        }
        EXPECT_EQ(target.UndoStepCount(), c.Records > 0 ? 1 : 0);
        EXPECT_EQ(target.Updated(), c.Records > 0);
    }
}

TEST_F(ClipboardBlockTest, AFigureOfAClassWeLackIsPastedAsAnOpaqueFigure) {
    TVXDrawing target;
    ASSERT_EQ(target.PasteFigureBlock(Block, -1), 3);
    const auto* unknown = dynamic_cast<const TUnknownFigure*>(target.GetFigure(2));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->StoredClassName(), QStringLiteral("TRectangX_"));
    EXPECT_EQ(unknown->Record(), Records[2]);
    EXPECT_TRUE(unknown->FSelected);
}

TEST_F(ClipboardBlockTest, ARecordThatDoesNotReadIsLeftOutAndTheNextOnesArePasted) {
    // The first record's class name lost its terminating zero: nothing of it can be read.
    const TBytes broken = {'T', 'L', 'i', 'n', 'e'};
    const TBytes block = Join({I32(2), I32(static_cast<std::int32_t>(broken.size())), broken,
                               I32(static_cast<std::int32_t>(Records[1].size())), Records[1]});
    TVXDrawing target;
    EXPECT_EQ(target.PasteFigureBlock(block, -1), 1);
    ASSERT_EQ(target.FigureCount(), 1);
    TMemoryStream out;
    target.GetFigure(0)->SaveToStream(out);
    EXPECT_EQ(out.Data(), Records[1]);

    // An empty record is no figure either.
    EXPECT_EQ(target.PasteFigureBlock(Join({I32(1), I32(0)}), -1), 0);
    EXPECT_EQ(target.FigureCount(), 1);
}

} // namespace
