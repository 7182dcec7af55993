#pragma once
// Writes old-style (16-bit) metafile records one after the other, keeps the
// object table the way a player fills it (a new object takes the lowest free
// slot), and finishes the file with the placeable header and the metafile
// header in front of the records. The layouts are Microsoft's published ones,
// written field by field because every byte is fixed by the format.

#include "metafile/ByteIO.h"

#include <QRect>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Wmf {

enum TFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_EXTTEXTOUT = 0x0A32,
    META_POLYPOLYGON = 0x0538,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_STRETCHDIB = 0x0F43,
};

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
