#pragma once
// JPEG pictures through libjpeg(-turbo). The library's errors end the decoding
// with a message, never the process; the picture's size is checked before any
// pixel memory is taken.

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace Jpeg {

// Largest width × height accepted.
constexpr std::int64_t kMaxPixels = 100'000'000;
// At most this many pixels per input byte (plus kFreePixels): a file whose
// header claims more is refused before decoding.
constexpr std::int64_t kPixelsPerByte = 1024;
constexpr std::int64_t kFreePixels = 1'048'576;
// Progressive files with more scans than this are refused (each scan is a pass over the whole picture).
constexpr int kMaxScans = 1000;

struct TResult {
    QImage Image; // 24 bits (QImage::Format_RGB888); null on failure
    QString Error;
    // The JFIF density in dots per inch; 0 when the file states none.
    int DotsPerInch = 0;
};

bool LooksLikeJpeg(const std::vector<std::uint8_t>& bytes);
TResult Decode(const std::vector<std::uint8_t>& bytes);
// For tests and fixtures: the image as a baseline JPEG.
std::vector<std::uint8_t> Encode(const QImage& image, int quality = 90);

} // namespace Jpeg
