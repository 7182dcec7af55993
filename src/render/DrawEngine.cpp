// The draw engine: installation, lines, polygons, circles, markers and fill
// pictures. Row-style ends and Bézier paths are in RowEnds.cpp, text in
// DrawEngineText.cpp.
#include "render/DrawEngine.h"

#include "model/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Local shorthand so the free helpers below round exactly like the engine: nearest pixel with
// halves to even, huge values clamped and NaN giving 0.
int Nearest(double v) { return TVXDrawEngine::NearestPixel(v); }

// The box of a circle of radius r about (x, y), rounded at the call.
TDeviceRect CircleBox(double x, double y, double r) {
    // Each edge is rounded on its own, so the box can be a pixel narrower or wider than 2r. For
    // example, x = 10 and r = 2.5 give Nearest(7.5) = 8 and Nearest(12.5) = 12, a width of 4, not
    // 5.
    return {Nearest(x - r), Nearest(y - r), Nearest(x + r), Nearest(y + r)};
}

} // namespace

// Must run before any figure draws. Every primitive reads Canvas() and does nothing when it is
// null, and the print bitmap is only kept as a pointer, not owned.
void TVXDrawEngine::Install(TCanvas* canvas, bool printing, QImage* printBitmap, TConvertDim deConvertDim,
                            TConvertDim convertDim, TConvertXY deConvertXY, TConvertXY convertXY) {
    SetCanvas(canvas);
    FPrinting = printing;
    FPrintBitmap = printBitmap;
    // SetConversions takes the four functions in a different order from Install's parameters:
    // convertXY, convertDim, deConvertXY, deConvertDim.
    SetConversions(std::move(convertXY), std::move(convertDim), std::move(deConvertXY), std::move(deConvertDim));
}

int TVXDrawEngine::NearestPixel(double v) {
    // The limit keeps the value inside the int range before the cast. In the default rounding mode
    // nearbyint rounds halves to even, so 2.5 gives 2 and 3.5 gives 4.
    constexpr double limit = 1 << 30;
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -limit, limit)));
}

// Converts the world point to device coordinates and then rounds it to a pixel, so every primitive
// uses the same pixel for the same point.
QPoint TVXDrawEngine::Pixel(const TDoublePoint& p) const { return RoundToPoint(ToDevice(p)); }

std::vector<QPoint> TVXDrawEngine::ToPixels(const TDoublePointArr& points) const {
    std::vector<QPoint> pixels;
    pixels.reserve(points.size());
    // Gives one pixel per point in the same order; duplicate points stay duplicated.
    for (const TDoublePoint& p : points) pixels.push_back(Pixel(p));
    return pixels;
}

// ---------------------------------------------------------------------------
// Lines and polygons

void TVXDrawEngine::MoveTo(const TDoublePoint& p) {
    // With no canvas installed the call is ignored, so DrawLine then draws nothing.
    if (TCanvas* c = Canvas()) {
        const QPoint d = Pixel(p);
        c->MoveTo(d.x(), d.y());
    }
}

void TVXDrawEngine::LineTo(const TDoublePoint& p) {
    if (TCanvas* c = Canvas()) {
        const QPoint d = Pixel(p);
        c->LineTo(d.x(), d.y());
    }
}

void TVXDrawEngine::DrawLine(const TDoublePoint& p1, const TDoublePoint& p2) {
    // Leaves the canvas's current position at p2, so a following LineTo continues from there.
    MoveTo(p1);
    LineTo(p2);
}

void TVXDrawEngine::DrawTriangle(const TDoublePoint& p1, const TDoublePoint& p2, const TDoublePoint& p3,
                                 TRegionSlot* region) {
    TCanvas* c = Canvas();
    if (!c) return;
    const std::array<QPoint, 3> corners{Pixel(p1), Pixel(p2), Pixel(p3)};
    // Draws with whatever pen and brush are already selected; unlike DrawPolygon it sets neither.
    c->Polygon(corners);
    // A region is built only when a slot is passed, the slot is still empty and regions are not
    // skipped.
    if (region && !*region && !FSkipRegions)
        *region = std::make_unique<TDeviceRegion>(TDeviceRegion::FromPolygon(corners, TPolyFillMode::Winding));
}

TDeviceRegion TVXDrawEngine::PolygonRegion(const TDoublePointArr& points) const {
    const std::vector<QPoint> pixels = ToPixels(points);
    return TDeviceRegion::FromPolygon(pixels, TPolyFillMode::Winding);
}

void TVXDrawEngine::DrawPolygon(const TDoublePointArr& points, TColor penColor, TRegionSlot& region,
                                TBrushStyle brushStyle, TColor brushColor, TPenStyle penStyle, int penWidth) {
    TCanvas* c = Canvas();
    if (!c) return;
    // The pen and brush stay selected on the canvas after the call returns.
    SetPen(penColor, penWidth, penStyle);
    SetBrush(brushColor, brushStyle);
    const std::vector<QPoint> pixels = ToPixels(points);
    c->Polygon(pixels);
    // The region is built from the same rounded pixels that were drawn, so the hit area matches
    // the painted outline.
    if (!region && !FSkipRegions)
        region = std::make_unique<TDeviceRegion>(TDeviceRegion::FromPolygon(pixels, TPolyFillMode::Winding));
}

void TVXDrawEngine::DrawPolyline(const TDoublePointArr& points) {
    TCanvas* c = Canvas();
    if (!c) return;
    const std::vector<QPoint> pixels = ToPixels(points);
    // Neither closed nor filled, and no region is kept.
    c->Polyline(pixels);
}

// ---------------------------------------------------------------------------
// Boxes and circles

void TVXDrawEngine::DrawEllipseBox(double x1, double y1, double x2, double y2) {
    // The box is taken as device coordinates already: it is only rounded, not converted.
    if (TCanvas* c = Canvas()) c->Ellipse(Nearest(x1), Nearest(y1), Nearest(x2), Nearest(y2));
}

void TVXDrawEngine::DrawRectangleBox(double x1, double y1, double x2, double y2) {
    if (TCanvas* c = Canvas()) c->Rectangle(Nearest(x1), Nearest(y1), Nearest(x2), Nearest(y2));
}

void TVXDrawEngine::PaintCircle(const TDoublePoint& centre, double radius, TColor penColor, TPenStyle penStyle,
                                int penWidth, TBrushStyle brushStyle, TColor brushColor, TRegionSlot& region) {
    TCanvas* c = Canvas();
    if (!c) return;
    SetPen(penColor, penWidth, penStyle);
    SetBrush(brushColor, brushStyle);
    const TDoublePoint d = ToDevice(centre);
    // The absolute value of the converted radius keeps left at or below right even when the length
    // conversion yields a negative number.
    const TDeviceRect box = CircleBox(d.X, d.Y, std::abs(LengthToDevice(radius)));
    c->Ellipse(box.Left, box.Top, box.Right, box.Bottom);
    // The hit region is the ellipse inscribed in the same rounded box that was drawn.
    if (!region && !FSkipRegions) region = std::make_unique<TDeviceRegion>(TDeviceRegion::FromEllipse(box));
}

void TVXDrawEngine::DrawDot(double x, double y, double radius, TColor penColor) {
    TCanvas* c = Canvas();
    if (!c) return;
    SetPen(penColor, 1, TPenStyle::psSolid);
    SetBrush(penColor, TBrushStyle::bsSolid);
    // Position and radius are device values, not converted; the dot is filled with the pen colour
    // and outlined with a one-pixel pen.
    const TDeviceRect box = CircleBox(x, y, std::abs(radius));
    c->Ellipse(box.Left, box.Top, box.Right, box.Bottom);
}

// ---------------------------------------------------------------------------
// Control-point markers

void TVXDrawEngine::DrawMarker(int shape, TColor color, bool xorMode, double halfSize, const TDoublePoint& p) {
    TCanvas* c = Canvas();
    if (!c) return;
    const QPoint d = Pixel(p);
    // Culling happens only when a shown area is set; an empty area means every marker is drawn.
    if (!ShownArea().isEmpty()) {
        // Every marker shape stays within twice its half size and a few pixels.
        const int margin = static_cast<int>(std::ceil(2 * std::abs(halfSize))) + 4;
        if (!ShownArea().adjusted(-margin, -margin, margin, margin).contains(d)) return;
    }
    // Only the pen mode is put back afterwards. In XOR mode drawing the same marker twice restores
    // the pixels under it.
    const TPenMode previous = c->PenMode();
    c->SetPenMode(xorMode ? TPenMode::pmXor : TPenMode::pmCopy);
    // The pen and brush are set directly on the canvas and remain changed after the call.
    c->SetPen({color, 1, TPenStyle::psSolid});
    c->SetBrush({color, TBrushStyle::bsSolid});
    DrawMarkerShape(*c, shape, d.x(), d.y(), halfSize);
    c->SetPenMode(previous);
}

void TVXDrawEngine::DrawMarkerShape(TCanvas& c, int shape, int x, int y, double h) {
    const auto circle = [&](double r) {
        const TDeviceRect box = CircleBox(x, y, r);
        c.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
    };
    const auto stroke = [&](double x1, double y1, double x2, double y2) {
        c.MoveTo(Nearest(x1), Nearest(y1));
        c.LineTo(Nearest(x2), Nearest(y2));
    };
    // Shape 0 is a square, 1 a filled circle, 2 a plus, 3 a diagonal cross, 4 a triangle outline,
    // 5 a disc inside a ring, 6 a ring and 8 a plus with a ring; any other value, 7 included,
    // draws nothing.
    switch (shape) {
    case 0: {
        const TDeviceRect box = CircleBox(x, y, h);
        c.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
        break;
    }
    case 1:
        circle(h + 1);
        break;
    case 2:
        stroke(x - h, y, x + h, y);
        stroke(x, y - h, x, y + h);
        break;
    case 3:
        stroke(x - h, y - h, x + h, y + h);
        stroke(x + h, y - h, x - h, y + h);
        break;
    case 4: {
        // Base at y-h+3 and apex at y+h+3, so the triangle sits three pixels lower than the other
        // shapes. The fourth point repeats the first so that the polyline closes.
        const std::array<QPoint, 4> outline{QPoint(Nearest(x + h), Nearest(y - h + 3)),
                                            QPoint(Nearest(x - h), Nearest(y - h + 3)),
                                            QPoint(x, Nearest(y + h + 3)),
                                            QPoint(Nearest(x + h), Nearest(y - h + 3))};
        c.Polyline(outline);
        break;
    }
    case 5: {
        circle(h);
        // The brush is saved so the outer ring at h+3 is drawn unfilled, and the solid brush is
        // selected again afterwards.
        const TBrushSpec brush = c.Brush();
        c.SetBrush({brush.Color, TBrushStyle::bsClear});
        circle(h + 3);
        c.SetBrush(brush);
        break;
    }
    case 6:
        c.SetBrush({c.Brush().Color, TBrushStyle::bsClear});
        circle(h + 1);
        break;
    case 8:
        DrawMarkerShape(c, 2, x, y, h);
        // A ring at half size: radius h/2+1 around a plus reaching h.
        DrawMarkerShape(c, 6, x, y, h / 2);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Fill pictures

void TVXDrawEngine::DrawFillBitmap(const TDoubleRect& rect, int vAlign, const QImage& bitmap, int hAlign,
                                   double offsetX, double offsetY) {
    TCanvas* c = Canvas();
    if (!c || bitmap.isNull()) return;
    const QPoint a = Pixel(DoublePoint(rect.Left, rect.Top));
    const QPoint b = Pixel(DoublePoint(rect.Right, rect.Bottom));
    // Taking the min and max of both corners makes the result independent of the rectangle's
    // orientation.
    const double left = std::min(a.x(), b.x());
    const double right = std::max(a.x(), b.x());
    const double top = std::min(a.y(), b.y());
    const double bottom = std::max(a.y(), b.y());
    const double dx = LengthToDevice(offsetX);
    const double dy = LengthToDevice(offsetY);
    const double w = bitmap.width();
    const double h = bitmap.height();

    // Alignment 1 puts the picture against the far edge, 2 centres it, any other value uses the
    // near edge; the offset always moves it inward. For example, with left 0, right 100, width 40
    // and offset 5, x becomes 5, 55 or 25.
    double x = left + dx;
    if (hAlign == 1) x = right - w - dx;
    else if (hAlign == 2) x = (left + right - w) / 2 - dx;
    double y = top + dy;
    if (vAlign == 1) y = bottom - h - dy;
    else if (vAlign == 2) y = (top + bottom - h) / 2 - dy;
    // The bitmap is drawn at its own pixel size and is not clipped to the rectangle here.
    c->DrawBitmap(Nearest(x), Nearest(y), bitmap);
}

// ---------------------------------------------------------------------------
// Combined groups: one path for all members, filled by the alternate rule
// (a canvas path starts with the alternate fill rule and keeps it).

void TVXDrawEngine::BeginCombinedPath() {
    // Member figures then draw into this path; one of the two End calls below must close it.
    if (TCanvas* c = Canvas()) c->BeginPath();
}

void TVXDrawEngine::EndCombinedPath(TColor penColor, int penWidth, TPenStyle penStyle, TBrushStyle brushStyle,
                                    TColor brushColor) {
    TCanvas* c = Canvas();
    if (!c) return;
    c->EndPath();
    SetPen(penColor, penWidth, penStyle);
    SetBrush(brushColor, brushStyle);
    // The stroke and fill use the alternate rule, so areas covered by an even number of members
    // stay unfilled.
    c->StrokeAndFillPath();
}

TDeviceRegion TVXDrawEngine::EndCombinedPathRegion() {
    TCanvas* c = Canvas();
    // Ends the path without drawing it and returns its area; with no canvas the region is empty.
    if (!c) return {};
    c->EndPath();
    return c->PathToRegion();
}
