#pragma once
// The shape of a DXF spline in its own (world) coordinates: a cubic whose
// knots make it a chain of Bézier pieces keeps its control points exactly,
// as one poly-Bézier list (a start point, then three points per piece); any
// other spline is evaluated into a chain of straight pieces.

#include "dxf/reader/DxfModel.h"

#include <vector>

struct TDxfSplineShape {
    bool Bezier = false;
    bool Closed = false;
    std::vector<TDxfVector> Points;
};

// Straight pieces per knot span of an evaluated spline, and at most in all.
constexpr int kDxfSplinePiecesPerSpan = 16;
constexpr int kDxfSplineMaxPoints = 65536;

// False for a spline that describes no curve (too few control points or
// knots, knots decreasing, weights not positive, an unusable degree).
bool DxfSplineShape(const Spline_& spline, TDxfSplineShape& shape);
