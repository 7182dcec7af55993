/*
 * Helpers for the round figures, with no state of their own. Work on a turned ellipse happens in
 * its own axis-aligned frame: points are turned back by the rotation about the centre and tested
 * or solved there. Results are then turned forward again or, for crossings, rebuilt from the
 * segment parameter. Arc paths take EllipseArcToBezier's pieces and append the style's closing
 * pieces as flat cubics.
 */
#include "model/geometry/RoundGeometry.h"

#include "model/geometry/Bezier.h"
#include "model/geometry/Geometry.h"
#include "model/geometry/GeometryConstants.h"

#include <cmath>
#include <numbers>

using namespace GeometryValues;

namespace {
// Parameters this far outside [0, 1] still count as on the segment.
constexpr double kSegmentSlack = 1e-9;
} // namespace

// fmod keeps the sign of a, so a negative rest is lifted by one turn: −π/2 gives 3π/2, and 5π
// gives π. Infinities and NaN return early because fmod would turn them into NaN.
double NormalAngle(double a) {
    if (!std::isfinite(a)) return a;
    double r = std::fmod(a, TwoPi);
    if (r < 0) r += TwoPi;
    // The addition may round onto 2π itself.
    if (r >= TwoPi) r = 0;
    return r;
}

bool AngleOnArc(double start, double end, double angle) {
    if (start == end) return true;
    if (end > start) return InRange(start, end, angle);
    // In the wrapping case, with start 3π/2 and end π/2, angle 0.1 passes the second test and π
    // fails both.
    return angle >= start || angle <= end;
}

// The result is not normalised: start 3π/2 and end π/2 give 3π/2 + (π/2 + 2π − 3π/2)/2 = 2π.
double MiddleAngle(double start, double end) {
    if (end >= start) return (start + end) / 2;
    return start + (end + TwoPi - start) / 2;
}

// With x = rx·cos t and y = ry·sin t, the ray of theta needs y/x = tan theta, so tan t = rx·tan
// theta / ry. atan2 of the scaled sine and cosine keeps the quadrant, and equal semi-axes skip
// this because then t = theta.
TDoublePoint EllipsePoint(const TDoublePoint& centre, double rx, double ry, double rotation, double theta) {
    // The parameter of the ellipse point on the ray of theta (as the Bézier
    // conversion computes it).
    const double t = rx != ry ? std::atan2(std::sin(theta) * rx, std::cos(theta) * ry) : theta;
    const double ex = rx * std::cos(t);
    const double ey = ry * std::sin(t);
    // The frame point is turned by rotation about the origin before it is moved to the centre.
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    return DoublePoint(centre.X + ex * c - ey * s, centre.Y + ex * s + ey * c);
}

double FrameAngle(const TDoublePoint& centre, double rotation, const TDoublePoint& p) {
    if (rotation == 0) return AngleOf(centre, p);
    return AngleOf(centre, RotatePoint(centre, p, -rotation));
}

TDoublePointArr ArcBezierPath(const TDoublePoint& centre, double start, double end, double rx, double ry,
                              double rotation, TArcStyle style) {
    const T2DPointArray curve = EllipseArcToBezier(start, end, rx, ry, rotation, centre.X, centre.Y);
    TDoublePointArr points;
    // Six spare places cover the longest closing, the pie's.
    points.reserve(curve.size() + 6);
    for (const T2DPoint& q : curve) points.push_back(DoublePoint(q.X, q.Y));
    if (points.empty()) return points;
    const TDoublePoint first = points.front();
    const TDoublePoint last = points.back();
    const TDoublePoint c = DoublePoint(centre.X, centre.Y);
    // Each closing straight is written as a cubic whose control points sit on its own ends, e.g.
    // last, centre, centre draws the line from last to the centre.
    if (style == TArcStyle::asPie) points.insert(points.end(), {last, c, c, c, first, first});
    else if (style == TArcStyle::asChord) points.insert(points.end(), {last, first, first});
    return points;
}

TDoublePointArr SegmentEllipseCrossings(const TDoublePoint& centre, double rx, double ry, double rotation,
                                        const TDoublePoint& a, const TDoublePoint& b) {
    // The negated tests also reject NaN semi-axes.
    if (!(rx > 0) || !(ry > 0)) return {};
    // Both ends in the ellipse's frame, relative to its centre.
    const TDoublePoint fa = RotatePoint(centre, a, -rotation);
    const TDoublePoint fb = RotatePoint(centre, b, -rotation);
    const double ax = fa.X - centre.X, ay = fa.Y - centre.Y;
    const double dx = fb.X - fa.X, dy = fb.Y - fa.Y;
    const double rx2 = rx * rx, ry2 = ry * ry;
    // Putting a + t(b − a) into (x/rx)² + (y/ry)² = 1 gives qa·t² + qb·t + qc = 0; qa is zero only
    // when a and b coincide.
    const double qa = dx * dx / rx2 + dy * dy / ry2;
    if (!(qa > 0)) return {};
    const double qb = 2 * (ax * dx / rx2 + ay * dy / ry2);
    const double qc = ax * ax / rx2 + ay * ay / ry2 - 1;
    const double discriminant = qb * qb - 4 * qa * qc;
    if (!(discriminant >= 0)) return {};
    const double root = std::sqrt(discriminant);
    double ts[2] = {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)};
    const int count = root == 0 ? 1 : 2;
    TDoublePointArr points;
    for (int i = 0; i < count; ++i) {
        const double t = ts[i];
        if (t < -kSegmentSlack || t > 1 + kSegmentSlack) continue;
        // Turning keeps the parameter t, so the crossing is built from the untouched a and b
        // without turning back.
        points.push_back(DoublePoint(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)));
    }
    return points;
}

bool PointOnEllipse(const TDoublePoint& centre, double rx, double ry, double rotation, const TDoublePoint& p,
                    double tolerance) {
    const TDoublePoint f = RotatePoint(centre, p, -rotation);
    const double x = f.X - centre.X, y = f.Y - centre.Y;
    const double distance = std::hypot(x, y);
    if (rx == ry) return std::abs(distance - std::abs(rx)) <= tolerance;
    const TDoublePoint onRay = EllipsePoint(DoublePoint(0, 0), rx, ry, 0, std::atan2(y, x));
    return std::abs(distance - std::hypot(onRay.X, onRay.Y)) <= tolerance;
}

// Exact equality gives exact right or zero angles, and two equal points count as vertical because
// the X test comes first.
double MirrorAxisAngle(const TDoublePoint& a, const TDoublePoint& b) {
    if (a.X == b.X) return std::numbers::pi / 2;
    if (a.Y == b.Y) return 0;
    return AngleOf(a, b);
}
