// Arrowheads at the ends of lines, polylines and Bézier paths, and the
// Bézier path primitive itself (pen patterns are in PatternPen.cpp).
#include "render/DrawEngine.h"

#include "model/geometry/Bezier.h"

#include <cmath>

namespace {

// True for the right-hand styles, both one-sided and both-sided, solid or light; rsNone and the
// left-only styles give false.
bool HasRightHead(TRowStyle style) {
    return style == TRowStyle::rsRightSolid || style == TRowStyle::rsBothSolid ||
           style == TRowStyle::rsRightLight || style == TRowStyle::rsBothLight;
}

// Mirrors HasRightHead for the left end: the left-only styles and the both-sided ones.
bool HasLeftHead(TRowStyle style) {
    return style == TRowStyle::rsLeftSolid || style == TRowStyle::rsBothSolid || style == TRowStyle::rsLeftLight ||
           style == TRowStyle::rsBothLight;
}

// Only the three solid styles are true; every light style takes the outline branch in DrawHeads.
bool SolidHeads(TRowStyle style) {
    return style == TRowStyle::rsRightSolid || style == TRowStyle::rsLeftSolid || style == TRowStyle::rsBothSolid;
}

// Parameters of the curve points that give the direction of the end arrows.
constexpr double kStartNeighbourT = 5.0 / 500.0;
// Mirrors the start value, 0.99 against 0.01. Taking a point on the curve instead of the nearest
// control point still gives a direction when a control point lies on its end, unless the whole
// piece collapses to a point.
constexpr double kEndNeighbourT = 495.0 / 500.0;

} // namespace

// Gives [base + normal, tip, base − normal]. The base lies `length` from the tip along the line
// towards `from`, whatever the distance to `from`. Example: tip (0,0), from (10,0), length 4,
// halfWidth 2 gives u = (1,0), base (4,0), normal (0,2), corners (4,2), (0,0), (4,−2).
std::optional<std::array<TDoublePoint, 3>> ArrowHead(double halfWidth, double length, const TDoublePoint& tip,
                                                     const TDoublePoint& from) {
    const double dx = from.X - tip.X;
    const double dy = from.Y - tip.Y;
    const double distance = std::hypot(dx, dy);
    // Written as !(distance > 0) so that a NaN distance is rejected as well as a zero one; a head
    // whose two points coincide is skipped, not drawn.
    if (!(distance > 0) || !std::isfinite(distance)) return std::nullopt;
    // Unit direction from the tip towards the neighbour; exactly (±1, 0) or
    // (0, ±1) for an axis-parallel segment. The corners are the construction
    // along +X turned by the segment's angle: (length, ±halfWidth) rotated.
    const double ux = dx / distance;
    const double uy = dy / distance;
    const double baseX = tip.X + length * ux;
    const double baseY = tip.Y + length * uy;
    // The normal is the unit direction turned a quarter turn and scaled to halfWidth, so the base
    // is 2·halfWidth wide.
    const double nx = -uy * halfWidth;
    const double ny = ux * halfWidth;
    return std::array<TDoublePoint, 3>{TDoublePoint{baseX + nx, baseY + ny, tip.Z}, tip,
                                       TDoublePoint{baseX - nx, baseY - ny, tip.Z}};
}

// Each head points into its tip, away from its `from` point; callers choose which points are tips.
// The pen and brush in use are whatever the caller set beforehand.
void TVXDrawEngine::DrawHeads(TRowStyle rowStyle, const TDoublePoint& rightTip, const TDoublePoint& rightFrom,
                              const TDoublePoint& leftTip, const TDoublePoint& leftFrom, double halfWidth,
                              double length, TRegionSlot* region) {
    TCanvas* c = Canvas();
    if (!c) return;
    const bool solid = SolidHeads(rowStyle);
    const auto head = [&](const TDoublePoint& tip, const TDoublePoint& from) {
        const auto corners = ArrowHead(halfWidth, length, tip, from);
        if (!corners) return;
        if (solid) {
            // Solid heads are filled triangles and also feed the region slot. Light heads are an
            // open polyline: the two sides meet at the tip, with no base line.
            DrawTriangle((*corners)[0], (*corners)[1], (*corners)[2], region);
        } else {
            const std::array<QPoint, 3> stroke{Pixel((*corners)[0]), Pixel((*corners)[1]), Pixel((*corners)[2])};
            c->Polyline(stroke);
        }
    };
    if (HasRightHead(rowStyle)) head(rightTip, rightFrom);
    if (HasLeftHead(rowStyle)) head(leftTip, leftFrom);
}

// Draws the right head at p1 (pointing from p2) and the left head at p2 (pointing from p1), then
// the line between them. Heads get a solid pen and solid brush in the pen colour. The line comes
// afterwards, with the caller's pen style and a clear brush, so it lies over the heads.
void TVXDrawEngine::DrawRowEnds(TColor penColor, int penWidth, double halfWidth, double length, TRowStyle rowStyle,
                                TPenStyle penStyle, const TDoublePoint& p1, const TDoublePoint& p2,
                                TRegionSlot* region) {
    if (!Canvas()) return;
    SetPen(penColor, penWidth, TPenStyle::psSolid);
    SetBrush(penColor, TBrushStyle::bsSolid);
    DrawHeads(rowStyle, p1, p2, p2, p1, halfWidth, length, region);
    SetBrush(penColor, TBrushStyle::bsClear);
    SetPen(penColor, penWidth, penStyle);
    DrawLine(p2, p1);
}

// The right head sits on the last point, aimed from the next-to-last; the left head sits on the
// first point, aimed from the second. Sizes are the fixed polyline constants and no region is
// kept. With fewer than two points, or rsNone, only the polyline is drawn.
void TVXDrawEngine::DrawPolylineRowEnds(const TDoublePointArr& points, TColor penColor, TRowStyle rowStyle,
                                        TPenStyle penStyle, int penWidth) {
    if (!Canvas()) return;
    const std::size_t n = points.size();
    if (n >= 2 && rowStyle != TRowStyle::rsNone) {
        SetPen(penColor, penWidth, TPenStyle::psSolid);
        SetBrush(penColor, TBrushStyle::bsSolid);
        DrawHeads(rowStyle, points[n - 1], points[n - 2], points[0], points[1], PolylineArrowHalfWidth,
                  PolylineArrowLength, nullptr);
    }
    SetBrush(penColor, TBrushStyle::bsClear);
    SetPen(penColor, penWidth, penStyle);
    DrawPolyline(points);
}

// Points form a poly-Bézier of 3n+1 points. When closed and not open, the curve, pattern and
// arrows are recorded into one path, then stroked and filled with the real brush style. Otherwise
// everything is drawn directly with a clear brush.
void TVXDrawEngine::DrawBezierPath(const TDoublePointArr& points, double halfWidth, double length,
                                   TRowStyle rowStyle, TRegionSlot* region, const TPattern* pattern, bool open,
                                   bool closed, TBrushStyle brushStyle, TColor brushColor, TPenStyle penStyle,
                                   int penWidth, TColor penColor) {
    TCanvas* c = Canvas();
    if (!c) return;
    SetPen(penColor, penWidth, penStyle);
    // The brush stays clear while the curve is laid down; the requested style is applied only just
    // before StrokeAndFillPath.
    SetBrush(brushColor, TBrushStyle::bsClear);
    const std::vector<QPoint> pixels = ToPixels(points);
    const bool filled = closed && !open;

    // The path begins before the pattern or curve, so pattern motifs and arrowheads are recorded
    // into the filled outline too.
    if (filled) c->BeginPath();
    if (pattern) DrawPatternAlong(points, *pattern);
    else c->PolyBezier(pixels);

    // Four points make one piece and seven make two. Fewer than four points give zero, which skips
    // the arrows and keeps points[3] from being read.
    const std::size_t pieces = points.empty() ? 0 : (points.size() - 1) / 3;
    if (pieces > 0 && rowStyle != TRowStyle::rsNone) {
        const bool solid = SolidHeads(rowStyle);
        if (HasLeftHead(rowStyle)) {
            const TDoublePoint& tip = points[0];
            // Besides the head, DrawRowEnds draws the short line between this neighbour point and
            // the tip, in the curve's pen style. Passing a one-sided style makes sure only this
            // end gets a head.
            const TDoublePoint from = BezierPoint(points[0], points[1], points[2], points[3], kStartNeighbourT);
            DrawRowEnds(penColor, penWidth, halfWidth, length, solid ? TRowStyle::rsLeftSolid : TRowStyle::rsLeftLight,
                        penStyle, from, tip, nullptr);
        }
        if (HasRightHead(rowStyle)) {
            // The last piece starts at index 3·(pieces−1). For seven points that is index 3, and
            // its tip is points[6].
            const std::size_t last = 3 * (pieces - 1);
            const TDoublePoint& tip = points[last + 3];
            const TDoublePoint from =
                BezierPoint(points[last], points[last + 1], points[last + 2], points[last + 3], kEndNeighbourT);
            DrawRowEnds(penColor, penWidth, halfWidth, length,
                        solid ? TRowStyle::rsRightSolid : TRowStyle::rsRightLight, penStyle, tip, from, nullptr);
        }
    }

    if (!filled) return;
    c->EndPath();
    SetBrush(brushColor, brushStyle);
    c->StrokeAndFillPath();
    // The region is built once, only when the slot is empty and regions are not being skipped. It
    // comes from the plain curve alone, without pattern or arrows, using a second path.
    if (region && !*region && !FSkipRegions) {
        c->BeginPath();
        c->PolyBezier(pixels);
        c->EndPath();
        *region = std::make_unique<TDeviceRegion>(c->PathToRegion());
    }
}
