#pragma once
// Small line drawings of what a drawing or transform tool makes or does,
// drawn into a 24 × 24 box (scale the painter for other sizes).

#include <QString>

class QPainter;

// Empty class: the selection arrow. Unknown classes draw nothing.
void PaintToolPicture(QPainter& painter, const QString& className);
