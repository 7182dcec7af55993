#pragma once
// Plays the records of a metafile onto any canvas (screen, bitmap, printer,
// or another recorder). The picture starts with the canvas's pen, brush,
// font and modes, as a device context's own objects are at hand when a
// metafile is played; the canvas's state is restored afterwards.

#include "metafile/Metafile.h"
#include "platform/Canvas.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

enum class TRecordAction { Play, Skip, Stop };

// A record about to be played; the bytes may be changed in place (the size
// field is taken from the vector's size afterwards).
struct TPlayedRecord {
    std::uint32_t Type = 0;
    std::size_t Index = 0;
    std::vector<std::uint8_t>& Bytes;
};

struct TPlayOptions {
    // Called before each record (the header included).
    std::function<TRecordAction(TPlayedRecord&)> Filter;
    // The caller's clip in device pixels: the picture's own clipping is
    // always intersected with it, even where the picture removes its clip.
    const TDeviceRegion* Clip = nullptr;
};

// Stretches the picture's frame into the rectangle (in the canvas's logical
// coordinates; a rectangle whose right edge lies left of its left edge, or
// whose bottom lies above its top, draws the picture mirrored). False with a
// message when a record was damaged (everything sound is still drawn).
bool PlayMetafile(TCanvas& canvas, const TMetafile& metafile, const TDeviceRect& target,
                  const TPlayOptions& options = {}, QString* error = nullptr);
// Draws the picture unscaled, the top-left corner of its frame at origin.
bool PlayMetafileAt(TCanvas& canvas, const TMetafile& metafile, QPoint origin, const TPlayOptions& options = {},
                    QString* error = nullptr);

namespace Emf {
// Sets the graphics-mode field of an extended text record (EMR_EXTTEXTOUTA
// or EMR_EXTTEXTOUTW); other records are left alone.
void SetTextGraphicsMode(std::vector<std::uint8_t>& record, std::uint32_t mode);
} // namespace Emf
