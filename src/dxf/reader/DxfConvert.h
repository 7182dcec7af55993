#pragma once
// Turns a DXF_Object into descriptions of the drawing's figures, in page
// millimetres: the points are centred on the page by the file's extents and
// follow the page's zero corners; INSERTs place their blocks' entities.
// Nothing here touches a drawing.

#include "dxf/reader/DxfModel.h"
#include "model/geometry/GeometryTypes.h"

#include <QString>
#include <vector>

struct TDxfPage {
    double WorkWidth = 210;
    double WorkHeight = 297;
    bool ZeroTop = false;   // y counts from the top
    bool ZeroRight = false; // x counts from the right
};

enum class TDxfFigureKind : std::uint8_t { Line, Vertex, Polyline, Circle, Arc, Ellipse, ElpArc, Text };

// An arc segment of a polyline: segment Index (0-based, from node Index to
// the next) turns about Centre through the point Through.
struct TDxfArcSegment {
    int Index = 0;
    TDoublePoint Centre;
    TDoublePoint Through;
};

struct TDxfFigure {
    TDxfFigureKind Kind = TDxfFigureKind::Line;
    // The index of the DXF layer in DXF_Object::Layers().
    int Layer = 0;
    TColor Color = 0;
    // Line: both ends; Polyline: the nodes; Vertex, Text: the point; round figures: the centre.
    std::vector<TDoublePoint> Points;
    std::vector<TDxfArcSegment> Arcs;
    // Polyline: the points are a poly-Bézier list (a node, then two controls and the next node per piece).
    bool Bezier = false;
    bool Closed = false;
    // Circle and Arc: the radius in A; ellipses: the half-axes A and B turned by Rotation.
    double A = 0, B = 0, Rotation = 0;
    // Arcs: radians, counter-clockwise from the start to the end in page coordinates.
    double Start = 0, End = 0;
    // Text: one line; Rotation is the direction of its base line (radians, page
    // coordinates), Column where the point stands on it (0 start, 1 middle, 2 end).
    QString Text;
    double Height = 0;
    int Column = 0;
};

struct TDxfConversion {
    std::vector<TDxfFigure> Figures;
    // Entities that gave no figure because the import cannot show them.
    int Skipped = 0;
    // The figure limit was reached and the rest of the file left out.
    bool Truncated = false;
};

// More figures than this from one file are left out (nested blocks can multiply).
constexpr std::size_t kMaxDxfFigures = 1000000;

TDxfConversion ConvertDxf(const DXF_Object& object, const TDxfPage& page, bool importPoints);
