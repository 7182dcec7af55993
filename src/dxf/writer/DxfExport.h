#pragma once
// Writing the drawing as a DXF file: the drawing is drawn onto a metafile
// canvas and the recorded drawing records become DXF entities.

#include <QString>

class TDrawingDocument;

// Writes the whole drawing; a failure is shown through the user-interface
// services and leaves any previous file as it was.
bool DxfExport(TDrawingDocument& drawing, const QString& fileName);
