/*
 * Checks a packed bitmap handed over by outside code and builds new ones for native transfers.
 * CheckDib reads the header field by field through Field, then checks planes, depth, compression,
 * sides and colour count. It fills a TDibLayout whose offsets and stride let DibRow address each
 * row. MakeDib applies the same side, depth and stride rules, so a block it makes meets CheckDib's
 * rules. DotsPerInch and PixelsPerMeter convert resolutions between the header's per-metre unit
 * and dots per inch.
 */
#include "twaindsm/protocol/Dib.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace acq {

namespace {

// Reads a T at a byte offset with memcpy, so the block needs no alignment for T; the caller must
// already know that offset plus sizeof(T) bytes are readable.
template <typename T>
T Field(const void* block, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(block) + offset, sizeof(T));
    return value;
}

// Stores the log text only when the caller asked for one and returns false, so each check ends in
// a single return.
bool Fail(const char** reason, const char* text)
{
    if (reason) *reason = text;
    return false;
}

// Size of the older core header, whose width, height, planes and depth are 16-bit and whose colour
// entries take 3 bytes.
constexpr std::size_t kCoreHeader = 12;

} // namespace

bool CheckDib(const void* block, std::size_t size, TDibLayout& layout, const char** reason)
{
    // Cleared first so a failed check leaves no values from an earlier bitmap in the caller's
    // layout.
    layout = TDibLayout{};
    if (!block) return Fail(reason, "no bitmap");
    // The first four bytes give the header size, which decides how the rest of the header is read.
    if (size < 4) return Fail(reason, "bitmap block too small for its header size");
    const auto headerSize = Field<std::uint32_t>(block, 0);
    std::int64_t width = 0, height = 0;
    unsigned planes = 0;
    // The core header has no compression or colour count fields, so both stay 0: compression
    // passes and the table gets its full size.
    std::uint32_t compression = 0, used = 0;
    if (headerSize == kCoreHeader) {
        if (size < kCoreHeader) return Fail(reason, "bitmap block too small for its header");
        width = Field<std::uint16_t>(block, 4);
        height = Field<std::uint16_t>(block, 6);
        planes = Field<std::uint16_t>(block, 8);
        layout.bitCount = Field<std::uint16_t>(block, 10);
        layout.colourBytes = 3;
    } else {
        // Other headers must be at least as large as TW_DIBHEADER; larger ones are accepted, and
        // the colour table then starts after the stated size.
        if (headerSize < sizeof(TW_DIBHEADER)) return Fail(reason, "unknown bitmap header size");
        if (headerSize > 4096) return Fail(reason, "bitmap header size out of range");
        if (size < headerSize) return Fail(reason, "bitmap block too small for its header");
        width = Field<std::int32_t>(block, offsetof(TW_DIBHEADER, biWidth));
        height = Field<std::int32_t>(block, offsetof(TW_DIBHEADER, biHeight));
        planes = Field<std::uint16_t>(block, offsetof(TW_DIBHEADER, biPlanes));
        layout.bitCount = Field<std::uint16_t>(block, offsetof(TW_DIBHEADER, biBitCount));
        compression = Field<std::uint32_t>(block, offsetof(TW_DIBHEADER, biCompression));
        used = Field<std::uint32_t>(block, offsetof(TW_DIBHEADER, biClrUsed));
        layout.xPelsPerMeter = Field<std::int32_t>(block, offsetof(TW_DIBHEADER, biXPelsPerMeter));
    }
    if (planes != 1) return Fail(reason, "bitmap has not one plane");
    const int bits = layout.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return Fail(reason, "bitmap bit depth not supported");
    if (compression != 0) return Fail(reason, "compressed bitmap not supported");
    // A positive height means bottom-up rows and a negative one top-down rows. Height is 64-bit,
    // so negating the smallest 32-bit value cannot overflow.
    layout.bottomUp = height > 0;
    if (height < 0) height = -height;
    if (width < 1 || height < 1 || width > kDibMaxSide || height > kDibMaxSide)
        return Fail(reason, "bitmap size out of range");
    layout.width = static_cast<std::int32_t>(width);
    layout.height = static_cast<std::int32_t>(height);
    // Full table size for indexed depths: 2, 16 or 256 entries. True colour has no table by
    // default.
    const std::uint32_t most = bits <= 8 ? (1u << bits) : 0u;
    // A count of 0 means the full table, e.g. 8 bits with biClrUsed 0 gives 256 entries.
    if (used == 0) used = most;
    else if (bits > 8) {
        // A table beside true colour pixels only advises the display; it is skipped.
        if (used > 256) return Fail(reason, "bitmap colour count out of range");
    } else if (used > most)
        return Fail(reason, "bitmap colour count out of range");
    layout.colours = used;
    layout.paletteOffset = headerSize;
    // Rows follow the table. For a 40-byte header with 256 four-byte entries, bitsOffset is 40 +
    // 1024 = 1064. A table stated beside true colour is stepped over the same way.
    layout.bitsOffset = headerSize + std::size_t(used) * layout.colourBytes;
    // Each row is padded to a multiple of 4 bytes: width 5 at 1 bit gives (5 + 31) / 32 * 4 = 4
    // bytes, and width 100 at 24 bits gives 2431 / 32 * 4 = 300 bytes.
    layout.stride = ((std::size_t(width) * std::size_t(bits) + 31) / 32) * 4;
    const std::size_t imageBytes = layout.stride * std::size_t(height);
    if (imageBytes > kDibMaxImageBytes) return Fail(reason, "bitmap too large");
    layout.totalBytes = layout.bitsOffset + imageBytes;
    // The block must hold the header, the table and all rows; extra bytes after them are allowed.
    if (layout.totalBytes > size) return Fail(reason, "bitmap rows run past the block");
    return true;
}

int DotsPerInch(std::int32_t pixelsPerMeter)
{
    // 39.370079 is inches per metre, e.g. 11811 ppm / 39.370079 ≈ 300.0, which rounds to 300 dpi.
    return static_cast<int>(std::lround(pixelsPerMeter / 39.370079));
}

std::int32_t PixelsPerMeter(double dotsPerInch)
{
    // 300 dpi gives 300 × 39.370079 ≈ 11811.02, which rounds to 11811 pixels per metre.
    return static_cast<std::int32_t>(std::lround(dotsPerInch * 39.370079));
}

void* MakeDib(std::int32_t width, std::int32_t height, int bitCount, double dotsPerInch, std::size_t* size)
{
    // Same side and depth limits as CheckDib, so what passes here also passes there.
    if (width < 1 || height < 1 || width > kDibMaxSide || height > kDibMaxSide) return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return nullptr;
    const std::uint32_t colours = bitCount <= 8 ? (1u << bitCount) : 0u;
    const std::size_t stride = ((std::size_t(width) * std::size_t(bitCount) + 31) / 32) * 4;
    const std::size_t imageBytes = stride * std::size_t(height);
    if (imageBytes > kDibMaxImageBytes) return nullptr;
    // Header, then a table of 4 bytes per entry (1024 bytes for 8 bits), then the rows. calloc
    // leaves the rows and each entry's fourth byte zero.
    const std::size_t total = sizeof(TW_DIBHEADER) + colours * 4 + imageBytes;
    auto* block = static_cast<unsigned char*>(std::calloc(1, total));
    if (!block) return nullptr;
    TW_DIBHEADER header{};
    header.biSize = sizeof(TW_DIBHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<TW_UINT16>(bitCount);
    header.biSizeImage = static_cast<TW_UINT32>(imageBytes);
    header.biXPelsPerMeter = PixelsPerMeter(dotsPerInch);
    header.biYPelsPerMeter = header.biXPelsPerMeter;
    header.biClrUsed = colours;
    std::memcpy(block, &header, sizeof header);
    for (std::uint32_t i = 0; i < colours; ++i) {
        // Entries run evenly from black to white: for 1 bit, entry 0 is 0 and entry 1 is 255; for
        // 8 bits, entry i is i; for 4 bits, entry i is i * 17.
        const auto grey = static_cast<unsigned char>(colours > 1 ? i * 255 / (colours - 1) : 0);
        unsigned char* entry = block + sizeof(TW_DIBHEADER) + i * 4;
        entry[0] = entry[1] = entry[2] = grey;
    }
    // size may be null when the caller does not need the byte count.
    if (size) *size = total;
    return block;
}

} // namespace acq
