#include "platform/PictureLoader.h"

#include "platform/Bmp.h"
#include "platform/Jpeg.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace PictureLoader {

namespace {

TPicture Failed(const QString& why) {
    TPicture picture;
    picture.Error = why;
    return picture;
}

int DpiOf(const QImage& image) {
    const int dpm = image.dotsPerMeterX();
    return dpm > 0 ? static_cast<int>(std::nearbyint(dpm * 0.0254)) : 0;
}

// Formats other than BMP and JPEG: Qt's reader, refused over the pixel limit
// and over a fixed multiple of the input before decoding.
TPicture LoadThroughQt(const std::vector<std::uint8_t>& bytes) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty() || format == "svg" || format == "svgz")
        return Failed(QStringLiteral("Unbekanntes Bildformat"));
    const QSize size = reader.size();
    const std::int64_t pixels = static_cast<std::int64_t>(size.width()) * size.height();
    if (!size.isValid() || pixels <= 0 || pixels > Jpeg::kMaxPixels ||
        pixels > Jpeg::kFreePixels + Jpeg::kPixelsPerByte * static_cast<std::int64_t>(bytes.size()))
        return Failed(QStringLiteral("Bild mit unzulässiger Größe %1 × %2").arg(size.width()).arg(size.height()));
    // The limit is process-wide in Qt: every later image read would keep it.
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(static_cast<int>(pixels * 4 / (1024 * 1024)) + 2);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(previousLimit);
    if (image.isNull()) return Failed(QStringLiteral("Bild nicht lesbar: %1").arg(reader.errorString()));
    TPicture picture;
    picture.DotsPerInch = DpiOf(image);
    picture.Image = image.convertToFormat(QImage::Format_RGB888);
    return picture;
}

} // namespace

QString InvalidFormatMessage() { return QStringLiteral("kein gültiges Bildformat"); }

TPicture LoadBytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        TPicture picture;
        picture.Image = Bmp::Decode(bytes, &picture.Error);
        if (!picture.Image.isNull()) picture.DotsPerInch = DpiOf(picture.Image);
        return picture;
    }
    if (Jpeg::LooksLikeJpeg(bytes)) {
        Jpeg::TResult decoded = Jpeg::Decode(bytes);
        TPicture picture;
        picture.Image = std::move(decoded.Image);
        picture.Error = decoded.Error;
        picture.DotsPerInch = decoded.DotsPerInch;
        return picture;
    }
    return LoadThroughQt(bytes);
}

TPicture LoadFile(const QString& fileName) {
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return Failed(QStringLiteral("Datei nicht lesbar: %1").arg(fileName));
    if (file.size() > kMaxFileBytes) return Failed(QStringLiteral("Bilddatei zu groß: %1").arg(fileName));
    const QByteArray data = file.readAll();
    return LoadBytes(std::vector<std::uint8_t>(data.begin(), data.end()));
}

QString FileFilter() {
    return QStringLiteral("Alle Grafikformate (*.bmp *.jpg *.jpeg *.png *.gif *.emf *.wmf "
                          "*.BMP *.JPG *.JPEG *.PNG *.GIF *.EMF *.WMF);;"
                          "Bitmaps (*.bmp *.BMP);;JPEG-Bilder (*.jpg *.jpeg *.JPG *.JPEG);;"
                          "PNG-Bilder (*.png *.PNG);;GIF-Bilder (*.gif *.GIF);;"
                          "Windows Metafiles (*.emf *.wmf *.EMF *.WMF)");
}

bool IsMetafileName(const QString& fileName) {
    const QString upper = fileName.toUpper();
    return upper.endsWith(QStringLiteral(".WMF")) || upper.endsWith(QStringLiteral(".EMF"));
}

} // namespace PictureLoader
