#include "dxf/writer/DxfExport.h"

#include "document/VXDrawing.h"
#include "platform/UiServices.h"

bool DxfExport(TVXDrawing& /*drawing*/, const QString& /*fileName*/) {
    UiServices().MessageBox(QStringLiteral("Der Export im DXF-Format ist in dieser Version nicht verfügbar."),
                             QStringLiteral("Export"), TMessageKind::Error);
    return false;
}
