/*
 * Builds device-pixel hit regions for a line and for a turned rectangle, and gives a canvas a pure
 * rotation or clears it. Both region builders work out four corners in world doubles and turn them
 * about an anchor with RotatePoint. They round each corner with RoundToPoint only at the end, then
 * pass the polygon to TDeviceRegion::FromPolygon with winding fill.
 */
#include "model/geometry/DeviceShapes.h"

#include "model/geometry/Geometry.h"

#include <array>
#include <cmath>

namespace {

TDoublePoint ToDouble(QPoint p) { return DoublePoint(p.x(), p.y()); }

} // namespace

TDeviceRegion LineRegion(QPoint a, QPoint b) {
    // Build the outline with the segment lying along +X from a, then turn it back.
    const TDoublePoint da = ToDouble(a);
    const double angle = AngleOf(da, ToDouble(b));
    // Example: a = (0, 0), b = (0, 10) gives angle π/2 and flatB = (10, 0). The corners from (−2,
    // −2) to (12, 2), turned back by π/2, span x −2..2 and y −2..12.
    const TDoublePoint flatB = RotatePoint(da, ToDouble(b), -angle);
    const std::array<TDoublePoint, 4> corners = {
        DoublePoint(da.X - 2, da.Y - 2), DoublePoint(da.X - 2, da.Y + 2), DoublePoint(flatB.X + 2, flatB.Y + 2),
        DoublePoint(flatB.X + 2, flatB.Y - 2)};
    std::array<QPoint, 4> polygon;
    for (std::size_t i = 0; i < corners.size(); ++i) polygon[i] = RoundToPoint(RotatePoint(da, corners[i], angle));
    return TDeviceRegion::FromPolygon(polygon, TPolyFillMode::Winding);
}

TDeviceRegion RotatedRectRegion(QPoint origin, double angle, double width, double height) {
    const TDoublePoint o = ToDouble(origin);
    const std::array<TDoublePoint, 4> corners = {o, OffsetX(o, width), OffsetXY(o, width, height), OffsetY(o, height)};
    std::array<QPoint, 4> polygon;
    for (std::size_t i = 0; i < corners.size(); ++i) polygon[i] = RoundToPoint(RotatePoint(o, corners[i], angle));
    return TDeviceRegion::FromPolygon(polygon, TPolyFillMode::Winding);
}

void SetDCRotation(TCanvas& dc, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // There is no scale or shear, and angle 0 gives c = 1, s = 0.
    dc.SetWorldTransform(TXForm{c, s, -s, c, 0, 0});
}

void ResetDCRotation(TCanvas& dc) { dc.ResetWorldTransform(); }
