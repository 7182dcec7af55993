// The page as a metafile or bitmap file, and stretched onto a canvas.
#include "document/PageExport.h"
#include "document/DrawingDocument.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kExportCaption = QStringLiteral("Export");

bool Report(const QString& error) {
    if (error.isEmpty()) return true;
    UiServices().MessageBox(error, kExportCaption, TMessageKind::Error);
    return false;
}

// Pixels per millimetre of the stretched page, and the most pixels its
// bitmap may have (a page of several kilometres is drawn coarser).
constexpr double kStretchScale = 0.4;
constexpr double kMaxStretchPixels = 64e6;

} // namespace

bool TDrawingDocument::ExportAsWmf(const QString& fileName) { return Report(PageExport::WriteMetafile(*this, fileName)); }

bool TDrawingDocument::SaveAsBitmap(const QString& fileName) { return Report(PageExport::WriteBitmap(*this, fileName)); }

void TDrawingDocument::StretchToDC(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2) return;
    const double pixels = WorkWidth() * kStretchScale * WorkHeight() * kStretchScale;
    const double scale = pixels > kMaxStretchPixels ? kStretchScale * std::sqrt(kMaxStretchPixels / pixels) : kStretchScale;
    const QImage page = RenderPageImage(scale);
    if (page.isNull()) return;
    canvas.StretchBitmap({x1, y1, x2, y2}, page);
}
