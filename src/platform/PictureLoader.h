#pragma once
// The picture loader behind picture figures: BMP through our own reader, JPEG
// through libjpeg, other formats (PNG, GIF, …) through Qt's readers with an
// allocation limit. Every picture comes back with 24 bits per pixel.

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace PictureLoader {

// The message a file that is no readable picture gives.
QString InvalidFormatMessage(); // "kein gültiges Bildformat"

// Largest file read.
constexpr std::int64_t kMaxFileBytes = 256LL * 1024 * 1024;

struct TPicture {
    QImage Image; // QImage::Format_RGB888; null when loading failed
    // Resolution the file states in dots per inch; 0 when it states none.
    int DotsPerInch = 0;
    // Why the picture could not be read (for logs and tests; users see InvalidFormatMessage).
    QString Error;
};

TPicture LoadBytes(const std::vector<std::uint8_t>& bytes);
TPicture LoadFile(const QString& fileName);

// The file-dialog filter of every graphic format pictures can be inserted
// from (metafiles included; they become metafile pictures).
QString FileFilter();
// True for ".wmf" and ".emf" file names (any case): they are metafiles, not raster pictures.
bool IsMetafileName(const QString& fileName);

} // namespace PictureLoader
