/*
 * Implements the base behaviour every figure shares: 1-based point storage with a second copy of
 * the points for rotation, bounds and hit tests chosen by the class's shape kind, transformations
 * that rebuild dimensions and free the cached device region, default naming, splitting into
 * pieces, and joins between figures. Each change is stamped from one global epoch through
 * NoteChange, except region frees made while a TRegionResetScope lives. A join is recorded on both
 * sides: the joining figure's FJoin1/FJoin2 and the target's FJoinedLines, which BindJoin keeps in
 * step and the destructor clears. Moving a target drags the bound ends of its joined lines through
 * JoinedFigureMoved.
 */
#include "model/figures/DrawObjects.h"
#include "model/figures/LiveFigures.h"

#include "model/TextHelpers.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/figures/ModPoint.h"
#include "model/geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Shared by all figures; NoteChange pre-increments it, so each change gets a stamp larger than
// every stamp handed out before.
std::uint64_t gFigureChangeEpoch = 1;
// Number of live TRegionResetScope objects. It is a count, not a flag, so scopes may nest, and
// FreeRegion stamps a change only when it is zero.
int gRegionResets = 0;
} // namespace

std::uint64_t FigureChangeEpoch() { return gFigureChangeEpoch; }
void TFigure::NoteChange() { FChangeStamp = ++gFigureChangeEpoch; }
TRegionResetScope::TRegionResetScope() { ++gRegionResets; }
TRegionResetScope::~TRegionResetScope() { --gRegionResets; }

TFigure::TFigure(TLayer* layer, TFigureDocument* document, bool persistent)
    : FPersistent(persistent), FLayer(layer), FDrawing(document) {
    // The object's address as an integer; MakeName appends it to build the default name, so live
    // figures start with distinct names.
    FHandle = reinterpret_cast<std::intptr_t>(this);
    LiveFigures::Add(this);
    if (document) {
        // Records the document's zero origins at creation; ApplyZeroOrigin later flips each axis
        // whose requested origin differs from these.
        FVertZero = static_cast<std::uint8_t>(document->VerticalZero());
        FHorzZero = static_cast<std::uint8_t>(document->HorizontalZero());
    }
}

TFigure::~TFigure() {
    LiveFigures::Remove(this);
    FreeHandles();
    FRegion.reset();
    // No figure may keep a reference to this one.
    if (FJoin1) BindJoin(1, nullptr);
    if (FJoin2) BindJoin(2, nullptr);
    // The list is taken out first, so it is already empty while the loop runs. Each line's end
    // fields are cleared directly rather than through BindJoin, which would try to erase from this
    // figure's list.
    const std::vector<TFigure*> joined = std::exchange(FJoinedLines, {});
    for (TFigure* line : joined) {
        if (line->FJoin1 == this) line->FJoin1 = nullptr;
        if (line->FJoin2 == this) line->FJoin2 = nullptr;
    }
    FDimensions.clear();
}

// --- points ---

TDoublePoint TFigure::GetPoint(int i) const {
    // With no points the result is a default point. An out-of-range index falls back to the first
    // point instead of failing: GetPoint(0) on three points returns point 1.
    if (FPoints.empty()) return {};
    if (i < 1 || i > static_cast<int>(FPoints.size())) return FPoints.front();
    return FPoints[static_cast<std::size_t>(i - 1)];
}

// SetPoint(5, p) on two stored points appends points 3 and 4 as default points, then sets point 5.
// FPointCount is not changed here, and PointAdded runs for each appended point only while loading.
bool TFigure::SetPoint(int i, const TDoublePoint& p) {
    if (i < 1 || i > kMaxFigurePoints) return false;
    NoteChange();
    while (static_cast<int>(FPoints.size()) < i) {
        FPoints.push_back({});
        if (FLoading) PointAdded();
    }
    FPoints[static_cast<std::size_t>(i - 1)] = p;
    return true;
}

TDoublePoint TFigure::GetOrgPoint(int i) const {
    // Unlike GetPoint, an out-of-range index gives a default point, not the first one.
    if (i < 1 || i > static_cast<int>(FOrgPoints.size())) return {};
    return FOrgPoints[static_cast<std::size_t>(i - 1)];
}

bool TFigure::SetOrgPoint(int i, const TDoublePoint& p) {
    if (i < 1 || i > kMaxFigurePoints) return false;
    if (static_cast<int>(FOrgPoints.size()) < i) FOrgPoints.resize(static_cast<std::size_t>(i));
    FOrgPoints[static_cast<std::size_t>(i - 1)] = p;
    return true;
}

void TFigure::GetPoints(TDoublePointArr& points) const { GetPointsUpTo(points, FPointCount); }

void TFigure::GetPointsUpTo(TDoublePointArr& points, int n) const {
    // The count is the smallest of n, FPointCount and the stored size, and never below 0. For
    // example, n = 10 with FPointCount 4 and 3 stored points copies 3.
    const auto count = static_cast<std::size_t>(std::clamp(std::min(n, FPointCount), 0,
                                                           static_cast<int>(FPoints.size())));
    points.assign(FPoints.begin(), FPoints.begin() + static_cast<std::ptrdiff_t>(count));
}

void TFigure::ClearPoints() {
    FPoints.clear();
    FOrgPoints.clear();
    FPointCount = 0;
}

void TFigure::SyncPointArrays() {
    // Truncates or pads both arrays with default points to exactly FPointCount, so index i means
    // the same point in each.
    const auto n = static_cast<std::size_t>(FPointCount);
    FPoints.resize(n);
    FOrgPoints.resize(n);
}

void TFigure::SetPointCount(int count) {
    FPointCount = std::clamp(count, 0, kMaxFigurePoints);
    NoteChange();
}

// --- enumerations ---

TPenStyle TFigure::PenStyle() const {
    // Stored values outside the enumeration clamp to the nearest end, so the default -1 reads as
    // style 0.
    return static_cast<TPenStyle>(std::clamp(FPenStyle, 0, static_cast<int>(TPenStyle::psInsideFrame)));
}

TBrushStyle TFigure::BrushStyle() const {
    return static_cast<TBrushStyle>(std::clamp(FBrushStyle, 0, static_cast<int>(TBrushStyle::bsDiagCross)));
}

TRowStyle TFigure::RowStyle() const {
    // Values at or past the enumeration's count, including the default 255, read as rsNone.
    return FRowStyle < EnumCount<TRowStyle>() ? static_cast<TRowStyle>(FRowStyle) : TRowStyle::rsNone;
}

// --- simple slots ---

void TFigure::SetInCombined(bool flag) { FInCombined = flag; }
TDoublePoint TFigure::GetCorner1() const { return GetPoint(1); }
TDoublePoint TFigure::GetCorner2() const { return GetPoint(2); }
TDoublePoint TFigure::GetCorner3() const { return GetPoint(3); }
TDoublePoint TFigure::GetCorner4() const { return GetPoint(4); }
void TFigure::PointAdded() {}

// Stamps the change, rebuilds any dimensions from the new geometry, then tells the document.
void TFigure::Modified() {
    NoteChange();
    RebuildDimensionsIfAny();
    if (FDrawing) FDrawing->FigureModified(this);
}

void TFigure::ClearDimensions() { FDimensions.clear(); }

void TFigure::CreateDimensions() {
    ClearDimensions();
    // A figure that builds its dimensions carries them from now on.
    FHasDimensions = true;
    // Keeps the points and radius the dimensions were built from; DimensionsStale compares against
    // them to notice later geometry changes.
    GetPoints(FDimensionBasis);
    FDimensionBasisRadius = FRadius;
}

void TFigure::RemoveDimensions() {
    ClearDimensions();
    FHasDimensions = false;
    FStoredDimensionCount = 0;
}

bool TFigure::DimensionsStale() const {
    TDoublePointArr points;
    GetPoints(points);
    // Exact comparison: any change of the geometry rebuilds (NaN never equals).
    return !(points == FDimensionBasis) || !(FRadius == FDimensionBasisRadius);
}

std::uint8_t TFigure::DimensionCountToStore() const {
    // A count of 256 must not come out as 0 (no dimensions).
    if (!FDimensions.empty()) return static_cast<std::uint8_t>(std::min<std::size_t>(FDimensions.size(), 255));
    // While no dimensions have been rebuilt, the count read from the record is written back
    // unchanged.
    return FHasDimensions ? FStoredDimensionCount : 0;
}
std::unique_ptr<TFigure> TFigure::CreateOffsetFigure(double) { return nullptr; }
QString TFigure::GetTypeName() const { return QStringLiteral("Figure"); }
bool TFigure::IsMetafile() const { return false; }
bool TFigure::IsPolyline() const { return false; }

void TFigure::Initialize() {
    // Gives the figure a fresh tag and drops any fill picture and undo references. Points, pen and
    // brush are left as they are.
    FTagNumber = NewFigureTag();
    FFillBitmap = QImage();
    FFillBitmapBytes.clear();
    FFillParams = {};
    FUndoRefs = 0;
    FTag31 = 0;
}

void TFigure::MakeName() {
    FClassName = Class().Name;
    // The default name is the class name without its first character, followed by the handle. For
    // example, class name TCircle and handle 1234 give Circle1234.
    SetName(FClassName.mid(1) + QString::number(FHandle));
    MakeUniqueName();
}

void TFigure::MakeUniqueName() {
    // Returns early while loading, so names read from a record are kept even when they collide.
    if (!FDrawing || FLoading || !FDrawing->IsNameUsed(FName, this)) return;
    const QString stem = FClassName.mid(1);
    // The figure's own handle makes a fresh name unless an address was reused.
    const QString own = stem + QString::number(FHandle);
    if (!FDrawing->IsNameUsed(own, this)) {
        SetName(own);
        return;
    }
    // Counts up from 1 until a name is free. If Circle1 and Circle2 are taken, the figure becomes
    // Circle3.
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!FDrawing->IsNameUsed(candidate, this)) {
            SetName(candidate);
            return;
        }
    }
}

void TFigure::SetName(const QString& name) {
    FName = name;
    if (FDrawing) FDrawing->FigureRenamed(this);
}

void TFigure::Edit() {
    if (FDrawing) FDrawing->FigureEdit(this);
}

void TFigure::PrepareHandle(TModPoint*) {}
void TFigure::UnprepareHandle(TModPoint*) {}

bool TFigure::SnapToPoint(double& x, double& y) const {
    for (const TDoublePoint& p : FPoints) {
        // The tolerance is 3 units on each axis, in the points' own coordinates. The first point
        // in list order that falls within it wins.
        if (std::abs(p.X - x) <= 3 && std::abs(p.Y - y) <= 3) {
            x = p.X;
            y = p.Y;
            return true;
        }
    }
    return false;
}

// --- bounds ---

void TFigure::PointBounds(int first, int last, double& maxX, double& maxY, double& minX, double& minY) const {
    // Starts from the opposite extremes so the first point replaces them. With first greater than
    // last, no point is read and the box stays inverted (max below min).
    maxX = maxY = -std::numeric_limits<double>::max();
    minX = minY = std::numeric_limits<double>::max();
    for (int i = first; i <= last; ++i) {
        const TDoublePoint p = GetPoint(i);
        maxX = std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y);
        minX = std::min(minX, p.X);
        minY = std::min(minY, p.Y);
    }
}

void TFigure::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    switch (static_cast<TShapeKind>(ShapeKind())) {
    case TShapeKind::Line:
        PointBounds(1, 2, maxX, maxY, minX, minY);
        return;
    case TShapeKind::Quad:
        PointBounds(1, 4, maxX, maxY, minX, minY);
        return;
    // The box is the centre plus or minus FRadius on both axes, whatever the point list holds
    // beyond the centre.
    case TShapeKind::Circle: {
        const TDoublePoint c = GetPoint(1);
        maxX = c.X + FRadius;
        maxY = c.Y + FRadius;
        minX = c.X - FRadius;
        minY = c.Y - FRadius;
        return;
    }
    default:
        // The last index is at least 1, so a figure with no points gets the box of the default
        // point that GetPoint returns.
        PointBounds(1, std::max(1, std::min(FPointCount, static_cast<int>(FPoints.size()))), maxX, maxY, minX,
                    minY);
        return;
    }
}

void TFigure::GetBounds2(double& maxX, double& maxY, double& minX, double& minY) const {
    GetBounds(maxX, maxY, minX, minY);
}

void TFigure::UnionBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    double ax, ay, ix, iy;
    GetBounds(ax, ay, ix, iy);
    maxX = std::max(maxX, ax);
    maxY = std::max(maxY, ay);
    minX = std::min(minX, ix);
    minY = std::min(minY, iy);
}

bool TFigure::GetRegionBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    if (!FDrawing || !FRegion || FRegion->IsEmpty() || !FDrawing->Engine()) return false;
    const TDeviceRect box = FRegion->BoundingBox();
    const TFigureEngine& engine = *FDrawing->Engine();
    // Maps the region's device box back to world coordinates. The corners are re-sorted because
    // the mapping may flip an axis, as with a bottom-up vertical origin.
    const TDoublePoint a = engine.ToWorld(box.Left, box.Top);
    const TDoublePoint b = engine.ToWorld(box.Right, box.Bottom);
    maxX = std::max(a.X, b.X);
    maxY = std::max(a.Y, b.Y);
    minX = std::min(a.X, b.X);
    minY = std::min(a.Y, b.Y);
    return true;
}

TDoubleRect TFigure::GetBoundsRect() const {
    double maxX, maxY, minX, minY;
    GetBounds(maxX, maxY, minX, minY);
    return TDoubleRect{minX, minY, maxX, maxY};
}

TDoublePoint TFigure::GetCentre() const {
    const TDoubleRect r = GetBoundsRect();
    return DoublePoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

bool TFigure::TouchesRectStrict(const TDoubleRect& rect) const {
    const TDoubleRect b = GetBoundsRect();
    // Both rectangles are normalised first. The result is true only when the bounds lie wholly
    // inside, and touching edges count as inside.
    const double left = std::min(rect.Left, rect.Right), right = std::max(rect.Left, rect.Right);
    const double top = std::min(rect.Top, rect.Bottom), bottom = std::max(rect.Top, rect.Bottom);
    return std::min(b.Left, b.Right) >= left && std::max(b.Left, b.Right) <= right &&
           std::min(b.Top, b.Bottom) >= top && std::max(b.Top, b.Bottom) <= bottom;
}

bool TFigure::TouchesRect(const TDoubleRect& rect, bool& result) {
    // The base only compares bounding boxes and always reports result as false.
    result = false;
    return RectsOverlap(rect, GetBoundsRect());
}

// --- transformations ---

void TFigure::RebuildDimensionsIfAny() {
    if (!FDimensions.empty() || FHasDimensions) CreateDimensions();
}

void TFigure::Move(double dx, double dy) {
    // The original points and rotation centre shift with the points, so a later Rotate about the
    // moved centre continues from the same basis.
    for (TDoublePoint& p : FPoints) p = OffsetXY(p, dx, dy);
    for (TDoublePoint& p : FOrgPoints) p = OffsetXY(p, dx, dy);
    FRotCentre = OffsetXY(FRotCentre, dx, dy);
    FreeRegion();
    // Iterates a copy, because the joined figures' handlers run during the loop and the list may
    // change under them.
    const std::vector<TFigure*> joined = FJoinedLines;
    for (TFigure* line : joined) line->JoinedFigureMoved(this, dx, dy);
    RebuildDimensionsIfAny();
}

void TFigure::Rotate(const TDoublePoint& centre, double angle) {
    // Rotation always starts from FOrgPoints, and the angle accumulates. The basis restarts when
    // FChanged is set, the centre differs, or the arrays differ in size. Rotate(c, 10°) then
    // Rotate(c, 5°) places the points at the originals turned 15°, with no rounding compounded.
    if (FChanged || centre.X != FRotCentre.X || centre.Y != FRotCentre.Y || FOrgPoints.size() != FPoints.size()) {
        FRotAngle = 0;
        FOrgPoints = FPoints;
        FRotCentre = centre;
    }
    FRotAngle += angle;
    const std::size_t n = std::min(FPoints.size(), FOrgPoints.size());
    for (std::size_t i = 0; i < n; ++i) FPoints[i] = RotatePoint(FRotCentre, FOrgPoints[i], FRotAngle);
    RebuildDimensionsIfAny();
    FreeRegion();
}

void TFigure::Mirror(const TDoublePoint& a, const TDoublePoint& b) {
    for (TDoublePoint& p : FPoints) p = MirrorPoint(p, a, b);
    for (TDoublePoint& p : FOrgPoints) p = MirrorPoint(p, a, b);
    RebuildDimensionsIfAny();
    FreeRegion();
}

void TFigure::Scale(const TDoublePoint& origin, double sx, double sy) {
    for (TDoublePoint& p : FPoints) p = ScalePoint(origin, p, sx, sy);
    for (TDoublePoint& p : FOrgPoints) p = ScalePoint(origin, p, sx, sy);
    // Only sy scales the radius, so under uneven factors the radius follows the vertical factor.
    FRadius *= sy;
    RebuildDimensionsIfAny();
    FreeRegion();
}

void TFigure::ApplyZeroOrigin(TVertZero vertZero, THorzZero horzZero) {
    if (!FDrawing) return;
    const double height = FDrawing->WorkHeight();
    const double width = FDrawing->WorkWidth();
    const bool flipY = static_cast<std::uint8_t>(vertZero) != FVertZero;
    const bool flipX = static_cast<std::uint8_t>(horzZero) != FHorzZero;
    for (TDoublePointArr* points : {&FPoints, &FOrgPoints}) {
        for (TDoublePoint& p : *points) {
            // For example, with a work height of 1000, Y = 200 becomes 800. The original points
            // flip too, so the rotation basis stays consistent.
            if (flipY) p.Y = height - p.Y;
            if (flipX) p.X = width - p.X;
        }
    }
}

void TFigure::SetAttribute(int kind, int value) {
    // The change is stamped even for an unknown kind, which is then ignored.
    NoteChange();
    switch (kind) {
    case 0:
        FPenColor = value;
        break;
    case 1:
        FPenWidth = value;
        break;
    case 2:
        FBrushColor = value;
        break;
    case 3:
        FPenStyle = value;
        break;
    case 4:
        FBrushStyle = value;
        break;
    case 5:
        FRowStyle = static_cast<std::uint8_t>(value);
        break;
    default:
        break;
    }
}

void TFigure::SetFontAttribute(int, const QString&, bool, int, double) {}

// --- hit testing ---

bool TFigure::HitRegion(double x, double y) const {
    if (!FDrawing || !FRegion || !FDrawing->Engine()) return false;
    // Converts the world point to pixels and asks the cached region. The result is false while no
    // region or engine exists.
    const QPoint d = FDrawing->Engine()->ToPixel(DoublePoint(x, y));
    return FRegion->Contains(d.x(), d.y());
}

bool TFigure::HitTest(double x, double y) {
    const TFigureEngine* engine = FDrawing ? FDrawing->Engine() : nullptr;
    // Corners and point go to device coordinates, so the 2-unit tolerance and the pen width apply
    // in device units. Without an engine they stay in world units.
    const auto toDevice = [engine](const TDoublePoint& p) { return engine ? engine->ToDevice(p) : p; };
    const TDoublePoint point = toDevice(DoublePoint(x, y));
    const TDoublePoint corners[4] = {toDevice(GetCorner1()), toDevice(GetCorner2()), toDevice(GetCorner3()),
                                     toDevice(GetCorner4())};
    if (FRegionHit && HitRegion(x, y)) return true;
    // A negative pen width (the default is -1) counts as 0.
    const double width = std::max(0, FPenWidth);
    switch (static_cast<TShapeKind>(ShapeKind())) {
    case TShapeKind::Line:
        return HitSegment(corners[0], corners[1], point, 2, width);
    case TShapeKind::Quad:
        for (int i = 0; i < 4; ++i)
            if (HitSegment(corners[i], corners[(i + 1) % 4], point, 2, width)) return true;
        return !IsClearBrush() && HitRegion(x, y);
    case TShapeKind::Circle: {
        const TDoublePoint c = GetPoint(1);
        // The circle's outline is tested in world coordinates. The inside counts only with a
        // non-clear brush and an existing region.
        if (HitCircle(FRadius, c, DoublePoint(x, y))) return true;
        return !IsClearBrush() && HitRegion(x, y);
    }
    default:
        return false;
    }
}

// --- drawing ---

bool TFigure::OfferUserDraw(TFigureEngine& engine, bool grayed) {
    if (!FDrawing) return false;
    // Sets copy mode before the document draws, so the user drawing never inherits another pen
    // mode from the engine.
    engine.SetPenMode(TPenMode::pmCopy);
    return FDrawing->UserDraw(this, FCName, engine, grayed);
}

std::optional<bool> TFigure::OfferUserHitTest(double x, double y) {
    return FDrawing ? FDrawing->UserHitTest(this, FCName, x, y) : std::nullopt;
}

void TFigure::Draw(TFigureEngine&, bool) {}

void TFigure::DrawDimensions(TFigureEngine& engine, bool grayed) {
    // Whatever changed the geometry without rebuilding them (a joined end
    // that followed its target, a node inserted), the dimensions shown
    // measure the figure as it is.
    if ((FHasDimensions || !FDimensions.empty()) && DimensionsStale()) CreateDimensions();
    for (const auto& dimension : FDimensions) dimension->Draw(engine, grayed);
}

void TFigure::DrawNormal(TFigureEngine& engine) { Draw(engine, false); }

void TFigure::FreeRegion() {
    FRegion.reset();
    // Inside a TRegionResetScope the region is still dropped, but the figure's change stamp stays
    // put.
    if (gRegionResets == 0) NoteChange();
}

void TFigure::DrawExtras(TFigureEngine& engine) {
    if (!FFillBitmap.isNull())
        engine.DrawFillBitmap(GetBoundsRect(), FFillParams.VAlign, FFillBitmap, FFillParams.HAlign,
                              FFillParams.OffsetX, FFillParams.OffsetY);
    if (FShowInfo && !FInfo.isEmpty()) {
        const TDoubleRect r = GetBoundsRect();
        // Info text takes the layer's text colour, or 0 with no layer, and is placed 3 units below
        // the bounds' Bottom edge, centred horizontally.
        const TColor color = FLayer ? FLayer->TextColor : 0;
        engine.DrawInfoText(DoublePoint((r.Left + r.Right) / 2, r.Bottom + 3), color, 4, QStringLiteral("Tahoma"),
                            FInfo);
    }
}

void TFigure::DrawExtras2(TFigureEngine& engine) { DrawExtras(engine); }

// --- operations the figure classes provide ---

bool TFigure::RubberClick(int, double, double) { return false; }
void TFigure::RubberMove(int, double, double) {}
TDoublePoint TFigure::FirstPoint() const { return GetPoint(1); }
TDoublePoint TFigure::LastPoint() const { return GetPoint(FPointCount); }
void TFigure::AddPopupItems(TPopupMenuBuilder&, int& nextTag) { FPopupTag = nextTag; }
void TFigure::PopupItemClicked(int) {}
void TFigure::CollectVectors(std::vector<TVectorObject>&, const TDoublePoint&) {}
std::unique_ptr<TFigure> TFigure::ConvertToBezier() { return nullptr; }
bool TFigure::SplitAtPoint(const TDoublePoint&, std::vector<TFigure*>&) { return false; }
bool TFigure::IntersectLine(const TDoublePoint&, const TDoublePoint&, TDoublePointArr&) { return false; }
void TFigure::SetLegacyDevicePoints(std::vector<QPoint>) {}

bool TFigure::CutByLine(const TDoublePoint& a, const TDoublePoint& b, std::vector<TFigure*>& list) {
    TDoublePointArr points;
    // Without an intersection the figure stays whole and list is left untouched.
    if (!IntersectLine(a, b, points)) return false;
    return SplitAtPoints(points, list);
}

bool TFigure::SplitAtPoints(const TDoublePointArr& points, std::vector<TFigure*>& list) {
    return SplitAtPointsBase(points, list);
}

bool TFigure::SplitAtPointsBase(const TDoublePointArr& points, std::vector<TFigure*>& list) {
    // The figure itself goes in first so the first cut asks it; it is taken out again before
    // returning.
    list.push_back(this);
    // The pieces this call makes belong to the caller once they are in the list;
    // a piece that is cut again is replaced by its own pieces and freed.
    std::vector<TFigure*> made;
    bool split = false;
    for (const TDoublePoint& p : points) {
        // Pieces made by this cut are appended; only those already there are asked.
        const std::vector<TFigure*> current = list;
        for (TFigure* figure : current) {
            const std::size_t before = list.size();
            if (figure->SplitAtPoint(p, list)) {
                made.insert(made.end(), list.begin() + static_cast<std::ptrdiff_t>(before), list.end());
                list.erase(std::find(list.begin(), list.end(), figure));
                // A piece is deleted only when this call made it. The original figure and anything
                // already in the caller's list are removed from the list but never freed.
                if (const auto own = std::find(made.begin(), made.end(), figure); own != made.end()) {
                    made.erase(own);
                    delete figure;
                }
                split = true;
            }
        }
    }
    if (const auto self = std::find(list.begin(), list.end(), this); self != list.end()) list.erase(self);
    return split;
}

// --- joins ---

void TFigure::BindJoin(int end, TFigure* target) {
    // slot aliases the member for the chosen end; any value other than 1 selects end 2.
    TFigure*& slot = end == 1 ? FJoin1 : FJoin2;
    if (slot == target) return;
    if (slot) {
        TFigure* old = slot;
        slot = nullptr;
        // The old target keeps the line only while its other end is still bound to it.
        if (FJoin1 != old && FJoin2 != old) std::erase(old->FJoinedLines, this);
    }
    slot = target;
    // A target lists each line once, so a line bound at both ends to the same target has one
    // entry. The erase above then drops it only when neither end remains.
    if (target && std::find(target->FJoinedLines.begin(), target->FJoinedLines.end(), this) ==
                      target->FJoinedLines.end())
        target->FJoinedLines.push_back(this);
}

void TFigure::SetJoin1(TFigure* target) {
    if (CanJoin() && target != this) BindJoin(1, target);
}

void TFigure::SetJoin2(TFigure* target) {
    if (CanJoin() && target != this) BindJoin(2, target);
}

void TFigure::Unbound() {
    BindJoin(1, nullptr);
    BindJoin(2, nullptr);
}

void TFigure::JoinedFigureMoved(TFigure* target, double dx, double dy) {
    if (FPoints.empty()) return;
    // End 1 moves the first point and end 2 the last counted point. A line bound at both ends to
    // the target moves both by the same offset.
    if (FJoin1 == target) FPoints.front() = OffsetXY(FPoints.front(), dx, dy);
    if (FJoin2 == target) {
        // FPointCount is clamped into the stored range, so a count above the stored size still
        // picks a real point.
        const int last = std::clamp(FPointCount, 1, static_cast<int>(FPoints.size()));
        FPoints[static_cast<std::size_t>(last - 1)] = OffsetXY(FPoints[static_cast<std::size_t>(last - 1)], dx, dy);
    }
    FreeRegion();
}
