#include "dxf/reader/DxfMatrix.h"

#include <cmath>

namespace {
TDxfVector Cross(const TDxfVector& a, const TDxfVector& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
TDxfVector Unit(const TDxfVector& v) {
    const double n = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    if (!(n > 0) || !std::isfinite(n)) return {0, 0, 1};
    return {v.X / n, v.Y / n, v.Z / n};
}
} // namespace

TDxfVector NormalisedExtrusion(const TDxfVector& v) { return Unit(v); }

TDxfMatrix TDxfMatrix::Translation(double x, double y, double z) {
    TDxfMatrix m;
    m.M[0][3] = x;
    m.M[1][3] = y;
    m.M[2][3] = z;
    return m;
}

TDxfMatrix TDxfMatrix::Scaling(double sx, double sy, double sz) {
    TDxfMatrix m;
    m.M[0][0] = sx;
    m.M[1][1] = sy;
    m.M[2][2] = sz;
    return m;
}

TDxfMatrix TDxfMatrix::RotationZ(double radians) {
    TDxfMatrix m;
    const double c = std::cos(radians), s = std::sin(radians);
    m.M[0][0] = c;
    m.M[0][1] = -s;
    m.M[1][0] = s;
    m.M[1][1] = c;
    return m;
}

TDxfMatrix TDxfMatrix::Ocs(const TDxfVector& normal) {
    const TDxfVector n = Unit(normal);
    constexpr double kLimit = 1.0 / 64.0;
    const TDxfVector reference = (std::abs(n.X) < kLimit && std::abs(n.Y) < kLimit) ? TDxfVector{0, 1, 0}
                                                                                    : TDxfVector{0, 0, 1};
    const TDxfVector ax = Unit(Cross(reference, n));
    const TDxfVector ay = Unit(Cross(n, ax));
    TDxfMatrix m;
    // Columns are the axes: an OCS point (x, y, z) is x·Ax + y·Ay + z·N.
    m.M[0] = {ax.X, ay.X, n.X, 0};
    m.M[1] = {ax.Y, ay.Y, n.Y, 0};
    m.M[2] = {ax.Z, ay.Z, n.Z, 0};
    return m;
}

TDxfVector TDxfMatrix::Apply(const TDxfVector& p) const {
    return {M[0][0] * p.X + M[0][1] * p.Y + M[0][2] * p.Z + M[0][3],
            M[1][0] * p.X + M[1][1] * p.Y + M[1][2] * p.Z + M[1][3],
            M[2][0] * p.X + M[2][1] * p.Y + M[2][2] * p.Z + M[2][3]};
}

TDxfMatrix TDxfMatrix::operator*(const TDxfMatrix& o) const {
    TDxfMatrix r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = j == 3 ? M[i][3] : 0;
            for (int k = 0; k < 3; ++k) v += M[i][k] * o.M[k][j];
            r.M[i][j] = v;
        }
    }
    return r;
}

bool TDxfMatrix::IsIdentity() const {
    const TDxfMatrix id;
    return M == id.M;
}
