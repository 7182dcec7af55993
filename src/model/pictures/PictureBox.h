#pragma once
// The box shared by the raster and the metafile picture: P1 where the
// picture's top-left goes, P2 along its width, P3 the opposite corner, P4
// along its height.

class TFigure;
class TFigureDocument;
class TFigureEngine;

// Sets the four corners for a picture of width × height millimetres at (x, y)
// (the height runs downwards on the page) and makes them the original points.
void SetPictureBox(TFigure& picture, double x, double y, double width, double height);

// The same, with width and height negated where the document's horizontal
// zero lies right or its vertical zero at the top, so that the picture never
// shows mirrored.
void PlacePictureBox(TFigure& picture, const TFigureDocument* document, double x, double y, double width,
                     double height);

// A picture drawn as its box alone: a temporary one as a dashed green XOR
// outline, a grayed one in the layer grey with both diagonals.
void DrawPictureBox(TFigure& picture, TFigureEngine& engine, bool grayed);
