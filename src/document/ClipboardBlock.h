#pragma once
// The figure block the drawing puts on the clipboard under its private
// format: a signed 32-bit little-endian figure count, then per figure a
// 32-bit little-endian length and that many bytes of the figure's record
// (the record the drawing file keeps in its "Figures" section), in z-order.
//
// The block comes from whatever program owns the clipboard, so the reader
// trusts nothing: every count and length is checked against the bytes
// present. It hands out views into the block; nothing is copied.

#include <cstdint>
#include <span>
#include <vector>

namespace ClipboardBlock {

// Builds a block from the records, in order.
std::vector<std::uint8_t> Encode(std::span<const std::vector<std::uint8_t>> records);

// Appends one record to a block being built: its length, then its bytes.
// The block's count is written by the caller (Encode does both).
void AppendRecord(std::vector<std::uint8_t>& block, std::span<const std::uint8_t> record);

enum class TBlockState {
    Whole,   // every record the count announces is present
    Damaged, // the records before the damage are given, nothing after it
    Refused, // no count, or a count that cannot be right: nothing is given
};

struct TDecodedBlock {
    TBlockState State = TBlockState::Refused;
    // Views into the block passed to Decode; valid as long as it is.
    std::vector<std::span<const std::uint8_t>> Records;
};

// Splits a block into its records. A count below zero, or larger than the
// block could hold even with empty records, is refused. A length below zero
// or running past the end stops the reading (Damaged). Bytes after the last
// record are ignored: a clipboard may hand out a larger buffer than was put.
TDecodedBlock Decode(std::span<const std::uint8_t> block);

} // namespace ClipboardBlock
