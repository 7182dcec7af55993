// Layout of the surface: page corner and size in pixels, centring, scroll
// ranges and positions, ruler tick level, and the zoom operations.
#include "render/Rulers.h"
#include "render/VXDrawBox.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {
// Top-left pixel of an unscrolled page that does not fit the surface: the larger value leaves room
// for the rulers.
constexpr int kPageCornerWithRulers = 35;
constexpr int kPageCornerWithoutRulers = 5;
// Pixels added to the scroll range beyond the page, so that the page's far edge can be scrolled
// clear of the surface edge.
constexpr int kScrollExtra = 25;
constexpr int kZoomStep = 10;
constexpr int kSmallScrollChange = 10;

// Rounds a pixel value to an int; non-finite input gives 0, and the clamp to ±1e9 keeps the cast
// inside the int range.
int NearestInRange(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1e9, 1e9);
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

void TVXDrawBox::ReLocate() {
    Layout(true);
}

// Recomputes page size in pixels, page origin and scroll state from the zoom factor and surface
// size; force frees the cached regions even when nothing moved.
void TVXDrawBox::Layout(bool force) {
    if (Locked()) return;
    const int oldValues[4] = {FOriginX, FOriginY, FPageWidth, FPageHeight};
    const double f = Factor();
    FPageWidth = NearestInRange(f * Settings().WorkWidth);
    FPageHeight = NearestInRange(f * Settings().WorkHeight);
    // Rulers take a strip of this many pixels off the left and top, so both usable sizes shrink by
    // it and a centred origin shifts by it.
    const bool rulers = RulerVisible();
    const int corner = rulers ? kPageCornerWithRulers : kPageCornerWithoutRulers;
    const int offset = rulers ? kRulerSize : 0;
    const int usableWidth = SurfaceWidth() - offset;
    const int usableHeight = SurfaceHeight() - offset;

    // Per axis: a page smaller than the usable space is centred with no scrolling; otherwise it
    // scrolls if scroll bars are on, or is pinned at the corner. For example, page 1000 and usable
    // 600 with scroll bars give range 1025, page 600, a position clamped to 0..425, and with
    // rulers and pos 100 an origin of 35 - 100 = -65.
    const auto axis = [&](int pagePixels, int usable, bool& active, int& range, int& page, int& pos, int& origin) {
        if (pagePixels < usable) {
            // Example: page 400 and usable 600 give origin 100 plus the ruler offset.
            origin = (usable - pagePixels) / 2 + offset;
            active = false;
            range = page = pos = 0;
        } else if (FScrollBars) {
            active = true;
            range = pagePixels + kScrollExtra;
            page = std::max(0, usable);
            // The kept position is clamped to the new range, so a zoom out never leaves it past
            // the end.
            pos = std::clamp(pos, 0, std::max(0, range - page));
            origin = corner - pos;
        } else {
            active = false;
            range = page = pos = 0;
            origin = corner;
        }
    };
    axis(FPageWidth, usableWidth, FHScroll, FHRange, FHPage, FHPos, FOriginX);
    axis(FPageHeight, usableHeight, FVScroll, FVRange, FVPage, FVPos, FOriginY);
    // The tick level depends on the factor and the ruler system, so it is recomputed on every
    // layout.
    SetRulerTickLevel(RulerTickLevelFor(f, Settings().RulerSystem));

    const int newValues[4] = {FOriginX, FOriginY, FPageWidth, FPageHeight};
    // Regions hold device pixels: they go whenever the mapping may have moved.
    if (force || !std::equal(std::begin(oldValues), std::end(oldValues), std::begin(newValues)) ||
        FLayoutZoom != Settings().ZoomScale) {
        // The zoom is stored so that the next layout can tell that the scale changed even when
        // origin and size come out the same.
        FLayoutZoom = Settings().ZoomScale;
        FreeAllRegions();
    }
    // The mapping is installed after the new origin and size are known, and before listeners hear
    // the scroll values.
    InstallPageMapping();
    FireScrollValues();
}

// Reports the scroll state to the listener; an inactive bar reports range 0. The small change is
// fixed and the large change is the larger page. Nothing is sent while SetZoomScale holds the
// suspension count above zero.
void TVXDrawBox::FireScrollValues() {
    if (FScrollEventsSuspended > 0 || !OnScrollValues) return;
    OnScrollValues(FHScroll ? FHRange : 0, FVScroll ? FVRange : 0, FHPos, FVPos, FHPage, FVPage,
                   kSmallScrollChange, std::max(FHPage, FVPage));
}

TDoubleRect TVXDrawBox::ZoomFocusRect() const {
    return {0, 0, Settings().WorkWidth, Settings().WorkHeight};
}

// Scrolls so that the focus rectangle sits centred on the surface, mirrored when zero is at the
// right or bottom. Example: focus 0..200 wide, factor 2, surface 300 gives position 0 - (300 -
// 400) / 2 = 50, then clamped to range minus page.
void TVXDrawBox::ApplyZoomFocus() {
    const TDoubleRect r = ZoomFocusRect();
    const double f = Factor();
    const double minX = std::min(r.Left, r.Right);
    const double maxX = std::max(r.Left, r.Right);
    const double minY = std::min(r.Top, r.Bottom);
    const double maxY = std::max(r.Top, r.Bottom);
    const double left = HorizontalZero() == THorzZero::vzRight ? Settings().WorkWidth - maxX : minX;
    const double top = VerticalZero() == TVertZero::vzBottom ? Settings().WorkHeight - maxY : minY;
    if (FHScroll)
        FHPos = std::clamp(NearestInRange(f * left - (SurfaceWidth() - f * (maxX - minX)) / 2), 0,
                           std::max(0, FHRange - FHPage));
    if (FVScroll)
        FVPos = std::clamp(NearestInRange(f * top - (SurfaceHeight() - f * (maxY - minY)) / 2), 0,
                           std::max(0, FVRange - FVPage));
    // Relayout so that origin and mapping follow the new positions.
    Layout(true);
}

void TVXDrawBox::SetZoomScale(int value) {
    // Out-of-range or unchanged values return at once, with no events fired.
    if (value < kMinZoom || value > kMaxZoom || value == Settings().ZoomScale) return;
    Settings().ZoomScale = value;
    SuspendPainting();
    ++FScrollEventsSuspended;
    // ReLocate runs first so that the bars and ranges match the new zoom before ApplyZoomFocus
    // clamps positions against them. The catch keeps the suspension count and painting balanced.
    try {
        ReLocate();
        ApplyZoomFocus();
    } catch (...) {
        // The layout keeps what it reached; painting goes on.
    }
    --FScrollEventsSuspended;
    ResumePainting();
    // One scroll report after all the nested layouts, whose own reports were suppressed.
    FireScrollValues();
    Refresh();
    if (OnScaleChanged) OnScaleChanged(this);
}

// The event fires even when SetZoomScale rejected the step at the zoom limits.
void TVXDrawBox::ZoomIn() {
    SetZoomScale(Settings().ZoomScale + kZoomStep);
    if (OnZoomIn) OnZoomIn(this);
}

void TVXDrawBox::ZoomOut() {
    SetZoomScale(Settings().ZoomScale - kZoomStep);
    if (OnZoomOut) OnZoomOut(this);
}

void TVXDrawBox::ActualSize() {
    SetZoomScale(100);
    if (OnZoomActualSize) OnZoomActualSize(this);
}

// Zoom percent that fits the page into the usable area on each axis, less one; the smaller axis
// wins. Example: usable 600 against a page of 300 pixels at 100% gives 200 - 1 = 199. A result
// outside the zoom range is ignored by SetZoomScale.
void TVXDrawBox::FitToWindow() {
    const int offset = RulerVisible() ? kRulerSize : 0;
    const double usableWidth = SurfaceWidth() - offset;
    const double usableHeight = SurfaceHeight() - offset;
    const int zx = NearestInRange(usableWidth / (TScreenMapping::BaseFactor * Settings().WorkWidth) * 100) - 1;
    const int zy = NearestInRange(usableHeight / (TScreenMapping::BaseFactor * Settings().WorkHeight) * 100) - 1;
    SetZoomScale(std::min(zx, zy));
    if (OnZoomFitToWindow) OnZoomFitToWindow(this);
}

// Zooms so that rect fills the surface, then scrolls to centre it. An axis of zero extent does not
// limit the zoom; if both are zero, or either is not finite, nothing happens.
void TVXDrawBox::ZoomArea(const TDoubleRect& rect) {
    const double width = std::abs(rect.Right - rect.Left);
    const double height = std::abs(rect.Bottom - rect.Top);
    if (!std::isfinite(width) || !std::isfinite(height) || (width <= 0 && height <= 0)) return;
    constexpr double kNone = std::numeric_limits<double>::max();
    const double zx = width > 0 ? (SurfaceWidth() - 35.0) / (TScreenMapping::BaseFactor * width) : kNone;
    const double zy = height > 0 ? (SurfaceHeight() - 35.0) / (TScreenMapping::BaseFactor * height) : kNone;
    // An area too small for the largest zoom gets the largest zoom.
    const int zoom = std::clamp(NearestInRange(std::min(100.0 * std::min(zx, zy), 1e6)), kMinZoom, kMaxZoom);
    SuspendPainting();
    SetZoomScale(zoom);
    const double f = Factor();
    const double minX = std::min(rect.Left, rect.Right);
    const double maxX = std::max(rect.Left, rect.Right);
    const double minY = std::min(rect.Top, rect.Bottom);
    const double maxY = std::max(rect.Top, rect.Bottom);
    const double left = HorizontalZero() == THorzZero::vzRight ? Settings().WorkWidth - maxX : minX;
    const double top = VerticalZero() == TVertZero::vzBottom ? Settings().WorkHeight - maxY : minY;
    // Same centring as ApplyZoomFocus, but through SetScrollPositions, which clamps and relayouts.
    SetScrollPositions(NearestInRange(f * left - (SurfaceWidth() - width * f) / 2),
                       NearestInRange(f * top - (SurfaceHeight() - height * f) / 2));
    ResumePainting();
    Refresh();
    if (OnZoomArea) OnZoomArea(this);
}

void TVXDrawBox::ScrollChanged(bool repaint) {
    // Forced, because a new scroll position moves the device mapping even when origin and size
    // match.
    Layout(true);
    if (repaint) Refresh();
}

void TVXDrawBox::SetScrollPositions(int h, int v) {
    // An axis without a bar always has position 0.
    FHPos = FHScroll ? std::clamp(h, 0, std::max(0, FHRange - FHPage)) : 0;
    FVPos = FVScroll ? std::clamp(v, 0, std::max(0, FVRange - FVPage)) : 0;
    ScrollChanged(true);
}

void TVXDrawBox::SetHScrollPosition(int pos, bool repaint) {
    FHPos = FHScroll ? std::clamp(pos, 0, std::max(0, FHRange - FHPage)) : 0;
    ScrollChanged(repaint);
}

void TVXDrawBox::SetVScrollPosition(int pos, bool repaint) {
    FVPos = FVScroll ? std::clamp(pos, 0, std::max(0, FVRange - FVPage)) : 0;
    ScrollChanged(repaint);
}

// Drag deltas are measured from these start positions, so each mouse move sets the position anew
// and errors do not add up.
void TVXDrawBox::BeginScrollDrag() {
    FDragStartH = FHPos;
    FDragStartV = FVPos;
}

namespace {
// Turns thumb movement in pixels into scroll units by range over track length, with at least one
// unit for any nonzero movement. Example: delta 3, range 1025, track 500 gives 6; delta 1, range
// 100, track 500 rounds to 0 and becomes 1.
int ThumbMove(int delta, int range, int track) {
    if (delta == 0 || track <= 0) return 0;
    const int move = NearestInRange(static_cast<double>(delta) * range / track);
    if (move == 0) return delta > 0 ? 1 : -1;
    return move;
}
} // namespace

void TVXDrawBox::SetHScrollDelta(bool repaint, int delta) {
    SetHScrollPosition(FDragStartH + ThumbMove(delta, FHRange, HScrollRect().width()), repaint);
}

void TVXDrawBox::SetVScrollDelta(bool repaint, int delta) {
    SetVScrollPosition(FDragStartV + ThumbMove(delta, FVRange, VScrollRect().height()), repaint);
}

// Bottom strip from the ruler edge to the vertical bar, so the two bars never overlap in the
// corner; empty when there is no bar.
QRect TVXDrawBox::HScrollRect() const {
    if (!FHScroll) return {};
    const int left = RulerVisible() ? kRulerSize : 0;
    const int right = SurfaceWidth() - (FVScroll ? kScrollBarSize : 0);
    return QRect(left, SurfaceHeight() - kScrollBarSize, std::max(0, right - left), kScrollBarSize);
}

QRect TVXDrawBox::VScrollRect() const {
    if (!FVScroll) return {};
    const int top = RulerVisible() ? kRulerSize : 0;
    const int bottom = SurfaceHeight() - (FHScroll ? kScrollBarSize : 0);
    return QRect(SurfaceWidth() - kScrollBarSize, top, kScrollBarSize, std::max(0, bottom - top));
}

// The top ruler strip without the corner square, which belongs to neither ruler.
bool TVXDrawBox::PointInHRuler(int x, int y) const {
    return RulerVisible() && y >= 0 && y < kRulerSize && x >= kRulerSize && x < SurfaceWidth();
}

bool TVXDrawBox::PointInVRuler(int x, int y) const {
    return RulerVisible() && x >= 0 && x < kRulerSize && y >= kRulerSize && y < SurfaceHeight();
}

bool TVXDrawBox::PointInHScroll(int x, int y) const {
    return FHScroll && HScrollRect().contains(x, y);
}

bool TVXDrawBox::PointInVScroll(int x, int y) const {
    return FVScroll && VScrollRect().contains(x, y);
}
