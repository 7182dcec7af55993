// Guide lines: XOR lines across the surface, picked up near the mouse and
// dropped where the mouse is released.
#include "platform/Canvas.h"
#include "render/VXDrawBox.h"

#include <cmath>
#include <cstdlib>

namespace {
// The pick tolerance is in device pixels and is measured only across the guide, so it stays the
// same at every zoom.
constexpr double kPickPixels = 6.0;
} // namespace

TGuideLine* TVXDrawBox::AddGuide(std::uint8_t kind, double position) {
    return Settings().AddGuide(kind, position);
}

void TVXDrawBox::ClearGuides() {
    Settings().Guides.clear();
    Refresh();
}

void TVXDrawBox::PaintGuides(TCanvas& canvas) {
    if (Settings().Guides.empty()) return;
    // The canvas is clipped to the area between the rulers and the scroll bars.
    canvas.SetPenMode(TPenMode::pmXor);
    // The XOR pen is GuideColor ^ BackGround, so over plain background the guide shows in
    // GuideColor, and drawing the same line a second time restores the pixels.
    canvas.SetPen({Settings().GuideColor ^ Settings().BackGround, 1, TPenStyle::psSolid});
    const int width = SurfaceWidth();
    const int height = SurfaceHeight();
    for (const auto& guide : Settings().Guides) {
        if (guide->Kind == TGuideLine::kHorizontal) {
            const int y = static_cast<int>(std::nearbyint(WorldToDevice(0, guide->Position).Y));
            canvas.MoveTo(0, y);
            canvas.LineTo(width, y);
        } else {
            const int x = static_cast<int>(std::nearbyint(WorldToDevice(guide->Position, 0).X));
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, height);
        }
    }
    // Copy mode is restored so that later painting on this canvas is not XORed.
    canvas.SetPenMode(TPenMode::pmCopy);
}

int TVXDrawBox::GuideNear(double x, double y) const {
    const TDoublePoint at = WorldToDevice(x, y);
    for (int i = 0; i < GuideCount(); ++i) {
        const TGuideLine& guide = GuideAt(i);
        const bool horizontal = guide.Kind == TGuideLine::kHorizontal;
        const double device = horizontal ? WorldToDevice(0, guide.Position).Y : WorldToDevice(guide.Position, 0).X;
        // Only the coordinate across the guide is compared, and the first guide in list order
        // within the tolerance is returned; -1 means none was found.
        if (std::abs(device - (horizontal ? at.Y : at.X)) < kPickPixels) return i;
    }
    return -1;
}

bool TVXDrawBox::CheckGuideLine(double x, double y) {
    const int index = GuideNear(x, y);
    if (index < 0) return false;
    const bool horizontal = GuideAt(index).Kind == TGuideLine::kHorizontal;
    // A picked guide is removed from the settings and exists only as the drag line until
    // CheckForGuideDrop adds a new guide at the release point. The refresh repaints without it
    // before the drag line is drawn.
    Settings().Guides.erase(Settings().Guides.begin() + index);
    FMouseMode = horizontal ? SurfaceMode::HorizontalGuide : SurfaceMode::VerticalGuide;
    FDragging = true;
    Refresh();
    const TDoublePoint at = WorldToDevice(x, y);
    DrawGuideDragLine(QPoint(static_cast<int>(std::nearbyint(at.X)), static_cast<int>(std::nearbyint(at.Y))));
    return true;
}

bool TVXDrawBox::DeleteGuideAt(double x, double y) {
    const int index = GuideNear(x, y);
    if (index < 0) return false;
    Settings().Guides.erase(Settings().Guides.begin() + index);
    Refresh();
    return true;
}

bool TVXDrawBox::CheckForGuideDrop(int x, int y) {
    if (FMouseMode != SurfaceMode::HorizontalGuide && FMouseMode != SurfaceMode::VerticalGuide) return false;
    // The release point is converted to world coordinates; a horizontal guide takes its Y and a
    // vertical one its X.
    const TDoublePoint world = DeviceToWorld(x, y);
    if (FMouseMode == SurfaceMode::HorizontalGuide)
        AddGuide(TGuideLine::kHorizontal, world.Y);
    else
        AddGuide(TGuideLine::kVertical, world.X);
    FMouseMode = SurfaceMode::None;
    FDragging = false;
    // Clearing the drag position ends the drag, so the next guide drag starts without a leftover
    // line.
    FGuideDragPos.reset();
    return true;
}
