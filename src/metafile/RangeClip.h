#pragma once
// Cutting lines and polygons down to a rectangle, for formats whose
// coordinates have a limited range.

#include <QPolygonF>
#include <QRectF>
#include <vector>

namespace Wmf {

// The pieces of the polyline that lie inside the box, each at least two points.
std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& box);
// The polygon cut down to the box (its edges along the box's sides where it
// leaves it); empty when nothing of it is inside.
QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& box);
bool Inside(const QPolygonF& points, const QRectF& box);

} // namespace Wmf
