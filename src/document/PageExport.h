#pragma once
// The page written out for other programs: as an enhanced or old-style
// metafile and as a Windows bitmap, all of it at four units per millimetre
// from the page's top-left corner. Each file is built in memory first and
// committed through a temporary file, so a failed export leaves a previous
// file as it was.

#include "metafile/WmfWriter.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class TDrawingDocument;

namespace PageExport {

// Device units (metafiles) and pixels (bitmaps) per millimetre of the page.
constexpr double kScale = 4.0;

// The figures of the page's visible layers as an enhanced metafile of
// nearest(4 × width) × nearest(4 × height) units whose bounds and frame are
// the page.
bool EnhancedMetafile(TDrawingDocument& drawing, std::vector<std::uint8_t>& bytes, QString* error);
// The same picture as an old-style placeable metafile.
bool OldStyleMetafile(TDrawingDocument& drawing, Wmf::TOldStyleFile& file, QString* error);
// The page with its colour and the figures as a bitmap of nearest(4 × width)
// × nearest(4 × height) pixels (4,000 pixels per metre).
bool PageBitmap(TDrawingDocument& drawing, QImage& image, QString* error);

// By the file's extension: ".wmf" writes an old-style metafile, any other an
// enhanced one. Empty on success, else the message.
QString WriteMetafile(TDrawingDocument& drawing, const QString& fileName);
QString WriteBitmap(TDrawingDocument& drawing, const QString& fileName);

} // namespace PageExport
