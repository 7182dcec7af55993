#include "document/ClipboardBlock.h"

namespace ClipboardBlock {

namespace {

// The block's integers are fixed as little-endian whatever the machine.
void PutI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

std::int32_t GetI32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

} // namespace

void AppendRecord(std::vector<std::uint8_t>& block, std::span<const std::uint8_t> record) {
    PutI32(block, static_cast<std::int32_t>(record.size()));
    block.insert(block.end(), record.begin(), record.end());
}

std::vector<std::uint8_t> Encode(std::span<const std::vector<std::uint8_t>> records) {
    std::size_t size = 4;
    for (const auto& record : records)
        size += 4 + record.size();
    std::vector<std::uint8_t> block;
    block.reserve(size);
    PutI32(block, static_cast<std::int32_t>(records.size()));
    for (const auto& record : records)
        AppendRecord(block, record);
    return block;
}

TDecodedBlock Decode(std::span<const std::uint8_t> block) {
    TDecodedBlock result;
    if (block.size() < 4) return result;
    const std::int32_t count = GetI32(block, 0);
    std::size_t pos = 4;
    // Every record takes at least its 4-byte length.
    if (count < 0 || static_cast<std::size_t>(count) > (block.size() - pos) / 4) return result;
    result.State = TBlockState::Whole;
    result.Records.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (block.size() - pos < 4) {
            result.State = TBlockState::Damaged;
            break;
        }
        const std::int32_t length = GetI32(block, pos);
        pos += 4;
        if (length < 0 || static_cast<std::size_t>(length) > block.size() - pos) {
            result.State = TBlockState::Damaged;
            break;
        }
        result.Records.push_back(block.subspan(pos, static_cast<std::size_t>(length)));
        pos += static_cast<std::size_t>(length);
    }
    return result;
}

} // namespace ClipboardBlock
