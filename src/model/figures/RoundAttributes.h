#pragma once
// What the round figures (circles, ellipses, circular and elliptical arcs,
// the half-circle spiral) share beyond their geometry
// (model/geometry/RoundGeometry.h, included here): the colours and the fill
// they draw with, and the attributes a derived figure takes over.

#include "model/geometry/RoundGeometry.h"
#include "platform/Canvas.h"

class TFigure;

// The colours a figure draws with: −255 takes the layer's colour, grayed
// figures draw in silver.
TColor RoundPenColor(const TFigure& figure, bool grayed);
TColor RoundBrushColor(const TFigure& figure, bool grayed);
// The brush a figure fills with; a figure without a brush (−1) fills nothing.
TBrushStyle RoundFillStyle(const TFigure& figure);
// Copies what a figure derived from a round figure takes over: layer, pen,
// brush, row style, zero settings and the custom name.
void CopyRoundAttributes(const TFigure& from, TFigure& to);
// True when the figure's interior is not filled (and so not hit-testable).
bool RoundHasNoFill(const TFigure& figure);
