// Datei → "Export...": the page as a metafile or bitmap file.
#include "app/MainWindow.h"
#include "platform/UiServices.h"

#include <QFileInfo>
#include <array>

namespace {

struct TExportFormat {
    QString Filter;
    QString Suffix;
    bool Bitmap;
};

// The first format is the one a dialog that cannot tell the chosen filter stands for.
const std::array<TExportFormat, 3>& ExportFormats() {
    static const std::array<TExportFormat, 3> formats{{
        {QStringLiteral("Enhanced Metafile (*.emf)"), QStringLiteral("emf"), false},
        {QStringLiteral("Windows Meta File (*.wmf)"), QStringLiteral("wmf"), false},
        {QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("bmp"), true},
    }};
    return formats;
}

} // namespace

bool TMainWindow::ExportWithDialog() {
    QStringList filters;
    for (const TExportFormat& format : ExportFormats()) filters << format.Filter;
    const QString folder =
        FDrawing->FileName.isEmpty() ? QString() : QFileInfo(FDrawing->FileName).absolutePath();
    QString chosenFilter;
    QString path = UiServices().SaveFileNameAndFilter(QStringLiteral("Zeichnung exportieren"),
                                                      filters.join(QStringLiteral(";;")), folder, chosenFilter);
    if (path.isEmpty()) return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const TExportFormat* format = nullptr;
    for (const TExportFormat& candidate : ExportFormats())
        if (candidate.Filter == chosenFilter) format = &candidate;
    // Without the chosen filter the name's own extension decides, if it is one of ours.
    if (!format)
        for (const TExportFormat& candidate : ExportFormats())
            if (candidate.Suffix == suffix) format = &candidate;
    if (!format) format = &ExportFormats().front();
    if (suffix != format->Suffix) path += QLatin1Char('.') + format->Suffix;
    return format->Bitmap ? FDrawing->SaveAsBitmap(path) : FDrawing->ExportAsWmf(path);
}
