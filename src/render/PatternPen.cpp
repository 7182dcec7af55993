// Pen patterns: the motif of a pattern laid along a poly-Bézier path, its
// path steps continuing one pen path and its objects drawn one by one.
#include "render/DrawEngine.h"
#include "render/PatternLayout.h"

#include "model/geometry/Bezier.h"
#include "model/geometry/Geometry.h"

#include <cmath>
#include <numbers>

namespace {

// One motif's coordinate system: X along the motif stretched by the scale,
// the whole turned about the motif's start towards its end.
class TMotifFrame {
public:
    explicit TMotifFrame(const TMotifPlace& place)
        : FStart(place.Start), FScale(place.Scale), FAngle(AngleOf(place.Start, place.End)),
          FCos(std::cos(FAngle)), FSin(std::sin(FAngle)) {}

    TDoublePoint Map(const TDoublePoint& p) const {
        const double x = p.X * FScale;
        const double y = p.Y;
        return {FStart.X + x * FCos - y * FSin, FStart.Y + x * FSin + y * FCos, FStart.Z};
    }
    double Scale() const { return FScale; }
    double Angle() const { return FAngle; }

private:
    TDoublePoint FStart;
    double FScale;
    double FAngle;
    double FCos;
    double FSin;
};

QPoint Pixel(const TFigureEngine& engine, const TDoublePoint& p) { return RoundToPoint(engine.ToDevice(p)); }

// The motif path along every piece as one poly-Bézier, so that it is one pen
// path (a closed outline fills as one shape, XOR touches each pixel once).
// Straight steps are Bézier pieces whose controls lie on their ends; a piece
// without places continues the path as its plain curve.
std::vector<QPoint> MotifPath(const TFigureEngine& engine, const TDoublePointArr& points,
                              const std::vector<TPiecePlaces>& plan, const TVector& motif) {
    std::size_t size = 1;
    for (const TPiecePlaces& places : plan) size += 3 * (places ? places->size() * motif.Segments.size() : 1);
    std::vector<QPoint> path;
    path.reserve(size);
    TDoublePoint first = points[0];
    first.Y += motif.Offset;
    path.push_back(Pixel(engine, first));
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (!plan[i]) {
            for (std::size_t k = 1; k <= 3; ++k) path.push_back(Pixel(engine, points[3 * i + k]));
            continue;
        }
        for (const TMotifPlace& place : *plan[i]) {
            const TMotifFrame frame(place);
            for (const TVectorSegment& segment : motif.Segments) {
                const QPoint end = Pixel(engine, frame.Map(segment.EndPoint));
                if (segment.Kind == TVectorSegment::Bezier) {
                    path.push_back(Pixel(engine, frame.Map(segment.Control1)));
                    path.push_back(Pixel(engine, frame.Map(segment.Control2)));
                } else {
                    path.push_back(path.back());
                    path.push_back(end);
                }
                path.push_back(end);
            }
        }
    }
    return path;
}

// One object of a motif, by its kind; an object with too few points for its
// kind, or of a kind this program does not know, is left out.
void DrawMotifObject(TCanvas& canvas, const TFigureEngine& engine, const TMotifFrame& frame,
                     const TVectorObject& object, std::vector<QPoint>& pixels) {
    const TDoublePointArr& p = object.Points;
    const auto mapped = [&](std::size_t count) {
        pixels.clear();
        for (std::size_t i = 0; i < count; ++i) pixels.push_back(Pixel(engine, frame.Map(p[i])));
    };
    switch (object.Kind) {
    case TVectorObject::Line:
        if (p.size() < 2) return;
        mapped(2);
        canvas.Polyline(pixels);
        return;
    case TVectorObject::Bezier:
        if (p.size() < 4) return;
        mapped(4);
        canvas.PolyBezier(pixels);
        return;
    case TVectorObject::Ellipse: {
        if (p.size() < 2) return;
        const TDoublePoint centre = frame.Map(p[0]);
        const T2DPointArray curve = EllipseArcToBezier(2 * std::numbers::pi, 0, std::abs(p[1].X) * frame.Scale(),
                                                       std::abs(p[1].Y), frame.Angle(), centre.X, centre.Y);
        pixels.clear();
        for (const T2DPoint& q : curve) pixels.push_back(Pixel(engine, DoublePoint(q.X, q.Y)));
        canvas.PolyBezier(pixels);
        return;
    }
    case TVectorObject::Circle: {
        if (p.size() < 2) return;
        const TDoublePoint centre = engine.ToDevice(frame.Map(p[0]));
        const double r = std::abs(engine.LengthToDevice(std::abs(p[1].X) * frame.Scale()));
        const auto nearest = [](double v) { return TVXDrawEngine::NearestPixel(v); };
        canvas.Ellipse(nearest(centre.X - r), nearest(centre.Y - r), nearest(centre.X + r), nearest(centre.Y + r));
        return;
    }
    case TVectorObject::Polyline:
        if (p.size() < 2) return;
        mapped(p.size());
        canvas.Polyline(pixels);
        return;
    case TVectorObject::Polygon:
        if (p.size() < 2) return;
        mapped(p.size());
        canvas.Polygon(pixels);
        return;
    case TVectorObject::Point: {
        if (p.empty()) return;
        // A one-pixel stroke: a line ends short of its last pixel.
        const QPoint q = Pixel(engine, frame.Map(p[0]));
        canvas.MoveTo(q.x(), q.y());
        canvas.LineTo(q.x() + 1, q.y());
        return;
    }
    default:
        return;
    }
}

} // namespace

void TVXDrawEngine::DrawPatternAlong(const TDoublePointArr& points, const TPattern& pattern) {
    TCanvas* c = Canvas();
    if (!c || points.size() < 4) return;
    const std::size_t pieces = (points.size() - 1) / 3;

    // Where the motifs go, piece by piece, before anything is drawn: a
    // pattern that cannot be laid out, or would take too much work, leaves
    // the plain curve.
    const TPatternLayout layout(*this, pattern);
    bool laid = layout.Usable();
    std::vector<TPiecePlaces> plan;
    if (laid) {
        plan.reserve(pieces);
        std::size_t work = 0;
        for (std::size_t i = 0; i < pieces && laid; ++i) {
            const TDoublePoint* p = &points[3 * i];
            plan.push_back(layout.Piece(p[0], p[1], p[2], p[3]));
            work += plan.back() ? plan.back()->size() * layout.MotifCost() : 1;
            laid = work <= TPatternLayout::MaxWork;
        }
    }
    if (!laid) {
        c->PolyBezier(ToPixels(points));
        return;
    }

    // The motifs are drawn with a solid pen of the current colour and width,
    // as outlines.
    const TPenSpec pen = c->Pen();
    const TBrushSpec brush = c->Brush();
    c->SetPen({pen.Color, pen.Width, TPenStyle::psSolid});
    c->SetBrush({brush.Color, TBrushStyle::bsClear});
    const TVector& motif = *pattern.Vector;
    if (!motif.Segments.empty()) c->PolyBezier(MotifPath(*this, points, plan, motif));
    if (!motif.Objects.empty()) {
        std::vector<QPoint> pixels;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            if (!plan[i]) {
                // Without a motif path the plain pieces are drawn here.
                if (motif.Segments.empty()) {
                    const std::array<QPoint, 4> piece{Pixel(points[3 * i]), Pixel(points[3 * i + 1]),
                                                      Pixel(points[3 * i + 2]), Pixel(points[3 * i + 3])};
                    c->PolyBezier(piece);
                }
                continue;
            }
            for (const TMotifPlace& place : *plan[i]) {
                const TMotifFrame frame(place);
                for (const TVectorObject& object : motif.Objects) DrawMotifObject(*c, *this, frame, object, pixels);
            }
        }
    }
    c->SetPen(pen);
    c->SetBrush(brush);
}
