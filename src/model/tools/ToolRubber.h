#pragma once
// What the transform tools share: their rubber figures (temporary, without
// document or layer, never stored) and the XOR feedback they draw.

#include "model/figures/DrawObjects.h"

#include <memory>

class TFigureEngine;

namespace ToolRubber {

// The feedback colour of every tool rubber.
constexpr TColor kGreen = 0x00FF00;

// A temporary figure of the class with `points` points, all at (x, y).
std::unique_ptr<TFigure> Make(const TFigureClass& cls, double x, double y, int points);

// One line from a to b in XOR mode, green, one pixel wide, without line-end
// decoration; drawing it twice restores the pixels.
void DrawLine(TFigureEngine& engine, const TDoublePoint& a, const TDoublePoint& b, TPenStyle style);

// The offset from point 1 to point 2 of a rubber.
TDoublePoint Offset(const TFigure& rubber);

} // namespace ToolRubber
