#pragma once
// Hand-made metafiles for the import tests, written record by record after
// Microsoft's published layouts: a picture of 1000 × 500 device units on a
// frame of 100 × 50 mm, so that 10 device units make a millimetre.

#include "metafile/EmfRecords.h"
#include "metafile/MetafileTestSupport.h"

#include <QString>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace importtest {

using metafiletest::TBytes;
using metafiletest::THandEmf;

inline THandEmf TenPerMM() { return THandEmf({0, 0, 1000, 500}, {0, 0, 10000, 5000}); }

inline std::vector<std::uint8_t> Floats(std::initializer_list<float> values, std::initializer_list<std::uint32_t> tail = {}) {
    TBytes bytes;
    for (const float v : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        bytes.U32(bits);
    }
    for (const std::uint32_t v : tail) bytes.U32(v);
    return bytes.Data;
}

// A line from (x1, y1) to (x2, y2) through move-to and line-to.
inline THandEmf& Line(THandEmf& emf, int x1, int y1, int x2, int y2) {
    return emf.Record(Emf::EMR_MOVETOEX, {x1, y1}).Record(Emf::EMR_LINETO, {x2, y2});
}

// A 16-bit point record: bounds, count, points.
inline THandEmf& Points16(THandEmf& emf, std::uint32_t type, std::initializer_list<int> xy) {
    TBytes bytes;
    bytes.I32s({0, 0, 0, 0}).U32(static_cast<std::uint32_t>(xy.size() / 2)).I16s(xy);
    return emf.Raw(type, bytes.Data);
}

// A 32-bit point record.
inline THandEmf& Points32(THandEmf& emf, std::uint32_t type, std::initializer_list<std::int32_t> xy) {
    TBytes bytes;
    bytes.I32s({0, 0, 0, 0}).U32(static_cast<std::uint32_t>(xy.size() / 2)).I32s(xy);
    return emf.Raw(type, bytes.Data);
}

// A font record (the logical font without its extension) and its selection.
inline THandEmf& Font(THandEmf& emf, std::uint32_t index, int height, int width, int escapement, int weight,
                      const QString& face) {
    TBytes bytes;
    bytes.U32(index).I32s({height, width, escapement, escapement, weight});
    bytes.U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0); // italic, underline, strike, charset, ...
    for (int i = 0; i < 32; ++i) bytes.U16(i < face.size() ? face.at(i).unicode() : 0);
    emf.Raw(Emf::EMR_EXTCREATEFONTINDIRECTW, bytes.Data);
    return emf.Record(Emf::EMR_SELECTOBJECT, {static_cast<std::int32_t>(index)});
}

// A wide text record at (x, y).
inline THandEmf& Text(THandEmf& emf, int x, int y, const QString& text) {
    TBytes bytes;
    bytes.I32s({0, 0, 0, 0}).U32(Emf::GM_COMPATIBLE).U32(0).U32(0);
    bytes.I32s({x, y}).U32(static_cast<std::uint32_t>(text.size())).U32(76).U32(0);
    bytes.I32s({0, 0, -1, -1}).U32(0);
    for (const QChar ch : text) bytes.U16(ch.unicode());
    return emf.Raw(Emf::EMR_EXTTEXTOUTW, bytes.Data);
}

} // namespace importtest
