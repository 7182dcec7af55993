#pragma once
// The dimension figures lines, polylines, rectangles, circles and arcs own
// (TFigure::FDimensions): built from the owner's geometry, never stored, and
// built again whenever the geometry changes. They have the owner's document
// and no layer.

#include "model/geometry/GeometryTypes.h"

#include <QString>
#include <memory>

class TFigure;
class TFigureDocument;

// An aligned dimension measuring a–b whose dimension line lies 6 units from
// the middle of a–b on the side away from the middle of c–d. When those two
// middles coincide, it lies on the left of a→b.
std::unique_ptr<TFigure> MakeAlignedDimension(TFigureDocument* document, const TDoublePoint& a,
                                              const TDoublePoint& b, const TDoublePoint& c, const TDoublePoint& d);
// The aligned dimension of a line or of a polyline segment from a to b: c–d is
// a–b moved sideways by 5 (a quarter turn counter-clockwise from a→b), so the
// dimension lies 6 units off on the other side.
std::unique_ptr<TFigure> MakeSegmentDimension(TFigureDocument* document, const TDoublePoint& a,
                                              const TDoublePoint& b);
// The diameter dimension of a circle: from (cx − r, cy) to (cx + r, cy) turned
// by −π/4 about the centre, its text turned with it.
std::unique_ptr<TFigure> MakeDiameterDimension(TFigureDocument* document, const TDoublePoint& centre, double radius);
// The angle dimension of an arc: the arc's centre and angles at radius r + 6,
// guides 5.5 long.
std::unique_ptr<TFigure> MakeAngleDimension(TFigureDocument* document, const TDoublePoint& centre, double radius,
                                            double startAngle, double endAngle);

// The text a dimension figure draws (THDimLine … TCDimLine, TArcDimLine);
// empty for any other figure.
QString DimensionTextOf(const TFigure& figure);
