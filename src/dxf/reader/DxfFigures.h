#pragma once
// Makes the drawing's figures from the descriptions of the conversion: pen
// width 1, solid pen in the entity's colour, clear brush, texts in "Arial".

#include "dxf/reader/DxfConvert.h"

#include <memory>

class TFigure;
class TLayer;
class TDrawingDocument;

// The figure of a description on the layer; none when it makes no figure.
std::unique_ptr<TFigure> MakeDxfFigure(TDrawingDocument& drawing, TLayer* layer, const TDxfFigure& f);
