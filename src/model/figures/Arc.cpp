/*
 * Implements the circular arc figure. TRoundArc holds the style, angle bookkeeping, tagged
 * properties and popup menu of round arcs; TArc adds a centre (P1), a radius and two angles whose
 * end points are stored as P2 and P3. The angles lead: geometry changes go through
 * ArcGeometryChanged, which normalises them, rewrites P2 and P3, drops the hit region, marks the
 * figure changed and rebuilds owned dimensions. PrepareArc runs first in most entry points and,
 * while both angles are still 0, recovers them from P2 and P3. TUserArc wraps TArc and lets user
 * drawing and hit testing go first.
 */
#include "model/figures/Arc.h"

#include "model/PopupMenu.h"
#include "model/figures/FigureConstants.h"
#include "model/figures/FigureCopy.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Line.h"
#include "model/figures/ModPoint.h"
#include "model/figures/RoundAttributes.h"
#include "model/figures/RoundCreation.h"
#include "model/geometry/Bezier.h"
#include "model/geometry/Geometry.h"
#include "model/io/RoundTags.h"

#include <cmath>
#include <numbers>
#include <utility>

using namespace FigureValues;

// --- TRoundArc ---

void TRoundArc::SetArcStyle(TArcStyle style) {
    // The style changes only outline and fill, not the points, so the points are not rebuilt.
    FArcStyle = style;
    FreeRegion();
    FChanged = true;
}

void TRoundArc::SetArcAngles(double start, double end) {
    FStartAngle = start;
    FEndAngle = end;
    ArcGeometryChanged();
}

void TRoundArc::InvertArc() {
    // Swapping the angles selects the complementary arc: start 0 and end π/2 become start π/2 and
    // end 0, the other three quarters.
    std::swap(FStartAngle, FEndAngle);
    ArcGeometryChanged();
}

bool TRoundArc::ContainsAngle(double angle) const { return AngleOnArc(FStartAngle, FEndAngle, angle); }

double TRoundArc::MiddleArcAngle() const { return MiddleAngle(FStartAngle, FEndAngle); }

void TRoundArc::PrepareArc() {
    // Acts only while both angles are still 0, as Initialize leaves them, and at least three
    // points exist.
    if (FStartAngle != 0 || FEndAngle != 0 || static_cast<int>(FPoints.size()) < 3) return;
    // Points the angles put there themselves say nothing new (and measuring
    // them again would add the rounding of their 4 decimals).
    const TDoublePoint expected = ArcEndPoint(0);
    const TDoublePoint start = GetPoint(2), end = GetPoint(3);
    // When P2 and P3 both equal the end point at angle 0, the angles really are 0 and are kept.
    if (start.X == expected.X && start.Y == expected.Y && end.X == expected.X && end.Y == expected.Y) return;
    // Otherwise the angles are taken from P2 and P3.
    TakeAnglesFromPoints();
}

void TRoundArc::SyncArcPoints() {
    // NormalAngle brings both angles into its normal range, and P2 and P3 are rebuilt from the
    // normalised values.
    FStartAngle = NormalAngle(FStartAngle);
    FEndAngle = NormalAngle(FEndAngle);
    UpdateArcPoints();
}

void TRoundArc::ArcGeometryChanged() {
    SyncArcPoints();
    FreeRegion();
    FChanged = true;
    // The base transformations rebuilt them before the angles followed.
    RebuildDimensionsIfAny();
}

void TRoundArc::AddSizedHandle(std::uint8_t kind, int index, const TDoublePoint& p, double size, TColor color,
                               std::uint8_t shape) {
    // When NewHandle returns null, nothing is sized.
    if (TModPoint* handle = NewHandle(kind, index, p.X, p.Y, color, shape)) handle->Size = size;
}

bool TRoundArc::SetArcProperty(const TTaggedItem& item) {
    switch (item.Kind) {
    case TTagPayload::Byte:
        // Byte 0xFF stands for brush style -1; other bytes are stored as they are. The arc style
        // is clamped into TArcStyle's range.
        if (item.Tag == RoundTags::kBrushStyle) FBrushStyle = item.AsByte() == 0xFF ? -1 : item.AsByte();
        else if (item.Tag == RoundTags::kArcStyle) FArcStyle = ClampEnum<TArcStyle>(item.AsByte());
        else return false;
        return true;
    case TTagPayload::Int32:
        if (item.Tag != RoundTags::kBrushColor) return false;
        FBrushColor = item.AsInt();
        return true;
    case TTagPayload::Double:
        // The angles are taken raw; ReadExtra normalises them later through ArcGeometryChanged.
        if (item.Tag == RoundTags::kStartAngle) FStartAngle = item.AsDouble();
        else if (item.Tag == RoundTags::kEndAngle) FEndAngle = item.AsDouble();
        else return false;
        return true;
    default:
        return false;
    }
}

void TRoundArc::AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) {
    // FPopupTag remembers the first tag, so PopupItemClicked can map a tag back by its offset.
    FPopupTag = nextTag;
    menu.AddItem(QStringLiteral("Bogen öffnen"), nextTag + 0, FArcStyle == TArcStyle::asOpen);
    menu.AddItem(QStringLiteral("Pie Arc"), nextTag + 1, FArcStyle == TArcStyle::asPie);
    menu.AddItem(QStringLiteral("fmChordArc"), nextTag + 2, FArcStyle == TArcStyle::asChord);
    menu.AddItem(QStringLiteral("Bogen invertieren"), nextTag + 3);
    // Advances by kPopupItemCount; the four items use offsets 0 to 3.
    nextTag += kPopupItemCount;
}

void TRoundArc::PopupItemClicked(int tag) {
    // Tags outside offsets 0 to 3 are ignored.
    switch (tag - FPopupTag) {
    case 0: SetArcStyle(TArcStyle::asOpen); break;
    case 1: SetArcStyle(TArcStyle::asPie); break;
    case 2: SetArcStyle(TArcStyle::asChord); break;
    case 3: InvertArc(); break;
    default: break;
    }
}

// --- TArc: class ---

const TFigureClass& TArc::StaticClass() {
    // Built once on first use; the commit hook passes TArc's own class record.
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TArc>(QStringLiteral("TArc"), static_cast<int>(TShapeKind::Custom));
        c.CreateRubber = &TArc::CreateArcRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            return CommitArc(TArc::StaticClass(), document, layer, rubber);
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TArc::Class() const { return StaticClass(); }

std::unique_ptr<TArc> TArc::Create(TLayer* layer, TFigureDocument* document, bool persistent,
                                   const TDoublePoint& centre, double radius, double startAngle, double endAngle,
                                   TArcStyle style, int penWidth, TColor penColor, int penStyle, TColor brushColor,
                                   int brushStyle) {
    std::unique_ptr<TArc> arc = As<TArc>(NewFigure(StaticClass(), layer, document, persistent));
    arc->FPenWidth = penWidth;
    arc->FPenColor = penColor;
    arc->FPenStyle = penStyle;
    arc->FBrushColor = brushColor;
    arc->FBrushStyle = brushStyle;
    arc->FArcStyle = style;
    arc->SetArc(centre, radius, startAngle, endAngle);
    // FOrgPoints is set from the finished points.
    arc->FOrgPoints = arc->FPoints;
    return arc;
}

void TArc::SetArc(const TDoublePoint& centre, double radius, double startAngle, double endAngle) {
    SetPoint(1, centre);
    // A negative radius is stored as its absolute value.
    FRadius = std::abs(radius);
    SetArcAngles(startAngle, endAngle);
}

TDoublePoint TArc::ArcEndPoint(double angle) const {
    const double r = std::abs(FRadius);
    // TruncPoint4 cuts the end point to 4 decimals, which is why PrepareArc compares the points
    // against this same call.
    return TruncPoint4(EllipsePoint(Centre(), r, r, 0, angle));
}

void TArc::UpdateArcPoints() {
    SetPoint(2, ArcEndPoint(FStartAngle));
    SetPoint(3, ArcEndPoint(FEndAngle));
}

void TArc::TakeAnglesFromPoints() {
    const TDoublePoint c = Centre();
    // The angles are measured about the centre P1 from the stored end points.
    FStartAngle = AngleOf(c, GetPoint(2));
    FEndAngle = AngleOf(c, GetPoint(3));
}

void TArc::Initialize() {
    TRoundArc::Initialize();
    FPointCount = 3;
    FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    FArcStyle = TArcStyle::asOpen;
    FStartAngle = 0;
    // Both angles at 0 is the state PrepareArc looks for.
    FEndAngle = 0;
}

QString TArc::GetTypeName() const { return QStringLiteral("Arc"); }

// --- drawing ---

TDoublePointArr TArc::BuildArcPath() const {
    const double r = std::abs(FRadius);
    // Using the radius on both axes with no rotation makes the ellipse path a circle.
    return ArcBezierPath(Centre(), FStartAngle, FEndAngle, r, r, 0, FArcStyle);
}

void TArc::Draw(TFigureEngine& engine, bool grayed) {
    // PrepareArc and SyncArcPoints run before every draw, so P2 and P3 match the angles that are
    // drawn.
    PrepareArc();
    // The drawn end points are the stored points 2 and 3.
    SyncArcPoints();
    // A zero radius draws nothing.
    if (!(FRadius != 0)) return;
    // Only pie and chord arcs are closed, and only they are filled.
    const bool closed = FArcStyle != TArcStyle::asOpen;
    const TBrushStyle fill = closed ? RoundFillStyle(*this) : TBrushStyle::bsClear;
    // Rubber-band arcs draw in XOR, so drawing them a second time erases them.
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    engine.DrawBezierPath(BuildArcPath(), kArrowHalfWidth, kArrowLength, RowStyle(), &FRegion, nullptr, FInCombined,
                          closed, fill, RoundBrushColor(*this, grayed), PenStyle(), FPenWidth,
                          RoundPenColor(*this, grayed));
}

// --- geometry ---

bool TArc::HitTest(double x, double y) {
    PrepareArc();
    // The base test comes first, then the circle outline within the arc's angles.
    if (TFigure::HitTest(x, y)) return true;
    const TDoublePoint c = Centre();
    const TDoublePoint p = DoublePoint(x, y);
    const double r = std::abs(FRadius);
    // A point on the circle counts only when its angle lies on the arc.
    if (HitCircle(r, c, p) && ContainsAngle(AngleOf(c, p))) return true;
    // The straight edges of pie and chord arcs.
    if (FArcStyle != TArcStyle::asOpen && r > 0 && HitEllipseArc(c, FStartAngle, FEndAngle, FArcStyle, r, r, p))
        return true;
    // The filled area counts only for filled arcs that are pie or chord arcs, or open full turns.
    if (RoundHasNoFill(*this) || (FArcStyle == TArcStyle::asOpen && !IsFullTurn())) return false;
    return HitRegion(x, y);
}

void TArc::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    const double r = std::abs(FRadius);
    const TDoubleRect b = ArcBounds(Centre(), FStartAngle, FEndAngle, FArcStyle, r, r);
    // maxY takes Bottom and minY takes Top.
    maxX = b.Right;
    maxY = b.Bottom;
    minX = b.Left;
    minY = b.Top;
}

void TArc::Rotate(const TDoublePoint& centre, double angle) {
    PrepareArc();
    // Each rotation starts from the current points, so the angles turn by angle.
    FChanged = true;
    TFigure::Rotate(centre, angle);
    // The base call turns the points; the angles turn by the same amount, and ArcGeometryChanged
    // rebuilds P2 and P3 from them.
    FStartAngle += angle;
    FEndAngle += angle;
    ArcGeometryChanged();
}

void TArc::Mirror(const TDoublePoint& a, const TDoublePoint& b) {
    PrepareArc();
    TFigure::Mirror(a, b);
    // The mirrored angles, then inverted: the arc keeps running counter-clockwise.
    const double axis = 2 * MirrorAxisAngle(a, b);
    // Example: with axis angle 0 (mirror in the X axis), start π/6 and end π/2 become start −π/2
    // and end −π/6, still counter-clockwise.
    const double start = axis - FEndAngle;
    const double end = axis - FStartAngle;
    FStartAngle = start;
    FEndAngle = end;
    ArcGeometryChanged();
}

void TArc::Scale(const TDoublePoint& origin, double sx, double sy) {
    PrepareArc();
    const TDoublePoint c = Centre();
    const double r = std::abs(FRadius);
    // The end points are taken before the base scale, at full precision rather than from the
    // truncated P2 and P3.
    const TDoublePoint start = EllipsePoint(c, r, r, 0, FStartAngle);
    const TDoublePoint end = EllipsePoint(c, r, r, 0, FEndAngle);
    // A full turn is remembered, so scaling cannot give it start and end angles that differ.
    const bool full = IsFullTurn();
    TFigure::Scale(origin, sx, sy);
    // The radius is made non-negative again after the base scale.
    FRadius = std::abs(FRadius);
    // The angles of the scaled end points; a negative factor mirrors the arc,
    // which then runs the other way round.
    const TDoublePoint centre = Centre();
    FStartAngle = AngleOf(centre, ScalePoint(origin, start, sx, sy));
    FEndAngle = full ? FStartAngle : AngleOf(centre, ScalePoint(origin, end, sx, sy));
    // Example: sx = −1, sy = 1 flips left and right, so the scaled start becomes the end.
    if (sx * sy < 0) std::swap(FStartAngle, FEndAngle);
    ArcGeometryChanged();
}

void TArc::ApplyZeroOrigin(TVertZero vertZero, THorzZero horzZero) {
    // Without a document nothing changes, not even the points.
    if (!FDrawing) return;
    PrepareArc();
    // The flips are worked out before the base call, comparing the requested origin with the
    // figure's current one.
    const bool flipY = static_cast<std::uint8_t>(vertZero) != FVertZero;
    const bool flipX = static_cast<std::uint8_t>(horzZero) != FHorzZero;
    TFigure::ApplyZeroOrigin(vertZero, horzZero);
    if (flipY) {
        // A vertical flip takes 2π − a and swaps the angles: start 0 and end π/2 become start 3π/2
        // and end 2π.
        FStartAngle = 2 * Pi - FStartAngle;
        FEndAngle = 2 * Pi - FEndAngle;
        std::swap(FStartAngle, FEndAngle);
    }
    if (flipX) {
        // A horizontal flip takes π − a and also swaps, which keeps the counter-clockwise
        // direction.
        FStartAngle = Pi - FStartAngle;
        FEndAngle = Pi - FEndAngle;
        std::swap(FStartAngle, FEndAngle);
    }
    ArcGeometryChanged();
}

// --- handles ---

void TArc::AddHandles() {
    PrepareArc();
    SyncArcPoints();
    const TDoublePoint c = Centre();
    const double r = std::abs(FRadius);
    // A zero-radius arc gets only the radius handle, at the centre, so the radius can be pulled
    // out again.
    if (r == 0) {
        AddSizedHandle(kArcHandleKind, 4, DoublePoint(c.X + r, c.Y), 2, kHandleRed, HandleShape::RotateArrow);
        return;
    }
    AddSizedHandle(kCentreHandleKind, 1, c, 3, kHandleBlue, kPlusShape);
    AddSizedHandle(kArcHandleKind, 2, GetPoint(2), 3, kHandleBlue, HandleShape::Square);
    AddSizedHandle(kArcHandleKind, 3, GetPoint(3), 3, kHandleBlue, HandleShape::Square);
    // The radius handle sits on the arc at its middle angle.
    AddSizedHandle(kArcHandleKind, 4, EllipsePoint(c, r, r, 0, MiddleArcAngle()), 2, kHandleRed,
                   HandleShape::RotateArrow);
}

void TArc::DragHandle(TArc& target, const TModPoint& handle, double x, double y) {
    // Any other kind, the centre handle included, changes nothing here.
    if (handle.Kind != kArcHandleKind) return;
    const TDoublePoint c = target.Centre();
    const TDoublePoint mouse = DoublePoint(x, y);
    switch (handle.Index) {
    case 2: target.FStartAngle = AngleOf(c, mouse); break;
    case 3: target.FEndAngle = AngleOf(c, mouse); break;
    // Index 4 sets the radius to the pointer's distance from the centre.
    case 4: target.FRadius = std::hypot(x - c.X, y - c.Y); break;
    default: return;
    }
    target.ArcGeometryChanged();
}

std::unique_ptr<TFigure> TArc::CreateGhost() const {
    // The ghost gets the same style and arc, so the drag preview starts from the current shape.
    return MakeGhost<TArc>(*this, [this](TArc& ghost) {
        ghost.FArcStyle = FArcStyle;
        ghost.SetArc(Centre(), FRadius, FStartAngle, FEndAngle);
    });
}

void TArc::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    auto* target = dynamic_cast<TArc*>(ghost);
    // The ghost must be a TArc other than this figure.
    if (!handle || !target || ghost == this) return;
    DragHandle(*target, *handle, x, y);
}

void TArc::ApplyDrag(TModPoint* handle, int, double x, double y, TFigure*) {
    if (!handle) return;
    // PrepareArc runs first, so a drag on an arc still holding 0 angles starts from its points.
    PrepareArc();
    DragHandle(*this, *handle, x, y);
    FreeRegion();
    FChanged = true;
}

// --- derived figures ---

std::unique_ptr<TArc> TArc::SameKindOfArc() const {
    // A new arc in the same layer and document, with the round attributes and style copied; the
    // caller's SetArc sets points and angles.
    std::unique_ptr<TArc> arc = As<TArc>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyRoundAttributes(*this, *arc);
    arc->FArcStyle = FArcStyle;
    return arc;
}

std::unique_ptr<TFigure> TArc::CreateOffsetFigure(double distance) {
    PrepareArc();
    // The side depends on the vertical zero: with the top zero a positive distance shrinks the
    // radius, otherwise it grows it. Example: radius 10, distance 2 and the top zero give radius
    // 8.
    const double s = FVertZero == static_cast<std::uint8_t>(TVertZero::vzTop) ? distance : -distance;
    const double radius = std::abs(FRadius) - s;
    // A resulting radius of zero or less gives no figure.
    if (!(radius > 0)) return nullptr;
    std::unique_ptr<TArc> arc = SameKindOfArc();
    arc->SetArc(Centre(), radius, FStartAngle, FEndAngle);
    arc->FOrgPoints = arc->FPoints;
    return arc;
}

std::unique_ptr<TFigure> TArc::ConvertToBezier() {
    PrepareArc();
    const double r = std::abs(FRadius);
    if (!(r > 0)) return nullptr;
    // Always the open style, so a pie or chord arc converts to its curved edge only.
    const TDoublePointArr points = ArcBezierPath(Centre(), FStartAngle, FEndAngle, r, r, 0, TArcStyle::asOpen);
    if (points.empty()) return nullptr;
    return MakeBezierPolyline(points, *this, false);
}

bool TArc::IntersectLine(const TDoublePoint& a, const TDoublePoint& b, TDoublePointArr& points) {
    PrepareArc();
    const TDoublePoint c = Centre();
    const double r = std::abs(FRadius);
    bool found = false;
    for (const TDoublePoint& p : SegmentEllipseCrossings(c, r, r, 0, a, b)) {
        // Crossings with the full circle are kept only when their angle lies on the arc.
        if (!ContainsAngle(AngleOf(c, p))) continue;
        points.push_back(p);
        found = true;
    }
    return found;
}

bool TArc::SplitAtPoint(const TDoublePoint& p, std::vector<TFigure*>& list) {
    PrepareArc();
    SyncArcPoints();
    const TDoublePoint c = Centre();
    const double r = std::abs(FRadius);
    // The point must lie on the circle within kRoundSplitTolerance.
    if (!(r > 0) || !PointOnEllipse(c, r, r, 0, p, kRoundSplitTolerance)) return false;
    const double angle = AngleOf(c, p);
    if (!ContainsAngle(angle)) return false;
    // A cut at an end would leave a piece without length.
    if (SamePoint(p, GetPoint(2)) || SamePoint(p, GetPoint(3))) return false;
    std::unique_ptr<TArc> first = SameKindOfArc();
    // Both pieces share the centre and radius and meet at the cut angle.
    first->SetArc(c, r, FStartAngle, angle);
    first->FOrgPoints = first->FPoints;
    std::unique_ptr<TArc> second = SameKindOfArc();
    second->SetArc(c, r, angle, FEndAngle);
    second->FOrgPoints = second->FPoints;
    // The list receives raw pointers released from the unique pointers, so whoever holds the list
    // owns the pieces.
    list.push_back(first.release());
    list.push_back(second.release());
    return true;
}

std::unique_ptr<TFigure> TArc::Clone() const {
    std::unique_ptr<TArc> copy = As<TArc>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyFigureState(*this, *copy);
    copy->FArcStyle = FArcStyle;
    copy->FStartAngle = FStartAngle;
    copy->FEndAngle = FEndAngle;
    // Owned dimensions are built fresh for the copy.
    if (copy->FHasDimensions) copy->CreateDimensions();
    return copy;
}

// --- persistence ---

void TArc::SetProperty(const TTaggedItem& item) {
    if (SetArcProperty(item)) return;
    // The legacy integer radius is in tenths: 125 reads as 12.5.
    if (item.Kind == TTagPayload::Int32 && item.Tag == RoundTags::kLegacyRadius) FRadius = item.AsInt() / 10.0;
    else if (item.Kind == TTagPayload::Double && item.Tag == RoundTags::kArcRadius) FRadius = item.AsDouble();
}

void TArc::ReadExtra(TStream& stream) {
    TFigure::ReadExtra(stream);
    // Three points must exist before PrepareArc can read P2 and P3.
    SetPointCount(3);
    PrepareArc();
    FRadius = std::abs(FRadius);
    ArcGeometryChanged();
}

void TArc::SaveToStream(TStream& stream) const {
    TFigure::SaveToStream(stream);
    // Brush style -1 is written as the byte 0xFF, which SetArcProperty maps back to -1.
    WriteTaggedByte(RoundTags::kBrushStyle, stream, static_cast<std::uint8_t>(FBrushStyle));
    WriteTaggedByte(RoundTags::kArcStyle, stream, static_cast<std::uint8_t>(FArcStyle));
    WriteTaggedInt(RoundTags::kBrushColor, stream, FBrushColor);
    // The radius is written as a double under kArcRadius, never in the legacy integer form.
    WriteTaggedDouble(RoundTags::kArcRadius, stream, FRadius);
    WriteTaggedDouble(RoundTags::kStartAngle, stream, FStartAngle);
    WriteTaggedDouble(RoundTags::kEndAngle, stream, FEndAngle);
}

// --- interactive creation ---

std::unique_ptr<TFigure> TArc::CreateArcRubber(const TFigureClass&, double x, double y) {
    // The rubber starts as a zero-radius arc at the pointer.
    return MakeRubber<TArc>([x, y](TArc& rubber) { rubber.SetArc(DoublePoint(x, y), 0, 0, 0); });
}

std::unique_ptr<TFigure> TArc::CommitArc(const TFigureClass& cls, TFigureDocument* document, TLayer* layer,
                                         TFigure* rubber) {
    const auto* source = dynamic_cast<const TArc*>(rubber);
    if (!source) return nullptr;
    return CommitFigure<TArc>(cls, document, layer, [source](TArc& arc, const TFigureDefaults& defaults) {
        arc.FArcStyle = defaults.ArcStyle;
        // The style comes from the defaults, the geometry from the rubber.
        arc.SetArc(source->Centre(), source->FRadius, source->FStartAngle, source->FEndAngle);
    });
}

void TArc::RubberMove(int clickNo, double x, double y) {
    const TDoublePoint c = Centre();
    const double angle = AngleOf(c, DoublePoint(x, y));
    if (clickNo == 1) {
        // At this stage the pointer sets the radius and both angles, which are equal.
        FRadius = std::hypot(x - c.X, y - c.Y);
        FStartAngle = FEndAngle = angle;
    } else if (clickNo == 2) {
        FEndAngle = angle;
    } else {
        return;
    }
    ArcGeometryChanged();
}

bool TArc::RubberClick(int clickNo, double x, double y) {
    // The first click only fixes the centre. Click 2 fixes the radius and start angle; click 3
    // fixes the end angle and completes the arc.
    if (clickNo < 2) return false;
    // clickNo − 1 maps the click to the RubberMove stage it ends.
    RubberMove(clickNo - 1, x, y);
    return clickNo >= 3;
}

// --- user-drawn arc ---

const TFigureClass& TUserArc::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TUserArc>(QStringLiteral("TUserArc"), static_cast<int>(TShapeKind::Custom));
        c.CreateRubber = &TArc::CreateArcRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            std::unique_ptr<TFigure> arc = CommitArc(TUserArc::StaticClass(), document, layer, rubber);
            // The committed user arc takes its name from the document.
            if (arc && document) arc->FCName = document->UserFigureName();
            return arc;
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TUserArc::Class() const { return StaticClass(); }

QString TUserArc::GetTypeName() const { return QStringLiteral("UserArc"); }

void TUserArc::Draw(TFigureEngine& engine, bool grayed) {
    // TArc::Draw runs only when the user drawing declines.
    if (!OfferUserDraw(engine, grayed)) TArc::Draw(engine, grayed);
}

bool TUserArc::HitTest(double x, double y) {
    // A decided result from the user hit test wins; otherwise TArc's test runs.
    if (const std::optional<bool> decided = OfferUserHitTest(x, y)) return *decided;
    return TArc::HitTest(x, y);
}
