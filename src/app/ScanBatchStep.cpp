#include "app/ScanBatchStep.h"

#include "app/AppFolders.h"
#include "app/BatchOptions.h"
#include "scan/ScanBatch.h"

#include <QTextStream>

namespace {

// The resolution travels as a fixed-point number with a 16-bit whole part.
constexpr qlonglong kLargestScanDpi = 32767;

} // namespace

bool ScanPageIntoDrawing(TDrawingDocument& drawing, const TBatchCall& call, QTextStream& err) {
    TScanRequest request;
    request.Source = call.Value(QStringLiteral("--source"));
    const qlonglong dpi = call.Count(QStringLiteral("--dpi"));
    if (dpi > kLargestScanDpi) {
        err << "quellin: " << QStringLiteral("\"%1\" ist für \"--dpi\" zu groß (höchstens %2).").arg(dpi).arg(kLargestScanDpi)
            << Qt::endl;
        return false;
    }
    request.Dpi = static_cast<int>(dpi);
    request.WorkFolder = ProgramFolder() + QStringLiteral("temp");
    const QString error = ScanIntoDrawing(drawing, request);
    if (error.isEmpty()) return true;
    err << "quellin: " << error << Qt::endl;
    return false;
}
