#pragma once
// A page with the figures an export has to carry: lines, an arc, a circle,
// filled shapes and text.

#include "document/VXDrawing.h"
#include "model/geometry/Geometry.h"

#include <vector>

inline void DrawExportSample(TVXDrawing& d, double width = 200, double height = 100) {
    d.SetWorkWidth(width);
    d.SetWorkHeight(height);
    // A pale background over exactly the whole page (outline and fill alike),
    // so that programs showing only what is drawn show the whole page.
    d.Rectangle(0, 0, 0, width, height, 1, 0, 0xF8F0E8, 0, 0xF8F0E8, false);
    d.Rectangle(0, 10, 10, 60, 40, 3, 0, 0x000080, 0, 0x80C0FF, false);
    d.DrawCircle(0, 95, 30, 18, 2, 0, 0x008000, 1, 0, false);
    d.Arc(0, 150, 30, 20, 0, 2.5, 3, 0, 0xC00000, 1, 0, 0, false);
    d.Line(0, 10, 60, 190, 90, 2, 0, 0x0000FF, 0, false);
    const std::vector<TDoublePoint> triangle{DoublePoint(20, 70), DoublePoint(60, 70), DoublePoint(40, 95)};
    d.PolyLine(0, triangle, 1, 0, 0, 0, 0, 0x00C0C0, true, false);
    d.TextOut(0, 110, 62, 0, 8, 0, QStringLiteral("Export 1:1"), QStringLiteral("Arial"), 0, 0, false);
}
