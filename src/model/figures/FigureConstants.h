#pragma once
// What the figure classes share when they draw and edit themselves: π and
// the cross product (model/geometry/GeometryConstants.h), the colours of
// rubber bands, ghosts and handles, the handle kinds and shapes, the
// arrowheads of curves, and (model/figures/FigureCast.h) the cast of a new
// figure to its class.
// Include it from source files and say "using namespace FigureValues;".

#include "model/figures/FigureCast.h"
#include "model/geometry/GeometryConstants.h"
#include "platform/Canvas.h"

#include <cstdint>

namespace FigureValues {

using GeometryValues::Pi;
using GeometryValues::TwoPi;
using GeometryValues::Cross;

// Rubber bands and ghosts while a figure is drawn or dragged.
inline constexpr TColor kRubberGreen = 0x00FF00;
inline constexpr TColor kGhostGreen = 0x00FF00;
// Handles: blue for points, red for centres and special points, green for rotation.
inline constexpr TColor kHandleBlue = 0xFF0000;
inline constexpr TColor kHandleRed = 0x0000FF;
inline constexpr TColor kRotateGreen = 0x008000;
inline constexpr TColor kBlue = 0xFF0000;
inline constexpr TColor kRed = 0x0000FF;

// Handle kinds and the plus shape of centre handles.
inline constexpr std::uint8_t kCentreHandleKind = 0;
inline constexpr std::uint8_t kArcHandleKind = 8;
inline constexpr std::uint8_t kPlusShape = 2;

// Arrowhead size of curves, which have no arrow size fields.
inline constexpr double kArrowHalfWidth = 1.2;
inline constexpr double kArrowLength = 3.5;

} // namespace FigureValues
