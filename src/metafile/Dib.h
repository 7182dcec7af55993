#pragma once
// Device-independent bitmaps as metafile records carry them: a bitmap
// information header (with its colour table or masks) and the pixel rows.

#include <QImage>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace Dib {

enum class TAlpha {
    Ignore,        // the fourth byte of 32-bit pixels is unused (plain bit-block transfers)
    Premultiplied, // 32-bit pixels carry premultiplied alpha (alpha blending)
};

// The picture, or a null image with the reason in error. Only pixels the
// bits hold are ever allocated (at most 32 bytes of image per byte of input).
QImage Decode(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits, TAlpha alpha,
              QString* error = nullptr);

// Size of the header and colour table at the start of a packed bitmap (the
// pixels follow them), or 0 when the header cannot be read.
std::size_t PackedInfoSize(std::span<const std::uint8_t> packed);

struct TEncoded {
    std::vector<std::uint8_t> Info; // 40-byte information header
    std::vector<std::uint8_t> Bits; // 32 bits per pixel, bottom-up rows
};
// Opaque pictures as plain BGRX pixels, others with premultiplied alpha.
TEncoded Encode(const QImage& image, TAlpha alpha);

} // namespace Dib
