/*
 * Turns a packed device-independent bitmap into a QImage with a resolution. ReadDib first has
 * acq::CheckDib check the block and fill a layout. Bit counts up to 8 go through the indexed path
 * and larger ones through the true-colour path. Both paths copy the rows into top-down order. The
 * dpi then comes from the header, or kScanDefaultDpi when the header states none. ReadNativeDib
 * wraps ReadDib in a guard that gives the block back whether reading returns or throws.
 */
#include "scan/NativeDib.h"

#include "scan/TwainError.h"
#include "twaindsm/protocol/Containers.h"
#include "twaindsm/protocol/Dib.h"

#include <cstdlib>

namespace {

// Gives the transfer's block back however the reading ends.
class TDibHandleGuard {
public:
    // A null release function falls back to std::free, the allocator the header names for native
    // blocks.
    TDibHandleGuard(void* block, void (*release)(void*)) : FBlock(block), FRelease(release ? release : &std::free) {}
    ~TDibHandleGuard() {
        // A null block is not released.
        if (FBlock) FRelease(FBlock);
    }
    // Not copyable, so the block is released exactly once.
    TDibHandleGuard(const TDibHandleGuard&) = delete;
    TDibHandleGuard& operator=(const TDibHandleGuard&) = delete;

private:
    void* FBlock;
    void (*FRelease)(void*);
};

// The colour table as Qt keeps it: 2^bits entries, those the bitmap leaves
// out black, so that every pixel value names an entry.
QList<QRgb> DibColourTable(const unsigned char* block, const acq::TDibLayout& layout) {
    // For example, 4 bits gives 16 entries. Only min(stated colours, table size) are read, so a
    // header stating more colours than 2^bits cannot make the loop run past the table.
    QList<QRgb> table(qsizetype(1) << layout.bitCount, qRgb(0, 0, 0));
    const unsigned char* entry = block + layout.paletteOffset;
    const std::uint32_t stated = std::min<std::uint32_t>(layout.colours, std::uint32_t(table.size()));
    for (std::uint32_t i = 0; i < stated; ++i, entry += layout.colourBytes)
        table[qsizetype(i)] = qRgb(entry[2], entry[1], entry[0]);
    return table;
}

QImage IndexedImage(const unsigned char* block, const acq::TDibLayout& layout) {
    QImage image(layout.width, layout.height, QImage::Format_Indexed8);
    // A null image means the allocation failed; ReadDib turns that into an error.
    if (image.isNull()) return image;
    image.setColorTable(DibColourTable(block, layout));
    const int bits = layout.bitCount;
    // 1 bit packs 8 pixels per byte, 4 bits 2, and 8 bits 1.
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1u;
    for (int y = 0; y < layout.height; ++y) {
        // Bottom-up bitmaps store the last row first: with height 100, output row 0 reads stored
        // row 99.
        const int stored = layout.bottomUp ? layout.height - 1 - y : y;
        const unsigned char* row = block + layout.bitsOffset + std::size_t(stored) * layout.stride;
        uchar* line = image.scanLine(y);
        for (int x = 0; x < layout.width; ++x) {
            const unsigned byte = row[x / perByte];
            // The leftmost pixel is in the highest bits.
            const int shift = 8 - bits * (x % perByte + 1);
            line[x] = static_cast<uchar>((byte >> shift) & mask);
        }
    }
    return image;
}

QImage TrueColourImage(const unsigned char* block, const acq::TDibLayout& layout) {
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    // 24 bits steps 3 bytes per pixel and 32 bits steps 4; only the first three bytes of each
    // pixel are read.
    const int bytes = layout.bitCount / 8;
    for (int y = 0; y < layout.height; ++y) {
        const int stored = layout.bottomUp ? layout.height - 1 - y : y;
        const unsigned char* pixel = block + layout.bitsOffset + std::size_t(stored) * layout.stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x, pixel += bytes)
            line[x] = qRgb(pixel[2], pixel[1], pixel[0]);
    }
    return image;
}

} // namespace

TScannedPicture ReadDib(const void* block, std::size_t size) {
    acq::TDibLayout layout;
    const char* reason = nullptr;
    // CheckDib may leave reason null, so a fallback text is used.
    if (!acq::CheckDib(block, size, layout, &reason))
        throw ETwainError(QStringLiteral("Native Transfer: the scanned bitmap is not readable (%1)")
                              .arg(QString::fromUtf8(reason ? reason : "unknown fault")));
    const auto* bytes = static_cast<const unsigned char*>(block);
    TScannedPicture picture;
    picture.Image = layout.bitCount <= 8 ? IndexedImage(bytes, layout) : TrueColourImage(bytes, layout);
    if (picture.Image.isNull())
        throw ETwainError(QStringLiteral("Native Transfer: not enough memory for a picture of %1 x %2 pixels")
                              .arg(layout.width)
                              .arg(layout.height));
    // Only the horizontal resolution is used, for both axes; for example, 3780 pixels per metre
    // gives 96 dpi.
    const int dpi = layout.xPelsPerMeter > 0 ? acq::DotsPerInch(layout.xPelsPerMeter) : 0;
    // A header value of zero, or one that rounds to zero, falls back to 180 dpi.
    picture.Dpi = dpi > 0 ? dpi : kScanDefaultDpi;
    // The image carries its resolution for whoever saves it.
    picture.Image.setDotsPerMeterX(acq::PixelsPerMeter(picture.Dpi));
    picture.Image.setDotsPerMeterY(acq::PixelsPerMeter(picture.Dpi));
    return picture;
}

TScannedPicture ReadNativeDib(void* handle, void (*release)(void*)) {
    // The guard is built before reading, so the block is released even when ReadDib throws
    // ETwainError.
    const TDibHandleGuard guard(handle, release);
    // A null handle is not asked for its size; size 0 is passed instead.
    return ReadDib(handle, handle ? acq::BlockSize(handle) : 0);
}
