#include "dxf/writer/DxfExport.h"

#include "document/DrawingDocument.h"
#include "dxf/writer/DxfExportFile.h"
#include "platform/UiServices.h"

#include <cmath>

namespace {

// The drawing is drawn at 25 times its base scale: 100 device units per
// millimetre, written in millimetres by the hundredths option.
constexpr double kZoom = 25.0;
constexpr double kUnitsPerMM = 100.0;
// Device sizes are 32-bit numbers.
constexpr double kMaxUnits = 2e9;

} // namespace

bool DxfExport(TDrawingDocument& drawing, const QString& fileName) {
    const auto fail = [](const QString& message) {
        UiServices().MessageBox(message, QStringLiteral("Export"), TMessageKind::Error);
        return false;
    };
    const double width = std::ceil(drawing.WorkWidth() * kUnitsPerMM);
    const double height = std::ceil(drawing.WorkHeight() * kUnitsPerMM);
    if (!(width >= 0 && height >= 0 && width <= kMaxUnits && height <= kMaxUnits))
        return fail(
            QStringLiteral("Die Seite ist für den DXF-Export zu groß; es wurde keine Datei geschrieben."));

    Dxf::TDxDXFExport exporter;
    exporter.ClipToFillOption = true;
    exporter.Hundredths = true;
    exporter.LineWeightFactor = 0.3;
    drawing.DrawToCanvas(exporter.Canvas(static_cast<int>(width), static_cast<int>(height)), 0, kZoom, 0);
    QString error;
    if (!exporter.Convert(&error))
        return fail(
            QStringLiteral("Die Zeichnung konnte nicht in DXF umgesetzt werden (%1); es wurde keine Datei "
                           "geschrieben.")
                .arg(error));
    if (!exporter.SaveToFile(fileName, &error))
        return fail(error + QStringLiteral(" Eine vorhandene Datei bleibt unverändert."));
    if (!exporter.UndefinedInsertNames().isEmpty())
        UiServices().MessageBox(QStringLiteral("Undefined insert names:\r\r") +
                                    exporter.UndefinedInsertNames().join(QStringLiteral("\r")) +
                                    QStringLiteral("\rStatus: deleted."),
                                QStringLiteral("WARNING"), TMessageKind::Warning);
    return true;
}
