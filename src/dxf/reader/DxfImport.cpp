#include "dxf/reader/DxfImport.h"

#include "document/VXDrawing.h"
#include "platform/UiServices.h"

bool DxfImport(TVXDrawing& /*drawing*/, const QString& /*fileName*/, bool /*layersFromFile*/, bool /*importPoints*/) {
    UiServices().MessageBox(QStringLiteral("Der Import von DXF-Dateien ist in dieser Version nicht verfügbar."),
                             QStringLiteral("Import"), TMessageKind::Error);
    return false;
}
