#pragma once
// The constants and the small formula the geometry functions share.
// Include it from source files and say "using namespace GeometryValues;";
// the figure classes have the same names through model/figures/FigureConstants.h.

#include <numbers>

namespace GeometryValues {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double TwoPi = 2 * std::numbers::pi;

// The z component of the cross product of (ax, ay) and (bx, by).
inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

} // namespace GeometryValues
