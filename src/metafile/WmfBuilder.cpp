#include "metafile/WmfBuilder.h"

#include "metafile/WmfConverter.h"

#include <algorithm>

namespace Wmf {

void TWmfBuilder::Record(std::uint16_t function, std::initializer_list<std::int32_t> words) {
    std::vector<std::int16_t> list;
    list.reserve(words.size());
    for (const std::int32_t w : words) list.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(w)));
    Record(function, list);
}

void TWmfBuilder::Record(std::uint16_t function, const std::vector<std::int16_t>& words,
                         const std::vector<std::uint8_t>& bytes) {
    const std::size_t byteWords = (bytes.size() + 1) / 2;
    const auto size = static_cast<std::uint32_t>(3 + words.size() + byteWords);
    FOut.U32(size);
    FOut.U16(function);
    for (const std::int16_t w : words) FOut.I16(w);
    FOut.Bytes(bytes);
    if (bytes.size() % 2 != 0) FOut.U8(0);
    FMaxRecordWords = std::max(FMaxRecordWords, size);
    ++FRecords;
}

std::uint16_t TWmfBuilder::CreateObject(std::uint16_t function, const std::vector<std::int16_t>& words,
                                        const std::vector<std::uint8_t>& bytes) {
    const auto free = std::find(FSlots.begin(), FSlots.end(), false);
    const auto slot = static_cast<std::uint16_t>(free - FSlots.begin());
    if (free == FSlots.end()) FSlots.push_back(true);
    else *free = true;
    Record(function, words, bytes);
    return slot;
}

void TWmfBuilder::DeleteObject(std::uint16_t slot) {
    if (slot >= FSlots.size() || !FSlots[slot]) return;
    Record(META_DELETEOBJECT, {slot});
    FSlots[slot] = false;
}

std::vector<std::uint8_t> TWmfBuilder::Finish(const QRect& box, std::uint16_t unitsPerInch) {
    Simple(META_EOF);
    std::vector<std::uint8_t> records = FOut.Take();

    Emf::TByteWriter out;
    // Placeable header: key, no handle, the box, units per inch, reserved,
    // and the checksum of the ten words before it.
    out.U32(kPlaceableKey);
    out.U16(0);
    out.I16(static_cast<std::int16_t>(box.left()));
    out.I16(static_cast<std::int16_t>(box.top()));
    out.I16(static_cast<std::int16_t>(box.left() + box.width()));
    out.I16(static_cast<std::int16_t>(box.top() + box.height()));
    out.U16(unitsPerInch);
    out.U32(0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 10; ++i)
        checksum ^= static_cast<std::uint16_t>(out.Data()[2 * i] | (out.Data()[2 * i + 1] << 8));
    out.U16(checksum);

    // Metafile header: in memory, 9 words, version 3.0, sizes in words.
    const auto totalWords = static_cast<std::uint32_t>(9 + records.size() / 2);
    out.U16(1);
    out.U16(9);
    out.U16(0x0300);
    out.U32(totalWords);
    out.U16(static_cast<std::uint16_t>(std::min<std::size_t>(FSlots.size(), 0xFFFF)));
    out.U32(FMaxRecordWords);
    out.U16(0);
    out.Bytes(records);
    return out.Take();
}

} // namespace Wmf
