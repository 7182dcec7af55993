#include "metafile/RegionRects.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace Emf {
namespace {

// A non-horizontal edge, active for pixel rows whose centre y satisfies
// Y0 <= y < Y1.
struct TEdge {
    double Y0;
    double Y1;
    double X0;    // x at Y0
    double Slope; // dx/dy
    int Direction;
    double FirstRow; // first and one past the last pixel row it crosses
    double EndRow;
};

struct TCrossing {
    double X;
    int Direction;
};

using TSpans = std::vector<std::pair<int, int>>;

// The first pixel row whose centre lies at or below y.
double RowAt(double y) { return std::ceil(y - 0.5); }

// Far beyond any device coordinate, yet slopes and crossings stay finite
// and every pixel column fits an int.
constexpr double kRegionCoordinateLimit = 1 << 30;

QPointF Clamped(QPointF p) {
    auto clamp = [](double v) {
        return std::isnan(v) ? 0.0 : std::clamp(v, -kRegionCoordinateLimit, kRegionCoordinateLimit);
    };
    return {clamp(p.x()), clamp(p.y())};
}

std::vector<TEdge> CollectEdges(const QList<QPolygonF>& polygons) {
    std::vector<TEdge> edges;
    for (const QPolygonF& polygon : polygons) {
        const qsizetype n = polygon.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = Clamped(polygon[i]);
            const QPointF b = Clamped(polygon[(i + 1) % n]);
            if (!(a.y() != b.y())) continue;
            const bool down = b.y() > a.y();
            const QPointF& from = down ? a : b;
            const QPointF& to = down ? b : a;
            TEdge e{from.y(), to.y(), from.x(), (to.x() - from.x()) / (to.y() - from.y()), down ? 1 : -1, RowAt(from.y()), RowAt(to.y())};
            if (e.EndRow > e.FirstRow) edges.push_back(e);
        }
    }
    std::sort(edges.begin(), edges.end(), [](const TEdge& l, const TEdge& r) { return l.FirstRow < r.FirstRow; });
    return edges;
}

TSpans RowSpans(const std::vector<const TEdge*>& active, double yc, bool winding, std::vector<TCrossing>& crossings) {
    crossings.clear();
    for (const TEdge* e : active) crossings.push_back({e->X0 + (yc - e->Y0) * e->Slope, e->Direction});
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

// A sweep from top to bottom over the rows: only the edges crossing a row are
// looked at, and where every one of them is vertical the row's spans hold
// until the next edge starts or ends, so those rows are skipped at once.
std::vector<QRect> PathToRects(const QPainterPath& path, int maxRows) {
    std::vector<QRect> rects;
    if (path.isEmpty()) return rects;
    const QRectF box = path.boundingRect();
    if (!std::isfinite(box.top()) || !std::isfinite(box.bottom())) return rects;
    // Rows are ints: a region wholly beyond their range covers no pixel a
    // device has, and one reaching beyond it is cut there.
    if (!(box.top() < kRegionCoordinateLimit) || !(box.bottom() > -kRegionCoordinateLimit)) return rects;
    const double top = std::max(RowAt(box.top()), -kRegionCoordinateLimit);
    const double bottom = std::min({std::floor(box.bottom() - 0.5), top + maxRows - 1, kRegionCoordinateLimit});
    const std::vector<TEdge> edges = CollectEdges(path.toSubpathPolygons());
    const bool winding = path.fillRule() == Qt::WindingFill;

    std::vector<const TEdge*> active;
    std::vector<TCrossing> crossings;
    std::size_t next = 0; // the first edge not yet taken into the active list
    TSpans previous;
    int bandTop = 0;
    auto flush = [&](int bandBottom) {
        for (const auto& [from, to] : previous) rects.emplace_back(QPoint(from, bandTop), QPoint(to - 1, bandBottom - 1));
    };
    double y = top;
    while (y <= bottom) {
        std::erase_if(active, [y](const TEdge* e) { return e->EndRow <= y; });
        while (next < edges.size() && edges[next].FirstRow <= y) {
            if (edges[next].EndRow > y) active.push_back(&edges[next]);
            ++next;
        }
        const int row = static_cast<int>(y);
        TSpans spans = RowSpans(active, y + 0.5, winding, crossings);
        if (spans != previous) {
            flush(row);
            previous = std::move(spans);
            bandTop = row;
        }
        // The next row where the set of edges changes.
        double change = next < edges.size() ? edges[next].FirstRow : bottom + 1;
        bool vertical = true;
        for (const TEdge* e : active) {
            change = std::min(change, e->EndRow);
            vertical = vertical && e->Slope == 0;
        }
        y = vertical ? std::max(y + 1, std::min(change, bottom + 1)) : y + 1;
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
