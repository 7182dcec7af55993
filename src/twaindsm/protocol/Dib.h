// The packed device-independent bitmap of a native transfer: checking one
// that came from outside code, and making one.
#pragma once

#include <acqmgr.h>

#include <cstddef>
#include <cstdint>

namespace acq {

// Where the parts of a checked bitmap lie in its block.
struct TDibLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;       // rows, always positive
    bool bottomUp = true;          // rows stored from the bottom up
    int bitCount = 0;              // 1, 4, 8, 24 or 32
    std::uint32_t colours = 0;     // entries of the colour table
    std::size_t colourBytes = 4;   // bytes per entry: 4, or 3 in a 12-byte core header
    std::size_t paletteOffset = 0; // the colour table, right after the header
    std::size_t bitsOffset = 0;    // the first stored row
    std::size_t stride = 0;        // bytes per row, padded to 4
    std::size_t totalBytes = 0;    // bytes the bitmap needs in all
    std::int32_t xPelsPerMeter = 0; // 0 when the header states none
};

// The largest bitmap a transfer may bring (bytes of its rows).
inline constexpr std::size_t kDibMaxImageBytes = std::size_t(1) << 31;
inline constexpr std::int32_t kDibMaxSide = 1 << 17;

// Checks the bitmap at block, of which `size` bytes are readable: the header
// (size 40 or more, or the 12-byte core header), one plane, a bit depth of 1,
// 4, 8, 24 or 32, no compression, sides from 1 to kDibMaxSide, a colour table
// of at most 2^bits entries, and the header, table and rows within size.
// On failure returns false and sets *reason to an English text for the log.
bool CheckDib(const void* block, std::size_t size, TDibLayout& layout, const char** reason);

// Dots per inch of a pixels-per-metre value: round(ppm / 39.370079).
int DotsPerInch(std::int32_t pixelsPerMeter);
// Pixels per metre of a resolution in dots per inch.
std::int32_t PixelsPerMeter(double dotsPerInch);

// A new bitmap (malloc'ed; null when the sides are out of range or memory is
// short) with its header and colour table filled (black to white for 1 and
// 8 bits), the rows zeroed, biSizeImage set; *size receives its bytes.
void* MakeDib(std::int32_t width, std::int32_t height, int bitCount, double dotsPerInch, std::size_t* size);

// The first byte of stored row y (0 = the stored first row) of a bitmap made
// or checked with layout.
inline unsigned char* DibRow(void* block, const TDibLayout& layout, std::int32_t y)
{
    return static_cast<unsigned char*>(block) + layout.bitsOffset + std::size_t(y) * layout.stride;
}

} // namespace acq
