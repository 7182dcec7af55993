#pragma once
// Affine transformations of 3D points as used by DXF: the object coordinate
// system of an extrusion direction (the arbitrary axis algorithm) and the
// placement of a block by an INSERT.

#include <array>

struct TDxfVector {
    double X = 0, Y = 0, Z = 0;
};

struct TDxfMatrix {
    // Row-major 3 × 4: the linear part and the translation in column 3.
    std::array<std::array<double, 4>, 3> M{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    static TDxfMatrix Identity() { return {}; }
    static TDxfMatrix Translation(double x, double y, double z);
    static TDxfMatrix Scaling(double sx, double sy, double sz);
    static TDxfMatrix RotationZ(double radians);
    // The object coordinate system of the (normalised) extrusion direction.
    static TDxfMatrix Ocs(const TDxfVector& normal);

    TDxfVector Apply(const TDxfVector& p) const;
    // this · other: other first, then this.
    TDxfMatrix operator*(const TDxfMatrix& other) const;
    bool IsIdentity() const;
};

// Normalised; (0, 0, 1) for a vector of no length or not finite.
TDxfVector NormalisedExtrusion(const TDxfVector& v);
