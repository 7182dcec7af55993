// The dimension-line renderer of the draw engine. The straight dimensions
// are laid out in device pixels in a frame of their own: u runs along the
// dimension line, v across it. A horizontal dimension's frame is the device
// itself, a vertical one's has the axes exchanged, an aligned or diameter
// dimension's is turned about its first point. Everything drawn adds a small
// area to the hit region: a band 2 pixels wide around every line, the
// arrowheads, the dots and the text's box.
#include "render/DrawEngine.h"

#include "model/geometry/Geometry.h"
#include "model/geometry/RoundGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// World lengths (millimetres).
constexpr double kLeader = 2.5;          // leaders beside the ends
constexpr double kTextGap = 2.1875;      // from an end to the text beside it
constexpr double kSlash = 1.875;         // half the oblique end stroke
constexpr double kOvershoot = 1.0;       // extension lines start off the point and pass the line
constexpr double kDotRadius = 1.0;
constexpr double kArrowHalfWidth = 1.2;
constexpr double kArrowLength = 3.5;
constexpr double kArcTextDistance = 3.0; // arc text beyond the dimension arc
constexpr double kGuideBeyond = 1.5;     // guides start beyond the arc's ends
constexpr double kOuterArcLength = 8.0;  // the short arcs outside the ends
// Device pixels.
constexpr double kRegionMargin = 2.0;
constexpr double kLeaderTextShift = 6.0;
constexpr double kTextInset = 4.0;
// Dimension texts are set 10 % narrower than the font's natural width.
constexpr double kWidthShare = 0.9;
constexpr TColor kTextBackground = 0xFFFFFF;

int DevicePixel(double v) { return TVXDrawEngine::NearestPixel(v); }

QPoint PixelOf(const TDoublePoint& d) { return {DevicePixel(d.X), DevicePixel(d.Y)}; }

// A point of the layout: U along the dimension line, V across it.
struct TUV {
    double U = 0;
    double V = 0;
};

// Where layout coordinates lie on the device.
class TFrame {
public:
    enum class TKind : std::uint8_t { Plain, Exchanged, Turned };

    static TFrame Plain() { return TFrame(TKind::Plain, {}, 0); }
    static TFrame Exchanged() { return TFrame(TKind::Exchanged, {}, 0); }
    static TFrame Turned(const TDoublePoint& origin, double angle) { return TFrame(TKind::Turned, origin, angle); }

    TKind Kind() const { return FKind; }
    double Angle() const { return FAngle; }

    TDoublePoint Device(const TUV& p) const {
        switch (FKind) {
        case TKind::Plain: return DoublePoint(p.U, p.V);
        case TKind::Exchanged: return DoublePoint(p.V, p.U);
        case TKind::Turned: break;
        }
        return RotatePoint(FOrigin, DoublePoint(p.U, p.V), FAngle);
    }
    TUV Layout(const TDoublePoint& d) const {
        switch (FKind) {
        case TKind::Plain: return {d.X, d.Y};
        case TKind::Exchanged: return {d.Y, d.X};
        case TKind::Turned: break;
        }
        const TDoublePoint p = RotatePoint(FOrigin, d, -FAngle);
        return {p.X, p.Y};
    }

private:
    TFrame(TKind kind, const TDoublePoint& origin, double angle) : FKind(kind), FOrigin(origin), FAngle(angle) {}
    TKind FKind;
    TDoublePoint FOrigin;
    double FAngle;
};

// Draws lines, arrowheads and dots in device pixels and gathers the hit region.
class TDimensionPainter {
public:
    TDimensionPainter(TCanvas& canvas, TColor color, bool collect)
        : FCanvas(canvas), FColor(color), FCollect(collect) {}

    void Line(const TDoublePoint& a, const TDoublePoint& b) {
        FCanvas.SetPen({FColor, 1, TPenStyle::psSolid});
        const QPoint p = PixelOf(a);
        const QPoint q = PixelOf(b);
        FCanvas.MoveTo(p.x(), p.y());
        FCanvas.LineTo(q.x(), q.y());
        if (!FCollect) return;
        // A band of 2 pixels on every side of the line.
        double dx = b.X - a.X;
        double dy = b.Y - a.Y;
        const double length = std::hypot(dx, dy);
        if (length > 0 && std::isfinite(length)) {
            dx = dx / length * kRegionMargin;
            dy = dy / length * kRegionMargin;
        } else {
            dx = kRegionMargin;
            dy = 0;
        }
        AddPolygon({DoublePoint(a.X - dx - dy, a.Y - dy + dx), DoublePoint(b.X + dx - dy, b.Y + dy + dx),
                    DoublePoint(b.X + dx + dy, b.Y + dy - dx), DoublePoint(a.X - dx + dy, a.Y - dy - dx)});
    }

    // A filled arrowhead with its tip at `tip`, its base towards `from`.
    void Arrow(const TDoublePoint& tip, const TDoublePoint& from, double halfWidth, double length) {
        const auto corners = ArrowHead(halfWidth, length, tip, from);
        if (!corners) return;
        FCanvas.SetPen({FColor, 1, TPenStyle::psSolid});
        FCanvas.SetBrush({FColor, TBrushStyle::bsSolid});
        const std::array<QPoint, 3> pixels{PixelOf((*corners)[0]), PixelOf((*corners)[1]), PixelOf((*corners)[2])};
        FCanvas.Polygon(pixels, TPolyFillMode::Winding);
        FCanvas.SetBrush({FColor, TBrushStyle::bsClear});
        if (FCollect) FRegion.Unite(TDeviceRegion::FromPolygon(pixels, TPolyFillMode::Winding));
    }

    void Dot(const TDoublePoint& centre, double radius) {
        FCanvas.SetPen({FColor, 1, TPenStyle::psSolid});
        FCanvas.SetBrush({FColor, TBrushStyle::bsSolid});
        const TDeviceRect box{DevicePixel(centre.X - radius), DevicePixel(centre.Y - radius),
                              DevicePixel(centre.X + radius), DevicePixel(centre.Y + radius)};
        FCanvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
        FCanvas.SetBrush({FColor, TBrushStyle::bsClear});
        if (FCollect) FRegion.Unite(TDeviceRegion::FromRect({box.Left, box.Top, box.Right + 1, box.Bottom + 1}));
    }

    void AddPolygon(const std::array<TDoublePoint, 4>& corners) {
        if (!FCollect) return;
        const std::array<QPoint, 4> pixels{PixelOf(corners[0]), PixelOf(corners[1]), PixelOf(corners[2]),
                                           PixelOf(corners[3])};
        FRegion.Unite(TDeviceRegion::FromPolygon(pixels, TPolyFillMode::Winding));
    }

    void AddRect(int left, int top, int right, int bottom) {
        if (FCollect) FRegion.Unite(TDeviceRegion::FromRect({left, top, right, bottom}));
    }

    TDeviceRegion TakeRegion() { return std::move(FRegion); }

private:
    TCanvas& FCanvas;
    TColor FColor;
    bool FCollect;
    TDeviceRegion FRegion;
};

// The text of a dimension with its font selected on the canvas: cell height
// h and width W in pixels. Nothing is shown without text or below a pixel.
struct TDimensionText {
    bool Shown = false;
    TFontSpec Font;
    double Height = 0;
    double Width = 0;
    double ExtentHeight = 0;
};

TDimensionText PrepareText(TCanvas& canvas, const TVXDrawEngine& engine, const QString& text,
                           const TEngineFont& font, double height) {
    TDimensionText result;
    if (text.isEmpty()) return result;
    const double pixels = std::abs(engine.LengthToDevice(height));
    if (!(pixels >= 1) || !std::isfinite(pixels)) return result;
    TFontSpec spec;
    spec.Name = font.Name;
    spec.Height = DevicePixel(pixels);
    spec.Bold = font.Bold;
    spec.Italic = font.Italic;
    spec.Charset = font.Charset;
    spec.Color = font.Color;
    canvas.SetFont(spec);
    const int average = canvas.TextMetrics().AveCharWidth;
    if (average > 0) spec.Width = std::max(1, DevicePixel(average * kWidthShare));
    canvas.SetFont(spec);
    const QSize extent = canvas.TextExtent(text);
    result.Shown = true;
    result.Font = spec;
    result.Height = spec.Height;
    result.Width = extent.width();
    result.ExtentHeight = extent.height();
    return result;
}

// Escapement in tenths of a degree for a turn of `angle` radians as the
// device sees it (clockwise on the screen for positive angles).
int EscapementOfTurn(double angle) {
    if (!std::isfinite(angle)) return 0;
    const double tenths = std::fmod(std::nearbyint(-angle * 1800.0 / Pi), 3600.0);
    return static_cast<int>(tenths < 0 ? tenths + 3600 : tenths);
}

void PutText(TCanvas& canvas, TDimensionText& text, const QString& value, const TDoublePoint& anchor, int escapement,
             bool opaque) {
    text.Font.Escapement = escapement;
    canvas.SetFont(text.Font);
    canvas.SetBackgroundTransparent(!opaque);
    if (opaque) canvas.SetBackgroundColor(kTextBackground);
    canvas.TextOut(DevicePixel(anchor.X), DevicePixel(anchor.Y), value);
}

// The settings as the layout uses them: values out of range draw as the
// first of their range (the stored value is kept).
int Clamped(int value, int last, int fallback) { return value >= 0 && value <= last ? value : fallback; }

} // namespace

void TVXDrawEngine::DrawDimension(const TDimensionDrawing& d, TRegionSlot* region) {
    TCanvas* c = Canvas();
    if (!c) return;
    c->SaveState();
    c->SetPenMode(d.Persistent ? TPenMode::pmCopy : TPenMode::pmXor);
    c->SetBrush({d.PenColor, TBrushStyle::bsClear});
    const bool collect = d.Persistent && region && !*region && !SkipRegions();
    TDimensionPainter paint(*c, d.PenColor, collect);

    // The frame and the points in it, the first point before the second.
    TDoublePoint a = ToDevice(d.P1);
    TDoublePoint b = ToDevice(d.P2);
    const TDoublePoint q = ToDevice(d.P3);
    const bool diameter = d.Layout == TDimensionLayout::Diameter;
    TFrame frame = TFrame::Plain();
    switch (d.Layout) {
    case TDimensionLayout::Horizontal:
        if (a.X > b.X) std::swap(a, b);
        break;
    case TDimensionLayout::Vertical:
        if (a.Y > b.Y) std::swap(a, b);
        frame = TFrame::Exchanged();
        break;
    case TDimensionLayout::Aligned:
    case TDimensionLayout::Diameter:
        // Left to right; a vertical one from bottom to top, so that its text reads upwards.
        if (a.X > b.X || (a.X == b.X && a.Y < b.Y)) std::swap(a, b);
        frame = TFrame::Turned(a, AngleOf(a, b));
        break;
    }
    const TUV la = frame.Layout(a);
    const TUV lb = frame.Layout(b);
    // The dimension line; a diameter's lies on its points.
    const double y = diameter ? la.V : frame.Layout(q).V;
    const auto at = [&frame](double u, double v) { return frame.Device({u, v}); };

    const double g = LengthToDevice(kLeader);
    const double g2 = LengthToDevice(kTextGap);
    const double g3 = LengthToDevice(kSlash);
    const double arrowWidth = LengthToDevice(kArrowHalfWidth);
    const double arrowLength = LengthToDevice(kArrowLength);
    const bool straightFamily = d.Layout == TDimensionLayout::Horizontal || d.Layout == TDimensionLayout::Vertical;
    const int labeling = Clamped(d.Labeling, straightFamily ? 6 : 2, 0);
    const int endType = Clamped(d.EndType, 3, 0);
    const int textPosition = Clamped(d.TextPosition, 2, 1);

    TDimensionText text = PrepareText(*c, *this, d.Text, d.Font, d.FontHeight);
    const double w = text.Shown ? text.Width : 0;
    const double h = text.Shown ? text.Height : 0;

    // Extension lines: from just off each measured point to just past the line.
    if (!diameter) {
        const double overshoot = LengthToDevice(kOvershoot);
        for (const TUV& p : {la, lb}) {
            const double s = y > p.V ? overshoot : -overshoot;
            paint.Line(at(p.U, p.V + s), at(p.U, y + s));
        }
    }

    if (la.U != lb.U) {
        const bool arrows = endType == 1;
        // A leader ending at an end, with an arrowhead there pointing at it.
        const auto leaderTo = [&](double end, double other, bool arrow) {
            paint.Line(at(other, y), at(end, y));
            if (arrow) paint.Arrow(at(end, y), at(end + (other < end ? -g : g), y), arrowWidth, arrowLength);
        };
        if (diameter) {
            if (d.InnerGuide) {
                paint.Line(at(la.U, y), at(lb.U, y));
                if (arrows) {
                    paint.Arrow(at(la.U, y), at(lb.U, y), arrowWidth, arrowLength);
                    paint.Arrow(at(lb.U, y), at(la.U, y), arrowWidth, arrowLength);
                }
            }
            const bool leaderArrows = arrows && !d.InnerGuide;
            // The leader that carries the text is always drawn, the others only as outer guides.
            if (labeling == 1 || d.OuterGuide) leaderTo(la.U, la.U - g - (labeling == 1 ? w : 0), leaderArrows);
            if (labeling == 2 || d.OuterGuide) leaderTo(lb.U, lb.U + g + (labeling == 2 ? w : 0), leaderArrows);
        } else if (labeling == 0) {
            paint.Line(at(la.U, y), at(lb.U, y));
            if (arrows) {
                paint.Arrow(at(la.U, y), at(lb.U, y), arrowWidth, arrowLength);
                paint.Arrow(at(lb.U, y), at(la.U, y), arrowWidth, arrowLength);
            }
        } else if (labeling == 2 || labeling == 5 || labeling == 6) {
            leaderTo(la.U, la.U - g, arrows);
            leaderTo(lb.U, lb.U + g + (labeling == 2 ? w : 0), arrows);
            if (labeling == 5) paint.Line(at(lb.U + g, y), at(lb.U + g, y - w - g / 2));
            if (labeling == 6) paint.Line(at(lb.U + g, y), at(lb.U + g, y + w + g / 2));
        } else {
            leaderTo(lb.U, lb.U + g, arrows);
            leaderTo(la.U, la.U - g - (labeling == 1 ? w : 0), arrows);
            if (labeling == 3) paint.Line(at(la.U - g, y), at(la.U - g, y - w - g / 2));
            if (labeling == 4) paint.Line(at(la.U - g, y), at(la.U - g, y + w + g / 2));
        }
        // End marks other than arrowheads.
        for (const double end : {la.U, lb.U}) {
            if (endType == 2) paint.Dot(at(end, y), LengthToDevice(kDotRadius));
            if (endType == 3) paint.Line(at(end + g3, y - g3), at(end - g3, y + g3));
        }
    }

    if (text.Shown) {
        // The band across the line the text takes: above, below or on it.
        const double bandStart = textPosition == 1 ? y - h : textPosition == 2 ? y : y - h / 2;
        // Layout box of the text and whether it reads along the line (labels
        // 0 to 2) or up a leader across it (3 to 6).
        double u0 = 0, v0 = bandStart, u1 = 0, v1 = bandStart + h;
        const bool across = labeling >= 3;
        if (!across) {
            if (labeling == 0) u0 = (la.U + lb.U) / 2 - w / 2;
            else if (labeling == 1) u0 = la.U - g - w + kTextInset;
            else u0 = lb.U + g2 + kTextInset;
            u1 = u0 + w;
        } else {
            const double leader = labeling <= 4 ? la.U - g : lb.U + g;
            u0 = textPosition == 1 ? leader - h : textPosition == 2 ? leader : leader - h / 2;
            u1 = u0 + h;
            const double start = labeling == 3 || labeling == 5 ? y - g / 2 + kLeaderTextShift
                                                                : y + w + g / 2 - kLeaderTextShift;
            v0 = start - w;
            v1 = start;
        }
        const bool opaque = textPosition == 0 && (d.Layout == TDimensionLayout::Horizontal ||
                                                  d.Layout == TDimensionLayout::Aligned);
        if (frame.Kind() == TFrame::TKind::Turned && d.AlwaysHorizontal) {
            // Upright text centred where the turned text would be.
            const TDoublePoint centre = at((u0 + u1) / 2, (v0 + v1) / 2);
            const TDoublePoint anchor = DoublePoint(centre.X - w / 2, centre.Y - h / 2);
            PutText(*c, text, d.Text, anchor, 0, opaque);
            paint.AddRect(DevicePixel(anchor.X), DevicePixel(anchor.Y), DevicePixel(anchor.X + w),
                          DevicePixel(anchor.Y + h));
        } else {
            TDoublePoint anchor;
            int escapement = 0;
            switch (frame.Kind()) {
            case TFrame::TKind::Plain:
                // Along: the top left of the box; across: reading upwards from its bottom left.
                anchor = across ? DoublePoint(u0, v1) : DoublePoint(u0, v0);
                escapement = across ? 900 : 0;
                break;
            case TFrame::TKind::Exchanged:
                // The device box is the layout box with the axes exchanged.
                anchor = across ? DoublePoint(v0, u0) : DoublePoint(v0, u1);
                escapement = across ? 0 : 900;
                break;
            case TFrame::TKind::Turned:
                anchor = at(u0, v0);
                escapement = EscapementOfTurn(frame.Angle());
                break;
            }
            PutText(*c, text, d.Text, anchor, escapement, opaque);
            paint.AddPolygon({at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)});
        }
    }

    c->RestoreState();
    if (collect) *region = std::make_unique<TDeviceRegion>(paint.TakeRegion());
}

void TVXDrawEngine::DrawArcDimension(const TArcDimensionDrawing& d, TRegionSlot* region) {
    TCanvas* c = Canvas();
    if (!c) return;
    c->SaveState();
    c->SetPenMode(d.Persistent ? TPenMode::pmCopy : TPenMode::pmXor);
    const bool collect = d.Persistent && region && !*region && !SkipRegions();
    TDimensionPainter paint(*c, d.PenColor, collect);
    const TDoublePoint& centre = d.Centre;
    const double r = std::abs(d.Radius);
    const bool full = d.StartAngle == d.EndAngle;

    // The dimension arc, or the two short arcs outside its ends.
    if (r != 0 && std::isfinite(r)) {
        const auto arc = [&](double from, double to, TRowStyle heads) {
            DrawBezierPath(ArcBezierPath(centre, from, to, r, r, 0, TArcStyle::asOpen), kArrowHalfWidth,
                           kArrowLength, heads, nullptr, nullptr, false, false, TBrushStyle::bsClear, d.PenColor,
                           TPenStyle::psSolid, 1, d.PenColor);
        };
        if (d.ArcPosition != 1 || full) {
            arc(d.StartAngle, d.EndAngle, TRowStyle::rsBothSolid);
        } else {
            // 8 units long; a radius so small that they would go round is kept to half a turn.
            const double sweep = std::min(kOuterArcLength / r, Pi);
            arc(d.StartAngle - sweep, d.StartAngle, TRowStyle::rsRightSolid);
            arc(d.EndAngle, d.EndAngle + sweep, TRowStyle::rsLeftSolid);
        }
    }

    // Radial guides from just beyond each end towards the centre.
    const double s = d.GuideLength;
    if (!full && s != 0 && std::isfinite(s)) {
        for (const double angle : {d.StartAngle, d.EndAngle}) {
            const double ux = std::cos(angle);
            const double uy = std::sin(angle);
            const double beyond = s >= 0 ? r + kGuideBeyond : r - kGuideBeyond;
            const TDoublePoint outer = DoublePoint(centre.X + beyond * ux, centre.Y + beyond * uy);
            const TDoublePoint inner = DoublePoint(centre.X + (r - s) * ux, centre.Y + (r - s) * uy);
            paint.Line(ToDevice(outer), ToDevice(inner));
        }
    }

    TDimensionText text = PrepareText(*c, *this, d.Text, d.Font, d.FontHeight);
    if (text.Shown) {
        const double middle = full ? 0 : MiddleAngle(d.StartAngle, d.EndAngle);
        const double distance = r + kArcTextDistance;
        const TDoublePoint at =
            ToDevice(DoublePoint(centre.X + distance * std::cos(middle), centre.Y + distance * std::sin(middle)));
        const int width = static_cast<int>(text.Width);
        const int height = static_cast<int>(text.ExtentHeight);
        const int x = DevicePixel(at.X) - width / 2;
        const int top = DevicePixel(at.Y) - height / 2;
        PutText(*c, text, d.Text, DoublePoint(x, top), 0, false);
        paint.AddRect(x, top, x + width, top + height);
    }

    c->RestoreState();
    if (collect) *region = std::make_unique<TDeviceRegion>(paint.TakeRegion());
}
