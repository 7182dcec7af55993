/*
 * Writes a scanned picture into the work folder as a BMP and an EMF, then inserts the BMP into the
 * drawing and scales it to its scanned size. WriteScanFile writes through QSaveFile and throws
 * ETwainError on any failure. TakeScanIntoDrawing checks the picture, creates the folder and
 * writes both files. It then inserts the figure, sets it transparent, scales it, marks the drawing
 * modified and repaints it.
 */
#include "scan/ScanTakeOver.h"

#include "document/DrawingDocument.h"
#include "metafile/MetafileRecorder.h"
#include "model/PictureFeatures.h"
#include "platform/Bmp.h"
#include "scan/NativeDib.h"
#include "scan/TwainError.h"
#include "twaindsm/protocol/Dib.h"

#include <QDir>
#include <QSaveFile>

namespace {

void WriteScanFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QSaveFile file(path);
    // An empty byte vector counts as a failure; the chain stops at the first step that fails, and
    // only commit replaces the target file.
    const bool written = !bytes.empty() && file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
                             qint64(bytes.size()) &&
                         file.flush() && file.commit();
    if (!written) {
        // Discards the partly written temporary file, so an existing file stays as it was.
        file.cancelWriting();
        throw ETwainError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path));
    }
}

} // namespace

TFigure* TakeScanIntoDrawing(TDrawingDocument& drawing, const QImage& picture, int dpi, const QString& workFolder) {
    if (picture.isNull()) throw ETwainError(QStringLiteral("Es wurde noch kein Bild gescannt."));
    if (dpi <= 0) dpi = kScanDefaultDpi;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(workFolder))
        throw ETwainError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(workFolder));
    const QDir folder(workFolder);
    const QString bitmapPath = folder.filePath(QLatin1String(kScanBitmapName));
    // The file states the resolution the drawing inserts pictures at; the
    // scaling below then gives the picture its scanned size.
    QImage stored = picture;
    // Only the local copy gets 180 dpi; the caller's picture keeps its own resolution.
    stored.setDotsPerMeterX(acq::PixelsPerMeter(kScanDefaultDpi));
    stored.setDotsPerMeterY(acq::PixelsPerMeter(kScanDefaultDpi));
    WriteScanFile(bitmapPath, Bmp::Encode(stored));
    {
        // Unlike the BMP, the metafile is recorded at the scanned dpi.
        TMetafileRecorder metafile(picture.width(), picture.height(), dpi, QStringLiteral("KELDRA\0%1").arg(QLatin1String(kScanBitmapName)));
        metafile.SetWholePictureBounds(true);
        metafile.DrawBitmap(0, 0, picture);
        WriteScanFile(folder.filePath(QLatin1String(kScanMetafileName)), metafile.FinishBytes());
    }
    // One step: undo takes the picture out, redo brings it back as it is then (scaled).
    TFigure* figure = drawing.InsertBitmapFigure(0, bitmapPath, false, 0, 0, kOwnUndoStep);
    // On failure nothing is scaled and the drawing is not marked modified.
    if (!figure) return nullptr;
    if (auto* features = dynamic_cast<TPictureFeatures*>(figure)) features->SetTransparent(true);
    // 300 dpi gives 180 / 300 = 0.6; 90 dpi gives 2.0, so the figure covers the scanned size.
    const double factor = double(kScanDefaultDpi) / dpi;
    figure->Scale(TDoublePoint{0, 0}, factor, factor);
    figure->FreeRegion();
    drawing.SetUpdated(true);
    drawing.Refresh();
    return figure;
}
