#pragma once
// Reading a DXF file into the drawing: its entities become figures on a new
// layer "DXFLayer" (or on new layers named as the file's), gathered in one
// new selected group per layer; one undo takes the whole import back.
// Entities the import cannot show are counted and reported once.

#include <QString>
#include <string_view>

class TDrawingDocument;

// Reads the file and converts what was read; problems are shown through the
// user-interface services. False when nothing could be imported.
bool DxfImport(TDrawingDocument& drawing, const QString& fileName, bool layersFromFile, bool importPoints);
// The same for the bytes of a DXF file held in memory.
bool DxfImportBytes(TDrawingDocument& drawing, std::string_view bytes, bool layersFromFile, bool importPoints);
