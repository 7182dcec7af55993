// Drawing a function plot: the frame, the axes through the origin, the curve
// (one evaluation per device column, clipped to the box) and the scale marks
// and numbers.
#include "model/pictures/MathGraph.h"

#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"

#include <QPointF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// At most this many columns are evaluated (and this many marks drawn along an
// axis); a wider box is sampled.
constexpr double kMaxColumns = 65536.0;
// Marks closer than this many pixels are not drawn.
constexpr double kMinMarkStep = 2.0;
// Tick marks reach this far to each side of an axis; numbers keep this
// distance from it (pixels).
constexpr int kTickHalf = 2;
constexpr double kLabelGap = 4.0;

using TDeviceQuad = std::array<QPointF, 4>;

int Nearest(double v) {
    constexpr double limit = 1 << 30;
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -limit, limit)));
}

TPenStyle PenStyleOf(int style) {
    if (style < 0 || style > static_cast<int>(TPenStyle::psInsideFrame)) return TPenStyle::psSolid;
    return static_cast<TPenStyle>(style);
}

// A range of mark numbers small enough to walk through.
bool Countable(double first, double last) {
    return first <= last && last - first < kMaxColumns && std::abs(first) < 1e15 && std::abs(last) < 1e15;
}

double Cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }

// Twice the signed area of the quadrilateral.
double SignedArea(const TDeviceQuad& quad) {
    double area = 0;
    for (std::size_t i = 0; i < 4; ++i) area += Cross(quad[i], quad[(i + 1) % 4]);
    return area;
}

// Cuts the segment a–b to the inside of the convex quadrilateral (orientation
// +1 or −1); false when nothing of it is inside. t0 and t1 say which part of
// the segment is left.
bool ClipSegment(const TDeviceQuad& quad, double orientation, const QPointF& a, const QPointF& b, double& t0,
                 double& t1) {
    t0 = 0;
    t1 = 1;
    const QPointF direction = b - a;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF edge = quad[(i + 1) % 4] - quad[i];
        // Inside where start + t · slope >= 0.
        const double start = Cross(edge, a - quad[i]) * orientation;
        const double slope = Cross(edge, direction) * orientation;
        if (slope == 0) {
            if (start < 0) return false;
            continue;
        }
        const double t = -start / slope;
        if (slope > 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace

void TMathGraph::Draw(TFigureEngine& engine, bool grayed) {
    const auto colourOf = [this, grayed](TColor color) -> TColor {
        if (grayed) return TLayer::kGrayColor;
        if (color == kLayerColor) return FLayer ? FLayer->PenColor : 0;
        return color;
    };
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    const TRectangleCorners c = Corners();
    engine.DrawPolygon(TDoublePointArr(c.begin(), c.end()), colourOf(FFrameColor), FRegion, BrushStyle(),
                       DrawBrushColor(grayed), PenStyleOf(FFrameStyle), FFrameWidth);

    // The axes through the origin, from side to side of the box in its own
    // frame: origin = P1 + s · (P2 − P1) + r · (P4 − P1).
    const TDoublePoint origin = GetPoint(5);
    const double ux = c[1].X - c[0].X, uy = c[1].Y - c[0].Y;
    const double vx = c[3].X - c[0].X, vy = c[3].Y - c[0].Y;
    const double det = ux * vy - uy * vx;
    if (std::isfinite(det) && det != 0) {
        const double dx = origin.X - c[0].X, dy = origin.Y - c[0].Y;
        const double s = (dx * vy - dy * vx) / det;
        const double r = (ux * dy - uy * dx) / det;
        engine.SetPen(colourOf(FAxisColor), FAxisWidth, PenStyleOf(FAxisStyle));
        if (r >= 0 && r <= 1)
            engine.DrawLine(DoublePoint(c[0].X + r * vx, c[0].Y + r * vy),
                            DoublePoint(c[0].X + ux + r * vx, c[0].Y + uy + r * vy));
        if (s >= 0 && s <= 1)
            engine.DrawLine(DoublePoint(c[0].X + s * ux, c[0].Y + s * uy),
                            DoublePoint(c[0].X + s * ux + vx, c[0].Y + s * uy + vy));
    }

    if (!FPersistent || !engine.Canvas()) return;
    if (!FExpression.trimmed().isEmpty() && ExpressionCompiles()) DrawCurve(engine, colourOf(FPenColor));
    if (FScaleMarks != 0) DrawScaleMarks(engine, colourOf(FLabelColor));
}

void TMathGraph::DrawCurve(TFigureEngine& engine, TColor color) {
    const double k = engine.LengthToDevice(FUnit);
    if (!std::isfinite(k) || !(k > 0)) return;
    TDeviceQuad quad;
    for (int i = 0; i < 4; ++i) {
        const TDoublePoint d = engine.ToDevice(GetPoint(i + 1));
        quad[static_cast<std::size_t>(i)] = QPointF(d.X, d.Y);
    }
    double minX = quad[0].x(), maxX = minX, minY = quad[0].y(), maxY = minY;
    for (const QPointF& p : quad) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const double area = SignedArea(quad);
    if (!std::isfinite(area) || std::abs(area) < 1) return;
    const double orientation = area > 0 ? 1.0 : -1.0;
    const TDoublePoint originDevice = engine.ToDevice(GetPoint(5));
    if (!std::isfinite(originDevice.X) || !std::isfinite(originDevice.Y)) return;
    const double originColumn = Nearest(originDevice.X);
    const double originRow = Nearest(originDevice.Y);

    // The columns of the box that can be seen.
    double first = std::ceil(minX);
    double last = std::floor(maxX);
    if (const QRect shown = engine.ShownArea(); !shown.isEmpty()) {
        first = std::max(first, static_cast<double>(shown.left()) - 1);
        last = std::min(last, static_cast<double>(shown.right()) + 1);
    }
    if (!(first <= last)) return;
    const double step = std::max(1.0, std::ceil((last - first + 1) / kMaxColumns));
    // Values far outside the box are held just outside it, so that a pole
    // gives a steep line to the edge and no coordinate leaves the device range.
    const double margin = maxY - minY + 2;
    const double lowest = minY - margin;
    const double highest = maxY + margin;

    std::vector<QPointF> samples;
    samples.reserve(static_cast<std::size_t>((last - first) / step) + 2);
    bool haveValue = false;
    double y = 0;
    for (double column = first; column <= last; column += step) {
        double value = 0;
        if (Evaluate((column - originColumn) / k, value)) {
            y = value;
            haveValue = true;
        } else if (!haveValue) {
            continue; // nothing to keep yet
        }
        const double scaled = std::clamp(y * k, originRow - highest, originRow - lowest);
        samples.emplace_back(column, originRow - std::nearbyint(scaled));
    }

    TCanvas* canvas = engine.Canvas();
    engine.SetPen(color, FPenWidth, PenStyle());
    std::vector<QPoint> line;
    const auto flush = [&line, canvas] {
        if (line.size() >= 2) canvas->Polyline(line);
        line.clear();
    };
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const QPointF& a = samples[i - 1];
        const QPointF& b = samples[i];
        double t0 = 0, t1 = 1;
        if (!ClipSegment(quad, orientation, a, b, t0, t1)) {
            flush();
            continue;
        }
        const QPointF from = a + t0 * (b - a);
        const QPointF to = a + t1 * (b - a);
        if (t0 > 0 || line.empty()) {
            flush();
            line.emplace_back(Nearest(from.x()), Nearest(from.y()));
        }
        line.emplace_back(Nearest(to.x()), Nearest(to.y()));
        if (t1 < 1) flush();
    }
    flush();
}

void TMathGraph::DrawScaleMarks(TFigureEngine& engine, TColor color) {
    const double k = engine.LengthToDevice(FUnit);
    if (!std::isfinite(k) || !(k > 0)) return;
    // The marks follow the device's rows and columns: a turned box (whose
    // axes no longer do) gets none.
    const TDoublePoint p1 = engine.ToDevice(GetPoint(1));
    const TDoublePoint p2 = engine.ToDevice(GetPoint(2));
    const TDoublePoint p4 = engine.ToDevice(GetPoint(4));
    if (!(std::abs(p1.Y - p2.Y) < 0.5 && std::abs(p1.X - p4.X) < 0.5)) return;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const TDoublePoint d = engine.ToDevice(GetPoint(i + 1));
        if (i == 0 || d.X < minX) minX = d.X;
        if (i == 0 || d.X > maxX) maxX = d.X;
        if (i == 0 || d.Y < minY) minY = d.Y;
        if (i == 0 || d.Y > maxY) maxY = d.Y;
    }
    const TDoublePoint originDevice = engine.ToDevice(GetPoint(5));
    if (!std::isfinite(originDevice.X) || !std::isfinite(originDevice.Y)) return;
    // Marks out of view are not drawn (the axes themselves are tested against the whole box).
    double firstX = minX, lastX = maxX, firstY = minY, lastY = maxY;
    if (const QRect shown = engine.ShownArea(); !shown.isEmpty()) {
        firstX = std::max(firstX, static_cast<double>(shown.left()) - kLabelGap);
        lastX = std::min(lastX, static_cast<double>(shown.right()) + kLabelGap);
        firstY = std::max(firstY, static_cast<double>(shown.top()) - kLabelGap);
        lastY = std::min(lastY, static_cast<double>(shown.bottom()) + kLabelGap);
    }
    const double oc = Nearest(originDevice.X);
    const double orow = Nearest(originDevice.Y);
    TCanvas* canvas = engine.Canvas();
    const bool ticks = (FScaleMarks & 1U) != 0;
    const bool numbers = (FScaleMarks & 2U) != 0;
    const std::int64_t labelStep = std::max(1, FLabelStep);
    TEngineFont font;
    font.Name = kLabelFont;
    font.Color = color;
    const auto label = [&](const QString& text, double centreX, double centreY, bool below) {
        const TTextExtent extent = engine.MeasureText(0, kLabelHeight, 0, font, text);
        const double w = engine.LengthToDevice(extent.Width);
        const double h = engine.LengthToDevice(extent.Height);
        const double left = below ? centreX - w / 2 : centreX + kLabelGap;
        const double top = below ? centreY + kLabelGap : centreY - h / 2;
        engine.DrawText(engine.ToWorld(left, top), 0, kLabelHeight, 0, font, text, 0);
    };
    engine.SetPen(color, 1, TPenStyle::psSolid);

    // Along the X axis: every unit, or every π/2 units on a π axis.
    const double stepX = FPiAxis ? k * std::numbers::pi / 2 : k;
    if (orow >= minY && orow <= maxY && stepX >= kMinMarkStep) {
        const double iFirst = std::ceil((firstX - oc) / stepX);
        const double iLast = std::floor((lastX - oc) / stepX);
        const std::int64_t everyLabel = FPiAxis ? 2 * labelStep : labelStep;
        if (Countable(iFirst, iLast))
            for (auto i = static_cast<std::int64_t>(iFirst); i <= static_cast<std::int64_t>(iLast); ++i) {
                if (i == 0) continue;
                const double column = oc + static_cast<double>(i) * stepX;
                const int x = Nearest(column);
                if (ticks) {
                    canvas->MoveTo(x, Nearest(orow) - kTickHalf);
                    canvas->LineTo(x, Nearest(orow) + kTickHalf + 1);
                }
                if (!numbers || i % everyLabel != 0) continue;
                QString text;
                if (FPiAxis) {
                    const std::int64_t multiple = i / 2;
                    text = multiple == 1 ? QStringLiteral("π")
                                         : (multiple == -1 ? QStringLiteral("-π")
                                                           : QString::number(multiple) + QStringLiteral("π"));
                } else {
                    text = QString::number(i);
                }
                label(text, column, orow, true);
            }
    }
    // Along the Y axis: every unit, upwards positive.
    if (oc >= minX && oc <= maxX && k >= kMinMarkStep) {
        const double iFirst = std::ceil((orow - lastY) / k);
        const double iLast = std::floor((orow - firstY) / k);
        if (Countable(iFirst, iLast))
            for (auto i = static_cast<std::int64_t>(iFirst); i <= static_cast<std::int64_t>(iLast); ++i) {
                if (i == 0) continue;
                const double row = orow - static_cast<double>(i) * k;
                const int yPixel = Nearest(row);
                if (ticks) {
                    canvas->MoveTo(Nearest(oc) - kTickHalf, yPixel);
                    canvas->LineTo(Nearest(oc) + kTickHalf + 1, yPixel);
                }
                if (numbers && i % labelStep == 0) label(QString::number(i), oc, row, false);
            }
    }
}
