#pragma once
// Colours as DXF colour numbers: the 256 entries of the AutoCAD Color Index
// and the nearest entry for an RGB colour.

#include <array>
#include <cstdint>

namespace Dxf {

struct TAciRgb {
    std::uint8_t R, G, B;
};

// Entry 0 (by block) is black here and never chosen.
const std::array<TAciRgb, 256>& AciPalette();

// The special value for "no colour".
constexpr std::uint32_t kNoColor = 0x1FFFFFFF;

// A colour in 0x00BBGGRR layout as a colour number: black and no-colour give
// 7, white gives 255, anything else the nearest palette entry 1..255.
int ColorNumber(std::uint32_t colorRef);

} // namespace Dxf
