// The document's DXF commands, served by the reader and writer installed
// from above.
#include "document/DrawingDocument.h"

#include "platform/UiServices.h"

namespace {
// Reader and writer shared by every document. Both stay null until SetDxfExchange installs them,
// and ImportDXF and ExportDXF forward to whatever is installed then.
TDrawingDocument::TDxfImporter gImporter = nullptr;
TDrawingDocument::TDxfExporter gExporter = nullptr;
} // namespace

// Both callbacks are replaced together. Passing null for either makes its command show an error
// and return false.
void TDrawingDocument::SetDxfExchange(TDxfImporter importer, TDxfExporter exporter) {
    gImporter = importer;
    gExporter = exporter;
}

bool TDrawingDocument::ImportDXF(const QString& fileName, bool layersFromFile, bool importPoints) {
    // Without an importer the user gets an error and false comes back before the drawing is
    // touched. Otherwise the importer's own result is returned.
    if (!gImporter) {
        UiServices().MessageBox(QStringLiteral("Der Import von DXF-Dateien ist in dieser Version nicht verfügbar; "
                                               "die Zeichnung bleibt unverändert."),
                                QStringLiteral("Import"), TMessageKind::Error);
        return false;
    }
    return gImporter(*this, fileName, layersFromFile, importPoints);
}

bool TDrawingDocument::ExportDXF(const QString& fileName) {
    // Same pattern as ImportDXF: without an exporter no file is written and false is returned.
    if (!gExporter) {
        UiServices().MessageBox(QStringLiteral("Der Export im DXF-Format ist in dieser Version nicht verfügbar; "
                                               "es wurde keine Datei geschrieben."),
                                QStringLiteral("Export"), TMessageKind::Error);
        return false;
    }
    return gExporter(*this, fileName);
}
