// TAreaTool: zoom and detail rectangles.
#include "document/tools/AreaTool.h"

#include "document/Vexal.h"
#include "model/geometry/Geometry.h"
#include "render/ScreenMapping.h"

#include <algorithm>

// A press while the rectangle already runs is ignored. If no rubber can be made the tool stays
// Idle, so no move or release acts on it. The click list records the press point.
void TAreaTool::Press(const TMouseEvent& event) {
    if (FState == TState::SpanningArea) return;
    FRubber = MakeAreaRubber(event.X, event.Y);
    if (!FRubber) return;
    FClicks = {DoublePoint(event.X, event.Y)};
    FState = TState::SpanningArea;
    RepaintOverlay();
}

void TAreaTool::Move(TMouseEvent& event) {
    if (FState != TState::SpanningArea) return;
    // Click index 1 moves the rubber's second corner; the first corner stays at the press point.
    FRubber->RubberMove(1, event.X, event.Y);
    RepaintOverlay();
}

void TAreaTool::Release(const TMouseEvent& event) {
    if (FState != TState::SpanningArea) return;
    // Cancel comes first, so the rubber is gone before the zoom or detail and the final refresh.
    // The rectangle is taken from the host's last press, not from FClicks.
    Cancel();
    const TDoublePoint press = LastPress().Point;
    // Both coordinates must differ. With press (10, 20) and release (10, 50) the width is zero, so
    // nothing happens except the refresh.
    if (event.X != press.X && event.Y != press.Y) {
        const TDoubleRect rect = RectOfPoints(press, DoublePoint(event.X, event.Y));
        if (FKind == TKind::Zoom)
            Host().ZoomArea(rect);
        else
            ShowDetail(rect);
    }
    // This refresh also runs when nothing was applied, so the removed rubber disappears from the
    // screen.
    Host().Refresh();
}

void TAreaTool::ShowDetail(const TDoubleRect& rect) {
    TVexal& host = Host();
    // The detail window shows the rectangle, measured from the page's top-left corner.
    const double left = host.HorizontalZero() == THorzZero::vzRight ? host.WorkWidth() - rect.Right : rect.Left;
    const double top = host.VerticalZero() == TVertZero::vzBottom ? host.WorkHeight() - rect.Bottom : rect.Top;
    // The smaller ratio makes the whole rectangle fit both ways. A 400×300 detail window and a
    // 200×50 rectangle give min(2, 6) = 2. Release only calls this after both coordinates differ,
    // so neither span is zero.
    const double fit =
        std::min(host.DetailWidth() / (rect.Right - rect.Left), host.DetailHeight() / (rect.Bottom - rect.Top));
    // The scale is a percentage of BaseFactor, and the int cast truncates it: a fit of 2 ×
    // BaseFactor gives 200.
    host.SetDetailScale(static_cast<int>(fit / TScreenMapping::BaseFactor * 100.0));
    host.SetDetailOffset(DoublePoint(left, top));
    host.SetDetailWindow(true);
}

void TAreaTool::Cancel() {
    FState = TState::Idle;
    FRubber.reset();
    FClicks.clear();
}

QString TAreaTool::StateName() const {
    // Only the two states exist, so anything other than Idle is SpanningArea.
    return FState == TState::Idle ? QStringLiteral("Idle") : QStringLiteral("SpanningArea");
}
