#include "metafile/Dib.h"

#include "metafile/ByteIO.h"
#include "platform/Bmp.h"

#include <QColor>
#include <QCoreApplication>
#include <algorithm>
#include <bit>

namespace Dib {
namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

void Fail(QString* error, const QString& text) {
    if (error) *error = text;
}

// Shifts a masked channel down to eight bits.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
    explicit TChannel(std::uint32_t mask) : Mask(mask) {
        if (mask == 0) return;
        Shift = std::countr_zero(mask);
        Bits = std::popcount(mask >> Shift);
    }
    int Value(std::uint32_t pixel) const {
        if (Bits == 0) return 0;
        const std::uint32_t v = (pixel & Mask) >> Shift;
        const std::uint32_t max = Bits >= 32 ? 0xFFFFFFFFu : ((1u << Bits) - 1);
        return static_cast<int>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
    }
};

} // namespace

QImage Decode(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits, TAlpha alpha, QString* error) {
    const Emf::TByteView view(info);
    const std::uint32_t headerSize = view.U32(0);
    std::int64_t width = 0, height = 0;
    int bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colorsUsed = 0;
    int paletteEntrySize = 4;
    if (headerSize == 12 && view.Has(0, 12)) {
        width = view.U16(4);
        height = view.I16(6);
        bitCount = view.U16(10);
        paletteEntrySize = 3;
    } else if (headerSize >= 40 && view.Has(0, headerSize)) {
        width = view.I32(4);
        height = view.I32(8);
        bitCount = view.U16(14);
        compression = view.U32(16);
        colorsUsed = view.U32(32);
    } else {
        Fail(error, QCoreApplication::translate("Metafile", "Der Bitmap-Kopf ist unvollständig."));
        return {};
    }
    const bool topDown = height < 0;
    height = std::abs(height);
    if (width <= 0 || height <= 0 || width * height > Bmp::kMaxPixels) {
        Fail(error, QCoreApplication::translate("Metafile", "Die Bitmap hat eine ungültige Größe (%1 × %2).")
                        .arg(width)
                        .arg(height));
        return {};
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        Fail(error, QCoreApplication::translate("Metafile", "Bitmaps mit %1 Bit je Pixel werden nicht unterstützt.")
                        .arg(bitCount));
        return {};
    }
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32))) {
        Fail(error, QCoreApplication::translate("Metafile", "Komprimierte Bitmaps werden nicht unterstützt."));
        return {};
    }
    const std::int64_t stride = ((width * bitCount + 31) / 32) * 4;
    if (stride * height > static_cast<std::int64_t>(bits.size())) {
        Fail(error, QCoreApplication::translate("Metafile", "Die Bildpunkte der Bitmap sind unvollständig."));
        return {};
    }

    // Colour table or channel masks after the header.
    std::vector<QRgb> palette;
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bitCount == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    if (compression == BI_BITFIELDS) {
        const std::uint64_t at = headerSize >= 52 ? 40 : headerSize;
        if (!view.Has(at, 12)) {
            Fail(error, QCoreApplication::translate("Metafile", "Die Farbmasken der Bitmap fehlen."));
            return {};
        }
        for (int i = 0; i < 3; ++i) masks[i] = view.U32(at + 4 * static_cast<std::uint64_t>(i));
    }
    if (bitCount <= 8) {
        const std::uint32_t maxEntries = 1u << bitCount;
        const std::uint32_t entries = (colorsUsed == 0 || colorsUsed > maxEntries) ? maxEntries : colorsUsed;
        palette.assign(maxEntries, qRgb(0, 0, 0));
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint64_t at = headerSize + static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(paletteEntrySize);
            if (!view.Has(at, static_cast<std::uint64_t>(paletteEntrySize))) break; // missing entries stay black
            palette[i] = qRgb(view.U8(at + 2), view.U8(at + 1), view.U8(at));
        }
    }

    const bool withAlpha = alpha == TAlpha::Premultiplied && bitCount == 32;
    QImage image(static_cast<int>(width), static_cast<int>(height),
                 withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull()) {
        Fail(error, QCoreApplication::translate("Metafile", "Für die Bitmap ist nicht genug Speicher frei."));
        return {};
    }
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    const Emf::TByteView pixels(bits);
    for (std::int64_t row = 0; row < height; ++row) {
        const std::int64_t y = topDown ? row : height - 1 - row;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        const std::uint64_t base = static_cast<std::uint64_t>(row * stride);
        for (std::int64_t x = 0; x < width; ++x) {
            const auto ux = static_cast<std::uint64_t>(x);
            QRgb value = 0;
            switch (bitCount) {
            case 1: value = palette[(pixels.U8(base + ux / 8) >> (7 - ux % 8)) & 1u]; break;
            case 4: value = palette[(pixels.U8(base + ux / 2) >> (ux % 2 == 0 ? 4 : 0)) & 0xFu]; break;
            case 8: value = palette[pixels.U8(base + ux)]; break;
            case 16: {
                const std::uint32_t p = pixels.U16(base + ux * 2);
                value = qRgb(red.Value(p), green.Value(p), blue.Value(p));
                break;
            }
            case 24:
                value = qRgb(pixels.U8(base + ux * 3 + 2), pixels.U8(base + ux * 3 + 1), pixels.U8(base + ux * 3));
                break;
            default: {
                const std::uint32_t p = pixels.U32(base + ux * 4);
                if (withAlpha) {
                    const int a = static_cast<int>(p >> 24);
                    value = qRgba(std::min(red.Value(p), a), std::min(green.Value(p), a), std::min(blue.Value(p), a), a);
                } else {
                    value = qRgb(red.Value(p), green.Value(p), blue.Value(p));
                }
                break;
            }
            }
            line[x] = value;
        }
    }
    return image;
}

std::size_t PackedInfoSize(std::span<const std::uint8_t> packed) {
    const Emf::TByteView view(packed);
    const std::uint32_t headerSize = view.U32(0);
    if (headerSize == 12) {
        const int bits = view.U16(10);
        return 12 + (bits <= 8 ? (std::size_t{1} << bits) * 3 : 0);
    }
    if (headerSize < 40 || headerSize > 1024) return 0;
    const int bits = view.U16(14);
    const std::uint32_t compression = view.U32(16);
    const std::uint32_t used = view.U32(32);
    std::size_t size = headerSize;
    if (compression == BI_BITFIELDS && headerSize == 40) size += 12;
    if (bits <= 8) size += (used == 0 || used > (1u << bits) ? (std::size_t{1} << bits) : used) * 4;
    else size += std::min<std::uint32_t>(used, 1u << 16) * 4;
    return size;
}

TEncoded Encode(const QImage& image, TAlpha alpha) {
    const bool withAlpha = alpha == TAlpha::Premultiplied;
    const QImage pixels = image.convertToFormat(withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    Emf::TByteWriter info;
    info.U32(40);
    info.I32(pixels.width());
    info.I32(pixels.height()); // bottom-up
    info.U16(1);
    info.U16(32);
    info.U32(BI_RGB);
    info.U32(static_cast<std::uint32_t>(pixels.width()) * static_cast<std::uint32_t>(pixels.height()) * 4);
    info.U32(3780); // 96 dots per inch
    info.U32(3780);
    info.U32(0);
    info.U32(0);
    Emf::TByteWriter bits;
    for (int y = pixels.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = line[x];
            bits.U8(static_cast<std::uint8_t>(qBlue(p)));
            bits.U8(static_cast<std::uint8_t>(qGreen(p)));
            bits.U8(static_cast<std::uint8_t>(qRed(p)));
            bits.U8(withAlpha ? static_cast<std::uint8_t>(qAlpha(p)) : 0);
        }
    }
    return {info.Take(), bits.Take()};
}

} // namespace Dib
