#pragma once
// Cutting a straight segment down to the part inside an axis-parallel box.

#include <QPointF>
#include <QRectF>

// Cuts the segment a-b down to the part inside the box (Liang-Barsky), the
// box's edges included; false when nothing of it is inside (a and b are then
// left as they were).
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box);
