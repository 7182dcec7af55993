#pragma once
// The status texts of the mouse position while the user draws: coordinates,
// length and angle, as the status bar shows them.

#include <QString>

namespace StatusText {
// A value as the status bar shows it: two decimals, no sign on a zero.
QString Fixed2(double value);
// " x: 12.25   y: 6.00": millimetres, or inches when `inches`; two decimals.
QString Coordinates(double x, double y, bool inches);
// " L: (10.00)  500.00": the distance and the distance at the map scale.
QString Length(double distance, int mapScale);
// " <: 45°": whole degrees, counter-clockwise.
QString Angle(double degrees);
// " <<: 90°": the turn from the last segment of a polyline to the new one.
QString TurnAngle(double degrees);
// The screen angle in degrees [0, 360) of the direction from (x1, y1) to
// (x2, y2); mirrored when y grows downwards on the screen.
double ScreenAngle(double x1, double y1, double x2, double y2, bool yDown);
} // namespace StatusText
