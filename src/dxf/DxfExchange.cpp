#include "dxf/DxfExchange.h"

#include "document/DrawingDocument.h"
#include "dxf/reader/DxfImport.h"
#include "dxf/writer/DxfExport.h"

void InstallDxfExchange() { TDrawingDocument::SetDxfExchange(&DxfImport, &DxfExport); }
