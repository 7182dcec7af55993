/*
 * Builds a spiral from alternating half circles about the midpoint of points 1 and 2 and about
 * point 1, draws it as one Bézier path and takes its bounds from that path. StaticClass registers
 * the rubber and commit functions, so the spiral is created with two clicks like a line. Create
 * and CommitSpiral set the two points and the pen; CommitSpiral takes the pen from the document
 * defaults. The path is rebuilt from the points on every Draw and GetBounds call, so only the
 * drawn region is cached.
 */
#include "model/figures/Hellical.h"

#include "model/figures/FigureCast.h"
#include "model/figures/FigureConstants.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/RoundAttributes.h"
#include "model/figures/RoundCreation.h"
#include "model/geometry/Bezier.h"
#include "model/geometry/Geometry.h"

#include <cmath>
#include <numbers>

using namespace FigureValues;

namespace {
// Appends the half circle about centre from the angle `from` half a turn on;
// its first point continues the list.
void AppendHalfCircle(TDoublePointArr& path, const TDoublePoint& centre, double radius, double from) {
    // Both radii are equal, so the arc is circular. When the list is not empty, the arc's first
    // point equals the previous arc's end, and skipping piece[0] keeps the list one continuous
    // poly-Bézier with no doubled point.
    const T2DPointArray piece = EllipseArcToBezier(from, from + Pi, radius, radius, 0, centre.X, centre.Y);
    for (std::size_t k = path.empty() ? 0 : 1; k < piece.size(); ++k)
        path.push_back(DoublePoint(piece[k].X, piece[k].Y));
}
} // namespace

const TFigureClass& THellical::StaticClass() {
    // The class record is built once, on first use, and its kind is Line, so the spiral is created
    // with the line's rubber-band flow.
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<THellical>(QStringLiteral("THellical"), static_cast<int>(TShapeKind::Line));
        c.CreateRubber = &THellical::CreateSpiralRubber;
        c.Commit = &THellical::CommitSpiral;
        return c;
    }();
    return cls;
}

const TFigureClass& THellical::Class() const { return StaticClass(); }

std::unique_ptr<THellical> THellical::Create(TLayer* layer, TFigureDocument* document, bool persistent, double x1,
                                             double y1, double x2, double y2, int penWidth, TColor penColor,
                                             int penStyle) {
    std::unique_ptr<THellical> spiral = As<THellical>(NewFigure(StaticClass(), layer, document, persistent));
    spiral->FPenWidth = penWidth;
    spiral->FPenColor = penColor;
    spiral->FPenStyle = penStyle;
    spiral->SetPoint(1, DoublePoint(x1, y1));
    spiral->SetPoint(2, DoublePoint(x2, y2));
    spiral->FOrgPoints = spiral->FPoints;
    return spiral;
}

void THellical::Initialize() {
    TFigure::Initialize();
    FPointCount = 2;
}

QString THellical::GetTypeName() const { return QStringLiteral("Hellical"); }

TDoublePointArr THellical::BuildSpiralPath() const {
    const TDoublePoint p1 = GetPoint(1);
    const TDoublePoint p2 = GetPoint(2);
    const double d = std::hypot(p2.X - p1.X, p2.Y - p1.Y);
    // The negated test also rejects a NaN distance.
    if (!(d > 0)) return {};
    // The half circles are laid out along the direction 1 → 2.
    const double direction = AngleOf(p1, p2);
    const TDoublePoint middle = MidPoint(p1, p2);
    TDoublePointArr path;
    // Trace with d = 10: the middle arcs have radii 5, 15, 25 and 35, and the arcs about point 1
    // have radii 10, 20 and 30. The first middle arc starts at point 1, because it starts half a
    // turn from the direction and d/2 from the midpoint, and it ends at point 2. The arc of radius
    // 10 about point 1 then starts at point 2 and ends 10 behind point 1, where the radius-15
    // middle arc begins. Each arc thus starts where the previous one ended, seven half circles in
    // all.
    for (int i = 0; i < kHalfTurns; ++i) {
        if (i > 0) AppendHalfCircle(path, p1, i * d, direction);
        AppendHalfCircle(path, middle, (d + 2 * i * d) / 2, direction + Pi);
    }
    return path;
}

void THellical::Draw(TFigureEngine& engine, bool grayed) {
    const TDoublePointArr path = BuildSpiralPath();
    if (path.empty()) return;
    // Persistent spirals draw with pmCopy and rubber spirals with pmXor, so a second XOR draw
    // erases the rubber.
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    // The spiral is drawn as an unfilled path with the figure's row style and pen, and FRegion is
    // passed for the engine to fill.
    engine.DrawBezierPath(path, kArrowHalfWidth, kArrowLength, RowStyle(), &FRegion, nullptr, FInCombined, false,
                          TBrushStyle::bsClear, 0, PenStyle(), FPenWidth, RoundPenColor(*this, grayed));
}

void THellical::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    const TDoublePointArr path = BuildSpiralPath();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // When PolyBezierBounds fails, as for the empty path of coinciding points, the bounds fall
    // back to those of points 1 and 2.
    if (!PolyBezierBounds(path, x0, y0, x1, y1)) {
        PointBounds(1, 2, maxX, maxY, minX, minY);
        return;
    }
    maxX = x1;
    maxY = y1;
    minX = x0;
    minY = y0;
}

std::unique_ptr<TFigure> THellical::CreateSpiralRubber(const TFigureClass&, double x, double y) {
    // Both points start at the first click, so the rubber stays empty until the mouse moves.
    return MakeRubber<THellical>([x, y](THellical& rubber) {
        rubber.SetPoint(1, DoublePoint(x, y));
        rubber.SetPoint(2, DoublePoint(x, y));
    });
}

std::unique_ptr<TFigure> THellical::CommitSpiral(TFigureDocument* document, TLayer* layer, TFigure* rubber) {
    if (!rubber) return nullptr;
    const TFigureDefaults defaults = DefaultsOf(document);
    // Only the two points are taken from the rubber. A fresh persistent spiral gets its pen width,
    // row style, colour and style from the document's defaults.
    std::unique_ptr<THellical> spiral = As<THellical>(NewFigure(THellical::StaticClass(), layer, document, true));
    spiral->SetPoint(1, rubber->GetPoint(1));
    spiral->SetPoint(2, rubber->GetPoint(2));
    spiral->FOrgPoints = spiral->FPoints;
    spiral->FPenWidth = defaults.PenWidth;
    spiral->FRowStyle = static_cast<std::uint8_t>(defaults.RowStyle);
    spiral->FPenColor = defaults.PenColor;
    spiral->FPenStyle = static_cast<int>(defaults.PenStyle);
    return spiral;
}

void THellical::RubberMove(int clickNo, double x, double y) {
    // Only moves after the first click follow the mouse. Freeing the region makes the next draw
    // record the new shape.
    if (clickNo != 1) return;
    SetPoint(2, DoublePoint(x, y));
    FreeRegion();
}

bool THellical::RubberClick(int clickNo, double x, double y) {
    // The second click fixes point 2 and returns true, which ends the creation.
    if (clickNo < 2) return false;
    SetPoint(2, DoublePoint(x, y));
    FreeRegion();
    return true;
}
