#include "dxf/DxfExchange.h"

#include "document/VXDrawing.h"
#include "dxf/reader/DxfImport.h"
#include "dxf/writer/DxfExport.h"

void InstallDxfExchange() { TVXDrawing::SetDxfExchange(&DxfImport, &DxfExport); }
