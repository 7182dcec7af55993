#include "dxf/reader/DxfConvert.h"

#include "dxf/reader/DxfMText.h"
#include "dxf/reader/DxfReader.h"
#include "dxf/reader/DxfSpline.h"
#include "model/geometry/RoundGeometry.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Arcs that cannot stay round (stretched by a block) become this many straight pieces per turn.
constexpr int kPiecesPerTurn = 72;
// Entities visited at most, with those inside blocks counted at every insert.
constexpr std::size_t kMaxVisits = 4000000;
// Coordinates farther out than this (mm) are taken as damage.
constexpr double kMaxCoordinate = 1e9;

struct T2D {
    double A = 1, B = 0, C = 0, D = 1; // x' = A x + B y, y' = C x + D y
    double Det() const { return A * D - B * C; }
};

class TConverter {
public:
    TConverter(const DXF_Object& object, const TDxfPage& page, bool importPoints)
        : FObject(object), FImportPoints(importPoints) {
        double cx = 0, cy = 0;
        const TDxfVector& lo = object.ExtMin;
        const TDxfVector& hi = object.ExtMax;
        // Extents that are no box (a writer's defaults for an empty drawing) count as absent.
        if (object.HasExtents && std::isfinite(lo.X) && std::isfinite(lo.Y) && std::isfinite(hi.X) &&
            std::isfinite(hi.Y) && lo.X <= hi.X && lo.Y <= hi.Y && std::abs(lo.X) < kMaxCoordinate &&
            std::abs(hi.X) < kMaxCoordinate && std::abs(lo.Y) < kMaxCoordinate && std::abs(hi.Y) < kMaxCoordinate) {
            cx = (lo.X + hi.X) / 2;
            cy = (lo.Y + hi.Y) / 2;
        }
        FOffsetX = cx - page.WorkWidth / 2;
        FOffsetY = cy - page.WorkHeight / 2;
        FFlipX = page.ZeroRight;
        FFlipY = page.ZeroTop;
        FWidth = page.WorkWidth;
        FHeight = page.WorkHeight;
        for (std::size_t i = 0; i < object.Layers().size(); ++i)
            FLayerIndex.emplace(object.Layers()[i].get(), static_cast<int>(i));
    }

    TDxfConversion Run() {
        FResult.Skipped = FObject.Skipped;
        const TDxfMatrix world;
        for (const auto& layer : FObject.Layers()) {
            const int layerIndex = FLayerIndex.at(layer.get());
            for (const auto& list : layer->Lists()) {
                if (list->ClassName() == QLatin1String("Block_")) continue;
                for (const auto& entity : list->Entities()) {
                    if (Stopped()) return std::move(FResult);
                    Convert(*entity, world, layerIndex, 0);
                }
            }
        }
        return std::move(FResult);
    }

private:
    bool Stopped() {
        if (FResult.Figures.size() >= kMaxDxfFigures || FVisits >= kMaxVisits) FResult.Truncated = true;
        return FResult.Truncated;
    }

    TDoublePoint Page(double x, double y) const {
        double px = x - FOffsetX, py = y - FOffsetY;
        if (FFlipY) py = FHeight - py;
        if (FFlipX) px = FWidth - px;
        return {px, py, 0};
    }
    TDoublePoint Map(const TDxfMatrix& m, const TDxfVector& p) const {
        const TDxfVector w = m.Apply(p);
        return Page(w.X, w.Y);
    }
    // The linear part of entity → page in the plane.
    T2D Linear(const TDxfMatrix& m) const {
        T2D l{m.M[0][0], m.M[0][1], m.M[1][0], m.M[1][1]};
        if (FFlipX) l.A = -l.A, l.B = -l.B;
        if (FFlipY) l.C = -l.C, l.D = -l.D;
        return l;
    }
    // A rotation and uniform scale (possibly mirrored): circles stay circles.
    static bool Similar(const T2D& l, double& scale) {
        const double c1 = l.A * l.A + l.C * l.C, c2 = l.B * l.B + l.D * l.D, dot = l.A * l.B + l.C * l.D;
        scale = std::sqrt(c1);
        const double tol = 1e-9 * std::max(c1, c2);
        return std::abs(c1 - c2) <= tol && std::abs(dot) <= tol && c1 > 0;
    }

    static bool Good(const TDoublePoint& p) {
        return std::isfinite(p.X) && std::isfinite(p.Y) && std::abs(p.X) < kMaxCoordinate &&
               std::abs(p.Y) < kMaxCoordinate;
    }
    static bool Good(double v) { return std::isfinite(v) && std::abs(v) < kMaxCoordinate; }

    void Emit(TDxfFigure&& f) {
        bool good = Good(f.A) && Good(f.B) && std::isfinite(f.Rotation) && std::isfinite(f.Start) &&
                    std::isfinite(f.End) && Good(f.Height);
        for (const TDoublePoint& p : f.Points) good = good && Good(p);
        for (const TDxfArcSegment& a : f.Arcs) good = good && Good(a.Centre) && Good(a.Through);
        if (!good) {
            ++FResult.Skipped;
            return;
        }
        FResult.Figures.push_back(std::move(f));
    }

    static TDxfFigure Figure(TDxfFigureKind kind, int layer, const DXF_Entity& e) {
        TDxfFigure f;
        f.Kind = kind;
        f.Layer = layer;
        f.Color = e.Color;
        return f;
    }

    // Points of the arc about c (entity coordinates) from angle a0 counter-clockwise to a1.
    void ArcPoints(const TDxfMatrix& m, const TDxfVector& c, double r, double a0, double a1, bool includeFirst,
                   std::vector<TDoublePoint>& out) const {
        double sweep = a1 - a0;
        while (sweep <= 0) sweep += kTwoPi;
        if (!std::isfinite(sweep)) return;
        while (sweep > kTwoPi) sweep -= kTwoPi;
        const int n = std::max(2, static_cast<int>(std::ceil(sweep / kTwoPi * kPiecesPerTurn)));
        for (int i = includeFirst ? 0 : 1; i <= n; ++i) {
            const double a = a0 + sweep * i / n;
            out.push_back(Map(m, {c.X + r * std::cos(a), c.Y + r * std::sin(a), c.Z}));
        }
    }

    void Convert(const DXF_Entity& e, const TDxfMatrix& outer, int layer, int depth) {
        ++FVisits;
        const TDxfMatrix m = e.Ocs ? outer * *e.Ocs : outer;
        switch (e.Kind) {
        case TDxfKind::Line: {
            const auto& l = static_cast<const Line_&>(e);
            TDxfFigure f = Figure(TDxfFigureKind::Line, layer, e);
            f.Points = {Map(m, l.P), Map(m, l.P2)};
            Emit(std::move(f));
            break;
        }
        case TDxfKind::Point: {
            if (!FImportPoints) break;
            TDxfFigure f = Figure(TDxfFigureKind::Vertex, layer, e);
            f.Points = {Map(m, static_cast<const Point_&>(e).P)};
            Emit(std::move(f));
            break;
        }
        case TDxfKind::Circle: ConvertCircle(static_cast<const Circle_&>(e), m, layer, 0, kTwoPi, true); break;
        case TDxfKind::Arc: {
            const auto& a = static_cast<const Arc_&>(e);
            ConvertCircle(a, m, layer, a.Start, a.End, false);
            break;
        }
        case TDxfKind::Text:
        case TDxfKind::Attrib: {
            const auto& t = static_cast<const Text_&>(e);
            if (e.Kind == TDxfKind::Attrib && static_cast<const Attrib_&>(e).Invisible()) break;
            TDxfFigure f = Figure(TDxfFigureKind::Text, layer, e);
            f.Points = {Map(m, t.Align)};
            f.Text = t.Text;
            f.Height = t.Height * std::sqrt(std::abs(Linear(m).Det()));
            Emit(std::move(f));
            break;
        }
        case TDxfKind::Attdef:
        case TDxfKind::Block: break;
        case TDxfKind::Polyline:
        case TDxfKind::Face3D:
        case TDxfKind::Solid: {
            const auto& p = static_cast<const Polyline_&>(e);
            if (p.Vertices.size() < 2) break;
            TDxfFigure f = Figure(TDxfFigureKind::Polyline, layer, e);
            f.Closed = p.Closed;
            f.Points.reserve(p.Vertices.size());
            for (const TDxfVertex& v : p.Vertices) f.Points.push_back(Map(m, v.P));
            Emit(std::move(f));
            break;
        }
        case TDxfKind::LwPolyline: ConvertBulged(static_cast<const Polyline_&>(e), m, layer); break;
        case TDxfKind::PolygonMesh: {
            const auto& mesh = static_cast<const Polygon_mesh_&>(e);
            const auto at = [&](int i, int j) { return Map(m, mesh.Vertices[static_cast<std::size_t>(i * mesh.N + j)].P); };
            for (int i = 0; i < mesh.M; ++i) {
                TDxfFigure f = Figure(TDxfFigureKind::Polyline, layer, e);
                f.Closed = mesh.ClosedN;
                for (int j = 0; j < mesh.N; ++j) f.Points.push_back(at(i, j));
                if (f.Points.size() >= 2) Emit(std::move(f));
            }
            for (int j = 0; j < mesh.N; ++j) {
                TDxfFigure f = Figure(TDxfFigureKind::Polyline, layer, e);
                f.Closed = mesh.ClosedM;
                for (int i = 0; i < mesh.M; ++i) f.Points.push_back(at(i, j));
                if (f.Points.size() >= 2) Emit(std::move(f));
            }
            break;
        }
        case TDxfKind::PolyfaceMesh: {
            const auto& mesh = static_cast<const Polyface_mesh_&>(e);
            for (const auto& face : mesh.Faces) {
                TDxfFigure f = Figure(TDxfFigureKind::Polyline, layer, e);
                f.Closed = true;
                for (int index : face)
                    if (index >= 0 && index < static_cast<int>(mesh.Vertices.size()))
                        f.Points.push_back(Map(m, mesh.Vertices[static_cast<std::size_t>(index)].P));
                if (f.Points.size() >= 2) Emit(std::move(f));
            }
            break;
        }
        case TDxfKind::Ellipse: ConvertEllipse(static_cast<const Ellipse_&>(e), m, layer); break;
        case TDxfKind::Spline: ConvertSpline(static_cast<const Spline_&>(e), m, layer); break;
        case TDxfKind::MText: ConvertMText(static_cast<const MText_&>(e), m, layer); break;
        case TDxfKind::Insert: ConvertInsert(static_cast<const Insert_&>(e), outer, m, layer, depth); break;
        }
    }

    void ConvertCircle(const Circle_& c, const TDxfMatrix& m, int layer, double start, double end, bool full) {
        const T2D l = Linear(m);
        double scale = 0;
        if (Similar(l, scale)) {
            TDxfFigure f = Figure(full ? TDxfFigureKind::Circle : TDxfFigureKind::Arc, layer, c);
            const TDoublePoint centre = Map(m, c.P);
            f.Points = {centre};
            f.A = c.Radius * scale;
            if (!full) {
                // The angles of the mapped end points; a mirroring mapping reverses the turn.
                const TDoublePoint s = Map(m, {c.P.X + std::cos(start), c.P.Y + std::sin(start), c.P.Z});
                const TDoublePoint t = Map(m, {c.P.X + std::cos(end), c.P.Y + std::sin(end), c.P.Z});
                double a0 = std::atan2(s.Y - centre.Y, s.X - centre.X);
                double a1 = std::atan2(t.Y - centre.Y, t.X - centre.X);
                if (l.Det() < 0) std::swap(a0, a1);
                f.Start = NormalAngle(a0);
                f.End = NormalAngle(a1);
            }
            Emit(std::move(f));
            return;
        }
        // Stretched by a block: straight pieces.
        TDxfFigure f = Figure(TDxfFigureKind::Polyline, layer, c);
        ArcPoints(m, c.P, c.Radius, start, full ? start + kTwoPi : end, true, f.Points);
        if (full && f.Points.size() > 1) {
            f.Points.pop_back();
            f.Closed = true;
        }
        if (f.Points.size() >= 2) Emit(std::move(f));
    }

    void ConvertBulged(const Polyline_& p, const TDxfMatrix& m, int layer) {
        const std::size_t n = p.Vertices.size();
        if (n < 2) return;
        const T2D l = Linear(m);
        double scale = 0;
        const bool round = Similar(l, scale);
        TDxfFigure f = Figure(TDxfFigureKind::Polyline, layer, p);
        f.Closed = p.Closed;
        const std::size_t segments = p.Closed ? n : n - 1;
        for (std::size_t i = 0; i < n; ++i) {
            const TDxfVertex& v = p.Vertices[i];
            f.Points.push_back(Map(m, v.P));
            const double b = v.Bulge;
            if (i >= segments || b == 0 || !std::isfinite(b)) continue;
            const TDxfVector& q = p.Vertices[(i + 1) % n].P;
            const double dx = q.X - v.P.X, dy = q.Y - v.P.Y;
            if (dx == 0 && dy == 0) continue;
            const double mx = (v.P.X + q.X) / 2, my = (v.P.Y + q.Y) / 2;
            const TDxfVector centre{mx - dy * (1 - b * b) / (4 * b), my + dx * (1 - b * b) / (4 * b), v.P.Z};
            const TDxfVector through{mx + dy * b / 2, my - dx * b / 2, v.P.Z};
            if (round) {
                f.Arcs.push_back({static_cast<int>(f.Points.size()) - 1, Map(m, centre), Map(m, through)});
                continue;
            }
            // Straight pieces along the arc, without its ends.
            const double r = std::hypot(v.P.X - centre.X, v.P.Y - centre.Y);
            double a0 = std::atan2(v.P.Y - centre.Y, v.P.X - centre.X);
            double a1 = std::atan2(q.Y - centre.Y, q.X - centre.X);
            std::vector<TDoublePoint> pieces;
            if (b > 0) {
                ArcPoints(m, centre, r, a0, a1, false, pieces);
            } else {
                ArcPoints(m, centre, r, a1, a0, false, pieces);
                std::reverse(pieces.begin(), pieces.end());
                pieces.erase(pieces.begin());
                pieces.push_back(Map(m, q));
            }
            if (!pieces.empty()) pieces.pop_back(); // the next node follows
            f.Points.insert(f.Points.end(), pieces.begin(), pieces.end());
        }
        Emit(std::move(f));
    }

    void ConvertEllipse(const Ellipse_& e, const TDxfMatrix& m, int layer) {
        const TDxfVector& n = e.Normal;
        const TDxfVector& a = e.Major;
        const TDxfVector minor{e.Ratio * (n.Y * a.Z - n.Z * a.Y), e.Ratio * (n.Z * a.X - n.X * a.Z),
                               e.Ratio * (n.X * a.Y - n.Y * a.X)};
        const auto at = [&](double t) {
            return TDxfVector{e.Centre.X + std::cos(t) * a.X + std::sin(t) * minor.X,
                              e.Centre.Y + std::cos(t) * a.Y + std::sin(t) * minor.Y,
                              e.Centre.Z + std::cos(t) * a.Z + std::sin(t) * minor.Z};
        };
        double sweep = e.End - e.Start;
        while (sweep <= 1e-12) sweep += kTwoPi;
        const bool full = std::abs(sweep - kTwoPi) < 1e-9 || !std::isfinite(sweep);
        const T2D l = Linear(m);
        double scale = 0;
        const bool flat = std::abs(n.X) < 1e-12 && std::abs(n.Y) < 1e-12;
        if (flat && Similar(l, scale) && std::isfinite(sweep)) {
            const TDoublePoint centre = Map(m, e.Centre);
            const TDoublePoint major = Map(m, at(0));
            const TDoublePoint side = Map(m, at(kPi / 2));
            const double ux = major.X - centre.X, uy = major.Y - centre.Y;
            const double wx = side.X - centre.X, wy = side.Y - centre.Y;
            TDxfFigure f = Figure(full ? TDxfFigureKind::Ellipse : TDxfFigureKind::ElpArc, layer, e);
            f.Points = {centre};
            f.A = std::hypot(ux, uy);
            f.B = std::hypot(wx, wy);
            f.Rotation = NormalAngle(std::atan2(uy, ux));
            if (!full) {
                double a0 = FrameAngle(centre, f.Rotation, Map(m, at(e.Start)));
                double a1 = FrameAngle(centre, f.Rotation, Map(m, at(e.End)));
                if (ux * wy - uy * wx < 0) std::swap(a0, a1);
                f.Start = a0;
                f.End = a1;
            }
            Emit(std::move(f));
            return;
        }
        TDxfFigure f = Figure(TDxfFigureKind::Polyline, layer, e);
        const int pieces = std::max(2, static_cast<int>(std::ceil((full ? kTwoPi : sweep) / kTwoPi * kPiecesPerTurn)));
        const double total = full ? kTwoPi : sweep;
        for (int i = 0; i <= pieces; ++i) f.Points.push_back(Map(m, at(e.Start + total * i / pieces)));
        if (full) {
            f.Points.pop_back();
            f.Closed = true;
        }
        Emit(std::move(f));
    }

    void ConvertSpline(const Spline_& s, const TDxfMatrix& m, int layer) {
        TDxfSplineShape shape;
        if (!DxfSplineShape(s, shape)) {
            ++FResult.Skipped;
            return;
        }
        // Bézier pieces stay Bézier pieces under every placement (it is affine).
        TDxfFigure f = Figure(TDxfFigureKind::Polyline, layer, s);
        f.Bezier = shape.Bezier;
        f.Closed = shape.Closed;
        f.Points.reserve(shape.Points.size());
        for (const TDxfVector& p : shape.Points) f.Points.push_back(Map(m, p));
        if (f.Points.size() >= 2) Emit(std::move(f));
    }

    void ConvertMText(const MText_& t, const TDxfMatrix& m, int layer) {
        const QStringList lines = DxfMTextLines(t.Raw);
        // The direction of the base line and the one up the glyphs, in world coordinates.
        const TDxfVector& n = t.Normal;
        TDxfVector along;
        if (t.HasDirection && (t.Direction.X != 0 || t.Direction.Y != 0 || t.Direction.Z != 0)) {
            along = t.Direction;
        } else {
            const double r = t.RotationDeg * kPi / 180;
            along = {std::cos(r), std::sin(r), 0};
            if (n.X != 0 || n.Y != 0 || n.Z != 1) {
                const TDxfMatrix ocs = TDxfMatrix::Ocs(n);
                const TDxfVector o = ocs.Apply({0, 0, 0}), a = ocs.Apply(along);
                along = {a.X - o.X, a.Y - o.Y, a.Z - o.Z};
            }
        }
        TDxfVector up{n.Y * along.Z - n.Z * along.Y, n.Z * along.X - n.X * along.Z, n.X * along.Y - n.Y * along.X};
        const double length = std::sqrt(up.X * up.X + up.Y * up.Y + up.Z * up.Z);
        if (!(length > 0) || !std::isfinite(length)) {
            ++FResult.Skipped;
            return;
        }
        up = {up.X / length, up.Y / length, up.Z / length};
        const double height = t.Height > 0 ? t.Height : 2.5;
        // Lines follow each other at 5/3 of the text height, times the file's factor.
        const double spacing = height * 5 / 3 * t.LineSpacing;
        const int row = (t.Attachment - 1) / 3, column = (t.Attachment - 1) % 3;
        const double total = height + spacing * static_cast<double>(lines.size() - 1);
        const double top = total * row / 2;
        const TDoublePoint origin = Map(m, t.P);
        const TDoublePoint ahead = Map(m, {t.P.X + along.X, t.P.Y + along.Y, t.P.Z + along.Z});
        const double angle = std::atan2(ahead.Y - origin.Y, ahead.X - origin.X);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty()) continue;
            const double shift = top - spacing * static_cast<double>(i);
            TDxfFigure f = Figure(TDxfFigureKind::Text, layer, t);
            f.Points = {Map(m, {t.P.X + up.X * shift, t.P.Y + up.Y * shift, t.P.Z + up.Z * shift})};
            f.Text = lines[i];
            f.Height = height * std::sqrt(std::abs(Linear(m).Det()));
            f.Rotation = std::abs(angle) < 1e-12 ? 0 : angle;
            f.Column = column;
            Emit(std::move(f));
            if (Stopped()) return;
        }
    }

    void ConvertInsert(const Insert_& ins, const TDxfMatrix& outer, const TDxfMatrix& m, int layer, int depth) {
        // Attributes stand where the file puts them, not relative to the block.
        for (const auto& attrib : ins.Attribs) Convert(*attrib, outer, layer, depth);
        const Block_* block = ins.Block;
        if (!block) {
            ++FResult.Skipped;
            return;
        }
        const bool cycle = std::find(FStack.begin(), FStack.end(), block) != FStack.end();
        if (cycle || depth >= DXF_Reader::kMaxNesting) {
            ++FResult.Skipped;
            return;
        }
        const TDxfMatrix place = m * TDxfMatrix::Translation(ins.P.X, ins.P.Y, ins.P.Z) *
                                 TDxfMatrix::RotationZ(ins.Rotation * kPi / 180) *
                                 TDxfMatrix::Scaling(ins.ScaleX, ins.ScaleY, ins.ScaleZ) *
                                 TDxfMatrix::Translation(-block->Base.X, -block->Base.Y, -block->Base.Z);
        FResult.Skipped += block->Skipped;
        FStack.push_back(block);
        for (const Block_::TMember& member : block->Entities) {
            if (Stopped()) break;
            Convert(*member.Entity, place, layer, depth + 1);
        }
        FStack.pop_back();
    }

    const DXF_Object& FObject;
    bool FImportPoints;
    double FOffsetX = 0, FOffsetY = 0, FWidth = 0, FHeight = 0;
    bool FFlipX = false, FFlipY = false;
    std::unordered_map<const DXF_Layer*, int> FLayerIndex;
    std::vector<const Block_*> FStack;
    std::size_t FVisits = 0;
    TDxfConversion FResult;
};

} // namespace

TDxfConversion ConvertDxf(const DXF_Object& object, const TDxfPage& page, bool importPoints) {
    return TConverter(object, page, importPoints).Run();
}
