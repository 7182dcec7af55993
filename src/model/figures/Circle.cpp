/*
 * Models a circle as point 1 (the centre) plus FRadius; TUserCircle first lets the application
 * draw and hit-test it. The class record ties interactive creation together: the rubber starts at
 * the first click with radius 0, RubberMove and RubberClick set the radius to the mouse's distance
 * from the centre, and Commit copies centre and radius into a new figure of the given class.
 * Uneven scaling swaps the circle for an ellipse through the document, splitting yields a
 * full-turn arc, and offset and Bézier conversion build new figures. Most reads take the absolute
 * radius, because records store it as given.
 */
#include "model/figures/Circle.h"

#include "model/figures/Arc.h"
#include "model/figures/Ellipse.h"
#include "model/figures/FigureConstants.h"
#include "model/figures/FigureCopy.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Line.h"
#include "model/figures/ModPoint.h"
#include "model/figures/Pattern.h"
#include "model/figures/RoundAttributes.h"
#include "model/figures/RoundCreation.h"
#include "model/geometry/Bezier.h"
#include "model/geometry/Geometry.h"
#include "model/io/RoundTags.h"

#include <cmath>
#include <numbers>

using namespace FigureValues;

namespace {
// Colour and size of the centre marker that DrawExtras adds.
constexpr TColor kCentreMarkRed = 0x0000FF;
constexpr double kCentreMarkSize = 3.0;
} // namespace

// --- class ---

const TFigureClass& TCircle::StaticClass() {
    // Built once; the record carries the rubber factory and the commit hook used for interactive
    // creation.
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TCircle>(QStringLiteral("TCircle"), static_cast<int>(TShapeKind::Circle));
        c.CreateRubber = &TCircle::CreateCircleRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            // Passing TCircle's own class makes the committed figure a plain circle; TUserCircle
            // registers its own record.
            return CommitCircle(TCircle::StaticClass(), document, layer, rubber);
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TCircle::Class() const { return StaticClass(); }

std::unique_ptr<TCircle> TCircle::Create(TLayer* layer, TFigureDocument* document, bool persistent,
                                         const TDoublePoint& centre, double radius, int penWidth, TColor penColor,
                                         int penStyle, TColor brushColor, int brushStyle) {
    std::unique_ptr<TCircle> circle = As<TCircle>(NewFigure(StaticClass(), layer, document, persistent));
    circle->FPenWidth = penWidth;
    circle->FPenColor = penColor;
    circle->FPenStyle = penStyle;
    circle->FBrushColor = brushColor;
    circle->FBrushStyle = brushStyle;
    // The original points are captured only after SetCircle has placed the centre.
    circle->SetCircle(centre, radius);
    circle->FOrgPoints = circle->FPoints;
    return circle;
}

void TCircle::SetCircle(const TDoublePoint& centre, double radius) {
    SetPoint(1, centre);
    // The radius is kept as a magnitude, e.g. -5 becomes 5; the region is dropped so the next draw
    // rebuilds it, and any dimensions follow the new size.
    FRadius = std::abs(radius);
    FreeRegion();
    RebuildDimensionsIfAny();
}

void TCircle::Initialize() {
    TFigure::Initialize();
    // One point, the centre, and an unfilled interior unless a brush style is set later.
    FPointCount = 1;
    FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
}

QString TCircle::GetTypeName() const { return QStringLiteral("Circle"); }

// Virtual, so the same scaling and splitting code makes user ellipses and user arcs for
// TUserCircle.
const TFigureClass& TCircle::EllipseClass() const { return TEllipse::StaticClass(); }
const TFigureClass& TCircle::ArcClass() const { return TArc::StaticClass(); }

// --- drawing ---

void TCircle::Draw(TFigureEngine& engine, bool grayed) {
    // A circle without size draws nothing.
    if (!(FRadius != 0)) return;
    // Non-persistent figures such as rubbers and ghosts draw with an XOR pen, so drawing them
    // again erases them.
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    engine.PaintCircle(Centre(), std::abs(FRadius), RoundPenColor(*this, grayed), PenStyle(), FPenWidth,
                       RoundFillStyle(*this), RoundBrushColor(*this, grayed), FRegion);
}

void TCircle::DrawExtras(TFigureEngine& engine) {
    TFigure::DrawExtras(engine);
    engine.DrawMarker(HandleShape::Square, kCentreMarkRed, false, kCentreMarkSize, Centre());
}

// --- geometry ---

bool TCircle::HitTest(double x, double y) {
    // Order matters: a cached region hit wins first, then the outline, and the interior counts
    // only when the circle has a fill.
    if (FRegionHit && HitRegion(x, y)) return true;
    if (HitCircle(FRadius, Centre(), DoublePoint(x, y))) return true;
    return !RoundHasNoFill(*this) && HitRegion(x, y);
}

void TCircle::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    const TDoublePoint c = Centre();
    const double r = std::abs(FRadius);
    // Example: centre (10, 5) with stored radius -3 gives max (13, 8) and min (7, 2).
    maxX = c.X + r;
    maxY = c.Y + r;
    minX = c.X - r;
    minY = c.Y - r;
}

void TCircle::Scale(const TDoublePoint& origin, double sx, double sy) {
    // E.g. sx 2, sy 1: an ellipse with both radii r is scaled instead and takes the circle's
    // place; equal magnitudes, no document or a refused replacement scale the circle itself.
    if (std::abs(sx) != std::abs(sy) && FDrawing) {
        // Uneven factors make an ellipse of it, in the circle's place.
        std::unique_ptr<TEllipse> ellipse = As<TEllipse>(NewFigure(EllipseClass(), FLayer, FDrawing, true));
        CopyRoundAttributes(*this, *ellipse);
        const double r = std::abs(FRadius);
        ellipse->SetEllipse(Centre(), r, r, 0);
        ellipse->FOrgPoints = ellipse->FPoints;
        ellipse->Scale(origin, sx, sy);
        // The document keeps this circle alive for undo; nothing here may change it.
        if (FDrawing->ReplaceFigure(this, std::move(ellipse))) return;
    }
    TFigure::Scale(origin, sx, sy);
    // Whatever the base scaling leaves in the radius is made non-negative again.
    FRadius = std::abs(FRadius);
}

std::unique_ptr<TFigure> TCircle::CreateOffsetFigure(double distance) {
    // The offset side depends on the vertical zero: with a top zero, radius 10 and distance 2 give
    // 8, otherwise 12; a result of 0 or less gives no figure.
    const double s = FVertZero == static_cast<std::uint8_t>(TVertZero::vzTop) ? distance : -distance;
    const double radius = std::abs(FRadius) - s;
    if (!(radius > 0)) return nullptr;
    std::unique_ptr<TCircle> circle = As<TCircle>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyRoundAttributes(*this, *circle);
    circle->SetCircle(Centre(), radius);
    circle->FOrgPoints = circle->FPoints;
    return circle;
}

std::unique_ptr<TFigure> TCircle::ConvertToBezier() {
    const double r = std::abs(FRadius);
    // A circle without size has no curve to convert; otherwise one whole turn is turned into
    // Bézier points.
    if (!(r > 0)) return nullptr;
    const TDoublePoint c = Centre();
    TDoublePointArr points;
    for (const T2DPoint& q : EllipseArcToBezier(2 * std::numbers::pi, 0, r, r, 0, c.X, c.Y))
        points.push_back(DoublePoint(q.X, q.Y));
    return MakeBezierPolyline(points, *this, true);
}

void TCircle::CollectVectors(std::vector<TVectorObject>& list, const TDoublePoint& origin) {
    const TDoublePoint c = Centre();
    // The vector record holds the centre relative to origin and the radius as the X of its second
    // point.
    list.push_back(
        {TVectorObject::Circle, {DoublePoint(c.X - origin.X, c.Y - origin.Y), DoublePoint(std::abs(FRadius), 0)}});
}

bool TCircle::IntersectLine(const TDoublePoint& a, const TDoublePoint& b, TDoublePointArr& points) {
    const double r = std::abs(FRadius);
    // Crossings are appended, so points already in the list are kept.
    const TDoublePointArr crossings = SegmentEllipseCrossings(Centre(), r, r, 0, a, b);
    points.insert(points.end(), crossings.begin(), crossings.end());
    return !crossings.empty();
}

bool TCircle::SplitAtPoint(const TDoublePoint& p, std::vector<TFigure*>& list) {
    const double r = std::abs(FRadius);
    const TDoublePoint c = Centre();
    // Only a point within the split tolerance of the outline splits the circle; equal start and
    // end angles make the arc a full turn starting and ending at p.
    if (!(r > 0) || !PointOnEllipse(c, r, r, 0, p, kRoundSplitTolerance)) return false;
    // One arc from p all the way round to p.
    const double angle = AngleOf(c, p);
    std::unique_ptr<TArc> arc = As<TArc>(NewFigure(ArcClass(), FLayer, FDrawing, true));
    CopyRoundAttributes(*this, *arc);
    arc->FArcStyle = TArcStyle::asOpen;
    arc->SetArc(c, r, angle, angle);
    arc->FOrgPoints = arc->FPoints;
    // The list takes ownership through a raw pointer.
    list.push_back(arc.release());
    return true;
}

std::unique_ptr<TFigure> TCircle::Clone() const {
    std::unique_ptr<TFigure> copy = NewFigure(Class(), FLayer, FDrawing, true);
    CopyFigureState(*this, *copy);
    // The copy builds its own dimensions rather than sharing the source's.
    if (copy->FHasDimensions) copy->CreateDimensions();
    return copy;
}

// --- dragging ---

std::unique_ptr<TFigure> TCircle::CreateGhost() const {
    // The ghost carries the signed radius, which ApplyDrag later reads back as a magnitude.
    return MakeGhost<TCircle>(*this, [this](TCircle& ghost) { ghost.SetCircle(Centre(), FRadius); });
}

void TCircle::ApplyDrag(TModPoint* handle, int, double x, double y, TFigure* ghost) {
    if (!handle) return;
    // The ghost followed the mouse with its radius (base GhostDrag).
    FRadius = ghost ? std::abs(ghost->FRadius) : std::hypot(x - Centre().X, y - Centre().Y);
    FreeRegion();
    FChanged = true;
}

// --- persistence ---

void TCircle::SetProperty(const TTaggedItem& item) {
    switch (item.Kind) {
    case TTagPayload::Byte:
        // Byte 0xFF is read as brush style -1; SaveToStream writes -1 back as 0xFF, so the value
        // survives a round trip.
        if (item.Tag == RoundTags::kBrushStyle) FBrushStyle = item.AsByte() == 0xFF ? -1 : item.AsByte();
        break;
    case TTagPayload::Int32:
        if (item.Tag == RoundTags::kBrushColor) FBrushColor = item.AsInt();
        else if (item.Tag == RoundTags::kLegacyRadius) FRadius = item.AsInt() / 10.0;
        break;
    case TTagPayload::Double:
        if (item.Tag == RoundTags::kCircleRadius) FRadius = item.AsDouble();
        break;
    default:
        break;
    }
}

void TCircle::SaveToStream(TStream& stream) const {
    TFigure::SaveToStream(stream);
    WriteTaggedByte(RoundTags::kBrushStyle, stream, static_cast<std::uint8_t>(FBrushStyle));
    WriteTaggedInt(RoundTags::kBrushColor, stream, FBrushColor);
    WriteTaggedDouble(RoundTags::kCircleRadius, stream, FRadius);
}

// --- interactive creation ---

std::unique_ptr<TFigure> TCircle::CreateCircleRubber(const TFigureClass&, double x, double y) {
    // The rubber starts at the first click with zero size, so Draw shows nothing until the mouse
    // moves.
    return MakeRubber<TCircle>([x, y](TCircle& rubber) { rubber.SetCircle(DoublePoint(x, y), 0); });
}

std::unique_ptr<TFigure> TCircle::CommitCircle(const TFigureClass& cls, TFigureDocument* document, TLayer* layer,
                                               TFigure* rubber) {
    // Without a rubber there is nothing to commit.
    if (!rubber) return nullptr;
    return CommitFigure<TCircle>(cls, document, layer, [rubber](TCircle& circle, const TFigureDefaults&) {
        circle.SetCircle(rubber->GetPoint(1), rubber->FRadius);
    });
}

void TCircle::RubberMove(int clickNo, double x, double y) {
    // Only while click 1 is pending does the radius follow the mouse.
    if (clickNo != 1) return;
    FRadius = std::hypot(x - Centre().X, y - Centre().Y);
    FreeRegion();
}

bool TCircle::RubberClick(int clickNo, double x, double y) {
    // The first click returns false so creation goes on; the second or any later click fixes the
    // radius and ends it.
    if (clickNo < 2) return false;
    FRadius = std::hypot(x - Centre().X, y - Centre().Y);
    FreeRegion();
    return true;
}

// --- user-drawn circle ---

const TFigureClass& TUserCircle::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TUserCircle>(QStringLiteral("TUserCircle"), static_cast<int>(TShapeKind::Circle));
        c.CreateRubber = &TCircle::CreateCircleRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            std::unique_ptr<TFigure> circle = CommitCircle(TUserCircle::StaticClass(), document, layer, rubber);
            // A user circle is named by the document only when both the circle and the document
            // exist.
            if (circle && document) circle->FCName = document->UserFigureName();
            return circle;
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TUserCircle::Class() const { return StaticClass(); }

QString TUserCircle::GetTypeName() const { return QStringLiteral("UserCircle"); }

const TFigureClass& TUserCircle::EllipseClass() const { return TUserEllipse::StaticClass(); }
const TFigureClass& TUserCircle::ArcClass() const { return TUserArc::StaticClass(); }

void TUserCircle::Draw(TFigureEngine& engine, bool grayed) {
    // The base drawing runs only when the application does not draw the circle itself.
    if (!OfferUserDraw(engine, grayed)) TCircle::Draw(engine, grayed);
}

bool TUserCircle::HitTest(double x, double y) {
    // An answer from the application wins; with none, the ordinary circle test decides.
    if (const std::optional<bool> decided = OfferUserHitTest(x, y)) return *decided;
    return TCircle::HitTest(x, y);
}
