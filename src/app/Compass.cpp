// The compass rose: four outer points on the circle, four inner points at
// 3/16 of the way to the corners of the circle's box, turned with the figure.
#include "app/Compass.h"

#include "document/VXDrawing.h"
#include "model/figures/Circle.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/RoundAttributes.h"

#include <array>
#include <cmath>

namespace {

TBrushStyle CompassBrushStyle(std::int32_t stored) {
    // Styles past the hatches are cross-hatched.
    if (stored < 0 || stored > static_cast<int>(TBrushStyle::bsDiagCross)) return TBrushStyle::bsCross;
    return static_cast<TBrushStyle>(stored);
}

// W, inner(−,−), N, inner(+,−), E, inner(+,+), S, inner(−,+), turned by the
// figure's angle about the centre.
TDoublePointArr CompassPoints(const TCircle& circle) {
    const TDoublePoint c = circle.Centre();
    const double r = std::abs(circle.Radius());
    const double i = 3.0 * r / 16.0;
    const std::array<TDoublePoint, 8> points = {
        DoublePoint(c.X - r, c.Y), DoublePoint(c.X - i, c.Y - i), DoublePoint(c.X, c.Y - r),
        DoublePoint(c.X + i, c.Y - i), DoublePoint(c.X + r, c.Y), DoublePoint(c.X + i, c.Y + i),
        DoublePoint(c.X, c.Y + r), DoublePoint(c.X - i, c.Y + i)};
    const double a = circle.FRotAngle, cs = std::cos(a), sn = std::sin(a);
    TDoublePointArr turned;
    turned.reserve(points.size());
    for (const TDoublePoint& p : points) {
        const double dx = p.X - c.X, dy = p.Y - c.Y;
        turned.push_back(DoublePoint(c.X + dx * cs - dy * sn, c.Y + dx * sn + dy * cs));
    }
    return turned;
}

} // namespace

void DrawCompass(TFigure& figure, TFigureEngine& engine, bool grayed, bool& drawn) {
    auto* circle = dynamic_cast<TCircle*>(&figure);
    if (!circle || figure.FCName != kCompassName) return;
    const TDoublePointArr p = CompassPoints(*circle);
    const TColor pen = RoundPenColor(figure, grayed);
    const TPenStyle penStyle = figure.PenStyle();
    const int penWidth = figure.FPenWidth;
    // The rose's polygon replaces the figure's region.
    figure.FRegion.reset();
    engine.DrawPolygon(p, pen, figure.FRegion, CompassBrushStyle(figure.FBrushStyle),
                       RoundBrushColor(figure, grayed), penStyle, penWidth);
    engine.SetPen(pen, penWidth, penStyle);
    engine.DrawLine(p[0], p[4]);
    engine.DrawLine(p[2], p[6]);
    engine.DrawLine(p[1], p[5]);
    engine.DrawLine(p[3], p[7]);
    drawn = true;
}

void HitTestCompass(TFigure& figure, TFigureEngine& engine, double x, double y, bool& hit, bool& tested) {
    if (figure.FCName != kCompassName) return;
    const QPoint device = engine.ToPixel(DoublePoint(x, y));
    hit = figure.FRegion && figure.FRegion->Contains(device.x(), device.y());
    tested = true;
}

void InstallCompass(TDrawingDocument& drawing) {
    drawing.OnUserDraw = [](TDrawingDocument*, const QString& name, TFigureEngine& engine, TFigure* figure, bool grayed,
                            bool& drawn) {
        if (figure && name == kCompassName) DrawCompass(*figure, engine, grayed, drawn);
    };
    drawing.OnUserHitTest = [](TDrawingDocument* sender, const QString& name, TFigure* figure, double x, double y,
                               bool& hit, bool& tested) {
        TFigureEngine* engine = sender ? sender->Engine() : nullptr;
        if (figure && engine && name == kCompassName) HitTestCompass(*figure, *engine, x, y, hit, tested);
    };
    // The rose lies inside its circle.
    drawing.UserHitTestsStayInBounds = true;
}
