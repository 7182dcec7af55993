// The surface's published properties: page size and layout, colours, grid,
// guides, rulers, snapping, detail window. Each setter publishes its state
// channel and repaints.
#include "render/VXDrawBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
bool ValidGridStep(double value) {
    return std::isfinite(value) && value > 0;
}
} // namespace

// A width or height change makes the layout custom and may flip the orientation, so both channels
// are published again.
void TVXDrawBox::PublishPageState() {
    Publish(SurfaceChannel::PageLayout, static_cast<int>(Settings().PageLayout));
    Publish(SurfaceChannel::PageOrient, static_cast<int>(Settings().PageOrient));
}

// Relocates before repainting, because the page pixel size and scroll ranges depend on the work
// size.
void TVXDrawBox::PageSizeChanged() {
    ReLocate();
    RefreshIfShown();
}

// Invalid sizes are rejected in the settings and leave everything untouched.
void TVXDrawBox::SetWorkWidth(double value) {
    if (!Settings().SetWorkWidth(value)) return;
    PublishPageState();
    PageSizeChanged();
}

void TVXDrawBox::SetWorkHeight(double value) {
    if (!Settings().SetWorkHeight(value)) return;
    PublishPageState();
    PageSizeChanged();
}

void TVXDrawBox::SetPageLayout(TPageLayout value) {
    // The layout is published even when it has no standard size and the page size stays as it was.
    const bool sized = Settings().SetPageLayout(value);
    Publish(SurfaceChannel::PageLayout, static_cast<int>(value));
    if (sized) PageSizeChanged();
}

void TVXDrawBox::SetPageOrient(TPageOrient value) {
    // Only a swap of the sides needs a new layout; the orientation is published either way.
    const bool swapped = Settings().SetPageOrient(value);
    Publish(SurfaceChannel::PageOrient, static_cast<int>(value));
    if (swapped) PageSizeChanged();
}

void TVXDrawBox::SetPageColor(TColor value) {
    Settings().PageColor = value;
    Publish(SurfaceChannel::PageColor, value);
    RefreshIfShown();
}

void TVXDrawBox::SetBackGround(TColor value) {
    Settings().BackGround = value;
    Publish(SurfaceChannel::BackGround, value);
    RefreshIfShown();
}

void TVXDrawBox::SetDrawShadow(bool value) {
    FDrawShadow = value;
    RefreshIfShown();
}

void TVXDrawBox::SetGrids(bool value) {
    FGrids = value;
    Publish(SurfaceChannel::Grids, value ? 1 : 0);
    RefreshIfShown();
}

void TVXDrawBox::SetGridType(TGridType value) {
    FGridType = value;
    Publish(SurfaceChannel::GridType, static_cast<int>(value));
    RefreshIfShown();
}

// A step that is zero, negative or not finite is ignored; unlike the other grid setters, this one
// publishes nothing.
void TVXDrawBox::SetGridStep(double value) {
    if (!ValidGridStep(value)) return;
    Settings().GridStep = value;
    RefreshIfShown();
}

void TVXDrawBox::SetGridColor(TColor value) {
    Settings().GridColor = value;
    Publish(SurfaceChannel::GridColor, value);
    RefreshIfShown();
}

void TVXDrawBox::SetGuidesVisible(bool value) {
    FGuidesVisible = value;
    Publish(SurfaceChannel::GuidesVisible, value ? 1 : 0);
    RefreshIfShown();
}

void TVXDrawBox::SetGuideColor(TColor value) {
    Settings().GuideColor = value;
    Publish(SurfaceChannel::GuideColor, value);
    RefreshIfShown();
}

// The old trace is erased before the style changes, so it goes as drawn; the next DrawTrace shows
// the new style.
void TVXDrawBox::SetGuideTrace(TGuideTraces value) {
    EraseTrace();
    FGuideTrace = value;
    Publish(SurfaceChannel::GuideTrace, static_cast<int>(value));
}

void TVXDrawBox::SetCenterGuide(bool value) {
    FCenterGuide = value;
    Publish(SurfaceChannel::CenterGuide, value ? 1 : 0);
    RefreshIfShown();
}

void TVXDrawBox::SetRulerColor(TColor value) {
    FRulerColor = value;
    RefreshIfShown();
}

// The settings convert the grid step and change the system; an unchanged system returns before any
// publish or relayout.
void TVXDrawBox::SetRulerSystem(TRulerSystem value) {
    if (!Settings().SetRulerSystem(value)) return;
    SetRulerSystemKeepStep(value);
}

// Changes the system without converting the grid step. ReLocate is needed because the ruler tick
// level depends on the system.
void TVXDrawBox::SetRulerSystemKeepStep(TRulerSystem value) {
    Settings().RulerSystem = value;
    Publish(SurfaceChannel::RulerSystem, static_cast<int>(value));
    ReLocate();
    RefreshIfShown();
}

// Snapping changes nothing on screen, so these setters publish without repainting.
void TVXDrawBox::SetSnapToGrids(bool value) {
    FSnapToGrids = value;
    Publish(SurfaceChannel::SnapToGrids, value ? 1 : 0);
}

void TVXDrawBox::SetSnapToGuides(bool value) {
    FSnapToGuides = value;
    Publish(SurfaceChannel::SnapToGuides, value ? 1 : 0);
}

void TVXDrawBox::SetSnapToNearPoint(bool value) {
    FSnapToNearPoint = value;
    Publish(SurfaceChannel::SnapToNearPoint, value ? 1 : 0);
}

// Relocates because the scroll bars decide whether an oversized page scrolls or is pinned at the
// corner.
void TVXDrawBox::SetScrollBars(bool value) {
    FScrollBars = value;
    ReLocate();
    RefreshIfShown();
}

void TVXDrawBox::SetDetailWindow(bool value) {
    FDetailWindow = value;
    RefreshIfShown();
}

void TVXDrawBox::SetDetailWidth(int value) {
    // Detail sizes are kept at one pixel or more.
    FDetailWidth = std::max(1, value);
    RefreshIfShown();
}

void TVXDrawBox::SetDetailHeight(int value) {
    FDetailHeight = std::max(1, value);
    RefreshIfShown();
}

void TVXDrawBox::SetDetailScale(int value) {
    // Detail scale is clamped to 10..3000.
    FDetailScale = std::clamp(value, 10, 3000);
    RefreshIfShown();
}

void TVXDrawBox::SetDetailStyle(TDetailStyle value) {
    FDetailStyle = value;
    RefreshIfShown();
}

void TVXDrawBox::SetIsometric(bool value) {
    FIsometric = value;
    RefreshIfShown();
}

void TVXDrawBox::SetDetailOffset(const TDoublePoint& offset) {
    // Stored without a repaint.
    FDetailOffset = offset;
}
