/*
 * Implements an ellipse figure whose shape lives in the centre (point 1), the semi-axes FRadiusA
 * and FRadiusB and the turn FAngle, with point 2 kept as the end of the A axis. Most geometric
 * operations first call SyncAngle, so that a point 2 moved from outside turns the ellipse, then
 * change the points through TFigure and finally rebuild point 2 from the fields. Handle dragging
 * shares DragHandle between the live figure and its ghost. Interactive creation runs
 * CreateEllipseRubber, then RubberMove and RubberClick, then CommitEllipse. TUserEllipse lets the
 * application draw and hit-test first and falls back to the ellipse code.
 */
#include "model/figures/Ellipse.h"

#include "model/figures/ElpArc.h"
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
// Kind shared by the axis and rotate handles; DragHandle ignores every other kind, so dragging the
// centre handle changes nothing there.
constexpr std::uint8_t kAxisHandleKind = 8;

// Tolerates a null handle from NewHandle; only the size is set.
void AddHandle(TModPoint* handle, double size) {
    if (handle) handle->Size = size;
}
} // namespace

// --- class ---

const TFigureClass& TEllipse::StaticClass() {
    // Built once on first use; the Commit lambda asks StaticClass again only when it runs, after
    // the static is ready.
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TEllipse>(QStringLiteral("TEllipse"), static_cast<int>(TShapeKind::Custom));
        c.CreateRubber = &TEllipse::CreateEllipseRubber;
        // Commits with TEllipse's own class; TUserEllipse passes its class to the same
        // CommitEllipse instead.
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            return CommitEllipse(TEllipse::StaticClass(), document, layer, rubber);
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TEllipse::Class() const { return StaticClass(); }

std::unique_ptr<TEllipse> TEllipse::Create(TLayer* layer, TFigureDocument* document, bool persistent,
                                           const TDoublePoint& centre, double radiusA, double radiusB, double angle,
                                           int penWidth, TColor penColor, int penStyle, TColor brushColor,
                                           int brushStyle) {
    std::unique_ptr<TEllipse> ellipse = As<TEllipse>(NewFigure(StaticClass(), layer, document, persistent));
    ellipse->FPenWidth = penWidth;
    ellipse->FPenColor = penColor;
    ellipse->FPenStyle = penStyle;
    ellipse->FBrushColor = brushColor;
    ellipse->FBrushStyle = brushStyle;
    // Pen and brush are set first; SetEllipse then places both points from the centre, radii and
    // angle.
    ellipse->SetEllipse(centre, radiusA, radiusB, angle);
    // The original points are taken only after point 2 exists, so they include the derived axis
    // end.
    ellipse->FOrgPoints = ellipse->FPoints;
    return ellipse;
}

// Order matters: the centre and radii must be in place before RebuildAxisPoint reads them. A
// radiusA of −3 is stored as 3.
void TEllipse::SetEllipse(const TDoublePoint& centre, double radiusA, double radiusB, double angle) {
    SetPoint(1, centre);
    FRadiusA = std::abs(radiusA);
    FRadiusB = std::abs(radiusB);
    FAngle = NormalAngle(angle);
    RebuildAxisPoint();
}

void TEllipse::RebuildAxisPoint() {
    // Replaces point 2 with the end computed from the fields, so any rounding left in the stored
    // point is dropped.
    SetPoint(2, AxisEndA());
    // The shape changed, so the cached region is released.
    FreeRegion();
}

void TEllipse::SyncAngle() {
    const TDoublePoint c = Centre();
    const TDoublePoint p = GetPoint(2);
    // A point 2 on the centre gives no direction, so the current angle is kept.
    if (p.X == c.X && p.Y == c.Y) return;
    // Point 2 where the angle puts it: nothing moved it (and re-measuring the
    // angle would only add rounding).
    const TDoublePoint expected = AxisEndA();
    if (p.X == expected.X && p.Y == expected.Y) return;
    // Only the angle is taken from point 2; FRadiusA stays, even if point 2 now lies at another
    // distance from the centre.
    FAngle = AngleOf(c, p);
}

TDoublePoint TEllipse::AxisEndA() const {
    const TDoublePoint c = Centre();
    // With centre (10, 10), FRadiusA 4 and FAngle 0 this gives (14, 10).
    return DoublePoint(c.X + FRadiusA * std::cos(FAngle), c.Y + FRadiusA * std::sin(FAngle));
}

TDoublePoint TEllipse::AxisEndB() const {
    const TDoublePoint c = Centre();
    // A quarter turn counter to A: with FAngle 0 and FRadiusB 2 about (10, 10) this gives (10,
    // 12).
    return DoublePoint(c.X - FRadiusB * std::sin(FAngle), c.Y + FRadiusB * std::cos(FAngle));
}

TDoublePoint TEllipse::AxisEndMinusA() const {
    const TDoublePoint c = Centre();
    // Mirror of AxisEndA through the centre: (6, 10) in the same example.
    return DoublePoint(c.X - FRadiusA * std::cos(FAngle), c.Y - FRadiusA * std::sin(FAngle));
}

void TEllipse::Initialize() {
    TFigure::Initialize();
    // Two points: the centre and the A axis end.
    FPointCount = 2;
    FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    FRadiusA = 0;
    FRadiusB = 0;
}

QString TEllipse::GetTypeName() const { return QStringLiteral("Ellipse"); }

// --- drawing ---

void TEllipse::Draw(TFigureEngine& engine, bool grayed) {
    // Picks up a moved point 2 before the angle is used for the path.
    SyncAngle();
    // Draws as long as one radius is positive; only an ellipse with no size at all is skipped.
    if (!(FRadiusA > 0) && !(FRadiusB > 0)) return;
    const TDoublePoint c = Centre();
    TDoublePointArr points;
    // One full sweep from 0 to 2π about the centre, turned by FAngle.
    for (const T2DPoint& q : EllipseArcToBezier(0, 2 * Pi, FRadiusA, FRadiusB, FAngle, c.X, c.Y))
        points.push_back(DoublePoint(q.X, q.Y));
    // Non-persistent figures are drawn with an XOR pen, persistent ones with a copy pen.
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    engine.DrawBezierPath(points, kArrowHalfWidth, kArrowLength, RowStyle(), &FRegion, nullptr, FInCombined, true,
                          RoundFillStyle(*this), RoundBrushColor(*this, grayed), PenStyle(), FPenWidth,
                          RoundPenColor(*this, grayed));
}

// --- geometry ---

bool TEllipse::HitTest(double x, double y) {
    SyncAngle();
    // The base test comes first; then the outline; the inside counts only when the ellipse is
    // filled.
    if (TFigure::HitTest(x, y)) return true;
    if (HitEllipse(FAngle, FRadiusA, FRadiusB, Centre(), DoublePoint(x, y))) return true;
    return !RoundHasNoFill(*this) && HitRegion(x, y);
}

void TEllipse::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    // The same bounds routine as an arc, with both sweep angles 0 and the open style.
    const TDoubleRect r = ArcBounds(Centre(), 0, 0, TArcStyle::asOpen, FRadiusA, FRadiusB, FAngle);
    maxX = r.Right;
    maxY = r.Bottom;
    minX = r.Left;
    minY = r.Top;
}

void TEllipse::Rotate(const TDoublePoint& centre, double angle) {
    SyncAngle();
    // Each rotation starts from the current points, so the axis turns by angle.
    FChanged = true;
    TFigure::Rotate(centre, angle);
    // The axis turns with the points; point 2 is then rebuilt from the new angle rather than kept
    // from the rotation.
    FAngle = NormalAngle(FAngle + angle);
    RebuildAxisPoint();
}

void TEllipse::Mirror(const TDoublePoint& a, const TDoublePoint& b) {
    SyncAngle();
    TFigure::Mirror(a, b);
    // Reflecting a direction φ across a line at angle θ gives 2θ − φ: mirroring across a
    // horizontal line (θ = 0) turns FAngle π/6 into −π/6.
    FAngle = NormalAngle(2 * MirrorAxisAngle(a, b) - FAngle);
    RebuildAxisPoint();
}

void TEllipse::Scale(const TDoublePoint& origin, double sx, double sy) {
    SyncAngle();
    // Taken before scaling, since the base Scale only moves the points.
    const double cosA = std::cos(FAngle), sinA = std::sin(FAngle);
    TFigure::Scale(origin, sx, sy);
    // The axis directions scaled: their lengths scale the semi-axes, the A
    // direction gives the new angle.
    const double ax = sx * cosA, ay = sy * sinA;
    const double bx = -sx * sinA, by = sy * cosA;
    FRadiusA *= std::hypot(ax, ay);
    FRadiusB *= std::hypot(bx, by);
    // If both scaled components of A are zero, no direction is left and the old angle is kept.
    // With sx −1 and FAngle 0 the angle becomes π.
    if (ax != 0 || ay != 0) FAngle = NormalAngle(std::atan2(ay, ax));
    RebuildAxisPoint();
}

void TEllipse::ApplyZeroOrigin(TVertZero vertZero, THorzZero horzZero) {
    // Only figures that belong to a drawing are flipped.
    if (!FDrawing) return;
    SyncAngle();
    // Both flips are worked out against the stored zero settings before the base call runs.
    const bool flipY = static_cast<std::uint8_t>(vertZero) != FVertZero;
    const bool flipX = static_cast<std::uint8_t>(horzZero) != FHorzZero;
    TFigure::ApplyZeroOrigin(vertZero, horzZero);
    // A vertical flip negates the angle; a horizontal one takes π − FAngle, so π/6 becomes 5π/6.
    if (flipY) FAngle = -FAngle;
    if (flipX) FAngle = Pi - FAngle;
    FAngle = NormalAngle(FAngle);
    RebuildAxisPoint();
}

// --- handles ---

void TEllipse::AddHandles() {
    SyncAngle();
    const TDoublePoint c = Centre();
    // An ellipse without size shows one rotate-arrow handle, index 4, on the centre (FRadiusA is 0
    // here); DragHandle uses it to grow both radii.
    if (FRadiusA == 0 && FRadiusB == 0) {
        AddHandle(NewHandle(kAxisHandleKind, 4, c.X + FRadiusA, c.Y, kHandleRed, HandleShape::RotateArrow), 2);
        return;
    }
    const TDoublePoint a = AxisEndA(), b = AxisEndB(), minusA = AxisEndMinusA();
    // Handle indices 2, 3 and 4 sit on the A, B and −A ends and match the cases in DragHandle.
    AddHandle(NewHandle(kCentreHandleKind, 1, c.X, c.Y, kHandleBlue, kPlusShape), 3);
    AddHandle(NewHandle(kAxisHandleKind, 2, a.X, a.Y, kHandleRed, HandleShape::Square), 2);
    AddHandle(NewHandle(kAxisHandleKind, 3, b.X, b.Y, kHandleRed, HandleShape::Square), 2);
    AddHandle(NewHandle(kAxisHandleKind, 4, minusA.X, minusA.Y, kRotateGreen, HandleShape::RotateArrow), 4);
}

void TEllipse::DragHandle(TEllipse& target, const TModPoint& handle, double x, double y, bool zeroSized) {
    if (handle.Kind != kAxisHandleKind) return;
    const TDoublePoint c = target.Centre();
    // The distance from the centre sets a radius; the handle's own direction is ignored, so
    // handles 2 and 3 never turn the ellipse.
    const double distance = std::hypot(x - c.X, y - c.Y);
    switch (handle.Index) {
    case 2:
        target.FRadiusA = distance;
        break;
    case 3:
        target.FRadiusB = distance;
        break;
    case 4:
        if (zeroSized) {
            // The only handle of an ellipse without size gives it its size.
            target.FRadiusA = target.FRadiusB = distance;
        } else {
            // The −A end follows the mouse.
            target.FAngle = NormalAngle(AngleOf(c, DoublePoint(x, y)) + Pi);
        }
        break;
    default:
        return;
    }
    // Only reached for a handled index, so point 2 and the region are refreshed after every real
    // change.
    target.RebuildAxisPoint();
}

std::unique_ptr<TFigure> TEllipse::CreateGhost() const {
    return MakeGhost<TEllipse>(*this,
                               [this](TEllipse& ghost) { ghost.SetEllipse(Centre(), FRadiusA, FRadiusB, FAngle); });
}

void TEllipse::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    auto* target = dynamic_cast<TEllipse*>(ghost);
    // The live figure is never changed through its ghost path.
    if (!handle || !target || ghost == this) return;
    // Whether the ellipse has no size is judged from this figure, not from the ghost, so handle 4
    // keeps sizing both radii for the whole drag even after the ghost has grown.
    DragHandle(*target, *handle, x, y, FRadiusA == 0 && FRadiusB == 0);
}

void TEllipse::ApplyDrag(TModPoint* handle, int, double x, double y, TFigure*) {
    if (!handle) return;
    // Takes in any move of point 2 before the handle acts on the angle.
    SyncAngle();
    DragHandle(*this, *handle, x, y, FRadiusA == 0 && FRadiusB == 0);
    // Also reached when DragHandle ignored the handle.
    FreeRegion();
    FChanged = true;
}

// --- derived figures ---

std::unique_ptr<TFigure> TEllipse::CreateOffsetFigure(double distance) {
    SyncAngle();
    // The sign follows the vertical zero: with vzTop, radii 10 and 6 and a distance of 2, the copy
    // gets 8 and 4.
    const double s = FVertZero == static_cast<std::uint8_t>(TVertZero::vzTop) ? distance : -distance;
    const double a = FRadiusA - s, b = FRadiusB - s;
    // Both radii move by the same amount; if either would not stay positive (a distance of 6
    // above), no figure is made.
    if (!(a > 0) || !(b > 0)) return nullptr;
    std::unique_ptr<TEllipse> ellipse = As<TEllipse>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyRoundAttributes(*this, *ellipse);
    ellipse->SetEllipse(Centre(), a, b, FAngle);
    ellipse->FOrgPoints = ellipse->FPoints;
    return ellipse;
}

std::unique_ptr<TFigure> TEllipse::ConvertToBezier() {
    SyncAngle();
    if (!(FRadiusA > 0) && !(FRadiusB > 0)) return nullptr;
    const TDoublePoint c = Centre();
    TDoublePointArr points;
    // Sweeps from 2π down to 0, the opposite way to Draw.
    for (const T2DPoint& q : EllipseArcToBezier(2 * Pi, 0, FRadiusA, FRadiusB, FAngle, c.X, c.Y))
        points.push_back(DoublePoint(q.X, q.Y));
    return MakeBezierPolyline(points, *this, true);
}

void TEllipse::CollectVectors(std::vector<TVectorObject>& list, const TDoublePoint& origin) {
    const TDoublePoint c = Centre();
    list.push_back({TVectorObject::Ellipse,
                    {DoublePoint(c.X - origin.X, c.Y - origin.Y), DoublePoint(FRadiusA, FRadiusB)}});
}

bool TEllipse::IntersectLine(const TDoublePoint& a, const TDoublePoint& b, TDoublePointArr& points) {
    SyncAngle();
    const TDoublePointArr crossings = SegmentEllipseCrossings(Centre(), FRadiusA, FRadiusB, FAngle, a, b);
    // Appends without clearing; the result tells only whether this ellipse added crossings.
    points.insert(points.end(), crossings.begin(), crossings.end());
    return !crossings.empty();
}

bool TEllipse::SplitAtPoint(const TDoublePoint& p, std::vector<TFigure*>& list) {
    SyncAngle();
    const TDoublePoint c = Centre();
    // A degenerate ellipse, with either radius not positive, cannot be split.
    if (!(FRadiusA > 0) || !(FRadiusB > 0)) return false;
    if (!PointOnEllipse(c, FRadiusA, FRadiusB, FAngle, p, kRoundSplitTolerance)) return false;
    // One elliptical arc from p all the way round to p.
    const double angle = FrameAngle(c, FAngle, p);
    std::unique_ptr<TElpArc> arc = As<TElpArc>(NewFigure(TElpArc::StaticClass(), FLayer, FDrawing, true));
    CopyRoundAttributes(*this, *arc);
    arc->FArcStyle = TArcStyle::asOpen;
    // Start and end at the same angle give one arc from p all the way round to p.
    arc->SetElpArc(c, FRadiusA, FRadiusB, FAngle, angle, angle);
    arc->FOrgPoints = arc->FPoints;
    // Ownership passes to the caller through the raw pointer; this ellipse itself stays unchanged.
    list.push_back(arc.release());
    return true;
}

std::unique_ptr<TFigure> TEllipse::Clone() const {
    std::unique_ptr<TEllipse> copy = As<TEllipse>(NewFigure(Class(), FLayer, FDrawing, true));
    CopyFigureState(*this, *copy);
    // The radii are copied after the base state.
    copy->FRadiusA = FRadiusA;
    copy->FRadiusB = FRadiusB;
    return copy;
}

// --- persistence ---

void TEllipse::SetProperty(const TTaggedItem& item) {
    switch (item.Kind) {
    case TTagPayload::Byte:
        // The stored byte 0xFF stands for −1, which SaveToStream writes back as 0xFF.
        if (item.Tag == RoundTags::kBrushStyle) FBrushStyle = item.AsByte() == 0xFF ? -1 : item.AsByte();
        break;
    case TTagPayload::Int32:
        // Legacy integer radii are in tenths: 125 reads as 12.5. Tags not listed are ignored.
        if (item.Tag == RoundTags::kBrushColor) FBrushColor = item.AsInt();
        else if (item.Tag == RoundTags::kLegacyRadiusA) FRadiusA = item.AsInt() / 10.0;
        else if (item.Tag == RoundTags::kLegacyRadiusB) FRadiusB = item.AsInt() / 10.0;
        break;
    case TTagPayload::Double:
        if (item.Tag == RoundTags::kEllipseRadiusA) FRadiusA = item.AsDouble();
        else if (item.Tag == RoundTags::kEllipseRadiusB) FRadiusB = item.AsDouble();
        break;
    default:
        break;
    }
}

void TEllipse::ReadExtra(TStream& stream) {
    TFigure::ReadExtra(stream);
    // The current layout (two points) keeps point 2 and takes the angle from it.
    if (FPointCount != 2) {
        // An older layout (three points): centre and the A axis end, rebuilt
        // from the centre, FRadiusA and the stored angle.
        SetPointCount(2);
        FPoints.resize(2);
        RebuildAxisPoint();
    } else {
        SyncAngle();
    }
}

void TEllipse::SaveToStream(TStream& stream) const {
    TFigure::SaveToStream(stream);
    // The byte cast turns −1 into 0xFF, matching what SetProperty reads.
    WriteTaggedByte(RoundTags::kBrushStyle, stream, static_cast<std::uint8_t>(FBrushStyle));
    WriteTaggedInt(RoundTags::kBrushColor, stream, FBrushColor);
    // Radii are always written as doubles, never under the legacy integer tags.
    WriteTaggedDouble(RoundTags::kEllipseRadiusA, stream, FRadiusA);
    WriteTaggedDouble(RoundTags::kEllipseRadiusB, stream, FRadiusB);
}

// --- interactive creation ---

std::unique_ptr<TFigure> TEllipse::CreateEllipseRubber(const TFigureClass&, double x, double y) {
    // Starts as an ellipse without size at the first click, with angle 0.
    return MakeRubber<TEllipse>([x, y](TEllipse& rubber) { rubber.SetEllipse(DoublePoint(x, y), 0, 0, 0); });
}

std::unique_ptr<TFigure> TEllipse::CommitEllipse(const TFigureClass& cls, TFigureDocument* document, TLayer* layer,
                                                 TFigure* rubber) {
    const auto* source = dynamic_cast<const TEllipse*>(rubber);
    // A rubber of any other type commits nothing.
    if (!source) return nullptr;
    return CommitFigure<TEllipse>(cls, document, layer, [source](TEllipse& ellipse, const TFigureDefaults&) {
        // Only the shape is copied from the rubber; the defaults are not used.
        ellipse.SetEllipse(source->Centre(), source->FRadiusA, source->FRadiusB, source->FAngle);
    });
}

void TEllipse::RubberMove(int clickNo, double x, double y) {
    const double distance = std::hypot(x - Centre().X, y - Centre().Y);
    // Move 1 keeps a circle of the mouse distance; move 2 changes only B; A and the angle 0 stay.
    if (clickNo == 1) FRadiusA = FRadiusB = distance;
    else if (clickNo == 2) FRadiusB = distance;
    else return;
    RebuildAxisPoint();
}

bool TEllipse::RubberClick(int clickNo, double x, double y) {
    const double distance = std::hypot(x - Centre().X, y - Centre().Y);
    // Click 2 fixes the circle radius and asks for another click.
    if (clickNo == 2) {
        FRadiusA = FRadiusB = distance;
        RebuildAxisPoint();
        return false;
    }
    // Click 3 or later sets B and ends creation. Example: centre (0, 0), click 2 at (5, 0), click
    // 3 at (0, 2) gives FRadiusA 5 and FRadiusB 2.
    if (clickNo < 3) return false;
    FRadiusB = distance;
    RebuildAxisPoint();
    return true;
}

// --- user-drawn ellipse ---

const TFigureClass& TUserEllipse::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TUserEllipse>(QStringLiteral("TUserEllipse"), static_cast<int>(TShapeKind::Custom));
        // Created the same way as an ellipse; only the committed class and its name differ.
        c.CreateRubber = &TEllipse::CreateEllipseRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
            std::unique_ptr<TFigure> ellipse = CommitEllipse(TUserEllipse::StaticClass(), document, layer, rubber);
            // The name is set only when a document is given.
            if (ellipse && document) ellipse->FCName = document->UserFigureName();
            return ellipse;
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TUserEllipse::Class() const { return StaticClass(); }

QString TUserEllipse::GetTypeName() const { return QStringLiteral("UserEllipse"); }

void TUserEllipse::Draw(TFigureEngine& engine, bool grayed) {
    // The ellipse drawing runs only if the application did not draw the figure itself.
    if (!OfferUserDraw(engine, grayed)) TEllipse::Draw(engine, grayed);
}

bool TUserEllipse::HitTest(double x, double y) {
    // An answer from the application decides; with none, the ellipse test runs.
    if (const std::optional<bool> decided = OfferUserHitTest(x, y)) return *decided;
    return TEllipse::HitTest(x, y);
}
