// TPolyline: construction, the segment operations, the path, drawing, hit
// testing, bounds and the transformations.
#include "model/figures/Polyline.h"

#include "model/figures/FigureConstants.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/figures/ModPoint.h"
#include "model/geometry/Bezier.h"
#include "model/geometry/Geometry.h"
#include "model/geometry/PolylineGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace FigureValues;

namespace {
// Colour and size of the square marker that Draw puts on node 1 when a rubber band's moving point
// has come back to it.
constexpr TColor kCloseMarkGreen = 0x00FF00;
constexpr double kCloseMarkSize = 3.0;
} // namespace

// --- class ---

const TFigureClass& TPolyline::StaticClass() {
    // The class record is built once, on the first call, and shared by all later calls. The Commit
    // lambda calls StaticClass() only when it runs, after the record exists, so it does not
    // recurse into the initialisation.
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TPolyline>(QStringLiteral("TPolyline"), static_cast<int>(TShapeKind::Line));
        c.CreateRubber = &TPolyline::CreatePolylineRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            return CommitPolyline(TPolyline::StaticClass(), document, layer, rubber);
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TPolyline::Class() const { return StaticClass(); }

std::unique_ptr<TPolyline> TPolyline::CreateOfClass(const TFigureClass& cls, const TDoublePointArr& points,
                                                    TFigureDocument* document, bool persistent, TLayer* layer,
                                                    bool closed) {
    // A list longer than kMaxFigurePoints gives no figure, and callers get nullptr. The cast keeps
    // the comparison signed.
    if (static_cast<std::int64_t>(points.size()) > kMaxFigurePoints) return nullptr;
    std::unique_ptr<TPolyline> polyline = As<TPolyline>(NewFigure(cls, layer, document, persistent));
    // Every point added while loading gets its segment.
    polyline->FLoading = true;
    for (std::size_t k = 0; k < points.size(); ++k) polyline->SetPoint(static_cast<int>(k) + 1, points[k]);
    polyline->FLoading = false;
    // The count is set only after all points are in, so SyncSegments sees every point and adds any
    // segment that SetPoint did not create.
    polyline->FPointCount = static_cast<int>(points.size());
    // FOrgPoints starts parallel to the nodes. DivideSegment, DeleteNode and Move touch it only
    // while its size still equals FPoints'.
    polyline->FOrgPoints = polyline->FPoints;
    polyline->FClosed = closed;
    polyline->SyncSegments();
    return polyline;
}

std::unique_ptr<TPolyline> TPolyline::Create(const TDoublePointArr& points, TFigureDocument* document,
                                             bool persistent, TLayer* layer, bool closed, TRowStyle rowStyle,
                                             TColor brushColor, int brushStyle, TColor penColor, int penStyle,
                                             int penWidth) {
    std::unique_ptr<TPolyline> polyline = CreateOfClass(StaticClass(), points, document, persistent, layer, closed);
    if (!polyline) return nullptr;
    polyline->FRowStyle = static_cast<std::uint8_t>(rowStyle);
    polyline->FBrushColor = brushColor;
    polyline->FBrushStyle = brushStyle;
    polyline->FPenColor = penColor;
    polyline->FPenStyle = penStyle;
    polyline->FPenWidth = penWidth;
    return polyline;
}

// Example: seven points P0…P6, open, give nodes P0, P3 and P6. Segment 1 gets controls P1 and P2,
// and segment 2 gets P4 and P5. Segment 3, the undrawn closing one, stays straight. Closed with P6
// == P0, P6 is dropped, and segment 2 runs from P3 back to node 1 with controls P4 and P5.
std::unique_ptr<TPolyline> TPolyline::CreateBezierPolyline(const TDoublePointArr& points, int penWidth,
                                                           TFigureDocument* document, bool persistent,
                                                           TLayer* layer, bool closed, TRowStyle rowStyle,
                                                           TColor brushColor, int brushStyle, TColor penColor,
                                                           int penStyle) {
    TDoublePointArr nodes;
    for (std::size_t k = 0; k < points.size(); k += 3) nodes.push_back(points[k]);
    if (closed && nodes.size() > 1 && SamePoint(nodes.back(), nodes.front())) nodes.pop_back();
    std::unique_ptr<TPolyline> polyline = Create(nodes, document, persistent, layer, closed, rowStyle, brushColor,
                                                 brushStyle, penColor, penStyle, penWidth);
    if (!polyline) return nullptr;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        // Only complete pieces of the list give a segment its controls.
        if (3 * k + 3 >= points.size()) break;
        TPlSegment& segment = polyline->FSegments[k];
        segment.Kind = SegmentKind::Bezier;
        segment.Ctrl1 = points[3 * k + 1];
        segment.Ctrl2 = points[3 * k + 2];
    }
    return polyline;
}

std::unique_ptr<TFigure> MakeBezierPolyline(const TDoublePointArr& polyBezierPoints, const TFigure& attributesFrom,
                                            bool closed) {
    // A figure without a brush gives a polyline with a clear one.
    const int brushStyle =
        attributesFrom.FBrushStyle < 0 ? static_cast<int>(TBrushStyle::bsClear) : attributesFrom.FBrushStyle;
    std::unique_ptr<TPolyline> polyline = TPolyline::CreateBezierPolyline(
        polyBezierPoints, attributesFrom.FPenWidth, attributesFrom.FDrawing, true, attributesFrom.FLayer, closed,
        attributesFrom.RowStyle(), attributesFrom.FBrushColor, brushStyle, attributesFrom.FPenColor,
        attributesFrom.FPenStyle);
    if (!polyline) return nullptr;
    // Copies the stored byte directly rather than the value that went through RowStyle().
    polyline->FRowStyle = attributesFrom.FRowStyle;
    // Arrowhead sizes carry over only from a source that is a TLine.
    if (const auto* line = dynamic_cast<const TLine*>(&attributesFrom)) {
        polyline->FArrowWidth = line->FArrowWidth;
        polyline->FArrowLength = line->FArrowLength;
    }
    return polyline;
}

void TPolyline::Initialize() {
    TLine::Initialize();
    FPointCount = 0;
    // The current segment index is 1-based, so it starts at 1 rather than 0.
    FSegmentIndex = 1;
    FPattern.reset();
    FSegments.clear();
    FClosed = false;
}

QString TPolyline::GetTypeName() const { return QStringLiteral("Polyline"); }

void TPolyline::PointAdded() {
    // A new segment is a default, straight TPlSegment. Its Index is its 1-based position in the
    // list.
    TPlSegment segment;
    segment.Index = static_cast<int>(FSegments.size()) + 1;
    FSegments.push_back(segment);
}

// --- nodes and segments ---

int TPolyline::Wrap(int i) const {
    // Example with 4 nodes: Wrap(0) gives r = −1 % 4 = −1, then 3, so node 4. Wrap(5) gives 4 % 4
    // = 0, so node 1. With no nodes, n is 1 and every index maps to 1.
    const int n = std::max(FPointCount, 1);
    int r = (i - 1) % n;
    if (r < 0) r += n;
    return r + 1;
}

// An empty polyline yields the zero point instead of reading FPoints.
TDoublePoint TPolyline::Node(int i) const { return FPointCount > 0 ? GetPoint(Wrap(i)) : TDoublePoint{}; }

int TPolyline::DrawnSegmentCount() const {
    if (FPointCount <= 0) return 0;
    // An open polyline with a single node draws no segment.
    return FClosed ? FPointCount : FPointCount - 1;
}

const TPlSegment* TPolyline::Segment(int i) const {
    return ValidSegment(i) ? &FSegments[static_cast<std::size_t>(i - 1)] : nullptr;
}

void TPolyline::SyncSegments() {
    // The count is clamped first, so it never exceeds the stored points. Surplus points and
    // segments are then cut, and missing segments are added as defaults.
    FPointCount = std::clamp(FPointCount, 0, static_cast<int>(FPoints.size()));
    const auto n = static_cast<std::size_t>(FPointCount);
    if (FPoints.size() > n) FPoints.resize(n);
    if (FSegments.size() > n) FSegments.resize(n);
    while (FSegments.size() < n) PointAdded();
}

void TPolyline::AppendNode(const TDoublePoint& p) {
    // Syncing first makes index FPointCount + 1 the slot right after the last kept point. Syncing
    // afterwards adds the new node's segment.
    SyncSegments();
    SetPoint(FPointCount + 1, p);
    FPointCount += 1;
    SyncSegments();
}

void TPolyline::SetClosed(bool closed) {
    FClosed = closed;
    // Dropping the cached region makes the next draw rebuild the fill for the new open or closed
    // shape.
    FreeRegion();
    FChanged = true;
}

void TPolyline::ComputeBezierControls(int i) {
    TPlSegment& segment = Seg(i);
    const TPlSegment& previous = Seg(i - 1);
    const TPlSegment& next = Seg(i + 1);
    TDoublePoint in, out;
    // A Bézier neighbour's control is reflected through node i (turned by π), so the joint stays
    // smooth. The address check skips this when wrapping maps the neighbour onto segment i itself,
    // as with one node. Otherwise the control comes from the tangent through the adjacent nodes.
    if (previous.IsBezier() && &previous != &segment) {
        segment.Ctrl1 = RotatePoint(Node(i), previous.Ctrl2, Pi);
    } else {
        TangentControls(Node(i - 1), Node(i), Node(i + 1), in, out);
        segment.Ctrl1 = out;
    }
    if (next.IsBezier() && &next != &segment) {
        segment.Ctrl2 = RotatePoint(Node(i + 1), next.Ctrl1, Pi);
    } else {
        TangentControls(Node(i), Node(i + 1), Node(i + 2), in, out);
        segment.Ctrl2 = in;
    }
    segment.Ctrl1.Z = segment.Ctrl2.Z = 0;
}

void TPolyline::ComputeArcCentre(int i) {
    TPlSegment& segment = Seg(i);
    // An arc keeps its centre in both control points, computed from the four nodes around it.
    segment.Ctrl1 = segment.Ctrl2 = DefaultArcCentre(Node(i - 1), Node(i), Node(i + 1), Node(i + 2));
}

void TPolyline::SetSegmentKind(int i, int kind) {
    SyncSegments();
    // Kinds outside Straight…Arc are ignored, as are indices outside the range.
    if (!ValidSegment(i) || kind < SegmentKind::Straight || kind > SegmentKind::Arc) return;
    TPlSegment& segment = Seg(i);
    segment.Kind = static_cast<std::uint8_t>(kind);
    if (kind == SegmentKind::Bezier) {
        ComputeBezierControls(i);
    } else if (kind == SegmentKind::Arc) {
        ComputeArcCentre(i);
        // With the vertical zero at the bottom, a new arc starts inverted. This matches
        // ApplyZeroOrigin, where a flipped axis reverses an arc's turning sense.
        if (FVertZero == static_cast<std::uint8_t>(TVertZero::vzBottom)) segment.Inverted = true;
    }
    FreeRegion();
    FChanged = true;
}

int TPolyline::GetSegmentKind(int i) const { return ValidSegment(i) ? Seg(i).Kind : SegmentKind::Straight; }

bool TPolyline::GetNodeControls(int i, TDoublePoint& in, TDoublePoint& out) const {
    if (!ValidSegment(i)) return false;
    in = Seg(i - 1).Ctrl2;
    out = Seg(i).Ctrl1;
    return true;
}

void TPolyline::SetNodeControls(int i, const TDoublePoint& in, const TDoublePoint& out) {
    SyncSegments();
    if (!ValidSegment(i)) return;
    Seg(i - 1).Ctrl2 = in;
    Seg(i).Ctrl1 = out;
    FreeRegion();
    FChanged = true;
}

void TPolyline::SetSegmentControls(int i, const TDoublePoint& ctrl1, const TDoublePoint& ctrl2) {
    SyncSegments();
    if (!ValidSegment(i)) return;
    Seg(i).Ctrl1 = ctrl1;
    Seg(i).Ctrl2 = ctrl2;
    FreeRegion();
    FChanged = true;
}

void TPolyline::SetCorner(int i) {
    SyncSegments();
    if (ValidSegment(i)) Seg(i).Smooth = false;
}

void TPolyline::SetSmooth(int i) {
    SyncSegments();
    if (!ValidSegment(i)) return;
    Seg(i).Smooth = true;
    // The incoming control becomes the outgoing one mirrored through node i. For node 1 the change
    // lands on the last segment.
    Seg(i - 1).Ctrl2 = RotatePoint(Node(i), Seg(i).Ctrl1, Pi);
    Seg(i - 1).Ctrl2.Z = 0;
    FreeRegion();
    FChanged = true;
}

void TPolyline::InvertArcSegment(int i) {
    SyncSegments();
    if (!ValidSegment(i)) return;
    Seg(i).Inverted = !Seg(i).Inverted;
    FreeRegion();
    FChanged = true;
}

bool TPolyline::IsSmooth(int i) const { return ValidSegment(i) && Seg(i).Smooth; }

void TPolyline::AllBezier() {
    SyncSegments();
    // Segments are converted in order, so segment i sees segment i − 1 already as a Bézier and
    // mirrors its Ctrl2. Only the following neighbour, still straight, is derived from tangents.
    // The last segment also sees segment 1 as a Bézier.
    for (int i = 1; i <= FPointCount; ++i) SetSegmentKind(i, SegmentKind::Bezier);
}

void TPolyline::AllStraight() {
    SyncSegments();
    for (int i = 1; i <= FPointCount; ++i) SetSegmentKind(i, SegmentKind::Straight);
}

void TPolyline::InsertNode(int i) { DivideSegment(i, 2); }

void TPolyline::DivideSegment(int i, int n) {
    SyncSegments();
    // The bound on n keeps the node count below kMaxFigurePoints after n − 1 insertions.
    if (!ValidSegment(i) || n < 2 || n > kMaxFigurePoints - FPointCount) return;
    const TDoublePoint start = Node(i);
    const TDoublePoint end = Node(i + 1);
    // The original points are divided too, but only while they are parallel to the nodes.
    const bool orgInStep = FOrgPoints.size() == FPoints.size();
    const TDoublePoint orgStart = orgInStep ? FOrgPoints[static_cast<std::size_t>(i - 1)] : TDoublePoint{};
    const TDoublePoint orgEnd = orgInStep ? FOrgPoints[static_cast<std::size_t>(Wrap(i + 1) - 1)] : TDoublePoint{};
    const TPlSegment old = Seg(i);
    const auto at = static_cast<std::ptrdiff_t>(i);
    // Every insertion goes at the same position i, so inserting from t = (n−1)/n downwards leaves
    // the new nodes in ascending order. Example: i = 2, n = 3 gives N1, N2, A(1/3), B(2/3), N3.
    for (int k = n - 1; k >= 1; --k) {
        const double t = static_cast<double>(k) / n;
        FPoints.insert(FPoints.begin() + at, PointAlong(start, end, t));
        if (orgInStep) FOrgPoints.insert(FOrgPoints.begin() + at, PointAlong(orgStart, orgEnd, t));
        TPlSegment piece = old;
        piece.Index = i + k;
        piece.HasDimension = false;
        FSegments.insert(FSegments.begin() + at, piece);
    }
    FPointCount += n - 1;
    // Every piece takes the old kind with its own default controls.
    for (int k = 0; k < n; ++k) Seg(i + k).Kind = SegmentKind::Straight;
    if (old.Kind != SegmentKind::Straight)
        for (int k = 0; k < n; ++k) SetSegmentKind(i + k, old.Kind);
    FreeRegion();
    FChanged = true;
}

void TPolyline::DeleteNode(int i) {
    SyncSegments();
    // A polyline keeps at least 2 nodes; a deletion that would go below that is ignored.
    if (FPointCount <= 2 || !ValidSegment(i)) return;
    const auto at = static_cast<std::ptrdiff_t>(i - 1);
    if (FOrgPoints.size() == FPoints.size()) FOrgPoints.erase(FOrgPoints.begin() + at);
    FPoints.erase(FPoints.begin() + at);
    FSegments.erase(FSegments.begin() + at);
    FPointCount -= 1;
    // Keeps the current segment index within the shortened node range.
    FSegmentIndex = std::clamp(FSegmentIndex, 1, FPointCount);
    FreeRegion();
    FChanged = true;
}

void TPolyline::ToggleSegmentDimension(int i) {
    SyncSegments();
    if (!ValidSegment(i)) return;
    Seg(i).HasDimension = !Seg(i).HasDimension;
    CreateDimensions();
    // The user chose what the polyline shows from now on.
    FHasDimensions = !FDimensions.empty();
    // The stored dimension count is reset because the segment flags now decide which dimensions
    // exist.
    FStoredDimensionCount = 0;
}

void TPolyline::ClearSegmentDimensions() {
    for (TPlSegment& segment : FSegments) segment.HasDimension = false;
}

void TPolyline::SetPattern(const TPattern* pattern) {
    // The polyline owns its own copy, so the caller's pattern can change or go away later.
    FPattern = pattern ? pattern->Copy() : nullptr;
    FreeRegion();
}

// --- path and drawing ---

void TPolyline::BuildPath(TDoublePointArr& points, bool& firstStraight, bool& lastStraight, TDoublePoint& firstStart,
                          TDoublePoint& firstEnd, TDoublePoint& lastStart, TDoublePoint& lastEnd) const {
    points.clear();
    firstStraight = lastStraight = false;
    // Returns an empty path when the segments are not in step with the nodes.
    if (FPointCount <= 0 || FSegments.size() < static_cast<std::size_t>(FPointCount)) return;
    points.push_back(Node(1));
    bool first = true;
    const int count = DrawnSegmentCount();
    for (int i = 1; i <= count; ++i) {
        const TDoublePoint start = Node(i);
        const TDoublePoint end = Node(i + 1);
        // Zero-length segments add nothing. They also do not count as first or last for the
        // arrowheads.
        if (SamePoint(start, end)) continue;
        const TPlSegment& segment = Seg(i);
        if (first) {
            firstStraight = segment.IsStraight();
            firstStart = start;
            firstEnd = end;
            first = false;
        }
        lastStraight = segment.IsStraight();
        lastStart = start;
        lastEnd = end;
        if (segment.IsBezier()) {
            points.insert(points.end(), {segment.Ctrl1, segment.Ctrl2, end});
            continue;
        }
        if (segment.IsArc()) {
            TDoublePointArr arc = ArcSegmentBezier(segment.Centre(), start, end, segment.Inverted);
            if (arc.size() >= 4) {
                // The path goes on from the end node itself.
                arc.back() = end;
                // The arc's first point is skipped because the path already stands at the start
                // node.
                points.insert(points.end(), arc.begin() + 1, arc.end());
                continue;
            }
        }
        // A straight segment becomes a cubic whose controls sit on its ends, which draws the
        // chord. An arc that yields fewer than 4 points also falls back to this. Example: three
        // nodes, open, all straight give N1, N1, N2, N2, N2, N3, N3.
        points.insert(points.end(), {start, end, end});
    }
}

TDoublePointArr TPolyline::BuildPath() const {
    TDoublePointArr points;
    bool firstStraight = false, lastStraight = false;
    TDoublePoint a, b, c, d;
    BuildPath(points, firstStraight, lastStraight, a, b, c, d);
    return points;
}

TColor TPolyline::DrawBrushColor(bool grayed) const {
    if (grayed) return TLayer::kGrayColor;
    // kLayerColor means the layer's brush colour. Without a layer, 255 is used.
    if (FBrushColor == kLayerColor) return FLayer ? FLayer->BrushColor : 255;
    return FBrushColor;
}

void TPolyline::Draw(TFigureEngine& engine, bool grayed) {
    SyncSegments();
    if (FPointCount <= 0) return;
    // A rubber band draws in XOR mode, so drawing it again over itself removes it.
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    const TColor penColor = DrawColor(grayed);
    const TColor brushColor = DrawBrushColor(grayed);
    bool straight = true;
    // Only drawn segments decide whether the shape is straight, so the closing segment of an open
    // polyline does not count.
    for (int i = 1; i <= DrawnSegmentCount(); ++i) straight = straight && Seg(i).IsStraight();
    // An all-straight polyline with no pattern uses the plain polygon or polyline call. Anything
    // else goes through the poly-Bézier path.
    if (straight && !FPattern) {
        TDoublePointArr points;
        GetPoints(points);
        if (FClosed)
            engine.DrawPolygon(points, penColor, FRegion, BrushStyle(), brushColor, PenStyle(), FPenWidth);
        else
            engine.DrawPolylineRowEnds(points, penColor, RowStyle(), PenStyle(), FPenWidth);
    } else {
        const TDoublePointArr points = BuildPath();
        const bool fill = FClosed && FPersistent && !IsClearBrush();
        engine.DrawBezierPath(points, FArrowWidth, FArrowLength, RowStyle(), &FRegion, FPattern.get(), !fill,
                              FClosed, BrushStyle(), brushColor, PenStyle(), FPenWidth, penColor);
    }
    // A rubber band whose mouse point sits on point 1 is closed by the next click.
    if (!FPersistent && FPointCount >= 4 && SamePoint(LastPoint(), FirstPoint()))
        engine.DrawMarker(HandleShape::Square, kCloseMarkGreen, true, kCloseMarkSize, FirstPoint());
}

void TPolyline::DrawExtras(TFigureEngine& engine) {
    TLine::DrawExtras(engine);
    // A selected persistent polyline with a pattern also shows the motif laid along its path, with
    // a pen at least 1 wide.
    if (FPersistent && FSelected && FPattern) {
        engine.SetPen(0x0000FF, std::max(1, FPenWidth), TPenStyle::psSolid);
        engine.DrawPatternAlong(BuildPath(), *FPattern);
    }
}

// --- hit testing and bounds ---

bool TPolyline::HitTest(double x, double y) {
    SyncSegments();
    // A closed polyline with a visible brush is hit anywhere inside its fill region.
    if (FClosed && !IsClearBrush() && HitRegion(x, y)) return true;
    const TFigureEngine* engine = FDrawing ? FDrawing->Engine() : nullptr;
    // Without an engine, the point mapping leaves points unchanged.
    const auto toDevice = [engine](const TDoublePoint& p) { return engine ? engine->ToDevice(p) : p; };
    const TDoublePoint p = DoublePoint(x, y);
    const TDoublePoint devicePoint = toDevice(p);
    const double width = std::max(0, FPenWidth);
    for (int i = 1; i <= DrawnSegmentCount(); ++i) {
        const TDoublePoint start = Node(i);
        const TDoublePoint end = Node(i + 1);
        const TPlSegment& segment = Seg(i);
        bool hit = false;
        if (segment.IsBezier()) {
            // Béziers and arcs are tested in world coordinates. Straight segments are tested in
            // device coordinates, with tolerance 2 plus the pen width.
            hit = HitBezier(start, segment.Ctrl1, segment.Ctrl2, end, p);
        } else if (segment.IsArc()) {
            const TDoublePoint centre = segment.Centre();
            const double r = std::hypot(start.X - centre.X, start.Y - centre.Y);
            double from = 0, to = 0;
            ArcAngles(centre, start, end, segment.Inverted, from, to);
            // The radius is taken from the start node. A zero radius counts as no hit.
            hit = r > 0 && HitEllipseArc(centre, from, to, TArcStyle::asOpen, r, r, p);
        } else {
            hit = HitSegment(toDevice(start), toDevice(end), devicePoint, 2, width);
        }
        if (hit) {
            // The first segment hit becomes the current segment.
            FSegmentIndex = i;
            return true;
        }
    }
    return false;
}

void TPolyline::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    if (FPointCount <= 0) {
        maxX = maxY = minX = minY = 0;
        return;
    }
    // Node bounds come first. Bézier and arc segments can reach past their nodes, so they widen
    // the box; straight segments cannot.
    PointBounds(1, FPointCount, maxX, maxY, minX, minY);
    if (FSegments.size() < static_cast<std::size_t>(FPointCount)) return;
    const auto widen = [&](double x0, double y0, double x1, double y1) {
        minX = std::min({minX, x0, x1});
        maxX = std::max({maxX, x0, x1});
        minY = std::min({minY, y0, y1});
        maxY = std::max({maxY, y0, y1});
    };
    for (int i = 1; i <= DrawnSegmentCount(); ++i) {
        const TDoublePoint start = Node(i);
        const TDoublePoint end = Node(i + 1);
        const TPlSegment& segment = Seg(i);
        if (segment.IsBezier()) {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            BezierBounds(start, segment.Ctrl1, segment.Ctrl2, end, x0, y0, x1, y1);
            widen(x0, y0, x1, y1);
        } else if (segment.IsArc() && !SamePoint(start, end)) {
            const TDoublePoint centre = segment.Centre();
            const double r = std::hypot(start.X - centre.X, start.Y - centre.Y);
            // The negated test also skips a NaN radius.
            if (!(r > 0)) continue;
            double from = 0, to = 0;
            ArcAngles(centre, start, end, segment.Inverted, from, to);
            const TDoubleRect box = ArcBounds(centre, from, to, TArcStyle::asOpen, r, r);
            widen(box.Left, box.Top, box.Right, box.Bottom);
        }
    }
}

// --- transformations ---

void TPolyline::Move(double dx, double dy) {
    // Whether both ends are joined is read before TLine::Move runs.
    const bool joinedAtBothEnds = FJoin1 && FJoin2;
    // The line's move: the notice bookkeeping of the joins, and all nodes
    // unless both ends are bound (they follow their targets then).
    TLine::Move(dx, dy);
    if (joinedAtBothEnds) {
        const int n = std::min(FPointCount, static_cast<int>(FPoints.size()));
        // Only the inner nodes 2 … n − 1 move here. The two end nodes follow their join targets.
        for (int i = 2; i < n; ++i) {
            FPoints[static_cast<std::size_t>(i - 1)] = OffsetXY(FPoints[static_cast<std::size_t>(i - 1)], dx, dy);
            if (FOrgPoints.size() == FPoints.size())
                FOrgPoints[static_cast<std::size_t>(i - 1)] =
                    OffsetXY(FOrgPoints[static_cast<std::size_t>(i - 1)], dx, dy);
        }
        FreeRegion();
        // The loop runs over a copy, so a callback that changes FJoinedLines does not disturb it.
        const std::vector<TFigure*> joined = FJoinedLines;
        for (TFigure* line : joined) line->JoinedFigureMoved(this, dx, dy);
        RebuildDimensionsIfAny();
    }
    // Control points always move by the full offset, even when both ends are bound.
    for (TPlSegment& segment : FSegments) {
        segment.Ctrl1 = OffsetXY(segment.Ctrl1, dx, dy);
        segment.Ctrl2 = OffsetXY(segment.Ctrl2, dx, dy);
    }
}

void TPolyline::Rotate(const TDoublePoint& centre, double angle) {
    TLine::Rotate(centre, angle);
    // Controls, including an arc's stored centre, turn with the nodes.
    for (TPlSegment& segment : FSegments) {
        segment.Ctrl1 = RotatePoint(centre, segment.Ctrl1, angle);
        segment.Ctrl2 = RotatePoint(centre, segment.Ctrl2, angle);
    }
}

void TPolyline::Mirror(const TDoublePoint& a, const TDoublePoint& b) {
    TLine::Mirror(a, b);
    for (TPlSegment& segment : FSegments) {
        segment.Ctrl1 = MirrorPoint(segment.Ctrl1, a, b);
        segment.Ctrl2 = MirrorPoint(segment.Ctrl2, a, b);
        // A reflection reverses the turning sense, so every segment's flag is toggled. The flag is
        // only used by arcs.
        segment.Inverted = !segment.Inverted;
    }
}

void TPolyline::Scale(const TDoublePoint& origin, double sx, double sy) {
    TLine::Scale(origin, sx, sy);
    // Controls scale about the same origin as the nodes.
    for (TPlSegment& segment : FSegments) {
        segment.Ctrl1 = ScalePoint(origin, segment.Ctrl1, sx, sy);
        segment.Ctrl2 = ScalePoint(origin, segment.Ctrl2, sx, sy);
    }
}

void TPolyline::ApplyZeroOrigin(TVertZero vertZero, THorzZero horzZero) {
    TLine::ApplyZeroOrigin(vertZero, horzZero);
    if (!FDrawing) return;
    const bool flipY = static_cast<std::uint8_t>(vertZero) != FVertZero;
    const bool flipX = static_cast<std::uint8_t>(horzZero) != FHorzZero;
    const double height = FDrawing->WorkHeight();
    const double width = FDrawing->WorkWidth();
    for (TPlSegment& segment : FSegments) {
        // Controls are flipped within the work area on each axis whose zero changed, the same way
        // as the nodes.
        for (TDoublePoint* p : {&segment.Ctrl1, &segment.Ctrl2}) {
            if (flipY) p->Y = height - p->Y;
            if (flipX) p->X = width - p->X;
        }
        // Each flipped axis reverses the turning sense of an arc.
        if (segment.IsArc()) {
            // When both axes flip, the two toggles cancel and the arc keeps its sense.
            if (flipY) segment.Inverted = !segment.Inverted;
            if (flipX) segment.Inverted = !segment.Inverted;
        }
    }
}

// A polyline yields no new figure on conversion to Bézier.
std::unique_ptr<TFigure> TPolyline::ConvertToBezier() { return nullptr; }
