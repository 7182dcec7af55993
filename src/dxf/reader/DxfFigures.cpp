#include "dxf/reader/DxfFigures.h"

#include "document/DrawingDocument.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/ElpArc.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/geometry/PolylineGeometry.h"
#include "model/figures/Text.h"
#include "model/figures/Vertex.h"

#include <cmath>

namespace {
constexpr int kPenWidth = 1;
constexpr int kSolid = 0;
constexpr int kClear = static_cast<int>(TBrushStyle::bsClear);
constexpr TColor kWhite = 0xFFFFFF;
const QString kFont = QStringLiteral("Arial");
} // namespace

std::unique_ptr<TFigure> MakeDxfFigure(TDrawingDocument& drawing, TLayer* layer, const TDxfFigure& f) {
    TDrawingDocument* doc = &drawing;
    const TDoublePoint& p = f.Points.front();
    switch (f.Kind) {
    case TDxfFigureKind::Line:
        return TLine::Create(kPenWidth, doc, true, layer, TRowStyle::rsNone, f.Color, kSolid, p.X, p.Y,
                             f.Points[1].X, f.Points[1].Y);
    case TDxfFigureKind::Vertex: return TVertex::Create(layer, doc, true, p.X, p.Y);
    case TDxfFigureKind::Polyline: {
        if (f.Points.size() < 2) return nullptr;
        if (f.Bezier)
            return TPolyline::CreateBezierPolyline(f.Points, kPenWidth, doc, true, layer, f.Closed, TRowStyle::rsNone,
                                                   kWhite, kClear, f.Color, kSolid);
        std::unique_ptr<TPolyline> line = TPolyline::Create(f.Points, doc, true, layer, f.Closed, TRowStyle::rsNone,
                                                            kWhite, kClear, f.Color, kSolid, kPenWidth);
        const int nodes = static_cast<int>(f.Points.size());
        for (const TDxfArcSegment& arc : f.Arcs) {
            const int i = arc.Index + 1;
            if (arc.Index < 0 || arc.Index >= nodes) continue;
            line->SetSegmentKind(i, SegmentKind::Arc);
            line->SetSegmentControls(i, arc.Centre, arc.Centre);
            // The segment turns the way that passes through the arc's middle.
            const TDoublePoint& from = f.Points[static_cast<std::size_t>(arc.Index)];
            const TDoublePoint& to = f.Points[static_cast<std::size_t>((arc.Index + 1) % nodes)];
            const double r = std::hypot(from.X - arc.Centre.X, from.Y - arc.Centre.Y);
            const bool inverted = line->Segment(i)->Inverted;
            if (!PointOnArcSegment(arc.Centre, from, to, inverted, arc.Through, std::max(1e-6, r * 1e-6)))
                line->InvertArcSegment(i);
        }
        return line;
    }
    case TDxfFigureKind::Circle:
        return TCircle::Create(layer, doc, true, p, f.A, kPenWidth, f.Color, kSolid, kWhite, kClear);
    case TDxfFigureKind::Arc:
        return TArc::Create(layer, doc, true, p, f.A, f.Start, f.End, TArcStyle::asOpen, kPenWidth, f.Color, kSolid,
                            kWhite, kClear);
    case TDxfFigureKind::Ellipse:
        return TEllipse::Create(layer, doc, true, p, f.A, f.B, f.Rotation, kPenWidth, f.Color, kSolid, kWhite,
                                kClear);
    case TDxfFigureKind::ElpArc:
        return TElpArc::Create(layer, doc, true, p, f.A, f.B, f.Rotation, f.Start, f.End, TArcStyle::asOpen,
                               kPenWidth, f.Color, kSolid, kWhite, kClear);
    case TDxfFigureKind::Text: {
        if (f.Text.isEmpty()) return nullptr;
        // A text without a height gets the usual default height of DXF texts.
        std::unique_ptr<TText> text =
            TText::Create(f.Text, doc, true, layer, f.Color, 1, kFont, 0, f.Height > 0 ? f.Height : 2.5, p.X, p.Y);
        if (f.Rotation != 0) text->Rotate(p, f.Rotation);
        if (f.Column > 0) {
            // The point stands in the middle or at the end of the base line.
            const std::array<TDoublePoint, 4> box = text->Box();
            text->Move(-(box[1].X - box[0].X) * f.Column / 2, -(box[1].Y - box[0].Y) * f.Column / 2);
        }
        return text;
    }
    }
    return nullptr;
}
