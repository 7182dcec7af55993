#pragma once
// Reading a DXF file into the drawing: its entities become figures on a new
// layer (or on layers named as the file's), made through the document's
// creation operations.

#include <QString>

class TVXDrawing;

// Reads the file and converts what was read; problems are shown through the
// user-interface services. False when nothing could be imported.
bool DxfImport(TVXDrawing& drawing, const QString& fileName, bool layersFromFile, bool importPoints);
