/*
 * Asks the user for an export file and format, then hands the write to the drawing's export method
 * for that format. AskExportTarget works out the format and the final file name, and
 * ExportToTarget uses the resulting target.
 */
#include "document/ExportChoice.h"

#include "document/DrawingDocument.h"
#include "platform/UiServices.h"

#include <QFileInfo>
#include <QStringList>

std::optional<TExportTarget> AskExportTarget(std::span<const TExportFormat> formats, const QString& folder) {
    if (formats.empty()) return std::nullopt;
    QStringList filters;
    for (const TExportFormat& format : formats) filters << format.Filter;
    QString chosenFilter;
    QString fileName = UiServices().SaveFileNameAndFilter(QStringLiteral("Zeichnung exportieren"),
                                                          filters.join(QStringLiteral(";;")), folder, chosenFilter);
    if (fileName.isEmpty()) return std::nullopt;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const TExportFormat* format = nullptr;
    // The loop does not stop at a match, so if two formats share a filter, the later one is used.
    for (const TExportFormat& candidate : formats)
        if (candidate.Filter == chosenFilter) format = &candidate;
    if (!format)
        for (const TExportFormat& candidate : formats)
            if (candidate.Suffix == suffix) format = &candidate;
    if (!format) format = &formats.front();
    // The suffix is lowercased, so for a format whose Suffix is "dxf", "plan.DXF" is kept as it
    // is, while "plan.txt" becomes "plan.txt.dxf".
    if (suffix != format->Suffix) fileName += QLatin1Char('.') + format->Suffix;
    return TExportTarget{fileName, format->Kind};
}

bool ExportToTarget(TDrawingDocument& drawing, const TExportTarget& target) {
    switch (target.Kind) {
    case TExportKind::Metafile: return drawing.ExportAsWmf(target.FileName);
    case TExportKind::Bitmap: return drawing.SaveAsBitmap(target.FileName);
    case TExportKind::Dxf: return drawing.ExportDXF(target.FileName);
    }
    // Reached only when Kind holds none of the three enumerators.
    return false;
}
