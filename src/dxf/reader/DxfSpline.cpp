#include "dxf/reader/DxfSpline.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxDegree = 25;

bool Same(const TDxfVector& a, const TDxfVector& b) {
    const double tol = 1e-9 * std::max({1.0, std::abs(a.X), std::abs(a.Y), std::abs(a.Z)});
    return std::abs(a.X - b.X) <= tol && std::abs(a.Y - b.Y) <= tol && std::abs(a.Z - b.Z) <= tol;
}

// The knots of a clamped cubic whose inner knots all repeat three or four
// times: its pieces are Bézier curves on its own control points.
bool BezierPieces(const Spline_& s, std::vector<TDxfVector>& out) {
    const std::vector<double>& k = s.Knots;
    const std::vector<TDxfVector>& c = s.Controls;
    const std::size_t n = c.size();
    if (s.Degree != 3 || n < 4) return false;
    for (std::size_t i = 1; i < 4; ++i)
        if (k[i] != k[0] || k[n + i] != k[n]) return false;
    out.assign(1, c[0]);
    std::size_t ci = 0; // first control point of the current piece
    for (std::size_t i = 4; i < n;) {
        std::size_t m = 1;
        while (i + m < n && k[i + m] == k[i]) ++m;
        // An inner knot on an end value makes a piece of no length: not a Bézier chain.
        if ((m != 3 && m != 4) || !(k[i] > k[0] && k[i] < k[n])) return false;
        out.insert(out.end(), {c[ci + 1], c[ci + 2], c[ci + 3]});
        // A fourfold knot starts the next piece on its own point: the same one, or a gap.
        if (m == 4 && !Same(c[ci + 3], c[ci + 4])) return false;
        ci += m;
        i += m;
    }
    if (ci + 3 != n - 1) return false;
    out.insert(out.end(), {c[ci + 1], c[ci + 2], c[ci + 3]});
    return true;
}

struct THomogeneous {
    double X, Y, Z, W;
};

// The point at parameter t of span `span` (knots[span] <= t <= knots[span + 1]).
TDxfVector DeBoor(const Spline_& s, bool rational, std::size_t span, double t) {
    const int p = s.Degree;
    const std::vector<double>& k = s.Knots;
    THomogeneous d[kMaxDegree + 1];
    for (int j = 0; j <= p; ++j) {
        const std::size_t i = span - static_cast<std::size_t>(p) + static_cast<std::size_t>(j);
        const TDxfVector& c = s.Controls[i];
        const double w = rational ? s.Weights[i] : 1;
        d[j] = {c.X * w, c.Y * w, c.Z * w, w};
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const std::size_t lo = span - static_cast<std::size_t>(p) + static_cast<std::size_t>(j);
            const std::size_t hi = span + 1 + static_cast<std::size_t>(j) - static_cast<std::size_t>(r);
            const double den = k[hi] - k[lo];
            const double a = den > 0 ? (t - k[lo]) / den : 0;
            d[j] = {(1 - a) * d[j - 1].X + a * d[j].X, (1 - a) * d[j - 1].Y + a * d[j].Y,
                    (1 - a) * d[j - 1].Z + a * d[j].Z, (1 - a) * d[j - 1].W + a * d[j].W};
        }
    const THomogeneous& q = d[p];
    return {q.X / q.W, q.Y / q.W, q.Z / q.W};
}

// A curve through the fit points: a natural cubic spline on the chord lengths
// (zero curvature at both ends), evaluated per span.
void ThroughFitPoints(const std::vector<TDxfVector>& given, std::vector<TDxfVector>& out) {
    std::vector<TDxfVector> f;
    for (const TDxfVector& p : given)
        if (f.empty() || !Same(f.back(), p)) f.push_back(p);
    const std::size_t n = f.size();
    if (n < 3) {
        out = f;
        return;
    }
    std::vector<double> h(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        h[i] = std::sqrt((f[i + 1].X - f[i].X) * (f[i + 1].X - f[i].X) + (f[i + 1].Y - f[i].Y) * (f[i + 1].Y - f[i].Y) +
                         (f[i + 1].Z - f[i].Z) * (f[i + 1].Z - f[i].Z));
    // Second derivatives per coordinate, from the tridiagonal system of the inner points.
    std::vector<TDxfVector> m(n, TDxfVector{0, 0, 0});
    std::vector<double> c(n, 0);
    std::vector<TDxfVector> d(n, TDxfVector{0, 0, 0});
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double a = h[i - 1], b = 2 * (h[i - 1] + h[i]), cc = h[i];
        const auto rhs = [&](double TDxfVector::*axis) {
            return 6 * ((f[i + 1].*axis - f[i].*axis) / h[i] - (f[i].*axis - f[i - 1].*axis) / h[i - 1]);
        };
        const double denom = b - a * c[i - 1];
        c[i] = cc / denom;
        d[i] = {(rhs(&TDxfVector::X) - a * d[i - 1].X) / denom, (rhs(&TDxfVector::Y) - a * d[i - 1].Y) / denom,
                (rhs(&TDxfVector::Z) - a * d[i - 1].Z) / denom};
    }
    for (std::size_t i = n - 2; i >= 1; --i) {
        m[i] = {d[i].X - c[i] * m[i + 1].X, d[i].Y - c[i] * m[i + 1].Y, d[i].Z - c[i] * m[i + 1].Z};
        if (i == 1) break;
    }
    const std::size_t per = std::clamp<std::size_t>(kDxfSplineMaxPoints / (n - 1), 1, kDxfSplinePiecesPerSpan);
    out.assign(1, f[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double hi = h[i];
        const auto at = [&](double TDxfVector::*axis, double u, double v) {
            return m[i].*axis * v * v * v / (6 * hi) + m[i + 1].*axis * u * u * u / (6 * hi) +
                   (f[i].*axis / hi - m[i].*axis * hi / 6) * v + (f[i + 1].*axis / hi - m[i + 1].*axis * hi / 6) * u;
        };
        for (std::size_t j = 1; j < per; ++j) {
            const double u = hi * static_cast<double>(j) / static_cast<double>(per), v = hi - u;
            out.push_back({at(&TDxfVector::X, u, v), at(&TDxfVector::Y, u, v), at(&TDxfVector::Z, u, v)});
        }
        out.push_back(f[i + 1]);
    }
}

} // namespace

bool DxfSplineShape(const Spline_& s, TDxfSplineShape& shape) {
    shape = {};
    shape.Closed = s.Closed();
    const std::size_t n = s.Controls.size();
    if (n == 0) {
        // Only the points the curve passes through.
        ThroughFitPoints(s.Fits, shape.Points);
        if (shape.Closed && shape.Points.size() > 2 && Same(shape.Points.front(), shape.Points.back()))
            shape.Points.pop_back();
        return shape.Points.size() >= 2;
    }
    const int p = s.Degree;
    if (p < 1 || p > kMaxDegree || n < static_cast<std::size_t>(p) + 1 ||
        s.Knots.size() != n + static_cast<std::size_t>(p) + 1)
        return false;
    if (!std::is_sorted(s.Knots.begin(), s.Knots.end())) return false;
    bool rational = false;
    if (!s.Weights.empty()) {
        if (s.Weights.size() != n) return false;
        for (const double w : s.Weights) {
            if (!(w > 0)) return false;
            if (w != s.Weights.front()) rational = true;
        }
    }
    const std::size_t up = static_cast<std::size_t>(p);
    if (!(s.Knots[n] > s.Knots[up])) return false;
    if (!rational && BezierPieces(s, shape.Points)) {
        shape.Bezier = true;
        return true;
    }
    shape.Points.clear(); // what the test for Bézier pieces left
    std::size_t spans = 0;
    for (std::size_t i = up; i < n; ++i)
        if (s.Knots[i + 1] > s.Knots[i]) ++spans;
    const std::size_t per = std::clamp<std::size_t>(kDxfSplineMaxPoints / spans, 1, kDxfSplinePiecesPerSpan);
    shape.Points.push_back(DeBoor(s, rational, up, s.Knots[up]));
    for (std::size_t i = up; i < n; ++i) {
        const double a = s.Knots[i], b = s.Knots[i + 1];
        if (!(b > a)) continue;
        for (std::size_t j = 1; j <= per; ++j)
            shape.Points.push_back(DeBoor(s, rational, i, a + (b - a) * static_cast<double>(j) / per));
    }
    if (shape.Closed && shape.Points.size() > 2 && Same(shape.Points.front(), shape.Points.back()))
        shape.Points.pop_back();
    return true;
}
