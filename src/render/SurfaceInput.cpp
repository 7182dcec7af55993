// Mouse, wheel and key input of the surface, from the paint box or fed from
// outside in pixels: scroll bar and ruler drags, panning, the detail window,
// snapping and the hooks of the document and the tools.
#include "render/PaintBoxExt.h"
#include "render/ToolCursors.h"
#include "render/VXDrawBox.h"
#include "platform/InputCodes.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

namespace {
constexpr int kCursorHSplit = CursorNumber::HSplit;
constexpr int kCursorVSplit = CursorNumber::VSplit;
constexpr int kCursorHand = CursorNumber::Hand;
// Percentage points of detail scale added or removed per wheel event.
constexpr int kDetailWheelStep = 10;

} // namespace

void TVXDrawBox::SetCursorKind(int cursor) {
    FPaintBox->setCursor(CursorOfNumber(cursor));
    if (OnCursorChange) OnCursorChange(this, cursor);
}

namespace {
// Surface positions from outside code (plug-ins, macros) may be any int; a
// screen's pixels lie far inside ±2^20, where differences never overflow.
int SurfacePixel(int value) { return std::clamp(value, -(1 << 20), 1 << 20); }
} // namespace

// A point inside the detail window maps through the detail view, not the main view.
TDoublePoint TVXDrawBox::InputToWorld(int x, int y) const {
    if (PointInDetail(x, y)) return DetailToWorld(x, y);
    return DeviceToWorld(x, y);
}

// Checks run in this order: scroll bars, rulers, detail window, panning, then a plain press.
// Panning needs Ctrl+Shift or the middle button. A press in the detail window is not snapped and
// calls the hook before SurfaceMouseDown. A plain press is snapped, calls SurfaceMouseDown first,
// and calls the hook only when not isometric.
void TVXDrawBox::DoSurfacePush(TMouseButton button, TShiftState shift, int x, int y) {
    x = SurfacePixel(x);
    y = SurfacePixel(y);
    // Handles and figures are hit in the painted picture's pixels.
    EnsurePainted();
    FPressPos = FLastPos = QPoint(x, y);
    FDragging = false;
    // Kept for later wheel and middle-double-click input, which decide from it whether to act on
    // the detail window.
    FLastPressInDetail = PointInDetail(x, y);
    const bool panKeys = ((shift & Shift::ssCtrl) && (shift & Shift::ssShift)) || button == TMouseButton::mbMiddle;
    if (PointInHScroll(x, y)) {
        FMouseMode = SurfaceMode::HScrollDrag;
        BeginScrollDrag();
        return;
    }
    if (PointInVScroll(x, y)) {
        FMouseMode = SurfaceMode::VScrollDrag;
        BeginScrollDrag();
        return;
    }
    if (PointInHRuler(x, y)) {
        FMouseMode = SurfaceMode::HorizontalGuide;
        return;
    }
    if (PointInVRuler(x, y)) {
        FMouseMode = SurfaceMode::VerticalGuide;
        return;
    }
    if (FLastPressInDetail) {
        if (panKeys) {
            FMouseMode = SurfaceMode::DetailMove;
            FDetailDragStart = FDetailOffset;
            return;
        }
        const TDoublePoint w = DetailToWorld(x, y);
        if (OnSurfaceMouseDown) OnSurfaceMouseDown(this, button, shift, w.X, w.Y);
        SurfaceMouseDown(button, shift, w.X, w.Y);
        return;
    }
    if (panKeys) {
        FMouseMode = SurfaceMode::Pan;
        BeginScrollDrag();
        return;
    }
    FMouseMode = SurfaceMode::None;
    TDoublePoint w = DeviceToWorld(x, y);
    Snap(w.X, w.Y);
    SurfaceMouseDown(button, shift, w.X, w.Y);
    if (!FIsometric && OnSurfaceMouseDown) OnSurfaceMouseDown(this, button, shift, w.X, w.Y);
}

// In a drag mode, dragging starts at the first move away from the press pixel, and the cursor
// changes only then. Deltas are measured from the press, not from the previous move, so positions
// do not drift over many moves.
void TVXDrawBox::DoSurfaceMove(TShiftState shift, int x, int y) {
    x = SurfacePixel(x);
    y = SurfacePixel(y);
    EnsurePainted();
    const QPoint at(x, y);
    DrawTrace(at);
    if (FMouseMode != SurfaceMode::None) {
        if (!FDragging && at != FPressPos) {
            FDragging = true;
            switch (FMouseMode) {
            case SurfaceMode::HorizontalGuide: SetCursorKind(kCursorVSplit); break;
            case SurfaceMode::VerticalGuide: SetCursorKind(kCursorHSplit); break;
            case SurfaceMode::Pan:
            case SurfaceMode::DetailMove: SetCursorKind(kCursorHand); break;
            default: break;
            }
        }
        if (FDragging) {
            const QPoint delta = at - FPressPos;
            switch (FMouseMode) {
            case SurfaceMode::HScrollDrag: SetHScrollDelta(true, delta.x()); break;
            case SurfaceMode::VScrollDrag: SetVScrollDelta(true, delta.y()); break;
            // The view scrolls against the mouse, so the picture follows the hand.
            case SurfaceMode::Pan: SetScrollPositions(FDragStartH - delta.x(), FDragStartV - delta.y()); break;
            case SurfaceMode::DetailMove: {
                // Pixel movement becomes detail-view units. At FDetailScale 200 a 10-pixel drag
                // moves the offset by 10/(2·BaseFactor).
                const double f = TScreenMapping::BaseFactor * FDetailScale / 100.0;
                FDetailOffset = {FDetailDragStart.X - delta.x() / f, FDetailDragStart.Y - delta.y() / f};
                Refresh();
                break;
            }
            case SurfaceMode::HorizontalGuide:
            case SurfaceMode::VerticalGuide: DrawGuideDragLine(at); break;
            default: break;
            }
        }
        FLastPos = at;
        return;
    }
    FLastPos = at;
    // With no drag mode, moves are traced, mapped, snapped, and passed to the hook and then the
    // tools.
    TDoublePoint w = InputToWorld(x, y);
    Snap(w.X, w.Y);
    if (OnSurfaceMove) OnSurfaceMove(this, shift, w.X, w.Y);
    SurfaceMouseMove(shift, w.X, w.Y);
}

// Ending a guide drag drops a guide only if the mouse actually moved. Any other mode just ends on
// release, with no click. A plain left release sends the click before the mouse-up.
void TVXDrawBox::DoSurfacePull(TMouseButton button, TShiftState shift, int x, int y) {
    x = SurfacePixel(x);
    y = SurfacePixel(y);
    EnsurePainted();
    if (FMouseMode == SurfaceMode::HorizontalGuide || FMouseMode == SurfaceMode::VerticalGuide) {
        if (FDragging) {
            CheckForGuideDrop(x, y);
            Refresh();
        }
        FMouseMode = SurfaceMode::None;
        FDragging = false;
        SetCursorKind(IdleCursor());
        return;
    }
    if (FMouseMode != SurfaceMode::None) {
        const bool dragged = FDragging;
        FMouseMode = SurfaceMode::None;
        FDragging = false;
        if (dragged) {
            SetCursorKind(IdleCursor());
            Refresh();
        }
        return;
    }
    if (button == TMouseButton::mbLeft) DoSurfaceClick();
    TDoublePoint w = InputToWorld(x, y);
    Snap(w.X, w.Y);
    if (OnSurfaceMouseUp) OnSurfaceMouseUp(this, button, shift, w.X, w.Y);
    SurfaceMouseUp(button, shift, w.X, w.Y);
}

void TVXDrawBox::DoSurfaceClick() {
    if (OnSurfaceClick) OnSurfaceClick(this);
    SurfaceClick();
}

void TVXDrawBox::DoSurfaceDblClick() {
    if (OnSurfaceDblClick) OnSurfaceDblClick(this);
    SurfaceDblClick();
}

void TVXDrawBox::DoSurfaceLeave() {
    EraseTrace();
    if (OnSurfaceLeave) OnSurfaceLeave(this);
    SurfaceLeave();
}

// Gives 3 for this box or its own paint box, 4 for an extended paint box or an object named
// BlockBox, and 0 otherwise, null included.
int TVXDrawBox::DragSourceKind(const QObject* source) const {
    if (!source) return 0;
    if (source == FPaintBox || source == this) return 3;
    if (dynamic_cast<const TPaintBoxExt*>(source) || source->objectName() == QStringLiteral("BlockBox")) return 4;
    return 0;
}

void TVXDrawBox::DoSurfaceDragDrop(int sourceKind, int x, int y) {
    x = SurfacePixel(x);
    y = SurfacePixel(y);
    TDoublePoint w = InputToWorld(x, y);
    Snap(w.X, w.Y);
    if (OnSurfaceDragDrop) OnSurfaceDragDrop(this, sourceKind, w.X, w.Y);
    SurfaceDragDrop(sourceKind, w.X, w.Y);
}

void TVXDrawBox::DoSurfaceDragOver(int sourceKind, TDragState state, bool& accept, int x, int y) {
    x = SurfacePixel(x);
    y = SurfacePixel(y);
    TDoublePoint w = InputToWorld(x, y);
    Snap(w.X, w.Y);
    if (OnSurfaceDragOver) OnSurfaceDragOver(this, sourceKind, w.X, w.Y, state, accept);
    SurfaceDragOver(sourceKind, state, accept, w.X, w.Y);
}

// Unlike drop and drag-over, the end of a drag is passed on unsnapped.
void TVXDrawBox::DoSurfaceDragEnd(int x, int y) {
    x = SurfacePixel(x);
    y = SurfacePixel(y);
    const TDoublePoint w = InputToWorld(x, y);
    if (OnSurfaceEndDrag) OnSurfaceEndDrag(this, w.X, w.Y);
    SurfaceEndDrag(w.X, w.Y);
}

// After a press in an open detail window, the wheel zooms that window. Otherwise a negative delta,
// towards the user, zooms the main view in.
void TVXDrawBox::DoSurfaceWheel(int delta, int x, int y) {
    x = SurfacePixel(x);
    y = SurfacePixel(y);
    if (delta == 0) return;
    const bool towardsUser = delta < 0;
    if (FLastPressInDetail && FDetailWindow) {
        // Keep the point under the mouse where it is.
        const QRect r = DetailRect();
        const double oldFactor = TScreenMapping::BaseFactor * FDetailScale / 100.0;
        // The world point under the mouse. The offset is then solved so that this point stays at
        // the same pixel: with old factor 2, new factor 2.2, 44 pixels from the left and offset 0,
        // the point is 22 and the new offset is 2.
        const TDoublePoint inset{(x - r.left()) / oldFactor + FDetailOffset.X,
                                 (y - r.top()) / oldFactor + FDetailOffset.Y};
        // The detail scale stays within 10–3000 percent.
        FDetailScale = std::clamp(FDetailScale + (towardsUser ? kDetailWheelStep : -kDetailWheelStep), 10, 3000);
        const double newFactor = TScreenMapping::BaseFactor * FDetailScale / 100.0;
        FDetailOffset = {inset.X - (x - r.left()) / newFactor, inset.Y - (y - r.top()) / newFactor};
        Refresh();
        return;
    }
    if (towardsUser)
        ZoomIn();
    else
        ZoomOut();
}

// A middle double-click resets the detail window to 100 percent, or fits the main view to the
// window.
void TVXDrawBox::DoSurfaceMiddleDblClick(int /*x*/, int /*y*/) {
    if (FLastPressInDetail && FDetailWindow)
        SetDetailScale(100);
    else
        FitToWindow();
}

void TVXDrawBox::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A wheel event with no vertical delta is ignored, so Qt passes it on to the parent.
    if (delta == 0) {
        event->ignore();
        return;
    }
    DoSurfaceWheel(delta, static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    event->accept();
}

// Accepting ShortcutOverride for keys the box takes makes Qt deliver them as key presses instead
// of firing a shortcut.
bool TVXDrawBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = InputCodes::VirtualKeyOf(keyEvent->key());
        if (key != 0 && TakesKeyStroke(key, TPaintBoxExt::ShiftOf(keyEvent->modifiers(), Qt::NoButton))) {
            event->accept();
            return true;
        }
    }
    return TVXPanel::event(event);
}

// Keys with no virtual-key code go to the base panel. Mapped keys go to the OnKeyDown hook first,
// then to DoKeyStroke.
void TVXDrawBox::keyPressEvent(QKeyEvent* event) {
    int key = InputCodes::VirtualKeyOf(event->key());
    if (key == 0) {
        TVXPanel::keyPressEvent(event);
        return;
    }
    const TShiftState shift = TPaintBoxExt::ShiftOf(event->modifiers(), Qt::NoButton);
    if (OnKeyDown) OnKeyDown(this, key, shift);
    if (key != 0) DoKeyStroke(key, shift);
    event->accept();
}

// A release of a mapped key reaches only the OnKeyUp hook; there is no tool call.
void TVXDrawBox::keyReleaseEvent(QKeyEvent* event) {
    int key = InputCodes::VirtualKeyOf(event->key());
    if (key == 0) {
        TVXPanel::keyReleaseEvent(event);
        return;
    }
    if (OnKeyUp) OnKeyUp(this, key, TPaintBoxExt::ShiftOf(event->modifiers(), Qt::NoButton));
    event->accept();
}
