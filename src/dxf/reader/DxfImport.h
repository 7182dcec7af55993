#pragma once
// Reading a DXF file into the drawing: its entities become figures on a new
// layer (or on layers named as the file's), made through the document's
// creation operations.

#include <QString>
#include <string_view>

class TVXDrawing;

// Reads the file and converts what was read; problems are shown through the
// user-interface services. False when nothing could be imported.
bool DxfImport(TVXDrawing& drawing, const QString& fileName, bool layersFromFile, bool importPoints);
// The same for the bytes of a DXF file held in memory.
bool DxfImportBytes(TVXDrawing& drawing, std::string_view bytes, bool layersFromFile, bool importPoints);
