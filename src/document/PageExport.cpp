#include "document/PageExport.h"

#include "document/DrawingDocument.h"
#include "render/ScreenMapping.h"
#include "metafile/MetafileRecorder.h"
#include "platform/Bmp.h"
#include "platform/Stream.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

namespace PageExport {
namespace {

// Largest side of an exported metafile in device units: its bounds are
// 32-bit numbers.
constexpr double kMaxMetafileUnits = 1e9;
// A bitmap file's sizes are 32-bit numbers: the whole file stays below 4 GiB.
constexpr double kMaxBitmapFileBytes = 4294967295.0;

double Units(double millimetres) { return std::nearbyint(millimetres * kScale); }

QString PageSize(const TDrawingDocument& drawing) {
    return QStringLiteral("%1 × %2 mm").arg(drawing.WorkWidth(), 0, 'g', 10).arg(drawing.WorkHeight(), 0, 'g', 10);
}

QString WriteBytes(std::vector<std::uint8_t> bytes, const QString& fileName) {
    try {
        TMemoryStream(std::move(bytes)).SaveToFile(fileName);
    } catch (const EStreamError& error) {
        return error.Message();
    }
    return {};
}

} // namespace

bool EnhancedMetafile(TDrawingDocument& drawing, std::vector<std::uint8_t>& bytes, QString* error) {
    const double width = Units(drawing.WorkWidth());
    const double height = Units(drawing.WorkHeight());
    if (!(width >= 1 && height >= 1 && width <= kMaxMetafileUnits && height <= kMaxMetafileUnits)) {
        if (error) *error = QStringLiteral("Die Seite (%1) ist für ein Metafile zu groß.").arg(PageSize(drawing));
        return false;
    }
    // Four units per millimetre on a device of 101.6 dots per inch: the frame is the page.
    TMetafileRecorder recorder(static_cast<int>(width), static_cast<int>(height), kScale * 25.4,
                               QStringLiteral("KELDRA\0%1").arg(QFileInfo(drawing.FileName).fileName()));
    recorder.SetWholePictureBounds(true);
    drawing.DrawPass(recorder, drawing.OutputMapping(kScale));
    bytes = recorder.FinishBytes();
    return true;
}

bool OldStyleMetafile(TDrawingDocument& drawing, Wmf::TOldStyleFile& file, QString* error) {
    std::vector<std::uint8_t> enhanced;
    if (!EnhancedMetafile(drawing, enhanced, error)) return false;
    TMetafile picture;
    QString problem;
    if (!picture.LoadFromBytes(std::move(enhanced), &problem) || !Wmf::FromEnhanced(picture, file, &problem)) {
        if (error) *error = QStringLiteral("Das Windows-Metafile kann nicht erzeugt werden: %1").arg(problem);
        return false;
    }
    return true;
}

bool PageBitmap(TDrawingDocument& drawing, QImage& image, QString* error) {
    const double width = Units(drawing.WorkWidth());
    const double height = Units(drawing.WorkHeight());
    const double fileBytes = 54 + std::ceil(width * 3 / 4) * 4 * height;
    if (!(width >= 1 && height >= 1 && fileBytes <= kMaxBitmapFileBytes)) {
        if (error) *error = QStringLiteral("Die Seite (%1) ist für eine Bitmap zu groß.").arg(PageSize(drawing));
        return false;
    }
    image = drawing.RenderPageImage(kScale);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("Für die Bitmap der Seite (%1 × %2 Pixel) ist nicht genug Speicher frei.")
                         .arg(width)
                         .arg(height);
        return false;
    }
    const int dotsPerMetre = static_cast<int>(kScale * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return true;
}

QString WriteMetafile(TDrawingDocument& drawing, const QString& fileName) {
    QString error;
    if (QFileInfo(fileName).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0) {
        Wmf::TOldStyleFile file;
        if (!OldStyleMetafile(drawing, file, &error)) return error;
        return WriteBytes(std::move(file.Bytes), fileName);
    }
    std::vector<std::uint8_t> bytes;
    if (!EnhancedMetafile(drawing, bytes, &error)) return error;
    return WriteBytes(std::move(bytes), fileName);
}

QString WriteBitmap(TDrawingDocument& drawing, const QString& fileName) {
    QImage image;
    QString error;
    if (!PageBitmap(drawing, image, &error)) return error;
    std::vector<std::uint8_t> bytes = Bmp::Encode(image);
    image = QImage(); // the page's pixels are no longer needed while the file is written
    if (bytes.empty()) return QStringLiteral("Die Bitmap der Seite kann nicht erzeugt werden.");
    return WriteBytes(std::move(bytes), fileName);
}

} // namespace PageExport
