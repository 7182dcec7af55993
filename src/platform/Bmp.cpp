#include "platform/Bmp.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Bmp {

namespace {
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) { std::memcpy(&out[at], &v, 2); }
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); }
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, &in[at], 4);
    return v;
}
std::uint16_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, &in[at], 2);
    return v;
}
QImage Fail(QString* error, const QString& why) {
    if (error) *error = why;
    return {};
}

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// One colour channel described by a bit mask of a 16- or 32-bit pixel.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Max = 0;
    explicit TChannel(std::uint32_t mask) : Mask(mask) {
        if (!mask) return;
        Shift = std::countr_zero(mask);
        const std::uint32_t bits = mask >> Shift;
        // Only the contiguous low part of the mask counts.
        const int width = std::countr_one(bits);
        Max = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    }
    std::uint8_t Value(std::uint32_t pixel) const {
        if (!Max) return 0;
        const std::uint64_t v = (pixel >> Shift) & Max;
        return static_cast<std::uint8_t>(v * 255 / Max);
    }
};

struct THeader {
    std::int64_t Width = 0;
    std::int64_t Height = 0; // rows as stored; negative for top-down files
    int Bits = 0;
    std::uint32_t Compression = kRgb;
    std::uint32_t ColoursUsed = 0;
    std::int32_t PixelsPerMetreX = 0;
    std::int32_t PixelsPerMetreY = 0;
    std::size_t PaletteAt = 0;
    int PaletteEntrySize = 4;
    std::uint32_t Masks[3] = {0, 0, 0};
};

// Smallest input that may claim a given number of pixels through run-length
// encoding: a run of 255 pixels costs two bytes, and a little slack for tiny files.
bool RlePixelsPlausible(std::int64_t pixels, std::size_t inputBytes) {
    return pixels <= 65536 + static_cast<std::int64_t>(inputBytes) * 256;
}

void PutPixel(QImage& image, std::int64_t x, std::int64_t y, QRgb colour) {
    uchar* row = image.scanLine(static_cast<int>(y));
    row[x * 3 + 0] = static_cast<uchar>(qRed(colour));
    row[x * 3 + 1] = static_cast<uchar>(qGreen(colour));
    row[x * 3 + 2] = static_cast<uchar>(qBlue(colour));
}

// Run-length encoded rows (8 or 4 bits per index); rows bottom-up. Pixels the
// data skips stay black; a damaged run ends the picture where it stands.
void DecodeRle(const std::vector<std::uint8_t>& bytes, std::size_t at, const std::vector<QRgb>& palette,
               bool four, QImage& image) {
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    std::int64_t x = 0;
    std::int64_t row = 0; // from the bottom
    const auto colour = [&palette](unsigned index) { return index < palette.size() ? palette[index] : qRgb(0, 0, 0); };
    const auto put = [&](unsigned index) {
        if (x < width && row < height) PutPixel(image, x, height - 1 - row, colour(index));
        ++x;
    };
    while (at + 1 < bytes.size() && row < height) {
        const unsigned count = bytes[at];
        const unsigned value = bytes[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count; ++k) put(four ? ((k % 2 == 0) ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (at + 1 >= bytes.size()) break;
            x += bytes[at];
            row += bytes[at + 1];
            at += 2;
        } else { // absolute run of `value` indices, padded to a word
            const std::size_t dataBytes = four ? (value + 1) / 2 : value;
            if (at + dataBytes > bytes.size()) break;
            for (unsigned k = 0; k < value; ++k) {
                const unsigned b = four ? bytes[at + k / 2] : bytes[at + k];
                put(four ? ((k % 2 == 0) ? b >> 4 : b & 0x0F) : b);
            }
            at += dataBytes + (dataBytes % 2);
        }
    }
}

} // namespace

std::vector<std::uint8_t> Encode(const QImage& source) {
    // The file's sizes are 32-bit numbers: a larger picture cannot be stored.
    const std::uint64_t stride64 = (std::uint64_t{static_cast<std::uint32_t>(std::max(0, source.width()))} * 3 + 3) & ~std::uint64_t{3};
    if (stride64 * static_cast<std::uint64_t>(std::max(0, source.height())) > 0xFFFFFFFFull - 54) return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    if (image.isNull() && !source.isNull()) return {};
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = stride * height;
    std::vector<std::uint8_t> out(54 + pixelBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, width);
    Put32(out, 22, height);
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    Put32(out, 34, pixelBytes);
    Put32(out, 38, static_cast<std::uint32_t>(std::max(0, image.dotsPerMeterX())));
    Put32(out, 42, static_cast<std::uint32_t>(std::max(0, image.dotsPerMeterY())));
    for (std::uint32_t y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(static_cast<int>(height - 1 - y));
        std::uint8_t* dest = &out[54 + static_cast<std::size_t>(y) * stride];
        for (std::uint32_t x = 0; x < width; ++x) {
            dest[x * 3 + 0] = row[x * 3 + 2];
            dest[x * 3 + 1] = row[x * 3 + 1];
            dest[x * 3 + 2] = row[x * 3 + 0];
        }
    }
    return out;
}

QImage Decode(const std::vector<std::uint8_t>& bytes, QString* error) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return Fail(error, QStringLiteral("Keine gültige Bitmap-Datei"));
    const std::size_t pixelsAt = Get32(bytes, 10);
    const std::uint32_t headerSize = Get32(bytes, 14);
    THeader h;
    if (headerSize == 12) {
        h.Width = Get16(bytes, 18);
        h.Height = Get16(bytes, 20);
        h.Bits = Get16(bytes, 24);
        h.PaletteEntrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108 ||
               headerSize == 124) {
        if (bytes.size() < 14 + std::size_t{headerSize})
            return Fail(error, QStringLiteral("Bitmap-Kopf unvollständig"));
        h.Width = static_cast<std::int32_t>(Get32(bytes, 18));
        h.Height = static_cast<std::int32_t>(Get32(bytes, 22));
        h.Bits = Get16(bytes, 28);
        h.Compression = Get32(bytes, 30);
        h.PixelsPerMetreX = static_cast<std::int32_t>(Get32(bytes, 38));
        h.PixelsPerMetreY = static_cast<std::int32_t>(Get32(bytes, 42));
        h.ColoursUsed = Get32(bytes, 46);
    } else {
        return Fail(error, QStringLiteral("Unbekannter Bitmap-Kopf (%1 Bytes)").arg(headerSize));
    }
    h.PaletteAt = 14 + std::size_t{headerSize};
    const std::int64_t rows = h.Height < 0 ? -h.Height : h.Height;
    if (h.Width <= 0 || rows <= 0 || h.Width * rows > kMaxPixels)
        return Fail(error, QStringLiteral("Bitmap mit unzulässiger Größe %1 × %2").arg(h.Width).arg(rows));

    const bool bitsOk = h.Bits == 1 || h.Bits == 4 || h.Bits == 8 || h.Bits == 16 || h.Bits == 24 || h.Bits == 32;
    const bool compressionOk = h.Compression == kRgb || (h.Compression == kRle8 && h.Bits == 8) ||
                               (h.Compression == kRle4 && h.Bits == 4) ||
                               (h.Compression == kBitFields && (h.Bits == 16 || h.Bits == 32));
    if (!bitsOk || !compressionOk)
        return Fail(error, QStringLiteral("Bitmap-Format nicht unterstützt (%1 Bit, Kompression %2)")
                               .arg(h.Bits)
                               .arg(h.Compression));
    const bool rle = h.Compression == kRle8 || h.Compression == kRle4;
    if (rle && h.Height < 0) return Fail(error, QStringLiteral("Komprimierte Bitmap von oben nach unten"));

    // Colour masks: inside the longer headers, else right after the 40-byte one.
    if (h.Compression == kBitFields) {
        const std::size_t masksAt = headerSize >= 52 ? 54 : 14 + std::size_t{headerSize};
        if (bytes.size() < masksAt + 12) return Fail(error, QStringLiteral("Bitmap-Farbmasken fehlen"));
        for (int k = 0; k < 3; ++k) h.Masks[k] = Get32(bytes, masksAt + 4 * static_cast<std::size_t>(k));
        if (headerSize < 52) h.PaletteAt = masksAt + 12;
    } else if (h.Bits == 16) {
        h.Masks[0] = 0x7C00;
        h.Masks[1] = 0x03E0;
        h.Masks[2] = 0x001F;
    } else if (h.Bits == 32) {
        h.Masks[0] = 0x00FF0000;
        h.Masks[1] = 0x0000FF00;
        h.Masks[2] = 0x000000FF;
    }

    std::vector<QRgb> palette;
    if (h.Bits <= 8) {
        const std::uint32_t full = 1u << h.Bits;
        const std::uint32_t count = h.ColoursUsed == 0 ? full : h.ColoursUsed;
        if (count > 256) return Fail(error, QStringLiteral("Bitmap mit %1 Palettenfarben").arg(count));
        const std::size_t paletteBytes = std::size_t{count} * static_cast<std::size_t>(h.PaletteEntrySize);
        if (h.PaletteAt + paletteBytes > bytes.size()) return Fail(error, QStringLiteral("Bitmap-Palette unvollständig"));
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::size_t at = h.PaletteAt + k * static_cast<std::size_t>(h.PaletteEntrySize);
            palette.push_back(qRgb(bytes[at + 2], bytes[at + 1], bytes[at]));
        }
    }

    if (pixelsAt >= bytes.size()) return Fail(error, QStringLiteral("Bitmap ohne Bildpunkte"));
    const std::size_t available = bytes.size() - pixelsAt;
    const std::int64_t stride = ((h.Width * h.Bits + 31) / 32) * 4;
    if (rle) {
        if (!RlePixelsPlausible(h.Width * rows, bytes.size()))
            return Fail(error, QStringLiteral("Bitmap größer, als die Daten erlauben"));
    } else if (stride * rows > static_cast<std::int64_t>(available)) {
        return Fail(error, QStringLiteral("Bitmap-Daten unvollständig: %1 Bytes erwartet, %2 vorhanden")
                               .arg(stride * rows)
                               .arg(available));
    }

    QImage image(static_cast<int>(h.Width), static_cast<int>(rows), QImage::Format_RGB888);
    if (image.isNull()) return Fail(error, QStringLiteral("Nicht genug Speicher für die Bitmap"));
    image.fill(Qt::black);
    if (h.PixelsPerMetreX > 0) image.setDotsPerMeterX(h.PixelsPerMetreX);
    if (h.PixelsPerMetreY > 0) image.setDotsPerMeterY(h.PixelsPerMetreY);

    if (rle) {
        DecodeRle(bytes, pixelsAt, palette, h.Compression == kRle4, image);
        return image;
    }
    const TChannel red(h.Masks[0]);
    const TChannel green(h.Masks[1]);
    const TChannel blue(h.Masks[2]);
    const auto colour = [&palette](unsigned index) { return index < palette.size() ? palette[index] : qRgb(0, 0, 0); };
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::uint8_t* src = &bytes[pixelsAt + static_cast<std::size_t>(r * stride)];
        const std::int64_t y = h.Height > 0 ? rows - 1 - r : r;
        uchar* dest = image.scanLine(static_cast<int>(y));
        for (std::int64_t x = 0; x < h.Width; ++x) {
            QRgb c = 0;
            switch (h.Bits) {
            case 1: c = colour((src[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: c = colour((x % 2 == 0) ? src[x / 2] >> 4 : src[x / 2] & 0x0F); break;
            case 8: c = colour(src[x]); break;
            case 16: {
                const std::uint32_t v = src[x * 2] | (src[x * 2 + 1] << 8);
                c = qRgb(red.Value(v), green.Value(v), blue.Value(v));
                break;
            }
            case 24: c = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
            default: {
                std::uint32_t v;
                std::memcpy(&v, src + x * 4, 4);
                c = qRgb(red.Value(v), green.Value(v), blue.Value(v));
                break;
            }
            }
            dest[x * 3 + 0] = static_cast<uchar>(qRed(c));
            dest[x * 3 + 1] = static_cast<uchar>(qGreen(c));
            dest[x * 3 + 2] = static_cast<uchar>(qBlue(c));
        }
    }
    return image;
}

} // namespace Bmp
