#include "dxf/writer/DxfFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Dxf {
namespace {

TDxBox BoxOf(const std::vector<TDxPoint>& points) {
    TDxBox box{1e300, 1e300, -1e300, -1e300};
    for (const TDxPoint& p : points) {
        box.MinX = std::min(box.MinX, p.X);
        box.MinY = std::min(box.MinY, p.Y);
        box.MaxX = std::max(box.MaxX, p.X);
        box.MaxY = std::max(box.MaxY, p.Y);
    }
    return box;
}

bool WhollyInside(const TDxBox& inner, const TDxBox& clip) {
    return inner.MinX >= clip.MinX && inner.MaxX <= clip.MaxX && inner.MinY >= clip.MinY &&
           inner.MaxY <= clip.MaxY;
}

// The part of a segment inside the box as parameters t0 < t1; false when
// the segment misses the box or only touches it.
bool ClipParameters(const TDxPoint& a, const TDxPoint& b, const TDxBox& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X - box.MinX, box.MaxX - a.X, a.Y - box.MinY, box.MaxY - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 >= t1) return false;
    }
    return true;
}

TDxPoint At(const TDxPoint& a, const TDxPoint& b, double t) {
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
}

// The outside parts of a segment; `clipped` turns true when a part was cut away.
void OutsideParts(const TDxPoint& a, const TDxPoint& b, const TDxBox& box,
                  std::vector<std::pair<TDxPoint, TDxPoint>>& parts, bool& clipped) {
    double t0 = 0, t1 = 0;
    // A part running along the box's edge is not under it.
    if (!ClipParameters(a, b, box, t0, t1) || !box.ContainsInside(At(a, b, (t0 + t1) / 2))) {
        parts.emplace_back(a, b);
        return;
    }
    clipped = true;
    if (t0 > 0) parts.emplace_back(a, At(a, b, t0));
    if (t1 < 1) parts.emplace_back(At(a, b, t1), b);
}

// Joins the outside parts of a run of segments into open polylines.
void SplitPath(const std::vector<TDxPoint>& points, bool closed, const TDxExpData& data, const TDxBox& clip,
               TDxFigureList& outside, const TDxExpDXFFigure& original) {
    std::vector<std::pair<TDxPoint, TDxPoint>> parts;
    bool clipped = false;
    const std::size_t n = points.size();
    for (std::size_t i = 1; i < n; ++i)
        OutsideParts(points[i - 1], points[i], clip, parts, clipped);
    if (closed && n > 2) OutsideParts(points[n - 1], points[0], clip, parts, clipped);
    if (!clipped) {
        outside.push_back(original.Clone());
        return;
    }
    std::vector<std::vector<TDxPoint>> runs;
    for (const auto& [a, b] : parts) {
        if (runs.empty() || !(runs.back().back() == a)) runs.push_back({a});
        runs.back().push_back(b);
    }
    // A closed outline cut open: its last piece runs on into its first.
    if (closed && runs.size() > 1 && runs.back().back() == runs.front().front()) {
        runs.back().insert(runs.back().end(), runs.front().begin() + 1, runs.front().end());
        runs.erase(runs.begin());
    }
    TDxExpData open = data;
    open.Closed = false;
    for (auto& run : runs)
        if (run.size() >= 2) outside.push_back(std::make_unique<TDxExpDXFPolyline>(open, std::move(run)));
}

double NormalizedRadians(double r) {
    r = std::fmod(r, 2 * std::numbers::pi);
    if (r < 0) r += 2 * std::numbers::pi;
    return r;
}

void WriteEllipseAxes(TDxEntityWriter& out, const TDxPoint& centre, double rx, double ry) {
    out.Point(10, centre.X, centre.Y);
    if (rx >= ry)
        out.Point(11, rx, 0);
    else
        out.Point(11, 0, ry);
    out.Text().Real(40, rx >= ry ? ry / rx : rx / ry);
}

// Ellipse parameter of the point the direction `degrees` meets.
double EllipseParameter(double rx, double ry, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    if (rx >= ry) return NormalizedRadians(std::atan2(s / ry, c / rx));
    return NormalizedRadians(std::atan2(-c / rx, s / ry));
}

} // namespace

bool TDxBox::ContainsInside(const TDxPoint& p) const {
    return p.X > MinX && p.X < MaxX && p.Y > MinY && p.Y < MaxY;
}

void TDxExpDXFFigure::Split(const TDxBox& clip, TDxFigureList& outside) const {
    if (!WhollyInside(Bounds(), clip)) outside.push_back(Clone());
}

void TDxExpDXFFigure::WriteHeader(TDxEntityWriter& out, std::string_view name, std::string_view marker,
                                  bool penGroups) const {
    TDxText& t = out.Text();
    t.Str(0, name);
    t.Handle(5, out.TakeHandle());
    t.Str(100, "AcDbEntity");
    t.Str(8, Data.Layer);
    t.Str(100, marker);
    if (Data.Color != 256) t.Int(62, Data.Color);
    if (!penGroups) return;
    if (!Data.LineType.empty()) t.Str(6, Data.LineType);
    if (out.Ac1015() && Data.LineWeight >= 0) t.Int(370, Data.LineWeight);
    if (std::fabs(out.LineScale() - 1.0f) > 1e-6f) t.Real(48, out.LineScale());
}

// --- lines and polylines ---

void TDxExpDXFLine::Split(const TDxBox& clip, TDxFigureList& outside) const {
    std::vector<std::pair<TDxPoint, TDxPoint>> parts;
    bool clipped = false;
    OutsideParts(A, B, clip, parts, clipped);
    for (const auto& [a, b] : parts)
        outside.push_back(std::make_unique<TDxExpDXFLine>(Data, a, b));
}

void TDxExpDXFLine::Write(TDxEntityWriter& out) const {
    WriteHeader(out, "LINE", "AcDbLine");
    out.Point(10, A.X, A.Y);
    out.Point(11, B.X, B.Y);
}

TDxBox TDxExpDXFLine::Bounds() const {
    return BoxOf({A, B});
}

void TDxExpDXFPolyline::Split(const TDxBox& clip, TDxFigureList& outside) const {
    SplitPath(Points, Data.Closed, Data, clip, outside, *this);
}

void TDxExpDXFPolyline::Write(TDxEntityWriter& out) const {
    WriteHeader(out, "LWPOLYLINE", "AcDbPolyline");
    TDxText& t = out.Text();
    t.Int(90, static_cast<long long>(Points.size()));
    t.Int(70, Data.Closed ? 1 : 0);
    if (Data.ConstWidth != 0) t.Real(43, Data.ConstWidth);
    for (const TDxPoint& p : Points)
        out.Point(10, p.X, p.Y);
}

TDxBox TDxExpDXFPolyline::Bounds() const {
    return BoxOf(Points);
}

void TDxExpDXFPolyBezier::Write(TDxEntityWriter& out) const {
    const std::size_t n = Points.size();
    if (n < 4 || (n - 4) % 3 != 0) {
        TDxExpDXFPolyline::Write(out);
        return;
    }
    const std::size_t k = (n - 1) / 3;
    const std::size_t m = k + n - 1;
    WriteHeader(out, "SPLINE", "AcDbSpline");
    TDxText& t = out.Text();
    out.Point(210, 0, 0);
    t.Int(230, 1);
    t.Int(70, 8);
    t.Int(71, 3);
    t.Int(72, static_cast<long long>(m + 4));
    t.Int(73, static_cast<long long>(m));
    t.Int(74, 0);
    t.Real(42, 0.0000001);
    t.Real(43, 0.0000001);
    const float step = 1.0f / static_cast<float>(m);
    float knot = 0.0f;
    for (std::size_t j = 0; j < k; ++j) {
        for (int r = 0; r < 4; ++r)
            t.Real(40, knot);
        knot += step;
    }
    for (int r = 0; r < 4; ++r)
        t.Real(40, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const int times = (i % 3 == 0 && i != 0 && i != n - 1) ? 2 : 1;
        for (int r = 0; r < times; ++r) {
            out.Point(10, Points[i].X, Points[i].Y);
            t.Int(30, 0);
        }
    }
}

// --- rectangles, ellipses, arcs ---

void TDxExpDXFRectangle::Split(const TDxBox& clip, TDxFigureList& outside) const {
    SplitPath({A, {B.X, A.Y}, B, {A.X, B.Y}}, true, Data, clip, outside, *this);
}

void TDxExpDXFRectangle::Write(TDxEntityWriter& out) const {
    WriteHeader(out, "LWPOLYLINE", "AcDbPolyline");
    TDxText& t = out.Text();
    t.Int(90, 5);
    t.Int(70, 0);
    if (Data.ConstWidth != 0) t.Real(43, Data.ConstWidth);
    out.Point(10, A.X, A.Y);
    out.Point(10, B.X, A.Y);
    out.Point(10, B.X, B.Y);
    out.Point(10, A.X, B.Y);
    out.Point(10, A.X, A.Y);
}

TDxBox TDxExpDXFRectangle::Bounds() const {
    return BoxOf({A, B});
}

void TDxExpDXFEllipse::Write(TDxEntityWriter& out) const {
    if (Rx == Ry) {
        WriteHeader(out, "CIRCLE", "AcDbCircle");
        out.Point(10, Centre.X, Centre.Y);
        out.Text().Real(40, Rx);
        return;
    }
    WriteHeader(out, "ELLIPSE", "AcDbEllipse");
    WriteEllipseAxes(out, Centre, Rx, Ry);
}

TDxBox TDxExpDXFEllipse::Bounds() const {
    return {Centre.X - Rx, Centre.Y - Ry, Centre.X + Rx, Centre.Y + Ry};
}

void TDxExpDXFArc::Write(TDxEntityWriter& out) const {
    TDxText& t = out.Text();
    if (Rx == Ry) {
        WriteHeader(out, "ARC", "AcDbCircle");
        out.Point(10, Centre.X, Centre.Y);
        t.Real(40, Rx);
        t.Str(100, "AcDbArc");
        t.Real(50, StartDeg);
        t.Real(51, EndDeg);
        return;
    }
    WriteHeader(out, "ELLIPSE", "AcDbEllipse");
    WriteEllipseAxes(out, Centre, Rx, Ry);
    const double start = EllipseParameter(Rx, Ry, StartDeg);
    const double end = EllipseParameter(Rx, Ry, EndDeg);
    if (start != end) {
        t.Real(41, start);
        t.Real(42, end);
    }
}

// --- points and text ---

void TDxExpDXFPixel::Write(TDxEntityWriter& out) const {
    WriteHeader(out, "POINT", "AcDbPoint");
    out.Point(10, At.X, At.Y);
}

void TDxExpDXFMText::Write(TDxEntityWriter& out) const {
    WriteHeader(out, "MTEXT", "AcDbMText", false);
    TDxText& t = out.Text();
    out.Point(10, At.X, At.Y);
    t.Real(40, Height);
    if (RotationDeg != 0) t.Real(50, RotationDeg);
    if (Attachment != 0) t.Int(71, Attachment);
    // Long texts go in pieces of 250 characters, the last one in group 1;
    // a piece never ends inside an escape such as "\U+00E4".
    std::string_view rest = Text;
    while (rest.size() > 250) {
        std::size_t cut = 250;
        const std::size_t slash = rest.rfind('\\', cut - 1);
        if (slash != std::string_view::npos && slash + 8 > cut && slash > 0) cut = slash;
        t.Str(3, rest.substr(0, cut));
        rest.remove_prefix(cut);
    }
    t.Str(1, rest);
    t.Str(7, Style);
}

TDxBox TDxExpDXFMText::Bounds() const {
    return {At.X, At.Y - Height, At.X, At.Y + Height};
}

// --- hatches ---

void TDxExpDXFHatch::SetPolygons(const std::vector<std::vector<TDxPoint>>& polygons) {
    Paths.clear();
    for (const auto& polygon : polygons) {
        if (polygon.size() <= 2) continue;
        std::vector<TDxPoint> path;
        path.reserve(polygon.size());
        for (std::size_t i = 0; i < polygon.size(); ++i)
            if (i < 2 || !(polygon[i] == polygon[i - 2])) path.push_back(polygon[i]);
        if (path.size() >= 3) Paths.push_back(std::move(path));
    }
}

bool TDxExpDXFHatch::IsEraser(TDxBox& box) const {
    if (Shape != TShape::Polygons || !Data.SolidFill || Data.Color != 255 || Paths.size() != 1 ||
        Paths[0].size() != 4)
        return false;
    box = BoxOf(Paths[0]);
    return true;
}

void TDxExpDXFHatch::Write(TDxEntityWriter& out) const {
    if (Shape == TShape::Polygons && Paths.empty()) return;
    WriteHeader(out, "HATCH", "AcDbHatch", false);
    TDxText& t = out.Text();
    out.Point(10, 0, 0);
    t.Int(30, 0);
    out.Point(210, 0, 0);
    t.Int(230, 1);
    t.Str(2, Data.Pattern);
    t.Int(70, Data.SolidFill ? 1 : 0);
    t.Int(71, 0);
    if (Shape == TShape::Polygons) {
        t.Int(91, static_cast<long long>(Paths.size()));
        for (const auto& path : Paths) {
            t.Int(92, 1);
            t.Int(93, static_cast<long long>(path.size()));
            for (std::size_t i = 1; i < path.size(); ++i) {
                t.Int(72, 1);
                out.Point(10, path[i - 1].X, path[i - 1].Y);
                out.Point(11, path[i].X, path[i].Y);
            }
            t.Int(72, 1);
            out.Point(10, path.back().X, path.back().Y);
            out.Point(11, path.front().X, path.front().Y);
            t.Int(97, 0);
        }
    } else {
        t.Int(91, 1);
        t.Int(92, 1);
        t.Int(93, 1);
        if (Shape == TShape::Circle) {
            t.Int(72, 2);
            out.Point(10, Centre.X, Centre.Y);
            t.Real(40, Rx);
        } else {
            t.Int(72, 3);
            WriteEllipseAxes(out, Centre, Rx, Ry);
        }
        t.Real(50, 0);
        t.Real(51, 360);
        t.Int(73, 1);
        t.Int(97, 0);
    }
    t.Int(75, 0);
    t.Int(76, 1);
    if (!Data.SolidFill) {
        const float scale = Data.HatchScale;
        t.Real(52, Data.HatchAngle);
        t.Real(41, scale);
        t.Int(77, 0);
        t.Int(78, static_cast<long long>(Data.PatternLines.size()));
        for (const TDxPatternLine& line : Data.PatternLines) {
            t.Real(53, line.Angle);
            t.Real(43, line.BaseX * scale);
            t.Real(44, line.BaseY * scale);
            t.Real(45, line.OffsetX * scale);
            t.Real(46, line.OffsetY * scale);
            t.Int(79, 0);
        }
    }
    t.Int(98, 1);
    out.Point(10, 0, 0);
}

TDxBox TDxExpDXFHatch::Bounds() const {
    if (Shape != TShape::Polygons) return {Centre.X - Rx, Centre.Y - Ry, Centre.X + Rx, Centre.Y + Ry};
    std::vector<TDxPoint> all;
    for (const auto& path : Paths)
        all.insert(all.end(), path.begin(), path.end());
    return all.empty() ? TDxBox{} : BoxOf(all);
}

void ClipToFill(TDxFigureList& figures) {
    // The figures kept so far with their bounds: an eraser passes over the
    // figures far from it with one box test each and rebuilds the list only
    // when it cuts something.
    TDxFigureList result;
    std::vector<TDxBox> bounds;
    result.reserve(figures.size());
    bounds.reserve(figures.size());
    for (auto& figure : figures) {
        TDxBox box;
        const auto* hatch = dynamic_cast<const TDxExpDXFHatch*>(figure.get());
        if (!hatch || !hatch->IsEraser(box)) {
            bounds.push_back(figure->Bounds());
            result.push_back(std::move(figure));
            continue;
        }
        if (box.MinX >= box.MaxX || box.MinY >= box.MaxY) continue;
        bool touched = false;
        for (std::size_t i = 0; i < result.size() && !touched; ++i)
            touched = bounds[i].Meets(box) && result[i]->Intersects(box);
        if (!touched) continue;
        TDxFigureList kept;
        std::vector<TDxBox> keptBounds;
        kept.reserve(result.size());
        keptBounds.reserve(result.size());
        for (std::size_t i = 0; i < result.size(); ++i) {
            if (!bounds[i].Meets(box) || !result[i]->Intersects(box)) {
                kept.push_back(std::move(result[i]));
                keptBounds.push_back(bounds[i]);
                continue;
            }
            const std::size_t before = kept.size();
            result[i]->Split(box, kept);
            for (std::size_t j = before; j < kept.size(); ++j)
                keptBounds.push_back(kept[j]->Bounds());
        }
        result = std::move(kept);
        bounds = std::move(keptBounds);
    }
    figures = std::move(result);
}

} // namespace Dxf
