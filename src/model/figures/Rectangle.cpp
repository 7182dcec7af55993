/*
 * Implements the rectangle figure and its user-drawn variant: creating, drawing, deriving new
 * figures (offset, Bézier, split outline, clone), tagged persistence, rubber-band creation and
 * handle dragging. The corners are points 1 to 4, written through SetCorners, which also copies
 * them into FOrgPoints. CornersFrom builds them in the order P1 (x1, y1), P2 (x2, y1), P3 (x2,
 * y2), P4 (x1, y2). Each class descriptor is built once and wires CreateRubber and Commit; the
 * commit turns the rubber's P1 and P3 into a persistent rectangle. The offset, split and drag
 * geometry comes from the frame helpers, which work in the rectangle's own turned frame.
 * TUserRectangle lets the application draw and hit-test first and otherwise behaves as a
 * rectangle.
 */
#include "model/figures/Rectangle.h"

#include "model/figures/FigureCast.h"
#include "model/figures/FigureConstants.h"
#include "model/figures/FigureCopy.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/figures/Line.h"
#include "model/figures/ModPoint.h"
#include "model/figures/Pattern.h"
#include "model/figures/Polyline.h"
#include "model/geometry/Geometry.h"
#include "model/geometry/PolylineGeometry.h"

#include <algorithm>

using namespace FigureValues;

namespace {
// Items after the base record.
constexpr std::uint8_t kTagBrushStyle = 90;
// Brush colour is the only item here read and written as a 32-bit integer; all the other tags
// carry one byte.
constexpr std::uint8_t kTagBrushColor = 20;
constexpr std::uint8_t kTagDimSide14 = 91;
constexpr std::uint8_t kTagDimSide32 = 92;
constexpr std::uint8_t kTagDimSide12 = 93;
constexpr std::uint8_t kTagDimSide34 = 94;

// Axis-aligned only: (0, 0) to (4, 2) gives P1 (0, 0), P2 (4, 0), P3 (4, 2), P4 (0, 2), and any
// turn must already be in the points passed in.
TRectangleCorners CornersFrom(double x1, double y1, double x2, double y2) {
    return {DoublePoint(x1, y1), DoublePoint(x2, y1), DoublePoint(x2, y2), DoublePoint(x1, y2)};
}
} // namespace

// --- class ---

const TFigureClass& TRectangle::StaticClass() {
    // Built once on the first call; the Commit lambda calls StaticClass again only when it runs,
    // after cls is initialised, so there is no recursion during initialisation.
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TRectangle>(QStringLiteral("TRectangle"), static_cast<int>(TShapeKind::Quad));
        c.CreateRubber = &TRectangle::CreateRectangleRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            return CommitRectangle(TRectangle::StaticClass(), document, layer, rubber);
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TRectangle::Class() const {
    return StaticClass();
}

std::unique_ptr<TRectangle> TRectangle::Create(int penWidth, TColor penColor, int penStyle, TColor brushColor,
                                               int brushStyle, TFigureDocument* document, bool persistent,
                                               TLayer* layer, double x1, double y1, double x2, double y2) {
    // SetCorners runs last, after the attributes, so FOrgPoints ends up holding the four corners
    // as well.
    std::unique_ptr<TRectangle> rectangle =
        As<TRectangle>(NewFigure(StaticClass(), layer, document, persistent));
    rectangle->FPenWidth = penWidth;
    rectangle->FPenColor = penColor;
    rectangle->FPenStyle = penStyle;
    rectangle->FBrushColor = brushColor;
    rectangle->FBrushStyle = brushStyle;
    rectangle->SetCorners(CornersFrom(x1, y1, x2, y2));
    return rectangle;
}

void TRectangle::Initialize() {
    TFigure::Initialize();
    // These defaults put dimensions on the sides P3–P2 and P1–P2 only, the same as the field
    // initialisers in the class.
    FPointCount = 4;
    FDimSide14 = false;
    FDimSide32 = true;
    FDimSide12 = true;
    FDimSide34 = false;
}

QString TRectangle::GetTypeName() const {
    return QStringLiteral("Rectangle");
}

TRectangleCorners TRectangle::Corners() const {
    return {GetCorner1(), GetCorner2(), GetCorner3(), GetCorner4()};
}

void TRectangle::SetCorners(const TRectangleCorners& corners) {
    for (int i = 0; i < 4; ++i)
        SetPoint(i + 1, corners[static_cast<std::size_t>(i)]);
    // Only SetCorners refreshes FOrgPoints; GhostDrag and ApplyDrag write through SetPoint and
    // leave it as it was.
    FOrgPoints = FPoints;
}

// --- drawing ---

TColor TRectangle::DrawPenColor(bool grayed) const {
    if (grayed) return TLayer::kGrayColor;
    // With the layer-colour marker the pen takes the layer's colour, or 0 when the figure has no
    // layer.
    if (FPenColor == kLayerColor) return FLayer ? FLayer->PenColor : 0;
    return FPenColor;
}

TColor TRectangle::DrawBrushColor(bool grayed) const {
    if (grayed) return TLayer::kGrayColor;
    // Same rule as the pen colour, but without a layer the brush falls back to 255.
    if (FBrushColor == kLayerColor) return FLayer ? FLayer->BrushColor : 255;
    return FBrushColor;
}

void TRectangle::Draw(TFigureEngine& engine, bool grayed) {
    // Non-persistent figures (rubber bands, ghosts) are drawn in XOR mode, so drawing the same
    // shape a second time removes it.
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    const TRectangleCorners c = Corners();
    engine.DrawPolygon(TDoublePointArr(c.begin(), c.end()), DrawPenColor(grayed), FRegion, BrushStyle(),
                       DrawBrushColor(grayed), PenStyle(), FPenWidth);
}

// --- derived figures ---

std::unique_ptr<TRectangle> TRectangle::NewLike(const TRectangleCorners& corners) const {
    // Always persistent, in the same layer and drawing, whatever this figure's own persistence is.
    std::unique_ptr<TRectangle> piece = As<TRectangle>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyBaseTo(*piece);
    piece->FBrushColor = FBrushColor;
    piece->FBrushStyle = FBrushStyle;
    piece->FDiagonal = FDiagonal;
    piece->FCName = FCName;
    piece->FDimSide14 = FDimSide14;
    piece->FDimSide32 = FDimSide32;
    piece->FDimSide12 = FDimSide12;
    piece->FDimSide34 = FDimSide34;
    piece->FPointCount = 4;
    piece->FPoints.clear();
    piece->SetCorners(corners);
    // The corners passed in are already world positions, so the angle is reset rather than copied.
    piece->FRotAngle = 0;
    return piece;
}

std::unique_ptr<TFigure> TRectangle::CreateOffsetFigure(double distance) {
    // Outwards is measured for a Y axis pointing down the page; a drawing with
    // its vertical zero at the bottom turns it round.
    const double d = FVertZero == static_cast<std::uint8_t>(TVertZero::vzBottom) ? -distance : distance;
    const TRectangleCorners c = Corners();
    // No figure when a side would vanish: a 4 × 2 rectangle with d = −1 gives a height of 2 +
    // 2·(−1) = 0, so the result is nullptr.
    const std::optional<TRectangleCorners> moved = OffsetRectangleCorners(c.data(), d);
    if (!moved) return nullptr;
    return NewLike(*moved);
}

std::unique_ptr<TFigure> TRectangle::ConvertToBezier() {
    const TRectangleCorners c = Corners();
    TDoublePointArr points;
    // Each side becomes one cubic segment whose control points lie at its thirds, so the curve
    // stays straight; 4 × 3 points plus the closing P1 gives 13 points.
    for (std::size_t i = 0; i < 4; ++i) {
        const TDoublePoint& a = c[i];
        const TDoublePoint& b = c[(i + 1) % 4];
        points.push_back(a);
        points.push_back(PointAlong(a, b, 1.0 / 3));
        points.push_back(PointAlong(a, b, 2.0 / 3));
    }
    points.push_back(c[0]);
    return MakeBezierPolyline(points, *this, true);
}

std::unique_ptr<TFigure> TRectangle::Clone() const {
    // CopyFigureState does not take the dimension flags, so they are copied by hand, and the
    // dimensions are rebuilt only when the copy has them.
    std::unique_ptr<TRectangle> copy = As<TRectangle>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyFigureState(*this, *copy);
    copy->FDimSide14 = FDimSide14;
    copy->FDimSide32 = FDimSide32;
    copy->FDimSide12 = FDimSide12;
    copy->FDimSide34 = FDimSide34;
    if (copy->FHasDimensions) copy->CreateDimensions();
    return copy;
}

bool TRectangle::SplitAtPoint(const TDoublePoint& p, std::vector<TFigure*>& list) {
    const TRectangleCorners c = Corners();
    TDoublePoint q;
    // Side s (1 … 4) runs from c[s−1] to c[s % 4]; q is the foot of p on that side.
    const int side = RectangleSideAt(c.data(), p, kSplitTolerance, q);
    if (side == 0) return false;
    // From the cut round the corners after it back to the cut; a cut through a
    // corner does not repeat that corner.
    TDoublePointArr nodes = {q};
    for (int k = 0; k < 4; ++k) {
        // Starting at c[side % 4] starts at the end corner of the cut side: a cut on side 2 gives
        // q, P3, P4, P1, P2, q.
        const TDoublePoint& corner = c[static_cast<std::size_t>((side + k) % 4)];
        if (!SamePoint(corner, nodes.back())) nodes.push_back(corner);
    }
    // A cut at the side's start corner makes that corner equal to q, so it is dropped here to keep
    // the closing q from appearing twice.
    if (SamePoint(nodes.back(), q)) nodes.pop_back();
    nodes.push_back(q);
    std::unique_ptr<TPolyline> outline =
        TPolyline::Create(nodes, FDrawing, true, FLayer, false, TRowStyle::rsNone, FBrushColor, FBrushStyle,
                          FPenColor, FPenStyle, FPenWidth);
    // When the polyline cannot be made, nothing is added and the split reports failure.
    if (!outline) return false;
    outline->FCName = FCName;
    // The caller's list receives the raw pointer and takes ownership; this rectangle itself is not
    // removed here.
    list.push_back(outline.release());
    return true;
}

bool TRectangle::IntersectLine(const TDoublePoint& a, const TDoublePoint& b, TDoublePointArr& points) {
    const TRectangleCorners c = Corners();
    // Crossings are appended to points without clearing it, and duplicates are checked only
    // against this call's own crossings.
    bool found = false;
    TDoublePointArr crossings;
    for (std::size_t i = 0; i < 4; ++i) {
        TDoublePoint p;
        if (!SegmentsIntersect(a, b, c[i], c[(i + 1) % 4], p)) continue;
        // A line through a corner meets both sides there: one crossing.
        if (std::any_of(crossings.begin(), crossings.end(),
                        [&p](const TDoublePoint& q) { return SamePoint(p, q); }))
            continue;
        crossings.push_back(p);
        points.push_back(p);
        found = true;
    }
    return found;
}

void TRectangle::CollectVectors(std::vector<TVectorObject>& list, const TDoublePoint& origin) {
    TVectorObject polygon;
    polygon.Kind = TVectorObject::Polygon;
    for (const TDoublePoint& p : Corners())
        polygon.Points.push_back(DoublePoint(p.X - origin.X, p.Y - origin.Y));
    list.push_back(std::move(polygon));
}

// --- persistence ---

void TRectangle::SetProperty(const TTaggedItem& item) {
    if (item.Kind == TTagPayload::Int32) {
        // Int32 items with any other tag are ignored.
        if (item.Tag == kTagBrushColor) FBrushColor = item.AsInt();
        return;
    }
    if (item.Kind != TTagPayload::Byte) return;
    const std::uint8_t value = item.AsByte();
    switch (item.Tag) {
    case kTagBrushStyle:
        // SaveToStream writes −1 as the byte 0xFF, so 0xFF is read back as −1 to keep that style
        // across a save and load.
        FBrushStyle = value == 0xFF ? -1 : value;
        break;
    case kTagDimSide14:
        FDimSide14 = value != 0;
        break;
    case kTagDimSide32:
        FDimSide32 = value != 0;
        break;
    case kTagDimSide12:
        FDimSide12 = value != 0;
        break;
    case kTagDimSide34:
        FDimSide34 = value != 0;
        break;
    default:
        break;
    }
}

void TRectangle::SaveToStream(TStream& stream) const {
    TFigure::SaveToStream(stream);
    WriteTaggedByte(kTagBrushStyle, stream, static_cast<std::uint8_t>(FBrushStyle));
    WriteTaggedInt(kTagBrushColor, stream, FBrushColor);
    WriteTaggedByte(kTagDimSide14, stream, FDimSide14 ? 1 : 0);
    WriteTaggedByte(kTagDimSide32, stream, FDimSide32 ? 1 : 0);
    WriteTaggedByte(kTagDimSide12, stream, FDimSide12 ? 1 : 0);
    WriteTaggedByte(kTagDimSide34, stream, FDimSide34 ? 1 : 0);
}

// --- interactive creation ---

std::unique_ptr<TFigure> TRectangle::CreateRectangleRubber(const TFigureClass&, double x, double y) {
    // No layer, no document and not persistent, so it is drawn in XOR; both corners start at the
    // click point.
    std::unique_ptr<TRectangle> rubber =
        As<TRectangle>(NewFigure(TRectangle::StaticClass(), nullptr, nullptr, false));
    rubber->SetCorners(CornersFrom(x, y, x, y));
    rubber->FPenWidth = 1;
    rubber->FPenColor = kRubberGreen;
    rubber->FPenStyle = static_cast<int>(TPenStyle::psDash);
    rubber->FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    return rubber;
}

std::unique_ptr<TFigure> TRectangle::CommitRectangle(const TFigureClass& cls, TFigureDocument* document,
                                                     TLayer* layer, TFigure* rubber) {
    // P1 and P3 of the rubber are opposite corners; pen and brush come from the document's
    // defaults, not from the rubber.
    if (!rubber) return nullptr;
    const TFigureDefaults defaults = DefaultsOf(document);
    const TDoublePoint a = rubber->GetPoint(1);
    const TDoublePoint b = rubber->GetPoint(3);
    std::unique_ptr<TRectangle> rectangle = As<TRectangle>(NewFigure(cls, layer, document, true));
    rectangle->SetCorners(CornersFrom(a.X, a.Y, b.X, b.Y));
    rectangle->FPenWidth = defaults.PenWidth;
    rectangle->FPenColor = defaults.PenColor;
    rectangle->FPenStyle = static_cast<int>(defaults.PenStyle);
    rectangle->FBrushColor = defaults.BrushColor;
    rectangle->FBrushStyle = static_cast<int>(defaults.BrushStyle);
    return rectangle;
}

void TRectangle::RubberMove(int clickNo, double x, double y) {
    // The corner follows the mouse only after the first click, with P1 held as the anchor;
    // FreeRegion runs after each change to the corners.
    if (clickNo != 1) return;
    const TDoublePoint first = GetPoint(1);
    SetCorners(CornersFrom(first.X, first.Y, x, y));
    FreeRegion();
}

bool TRectangle::RubberClick(int clickNo, double x, double y) {
    // From the second click on, the final corner is set and true is returned; earlier clicks
    // return false.
    if (clickNo < 2) return false;
    const TDoublePoint first = GetPoint(1);
    SetCorners(CornersFrom(first.X, first.Y, x, y));
    FreeRegion();
    return true;
}

// --- handle dragging ---

std::unique_ptr<TFigure> TRectangle::CreateGhost() const {
    // The ghost is a plain rectangle whatever class this is.
    std::unique_ptr<TRectangle> ghost =
        As<TRectangle>(NewFigure(TRectangle::StaticClass(), nullptr, nullptr, false));
    // The ghost takes the diagonal flag and rotation centre, so it is dragged with the same rules
    // as this figure.
    ghost->SetCorners(Corners());
    ghost->FDiagonal = FDiagonal;
    ghost->FPenWidth = 1;
    ghost->FPenColor = kRubberGreen;
    ghost->FPenStyle = static_cast<int>(TPenStyle::psSolid);
    ghost->FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    ghost->FRotCentre = FRotCentre;
    return ghost;
}

void TRectangle::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    // The figure itself is never changed during a drag, even when it is passed as its own ghost.
    if (!handle || !ghost || ghost == this) return;
    const TRectangleCorners c = Corners();
    const TRectangleCorners moved =
        DragRectangleCorners(c.data(), handle->Index, DoublePoint(x, y), FDiagonal);
    for (int i = 0; i < 4; ++i)
        ghost->SetPoint(i + 1, moved[static_cast<std::size_t>(i)]);
    ghost->FreeRegion();
}

void TRectangle::ApplyDrag(TModPoint* handle, int, double x, double y, TFigure* ghost) {
    if (!handle) return;
    TRectangleCorners moved;
    // With a ghost, its corners are taken as they stand, so the result matches what was shown;
    // without one, the drag is computed afresh from x and y.
    if (ghost) {
        for (int i = 0; i < 4; ++i)
            moved[static_cast<std::size_t>(i)] = ghost->GetPoint(i + 1);
    } else {
        const TRectangleCorners c = Corners();
        moved = DragRectangleCorners(c.data(), handle->Index, DoublePoint(x, y), FDiagonal);
    }
    for (int i = 0; i < 4; ++i)
        SetPoint(i + 1, moved[static_cast<std::size_t>(i)]);
    FreeRegion();
    FChanged = true;
}

// --- user-drawn rectangle ---

const TFigureClass& TUserRectangle::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TUserRectangle>(QStringLiteral("TUserRectangle"),
                                                         static_cast<int>(TShapeKind::Quad));
        c.CreateRubber = &TRectangle::CreateRectangleRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            std::unique_ptr<TFigure> rectangle =
                CommitRectangle(TUserRectangle::StaticClass(), document, layer, rubber);
            // Without a document the rectangle keeps the name it already had.
            if (rectangle && document) rectangle->FCName = document->UserFigureName();
            return rectangle;
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TUserRectangle::Class() const {
    return StaticClass();
}

QString TUserRectangle::GetTypeName() const {
    return QStringLiteral("UserRectangle");
}

void TUserRectangle::Draw(TFigureEngine& engine, bool grayed) {
    // The rectangle's own drawing runs only when the application does not take it over.
    if (!OfferUserDraw(engine, grayed)) TRectangle::Draw(engine, grayed);
}

bool TUserRectangle::HitTest(double x, double y) {
    // An answer from the application wins; with no value the rectangle's own hit test decides.
    if (const std::optional<bool> decided = OfferUserHitTest(x, y)) return *decided;
    return TRectangle::HitTest(x, y);
}
