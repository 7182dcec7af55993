#include "metafile/RegionRects.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace Emf {
namespace {

struct TCrossing {
    double X;
    int Direction;
};

using TSpans = std::vector<std::pair<int, int>>;

TSpans RowSpans(const QList<QPolygonF>& polygons, double yc, bool winding) {
    std::vector<TCrossing> crossings;
    for (const QPolygonF& polygon : polygons) {
        const qsizetype n = polygon.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % n];
            if (a.y() == b.y()) continue;
            const bool down = b.y() > a.y();
            const double y0 = down ? a.y() : b.y();
            const double y1 = down ? b.y() : a.y();
            if (yc < y0 || yc >= y1) continue;
            const double t = (yc - a.y()) / (b.y() - a.y());
            crossings.push_back({a.x() + t * (b.x() - a.x()), down ? 1 : -1});
        }
    }
    std::sort(crossings.begin(), crossings.end(), [](const TCrossing& l, const TCrossing& r) { return l.X < r.X; });
    TSpans spans;
    int count = 0;
    double start = 0;
    for (const TCrossing& c : crossings) {
        const bool wasInside = winding ? count != 0 : (count & 1) != 0;
        count += winding ? c.Direction : 1;
        const bool inside = winding ? count != 0 : (count & 1) != 0;
        if (!wasInside && inside) start = c.X;
        if (wasInside && !inside) {
            // Pixels x with start < x + 0.5 < end.
            const int from = static_cast<int>(std::ceil(start - 0.5));
            const int to = static_cast<int>(std::ceil(c.X - 0.5));
            if (to > from) {
                if (!spans.empty() && spans.back().second >= from) spans.back().second = std::max(spans.back().second, to);
                else spans.emplace_back(from, to);
            }
        }
    }
    return spans;
}

} // namespace

std::vector<QRect> PathToRects(const QPainterPath& path, int maxRows) {
    std::vector<QRect> rects;
    if (path.isEmpty()) return rects;
    const QRectF box = path.boundingRect();
    if (!std::isfinite(box.top()) || !std::isfinite(box.bottom())) return rects;
    const double top = std::max(std::ceil(box.top() - 0.5), -1e9);
    const double bottom = std::min(std::floor(box.bottom() - 0.5), top + maxRows - 1);
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    const bool winding = path.fillRule() == Qt::WindingFill;
    TSpans previous;
    int bandTop = 0;
    auto flush = [&](int bandBottom) {
        for (const auto& [from, to] : previous) rects.emplace_back(QPoint(from, bandTop), QPoint(to - 1, bandBottom - 1));
    };
    for (double y = top; y <= bottom; ++y) {
        const int row = static_cast<int>(y);
        TSpans spans = RowSpans(polygons, y + 0.5, winding);
        if (spans != previous) {
            flush(row);
            previous = std::move(spans);
            bandTop = row;
        }
    }
    flush(static_cast<int>(bottom) + 1);
    return rects;
}

QPainterPath RectsToPath(const std::vector<QRect>& rects) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // In floating point: the width of a rectangle across the whole int range overflows int.
    for (const QRect& r : rects) path.addRect(QRectF(QPointF(r.left(), r.top()), QPointF(r.right() + 1.0, r.bottom() + 1.0)));
    return path;
}

} // namespace Emf
