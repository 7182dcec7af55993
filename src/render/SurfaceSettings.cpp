/*
 * Keeps page size, layout and orientation consistent with one another and tracks the grid step
 * across ruler systems. Direct side changes turn the layout custom and derive the orientation; a
 * standard layout sets the sides from its table; an orientation swaps the sides when they
 * disagree. Setters report whether they changed anything, so the surface relayouts only then.
 */
#include "render/SurfaceSettings.h"

#include <cmath>
#include <utility>

namespace {
bool ValidPageSide(double value) {
    return std::isfinite(value) && value > 0;
}
} // namespace

bool TSurfaceSettings::SetWorkWidth(double value) {
    if (!ValidPageSide(value)) return false;
    PageLayout = TPageLayout::plCustom;
    // The orientation is derived from the new sides: taller is portrait, and an equal or wider
    // page is landscape.
    PageOrient = WorkHeight > value ? TPageOrient::poPortrait : TPageOrient::poLandscape;
    WorkWidth = value;
    return true;
}

bool TSurfaceSettings::SetWorkHeight(double value) {
    if (!ValidPageSide(value)) return false;
    PageLayout = TPageLayout::plCustom;
    PageOrient = value > WorkWidth ? TPageOrient::poPortrait : TPageOrient::poLandscape;
    WorkHeight = value;
    return true;
}

bool TSurfaceSettings::SetPageLayout(TPageLayout value) {
    PageLayout = value;
    const TPageSize size = PageLayoutSize(value);
    // A layout without a size, such as custom, is still stored but keeps the current sides.
    if (size.Short <= 0) return false;
    WorkWidth = PageOrient == TPageOrient::poPortrait ? size.Short : size.Long;
    WorkHeight = PageOrient == TPageOrient::poPortrait ? size.Long : size.Short;
    return true;
}

bool TSurfaceSettings::SetPageOrient(TPageOrient value) {
    PageOrient = value;
    // Sides swap only when they contradict the orientation; a square page never swaps.
    const bool mismatch = value == TPageOrient::poPortrait ? WorkWidth > WorkHeight : WorkWidth < WorkHeight;
    if (mismatch) std::swap(WorkWidth, WorkHeight);
    return mismatch;
}

bool TSurfaceSettings::SetRulerSystem(TRulerSystem value) {
    if (value == RulerSystem) return false;
    // Example: a step of 5 becomes 4 going to Whitworth, and 4 becomes 5 going back.
    GridStep = value == TRulerSystem::rsWhitworth ? GridStep * 8.0 / 10.0 : GridStep * 10.0 / 8.0;
    RulerSystem = value;
    return true;
}

TGuideLine* TSurfaceSettings::AddGuide(std::uint8_t kind, double position) {
    if (!std::isfinite(position)) return nullptr;
    // Any nonzero kind is horizontal. The returned pointer stays valid while its entry stays in
    // Guides, since vector growth moves only the unique_ptr.
    Guides.push_back(std::make_unique<TGuideLine>(kind ? TGuideLine::kHorizontal : TGuideLine::kVertical, position));
    return Guides.back().get();
}
