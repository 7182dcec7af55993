#pragma once
// The picture of a native transfer: the packed device-independent bitmap a
// source hands over (malloc'ed, see acqmgr.h) becomes a QImage.

#include <QImage>
#include <cstddef>

// The resolution a picture is taken at when its bitmap states none: the one
// at which the drawing inserts pictures.
inline constexpr int kScanDefaultDpi = 180;

struct TScannedPicture {
    QImage Image;
    // Dots per inch across: round(pixels per metre / 39.370079), or
    // kScanDefaultDpi when the bitmap states no resolution.
    int Dpi = kScanDefaultDpi;
};

// Reads the bitmap of `handle` (the block's size is what malloc gave it)
// and gives the handle back with `release` (free), whatever happens. A block
// that is no sound bitmap raises ETwainError saying why.
TScannedPicture ReadNativeDib(void* handle, void (*release)(void*) = nullptr);

// The same for a bitmap of `size` readable bytes that the caller keeps.
TScannedPicture ReadDib(const void* block, std::size_t size);
