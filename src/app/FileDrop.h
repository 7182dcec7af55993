#pragma once
// Files dropped on the window from a file manager: a drawing (.qld) opens
// (after the question about unsaved changes), a DXF file or a metafile
// (.dxf, .emf, .wmf) is imported, a picture (BMP, JPEG, PNG, GIF) becomes a
// picture figure and a block file (.qlb) a block at the drop point.

#include "model/geometry/GeometryTypes.h"

#include <QString>
#include <QStringList>

class TVexal;

enum class TDropKind { Drawing, Import, Picture, Block, Unknown };

// What a dropped file becomes, by its extension (any case).
TDropKind DropKindOf(const QString& fileName);

// Handles the dropped files in order, the figures placed at `at` (world
// coordinates). Only the first drawing opens; files of no known kind are
// named in one message. Returns how many files were taken.
int DropFiles(TVexal& drawing, const QStringList& files, const TDoublePoint& at);
