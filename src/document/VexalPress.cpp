// TVexal: a mouse press on the page. The selection and delete tools pick a
// control point or a figure (or start a selection rectangle) and make a move
// or a control point drag pending; the move-all tool makes its drag pending;
// the zoom and detail tools start their rectangle.
#include "document/Vexal.h"

#include "model/figures/Rectangle.h"

namespace {
constexpr TColor kRectanglePen = 0xFFFFFF;
constexpr TColor kRectangleBrush = 0x00FF00;

} // namespace

void TVexal::SurfaceMouseDown(TMouseButton button, TShiftState shift, double x, double y) {
    setFocus(Qt::MouseFocusReason);
    if (!FMouseCommands) return;
    if (FSkipNextPress) {
        FSkipNextPress = false;
        return;
    }
    shift = WithButtonBit(shift, button);
    FPressPoint = FLastDragPoint = DoublePoint(x, y);
    FPressShift = shift;
    FPressButton = button;
    FPressed = true;
    // The mirror tool copies when Shift was held at the last press.
    SetLastPressShift((shift & Shift::ssShift) != 0);

    const int kind = ToolIdx();
    if ((kind == ToolKind::Select || kind == ToolKind::Delete) && !CreationInProgress()) {
        PressSelect(button, shift, x, y);
        if (kind == ToolKind::Select && button == TMouseButton::mbRight) {
            FPopupPoint = DoublePoint(x, y);
            ShowPopupMenu();
        }
    } else if (kind == ToolKind::MoveAll) {
        if (button == TMouseButton::mbLeft) {
            FDragMode = TDragMode::MoveAll;
            FDragPending = true;
        }
    } else if ((kind == ToolKind::ZoomArea || kind == ToolKind::DetailArea) && !CreationInProgress()) {
        StartRectangle(x, y);
    }
}

void TVexal::PressSelect(TMouseButton button, TShiftState shift, double x, double y) {
    if (PressHandle(button, x, y)) return;
    const bool add = (shift & (Shift::ssShift | Shift::ssCtrl)) != 0;
    if (!SelectByPoint(ActiveLayer(), add, x, y)) {
        if (button == TMouseButton::mbRight || CheckGuideLine(x, y)) return;
        StartRectangle(x, y);
        return;
    }
    if (ToolIdx() == ToolKind::Delete && button == TMouseButton::mbLeft) {
        RemoveSelection();
        Refresh();
        return;
    }
    const std::vector<TFigure*>& selection = Selection();
    if (button == TMouseButton::mbLeft && !selection.empty() && !selection.front()->FLockMove) {
        FDragMode = TDragMode::MoveSelection;
        FDragPending = true;
    }
    if (selection.size() == 1) SetToolState(ToolIdx(), selection.front()->FClassName);
}

bool TVexal::PressHandle(TMouseButton button, double x, double y) {
    TModPoint* handle = HitTestModPoint(x, y);
    if (!handle || handle->Hidden) return false;
    TFigure* figure = handle->Figure;
    const int index = handle->Index;
    const std::uint8_t handleKind = handle->Kind;
    FPressPoint = FLastDragPoint = DoublePoint(handle->X, handle->Y);
    if (figure) {
        SetToolState(ToolIdx(), figure->FClassName);
        for (TModPoint* other : figure->FHandles)
            if (other != handle) figure->UnprepareHandle(other);
        figure->PrepareHandle(handle);
        RedrawHandles();
        // Preparing may have made the handles anew: find the grabbed one again.
        handle = nullptr;
        for (TModPoint* h : figure->FHandles)
            if (h->Index == index && h->Kind == handleKind) handle = h;
        if (!handle) return true;
    }
    FHitHandle = handle;
    FHitFigure = figure;
    if (button == TMouseButton::mbLeft && figure && !figure->FLockModify) {
        FDragMode = TDragMode::Handle;
        FDragPending = true;
    }
    return true;
}

void TVexal::StartRectangle(double x, double y) {
    FRubber = CreateRubber(TRectangle::StaticClass(), x, y);
    if (!FRubber) return;
    FRubber->FPenColor = kRectanglePen;
    FRubber->FPenWidth = 1;
    FRubber->FPenStyle = static_cast<int>(TPenStyle::psSolid);
    FRubber->FBrushColor = kRectangleBrush;
    FRubber->FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    FClickCount = 1;
    FClicks = {DoublePoint(x, y)};
    RepaintOverlay();
}
