#pragma once
// Windows bitmap files, as the program stores pictures inside its own files.
// The writer produces the classic layout byte for byte (14-byte file header,
// 40-byte info header, 24 bits per pixel, bottom-up rows padded to 4 bytes),
// which Qt's own BMP writer does not guarantee. The reader takes 1, 4, 8, 16,
// 24 and 32 bits per pixel (palettes, colour masks, run-length encoding) and
// checks every size against the bytes present before allocating anything;
// it returns 24-bit images (QImage::Format_RGB888).

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace Bmp {

// Empty when the picture is too large for the format (a file of 4 GiB or
// more) or cannot be converted.
std::vector<std::uint8_t> Encode(const QImage& image);
// An empty image when the bytes are not a readable bitmap; then error says why.
QImage Decode(const std::vector<std::uint8_t>& bytes, QString* error = nullptr);

// Largest width × height accepted when reading.
constexpr std::int64_t kMaxPixels = 100'000'000;

} // namespace Bmp
