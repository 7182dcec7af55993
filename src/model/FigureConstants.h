#pragma once
// What the figure classes share when they draw and edit themselves: π, the
// colours of rubber bands, ghosts and handles, the handle kinds and shapes,
// the arrowheads of curves, and (model/FigureCast.h) the cast of a new figure
// to its class.
// Include it from source files and say "using namespace FigureValues;".

#include "model/FigureCast.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <numbers>

namespace FigureValues {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double TwoPi = 2 * std::numbers::pi;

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

// The z component of the cross product of (ax, ay) and (bx, by).
inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

} // namespace FigureValues
