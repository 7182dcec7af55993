#pragma once
// The drawing commands of quellin's batch mode (options: BatchOptions.h);
// they work without a display and never create a window.
//   quellin --list FILE        prints page, layers and figures
//   quellin --convert IN OUT   writes IN (.qld or .dxf) as .qld, .qlb, .png, .bmp,
//                              .emf, .wmf or .dxf (by OUT's extension)
// Failures print one German line on stderr and give exit status 1; nothing
// is written then.

#include <QImage>
#include <QString>
#include <QStringList>

class QTextStream;
class TDrawingDocument;

// How --convert reads a DXF file: with the file's own layers (--dxf-layers)
// instead of one group on a new layer, and with its points (--dxf-points).
struct TConvertOptions {
    bool DxfLayers = false;
    bool DxfPoints = false;
};

// --list and --convert; they return the exit status.
int ListDrawingFile(const QString& path, QTextStream& out, QTextStream& err);
int ConvertDrawingFile(const QString& input, const QString& output, QTextStream& err,
                       const TConvertOptions& options = {});

// The listing of --list.
void ListDrawing(const TDrawingDocument& drawing, QTextStream& out);

// The whole page as a bitmap at 4 pixels per millimetre (100 % zoom):
// nearest(4 × WorkWidth) × nearest(4 × WorkHeight) pixels in the page colour
// with every figure that is not on a hidden layer (grayed layers gray). Only
// the drawing itself: no page frame or shadow, grid, guide lines, rulers,
// selection marks or figure guides. The drawing's view is left as it was.
QImage RenderPage(TDrawingDocument& drawing);

// Writes the drawing to `path` in the format its extension names; an empty
// text on success, else the German message.
QString ExportDrawing(TDrawingDocument& drawing, const QString& path);
