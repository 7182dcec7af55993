#pragma once
// Regions as the bands of rectangles that metafile region records carry.

#include <QPainterPath>
#include <QRect>
#include <vector>

namespace Emf {

// The pixels whose centres lie inside the path, as non-overlapping
// rectangles in bands of equal rows. Paths taller than maxRows are cut to
// their first maxRows rows.
std::vector<QRect> PathToRects(const QPainterPath& path, int maxRows = 1 << 16);

// The path covering the rectangles.
QPainterPath RectsToPath(const std::vector<QRect>& rects);

} // namespace Emf
