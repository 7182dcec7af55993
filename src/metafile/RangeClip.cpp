#include "metafile/RangeClip.h"

#include "platform/ClipSegment.h"

#include <algorithm>
#include <array>
#include <functional>

namespace Wmf {
namespace {

bool Contains(const QRectF& box, const QPointF& p) {
    return p.x() >= box.left() && p.x() <= box.right() && p.y() >= box.top() && p.y() <= box.bottom();
}

// One pass of Sutherland-Hodgman against the half-plane where inside() holds.
QPolygonF ClipAgainst(const QPolygonF& input, const std::function<bool(const QPointF&)>& inside,
                      const std::function<QPointF(const QPointF&, const QPointF&)>& cross) {
    QPolygonF output;
    if (input.isEmpty()) return output;
    QPointF previous = input.back();
    bool previousInside = inside(previous);
    for (const QPointF& current : input) {
        const bool currentInside = inside(current);
        if (currentInside != previousInside) output << cross(previous, current);
        if (currentInside) output << current;
        previous = current;
        previousInside = currentInside;
    }
    return output;
}

QPointF AtX(const QPointF& a, const QPointF& b, double x) {
    const double t = (x - a.x()) / (b.x() - a.x());
    return {x, a.y() + (b.y() - a.y()) * t};
}

QPointF AtY(const QPointF& a, const QPointF& b, double y) {
    const double t = (y - a.y()) / (b.y() - a.y());
    return {a.x() + (b.x() - a.x()) * t, y};
}

} // namespace

bool Inside(const QPolygonF& points, const QRectF& box) {
    return std::all_of(points.begin(), points.end(), [&](const QPointF& p) { return Contains(box, p); });
}

std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& box) {
    std::vector<QPolygonF> pieces;
    if (line.size() < 2) return pieces;
    if (Inside(line, box)) {
        pieces.push_back(line);
        return pieces;
    }
    QPolygonF piece;
    for (qsizetype i = 1; i < line.size(); ++i) {
        QPointF a = line[i - 1], b = line[i];
        if (!ClipSegment(a, b, box)) {
            if (piece.size() >= 2) pieces.push_back(piece);
            piece.clear();
            continue;
        }
        if (piece.isEmpty() || piece.back() != a) {
            if (piece.size() >= 2) pieces.push_back(piece);
            piece.clear();
            piece << a;
        }
        piece << b;
        // The segment left the box: the next visible part starts a new piece.
        if (b != line[i]) {
            if (piece.size() >= 2) pieces.push_back(piece);
            piece.clear();
        }
    }
    if (piece.size() >= 2) pieces.push_back(piece);
    return pieces;
}

QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& box) {
    if (Inside(polygon, box)) return polygon;
    QPolygonF result = polygon;
    result = ClipAgainst(result, [&](const QPointF& p) { return p.x() >= box.left(); },
                         [&](const QPointF& a, const QPointF& b) { return AtX(a, b, box.left()); });
    result = ClipAgainst(result, [&](const QPointF& p) { return p.x() <= box.right(); },
                         [&](const QPointF& a, const QPointF& b) { return AtX(a, b, box.right()); });
    result = ClipAgainst(result, [&](const QPointF& p) { return p.y() >= box.top(); },
                         [&](const QPointF& a, const QPointF& b) { return AtY(a, b, box.top()); });
    result = ClipAgainst(result, [&](const QPointF& p) { return p.y() <= box.bottom(); },
                         [&](const QPointF& a, const QPointF& b) { return AtY(a, b, box.bottom()); });
    return result;
}

} // namespace Wmf
