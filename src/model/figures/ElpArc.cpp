/*
 * Implements an arc of a turned ellipse: point 1 is the centre, points 2 and 3 are the ends of the
 * arc, point 4 is the A axis end, and FStartAngle and FEndAngle are measured in the ellipse's own
 * frame, turned by FAngle. Because the sweep angles are frame angles, turning the frame turns the
 * arc without touching them, while mirroring negates and swaps them to keep the arc running
 * counter-clockwise. Most operations start with SyncAngle and PrepareArc, change the fields and
 * end with ArcGeometryChanged. Creation uses a rubber arc driven by RubberClick and RubberMove and
 * is finished by CommitElpArc.
 */
#include "model/figures/ElpArc.h"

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

// --- class ---

const TFigureClass& TElpArc::StaticClass() {
    // Built once on first use; the Commit lambda asks StaticClass again only when it runs.
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TElpArc>(QStringLiteral("TElpArc"), static_cast<int>(TShapeKind::Custom));
        c.CreateRubber = &TElpArc::CreateElpArcRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            return CommitElpArc(TElpArc::StaticClass(), document, layer, rubber);
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TElpArc::Class() const { return StaticClass(); }

std::unique_ptr<TElpArc> TElpArc::Create(TLayer* layer, TFigureDocument* document, bool persistent,
                                         const TDoublePoint& centre, double radiusA, double radiusB, double angle,
                                         double startAngle, double endAngle, TArcStyle style, int penWidth,
                                         TColor penColor, int penStyle, TColor brushColor, int brushStyle) {
    std::unique_ptr<TElpArc> arc = As<TElpArc>(NewFigure(StaticClass(), layer, document, persistent));
    arc->FPenWidth = penWidth;
    arc->FPenColor = penColor;
    arc->FPenStyle = penStyle;
    arc->FBrushColor = brushColor;
    arc->FBrushStyle = brushStyle;
    // The style is set before SetElpArc so the arc is built with it.
    arc->FArcStyle = style;
    arc->SetElpArc(centre, radiusA, radiusB, angle, startAngle, endAngle);
    // The original points are taken once all four exist.
    arc->FOrgPoints = arc->FPoints;
    return arc;
}

void TElpArc::SetElpArc(const TDoublePoint& centre, double radiusA, double radiusB, double angle, double startAngle,
                        double endAngle) {
    SetPoint(1, centre);
    // Negative radii are stored by their size; the sweep angles are handed on unchanged.
    FRadiusA = std::abs(radiusA);
    FRadiusB = std::abs(radiusB);
    FAngle = NormalAngle(angle);
    SetArcAngles(startAngle, endAngle);
}

void TElpArc::SyncAngle() {
    const TDoublePoint c = Centre();
    const TDoublePoint p = GetPoint(4);
    // Left unchanged with fewer than four points, or with point 4 on the centre, which gives no
    // direction.
    if (static_cast<int>(FPoints.size()) < 4 || (p.X == c.X && p.Y == c.Y)) return;
    // Point 4 where the angle puts it: nothing moved it.
    const TDoublePoint expected = AxisEndA();
    if (p.X == expected.X && p.Y == expected.Y) return;
    // Only FAngle follows point 4; the radii and the sweep angles stay, so the arc turns with the
    // frame.
    FAngle = AngleOf(c, p);
}

TDoublePoint TElpArc::AxisEndA() const {
    const TDoublePoint c = Centre();
    // Same axis ends as an ellipse: with centre (10, 10), FRadiusA 4 and FAngle 0 this gives (14,
    // 10).
    return DoublePoint(c.X + FRadiusA * std::cos(FAngle), c.Y + FRadiusA * std::sin(FAngle));
}

TDoublePoint TElpArc::AxisEndB() const {
    const TDoublePoint c = Centre();
    return DoublePoint(c.X - FRadiusB * std::sin(FAngle), c.Y + FRadiusB * std::cos(FAngle));
}

TDoublePoint TElpArc::AxisEndMinusA() const {
    const TDoublePoint c = Centre();
    return DoublePoint(c.X - FRadiusA * std::cos(FAngle), c.Y - FRadiusA * std::sin(FAngle));
}

TDoublePoint TElpArc::PointAtAngle(double angle) const {
    // The point of this ellipse at the given angle in its own frame.
    return EllipsePoint(Centre(), FRadiusA, FRadiusB, FAngle, angle);
}

void TElpArc::UpdateArcPoints() {
    // Normalised first so that point 4 and SyncAngle work from the same angle.
    FAngle = NormalAngle(FAngle);
    SetPoint(4, AxisEndA());
    // The end points are placed through ArcEndPoint, point 4 directly from AxisEndA.
    SetPoint(2, ArcEndPoint(FStartAngle));
    SetPoint(3, ArcEndPoint(FEndAngle));
}

TDoublePoint TElpArc::ArcEndPoint(double angle) const { return TruncPoint4(PointAtAngle(angle)); }

void TElpArc::TakeAnglesFromPoints() {
    const TDoublePoint c = Centre();
    // The inverse of placing the ends: reads both sweep angles back from points 2 and 3 in the
    // current frame.
    FStartAngle = FrameAngle(c, FAngle, GetPoint(2));
    FEndAngle = FrameAngle(c, FAngle, GetPoint(3));
}

void TElpArc::Initialize() {
    TRoundArc::Initialize();
    // Four points: the centre, the two arc ends and the A axis end.
    FPointCount = 4;
    FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    FArcStyle = TArcStyle::asOpen;
    FStartAngle = 0;
    FEndAngle = 0;
    FRadiusA = 0;
    FRadiusB = 0;
}

QString TElpArc::GetTypeName() const { return QStringLiteral("ElpArc"); }

// --- drawing ---

TDoublePointArr TElpArc::BuildArcPath() const {
    // Uses the arc's style, so pie and chord paths include their straight edges.
    return ArcBezierPath(Centre(), FStartAngle, FEndAngle, FRadiusA, FRadiusB, FAngle, FArcStyle);
}

void TElpArc::Draw(TFigureEngine& engine, bool grayed) {
    // Order matters: the angle comes from point 4 before the arc is prepared and its end points
    // are placed.
    SyncAngle();
    PrepareArc();
    SyncArcPoints();
    if (!(FRadiusA > 0) && !(FRadiusB > 0)) return;
    // Pie and chord arcs are closed, and so is an open one that goes all the way round.
    const bool closed = FArcStyle != TArcStyle::asOpen || IsFullTurn();
    // An unclosed open arc is never filled, whatever its brush.
    const TBrushStyle fill = closed ? RoundFillStyle(*this) : TBrushStyle::bsClear;
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    engine.DrawBezierPath(BuildArcPath(), kArrowHalfWidth, kArrowLength, RowStyle(), &FRegion, nullptr, FInCombined,
                          closed, fill, RoundBrushColor(*this, grayed), PenStyle(), FPenWidth,
                          RoundPenColor(*this, grayed));
}

// --- geometry ---

bool TElpArc::HitTest(double x, double y) {
    SyncAngle();
    PrepareArc();
    if (TFigure::HitTest(x, y)) return true;
    const TDoublePoint c = Centre();
    const TDoublePoint p = DoublePoint(x, y);
    // The outline counts only inside the swept angles.
    if (HitEllipse(FAngle, FRadiusA, FRadiusB, c, p) && ContainsAngle(FrameAngle(c, FAngle, p))) return true;
    // The straight edges of pie and chord arcs, tested in the ellipse's frame.
    if (FArcStyle != TArcStyle::asOpen && (FRadiusA > 0 || FRadiusB > 0) &&
        HitEllipseArc(c, FStartAngle, FEndAngle, FArcStyle, FRadiusA, FRadiusB, RotatePoint(c, p, -FAngle)))
        return true;
    // The inside counts only for a filled arc that is closed.
    if (RoundHasNoFill(*this) || (FArcStyle == TArcStyle::asOpen && !IsFullTurn())) return false;
    return HitRegion(x, y);
}

void TElpArc::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    const TDoubleRect b = ArcBounds(Centre(), FStartAngle, FEndAngle, FArcStyle, FRadiusA, FRadiusB, FAngle);
    maxX = b.Right;
    maxY = b.Bottom;
    minX = b.Left;
    minY = b.Top;
}

void TElpArc::Rotate(const TDoublePoint& centre, double angle) {
    SyncAngle();
    PrepareArc();
    // The frame turns with the figure; the angles in it stay.
    FChanged = true;
    TFigure::Rotate(centre, angle);
    // FAngle is shifted by the turn; the sweep angles in the frame stay as they are.
    FAngle += angle;
    ArcGeometryChanged();
}

void TElpArc::Mirror(const TDoublePoint& a, const TDoublePoint& b) {
    SyncAngle();
    PrepareArc();
    TFigure::Mirror(a, b);
    // The frame is mirrored: its angles change sign, and the arc is inverted
    // to keep running counter-clockwise.
    FAngle = 2 * MirrorAxisAngle(a, b) - FAngle;
    // Example: a sweep from 0 to π/2 becomes −π/2 to 0; the same piece, still counter-clockwise.
    const double start = -FEndAngle;
    const double end = -FStartAngle;
    FStartAngle = start;
    FEndAngle = end;
    ArcGeometryChanged();
}

void TElpArc::Scale(const TDoublePoint& origin, double sx, double sy) {
    SyncAngle();
    PrepareArc();
    // The end points are measured in the old frame before the points move.
    const TDoublePoint start = PointAtAngle(FStartAngle);
    const TDoublePoint end = PointAtAngle(FEndAngle);
    // Taken before scaling, since the sweep angles are rebuilt after it.
    const bool full = IsFullTurn();
    const double cosA = std::cos(FAngle), sinA = std::sin(FAngle);
    TFigure::Scale(origin, sx, sy);
    // The semi-axes and the angle from the scaled axis directions, as an ellipse does.
    const double ax = sx * cosA, ay = sy * sinA;
    const double bx = -sx * sinA, by = sy * cosA;
    FRadiusA *= std::hypot(ax, ay);
    FRadiusB *= std::hypot(bx, by);
    // As in the ellipse: with FAngle 0, sx 2 and sy 3 the radii grow by 2 and 3 and the angle
    // stays 0.
    if (ax != 0 || ay != 0) FAngle = NormalAngle(std::atan2(ay, ax));
    // The angles of the scaled end points in the new frame; a negative factor
    // mirrors the arc, which then runs the other way round.
    const TDoublePoint c = Centre();
    FStartAngle = FrameAngle(c, FAngle, ScalePoint(origin, start, sx, sy));
    // A full turn keeps its end equal to its start rather than measuring the scaled end point.
    FEndAngle = full ? FStartAngle : FrameAngle(c, FAngle, ScalePoint(origin, end, sx, sy));
    // A negative factor on one axis mirrors the arc, so start and end swap to keep the sweep
    // counter-clockwise; with both factors negative it is a half turn and no swap is needed.
    if (sx * sy < 0) std::swap(FStartAngle, FEndAngle);
    ArcGeometryChanged();
}

void TElpArc::ApplyZeroOrigin(TVertZero vertZero, THorzZero horzZero) {
    // Only figures that belong to a drawing are flipped.
    if (!FDrawing) return;
    SyncAngle();
    PrepareArc();
    // Both flips are worked out against the stored zero settings before the base call runs.
    const bool flipY = static_cast<std::uint8_t>(vertZero) != FVertZero;
    const bool flipX = static_cast<std::uint8_t>(horzZero) != FHorzZero;
    TFigure::ApplyZeroOrigin(vertZero, horzZero);
    // Either flip mirrors the frame: the axis turns, and the angles of the
    // frame change sign with the arc inverted.
    const auto mirrorFrame = [this] {
        const double start = -FEndAngle;
        const double end = -FStartAngle;
        FStartAngle = start;
        FEndAngle = end;
    };
    if (flipY) {
        // Example: FAngle π/6 with a sweep from 0 to π/2 becomes −π/6 with a sweep from −π/2 to 0.
        FAngle = -FAngle;
        mirrorFrame();
    }
    // When both flips apply, the frame is mirrored twice and the sweep swaps back.
    if (flipX) {
        FAngle = Pi - FAngle;
        mirrorFrame();
    }
    ArcGeometryChanged();
}

// --- handles ---

void TElpArc::AddHandles() {
    SyncAngle();
    PrepareArc();
    SyncArcPoints();
    const TDoublePoint c = Centre();
    // An arc without size shows one handle, index 4, on the centre (FRadiusA is 0 here).
    if (FRadiusA == 0 && FRadiusB == 0) {
        AddSizedHandle(kArcHandleKind, 4, DoublePoint(c.X + FRadiusA, c.Y), 2, kHandleRed, HandleShape::RotateArrow);
        return;
    }
    AddSizedHandle(kCentreHandleKind, 1, c, 3, kHandleBlue, kPlusShape);
    // Handles 2 and 3 sit on the stored end points, which SyncArcPoints has just placed.
    AddSizedHandle(kArcHandleKind, 2, GetPoint(2), 3, kHandleBlue, HandleShape::Square);
    AddSizedHandle(kArcHandleKind, 3, GetPoint(3), 3, kHandleBlue, HandleShape::Square);
    // Handle indices do not follow point numbers: handle 4 is the −A end, 5 the B end, 6 the A
    // end, while point 4 is the A end.
    AddSizedHandle(kArcHandleKind, 4, AxisEndMinusA(), 2, kHandleRed, HandleShape::Square);
    AddSizedHandle(kArcHandleKind, 5, AxisEndB(), 2, kHandleRed, HandleShape::Square);
    AddSizedHandle(kArcHandleKind, 6, AxisEndA(), 4, kRotateGreen, HandleShape::RotateArrow);
}

void TElpArc::DragHandle(TElpArc& target, const TModPoint& handle, double x, double y, bool zeroSized) {
    if (handle.Kind != kArcHandleKind) return;
    const TDoublePoint c = target.Centre();
    const TDoublePoint mouse = DoublePoint(x, y);
    const double distance = std::hypot(x - c.X, y - c.Y);
    switch (handle.Index) {
    // The mouse angle is measured in the arc's frame, so the end follows the mouse along the
    // ellipse.
    case 2: target.FStartAngle = FrameAngle(c, target.FAngle, mouse); break;
    case 3: target.FEndAngle = FrameAngle(c, target.FAngle, mouse); break;
    case 4:
        // The only handle of an arc without size gives it its size.
        target.FRadiusA = distance;
        if (zeroSized) target.FRadiusB = distance;
        break;
    case 5: target.FRadiusB = distance; break;
    // Unlike the ellipse, where the −A end is turned, here the A end points at the mouse; the
    // sweep angles stay, so the arc turns with it.
    case 6: target.FAngle = AngleOf(c, mouse); break;
    default: return;
    }
    // Only reached for a handled index.
    target.ArcGeometryChanged();
}

std::unique_ptr<TFigure> TElpArc::CreateGhost() const {
    return MakeGhost<TElpArc>(*this, [this](TElpArc& ghost) {
        // The style is copied before SetElpArc builds the ghost's points.
        ghost.FArcStyle = FArcStyle;
        ghost.SetElpArc(Centre(), FRadiusA, FRadiusB, FAngle, FStartAngle, FEndAngle);
    });
}

void TElpArc::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    auto* target = dynamic_cast<TElpArc*>(ghost);
    // The live figure is never changed through its ghost path.
    if (!handle || !target || ghost == this) return;
    // Whether the arc has no size is judged from this figure, so handle 4 keeps sizing both radii
    // for the whole drag.
    DragHandle(*target, *handle, x, y, FRadiusA == 0 && FRadiusB == 0);
}

void TElpArc::ApplyDrag(TModPoint* handle, int, double x, double y, TFigure*) {
    if (!handle) return;
    SyncAngle();
    PrepareArc();
    DragHandle(*this, *handle, x, y, FRadiusA == 0 && FRadiusB == 0);
    // Also reached when DragHandle ignored the handle.
    FreeRegion();
    FChanged = true;
}

// --- derived figures ---

std::unique_ptr<TElpArc> TElpArc::SameKindOfArc() const {
    // Copies attributes and style only; the caller has to set the geometry with SetElpArc.
    std::unique_ptr<TElpArc> arc = As<TElpArc>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyRoundAttributes(*this, *arc);
    arc->FArcStyle = FArcStyle;
    return arc;
}

std::unique_ptr<TFigure> TElpArc::CreateOffsetFigure(double distance) {
    SyncAngle();
    PrepareArc();
    // The same sign rule as the ellipse: with vzTop and a distance of 2, radii 10 and 6 become 8
    // and 4; the sweep angles stay.
    const double s = FVertZero == static_cast<std::uint8_t>(TVertZero::vzTop) ? distance : -distance;
    const double a = FRadiusA - s, b = FRadiusB - s;
    if (!(a > 0) || !(b > 0)) return nullptr;
    std::unique_ptr<TElpArc> arc = SameKindOfArc();
    arc->SetElpArc(Centre(), a, b, FAngle, FStartAngle, FEndAngle);
    arc->FOrgPoints = arc->FPoints;
    return arc;
}

std::unique_ptr<TFigure> TElpArc::ConvertToBezier() {
    SyncAngle();
    PrepareArc();
    if (!(FRadiusA > 0) && !(FRadiusB > 0)) return nullptr;
    const TDoublePointArr points =
        ArcBezierPath(Centre(), FStartAngle, FEndAngle, FRadiusA, FRadiusB, FAngle, TArcStyle::asOpen);
    if (points.empty()) return nullptr;
    return MakeBezierPolyline(points, *this, false);
}

bool TElpArc::IntersectLine(const TDoublePoint& a, const TDoublePoint& b, TDoublePointArr& points) {
    SyncAngle();
    PrepareArc();
    const TDoublePoint c = Centre();
    bool found = false;
    for (const TDoublePoint& p : SegmentEllipseCrossings(c, FRadiusA, FRadiusB, FAngle, a, b)) {
        // Crossings outside the swept angles belong to the rest of the ellipse and are skipped.
        if (!ContainsAngle(FrameAngle(c, FAngle, p))) continue;
        points.push_back(p);
        found = true;
    }
    // Appends without clearing; the result tells only whether this arc added crossings.
    return found;
}

bool TElpArc::SplitAtPoint(const TDoublePoint& p, std::vector<TFigure*>& list) {
    SyncAngle();
    PrepareArc();
    SyncArcPoints();
    const TDoublePoint c = Centre();
    if (!(FRadiusA > 0) || !(FRadiusB > 0)) return false;
    if (!PointOnEllipse(c, FRadiusA, FRadiusB, FAngle, p, kRoundSplitTolerance)) return false;
    const double angle = FrameAngle(c, FAngle, p);
    if (!ContainsAngle(angle)) return false;
    // A point on either end would leave an empty piece, so no split happens.
    if (SamePoint(p, GetPoint(2)) || SamePoint(p, GetPoint(3))) return false;
    std::unique_ptr<TElpArc> first = SameKindOfArc();
    // Example: a sweep from 0 to π split at π/2 gives 0 to π/2 and π/2 to π, both with the arc's
    // style and attributes.
    first->SetElpArc(c, FRadiusA, FRadiusB, FAngle, FStartAngle, angle);
    first->FOrgPoints = first->FPoints;
    std::unique_ptr<TElpArc> second = SameKindOfArc();
    second->SetElpArc(c, FRadiusA, FRadiusB, FAngle, angle, FEndAngle);
    second->FOrgPoints = second->FPoints;
    // Ownership passes to the caller through the raw pointers; this arc itself stays unchanged.
    list.push_back(first.release());
    list.push_back(second.release());
    return true;
}

std::unique_ptr<TFigure> TElpArc::Clone() const {
    std::unique_ptr<TElpArc> copy = As<TElpArc>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyFigureState(*this, *copy);
    // Style, sweep angles and radii are copied after the base state.
    copy->FArcStyle = FArcStyle;
    copy->FStartAngle = FStartAngle;
    copy->FEndAngle = FEndAngle;
    copy->FRadiusA = FRadiusA;
    copy->FRadiusB = FRadiusB;
    return copy;
}

// --- persistence ---

void TElpArc::SetProperty(const TTaggedItem& item) {
    // Tags shared with the other round arcs are handled first; any tag it takes is not looked at
    // here.
    if (SetArcProperty(item)) return;
    if (item.Kind == TTagPayload::Int32) {
        // Legacy integer radii are in tenths: 125 reads as 12.5.
        if (item.Tag == RoundTags::kLegacyRadiusA) FRadiusA = item.AsInt() / 10.0;
        else if (item.Tag == RoundTags::kLegacyRadiusB) FRadiusB = item.AsInt() / 10.0;
    } else if (item.Kind == TTagPayload::Double) {
        // The arc's double radii use their own tags, not the ellipse's.
        if (item.Tag == RoundTags::kElpArcRadiusA) FRadiusA = item.AsDouble();
        else if (item.Tag == RoundTags::kElpArcRadiusB) FRadiusB = item.AsDouble();
    }
}

void TElpArc::ReadExtra(TStream& stream) {
    TFigure::ReadExtra(stream);
    // Takes the angle from the stored point 4, and only when at least four points were read,
    // before the point count is fixed.
    SyncAngle();
    SetPointCount(4);
    PrepareArc();
    // Radii read from a stream may be negative and are stored by their size.
    FRadiusA = std::abs(FRadiusA);
    FRadiusB = std::abs(FRadiusB);
    ArcGeometryChanged();
}

void TElpArc::SaveToStream(TStream& stream) const {
    TFigure::SaveToStream(stream);
    // The byte casts match the bytes SetProperty reads back; a brush style of −1 is written as
    // 0xFF.
    WriteTaggedByte(RoundTags::kBrushStyle, stream, static_cast<std::uint8_t>(FBrushStyle));
    WriteTaggedByte(RoundTags::kArcStyle, stream, static_cast<std::uint8_t>(FArcStyle));
    WriteTaggedInt(RoundTags::kBrushColor, stream, FBrushColor);
    WriteTaggedDouble(RoundTags::kElpArcRadiusA, stream, FRadiusA);
    WriteTaggedDouble(RoundTags::kElpArcRadiusB, stream, FRadiusB);
    WriteTaggedDouble(RoundTags::kStartAngle, stream, FStartAngle);
    WriteTaggedDouble(RoundTags::kEndAngle, stream, FEndAngle);
}

// --- interactive creation ---

std::unique_ptr<TFigure> TElpArc::CreateElpArcRubber(const TFigureClass&, double x, double y) {
    return MakeRubber<TElpArc>([x, y](TElpArc& rubber) {
        // Starts with both radii at kRubberRadius, so a new arc is never treated as having no
        // size.
        rubber.SetElpArc(DoublePoint(x, y), kRubberRadius, kRubberRadius, 0, 0, 0);
    });
}

std::unique_ptr<TFigure> TElpArc::CommitElpArc(const TFigureClass& cls, TFigureDocument* document, TLayer* layer,
                                               TFigure* rubber) {
    const auto* source = dynamic_cast<const TElpArc*>(rubber);
    if (!source) return nullptr;
    return CommitFigure<TElpArc>(cls, document, layer, [source](TElpArc& arc, const TFigureDefaults& defaults) {
        // The style comes from the defaults, not from the rubber; the geometry comes from the
        // rubber.
        arc.FArcStyle = defaults.ArcStyle;
        arc.SetElpArc(source->Centre(), source->FRadiusA, source->FRadiusB, source->FAngle, source->FStartAngle,
                      source->FEndAngle);
    });
}

void TElpArc::RubberMove(int clickNo, double x, double y) {
    const TDoublePoint c = Centre();
    const double distance = std::hypot(x - c.X, y - c.Y);
    // The angle is measured in the rubber's frame, whose FAngle stays 0 during creation.
    const double angle = FrameAngle(c, FAngle, DoublePoint(x, y));
    switch (clickNo) {
    case 1: FRadiusA = FRadiusB = distance; break;
    case 2:
        FRadiusB = distance;
        // Start and end meet at the mouse, so the sweep is empty until move 3 sets the end.
        FStartAngle = FEndAngle = angle;
        break;
    case 3: FEndAngle = angle; break;
    default: return;
    }
    ArcGeometryChanged();
}

bool TElpArc::RubberClick(int clickNo, double x, double y) {
    if (clickNo < 2) return false;
    // Click k fixes what move k − 1 showed: click 2 the radius, click 3 B and the start, click 4
    // the end, which finishes the arc.
    RubberMove(clickNo - 1, x, y);
    return clickNo >= 4;
}
