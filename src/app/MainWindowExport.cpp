// Datei → "Export...": the page as a metafile, bitmap or DXF file.
#include "app/MainWindow.h"
#include "document/ExportChoice.h"
#include "document/Vexal.h"

#include <QFileInfo>
#include <array>

namespace {

// The first format is the one a dialog that cannot tell the chosen filter stands for.
const std::array<TExportFormat, 4>& WindowExportFormats() {
    static const std::array<TExportFormat, 4> formats{{
        {QStringLiteral("Enhanced Metafile (*.emf)"), QStringLiteral("emf"), TExportKind::Metafile},
        {QStringLiteral("Windows Meta File (*.wmf)"), QStringLiteral("wmf"), TExportKind::Metafile},
        {QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("bmp"), TExportKind::Bitmap},
        {QStringLiteral("Autocad Exchange Format (*.dxf)"), QStringLiteral("dxf"), TExportKind::Dxf},
    }};
    return formats;
}

} // namespace

bool TMainWindow::ExportWithDialog() {
    const QString folder =
        FDrawing->FileName.isEmpty() ? QString() : QFileInfo(FDrawing->FileName).absolutePath();
    const auto target = AskExportTarget(WindowExportFormats(), folder);
    return target && ExportToTarget(*FDrawing, *target);
}
