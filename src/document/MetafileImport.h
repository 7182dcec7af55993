#pragma once
// Reads the drawing records of a metafile as figure descriptions in the
// drawing's millimetres, with the pen, brush and font each record is drawn
// with. The walk keeps the device-context state the records set (mapping,
// extents, world transform, saved states, current position, objects) and
// converts every coordinate through it. Nothing here touches a drawing: the
// document turns the descriptions into figures only when the whole metafile
// was read without a reason to refuse it.

#include "metafile/Metafile.h"
#include "model/Enums.h"
#include "model/geometry/GeometryTypes.h"
#include "platform/Canvas.h"

#include <QString>
#include <cstddef>
#include <vector>

// More figures or points than these in one metafile are refused as a whole.
constexpr std::size_t kMaxImportFigures = 10000;
constexpr std::size_t kMaxImportPoints = 1000000;
// Converted coordinates farther from the page origin than this (in mm) are refused.
constexpr double kMaxImportCoordinate = 1e9;

enum class TImportedKind : std::uint8_t { Line, Polyline, Bezier, Rectangle, Ellipse, Arc, Text };

struct TImportedFigure {
    TImportedKind Kind = TImportedKind::Line;
    // Line: both ends; Polyline: the nodes; Bezier: the poly-Bézier list
    // (3n + 1 points); Rectangle: two opposite corners; Ellipse and Arc: the
    // centre; Text: the anchor (the corner the text starts at).
    std::vector<TDoublePoint> Points;
    bool Closed = false;
    // Ellipse: the half-axes; Arc: the radius in A.
    double A = 0, B = 0;
    // Arc: radians, from the start to the end radial point.
    double StartAngle = 0, EndAngle = 0;
    TArcStyle ArcStyle = TArcStyle::asOpen;

    // Pen width in pixels at 100 % zoom.
    int PenWidth = 1;
    TPenStyle PenStyle = TPenStyle::psSolid;
    TColor PenColor = 0;
    TBrushStyle BrushStyle = TBrushStyle::bsClear;
    TColor BrushColor = 0xFFFFFF;

    // Text.
    QString Text;
    QString FontName;
    int Charset = 1;
    double TextHeight = 0;
    // Character width as a share of the height; 0 for the natural width.
    double TextRatio = 0;
    // Radians, counter-clockwise in world coordinates.
    double TextAngle = 0;
    TColor TextColor = 0;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

// What the walk needs to know of the drawing.
struct TImportPage {
    double WorkWidth = 210;
    double WorkHeight = 297;
    // The drawing counts x from the right / y from the top.
    bool ZeroRight = false;
    bool ZeroTop = false;
    // Used for fonts that ask for the default size.
    double DefaultTextHeight = 5;
};

struct TImportedDrawing {
    std::vector<TImportedFigure> Figures;
    // Not empty when the metafile must not be imported at all: the German reason.
    QString Refusal;
};

TImportedDrawing ReadMetafileFigures(const TMetafile& metafile, const TImportPage& page);
