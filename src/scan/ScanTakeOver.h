#pragma once
// Taking a scanned picture into a drawing, as "In KELDRA übernehmen" of the
// window "Scannen" and quellin --scan do it: the picture is written as
// 0001.bmp (and as the enhanced metafile 0001.emf beside it) into the work
// folder, inserted from that file through the drawing's picture insertion on
// layer 0 at the world origin, transparent and not selected, and scaled
// about the origin by 180 / dpi, so that it has its scanned size. The
// insertion is one undo step.

#include <QImage>
#include <QString>

class TFigure;
class TDrawingDocument;

// The files' names in the work folder.
inline constexpr const char* kScanBitmapName = "0001.bmp";
inline constexpr const char* kScanMetafileName = "0001.emf";

// The picture of `dpi` dots per inch (not above 0: 180) as a figure of the
// drawing; null when the insertion failed (it has shown its message). A
// picture that is empty, or files that cannot be written, raise ETwainError
// with the German message.
TFigure* TakeScanIntoDrawing(TDrawingDocument& drawing, const QImage& picture, int dpi, const QString& workFolder);
