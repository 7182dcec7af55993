#pragma once
// Writes old-style (16-bit) metafile records one after the other, keeps the
// object table the way a player fills it (a new object takes the lowest free
// slot), and finishes the file with the placeable header and the metafile
// header in front of the records. The layouts are Microsoft's published ones,
// written field by field because every byte is fixed by the format.

#include "metafile/ByteIO.h"
#include "metafile/WmfRecords.h"

#include <QRect>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Wmf {

// Raster operation of the bitmap records: the source copied.
constexpr std::uint32_t kSrcCopy = 0x00CC0020u;

// The largest coordinate, count or size a 16-bit field holds.
constexpr int kMaxInt16 = 32767;
constexpr int kMinInt16 = -32768;

class TWmfBuilder {
public:
    // A record: the function and its parameters as 16-bit words, then any
    // further bytes (padded to a whole word).
    void Record(std::uint16_t function, std::initializer_list<std::int32_t> words);
    // A record without parameters.
    void Simple(std::uint16_t function) { Record(function, std::vector<std::int16_t>{}); }
    void Record(std::uint16_t function, const std::vector<std::int16_t>& words,
                const std::vector<std::uint8_t>& bytes = {});
    // A record creating an object: it takes the lowest free slot, returned.
    std::uint16_t CreateObject(std::uint16_t function, const std::vector<std::int16_t>& words,
                               const std::vector<std::uint8_t>& bytes = {});
    void DeleteObject(std::uint16_t slot);

    std::uint32_t RecordCount() const { return FRecords; }
    // The placeable file: its header with the picture's box in units of
    // 1/unitsPerInch inch, the metafile header, the records and the end
    // record. The builder is spent afterwards.
    std::vector<std::uint8_t> Finish(const QRect& box, std::uint16_t unitsPerInch);

private:
    Emf::TByteWriter FOut;
    std::uint32_t FRecords = 0;
    std::uint32_t FMaxRecordWords = 3; // the end record
    std::vector<bool> FSlots;
};

// A colour as the records carry it (0x00BBGGRR in four bytes, high byte 0).
inline std::int32_t ColorWordLow(std::uint32_t color) { return static_cast<std::int32_t>(color & 0xFFFF); }
inline std::int32_t ColorWordHigh(std::uint32_t color) { return static_cast<std::int32_t>((color >> 16) & 0xFF); }

} // namespace Wmf
