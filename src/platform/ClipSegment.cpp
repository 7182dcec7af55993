#include "platform/ClipSegment.h"

#include <algorithm>
#include <array>
#include <utility>

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const std::array<std::pair<double, double>, 4> sides{{{-dx, a.x() - box.left()},
                                                          {dx, box.right() - a.x()},
                                                          {-dy, a.y() - box.top()},
                                                          {dy, box.bottom() - a.y()}}};
    for (const auto& [p, q] : sides) {
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}
