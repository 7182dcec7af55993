// TSelectTool: selecting, moving the selection, dragging control points,
// selection rectangles; the delete tool.
#include "document/tools/SelectTool.h"

#include "document/Vexal.h"
#include "model/geometry/Geometry.h"
#include "model/figures/Group.h"
#include "render/ToolCursors.h"

namespace {
// The rotation handles turn the figure instead of moving a point.
bool IsRotationHandle(const TModPoint& handle) {
    // Both rotation handle kinds, the corner and the centre, count as turning the figure.
    return handle.Kind == HandleKind::RotateCorner || handle.Kind == HandleKind::RotateCentre;
}
} // namespace

// The page press runs first, so a right press can select the figure under the mouse before the
// popup opens. The delete tool never shows the popup.
void TSelectTool::Press(const TMouseEvent& event) {
    // A second press while the rectangle runs changes nothing.
    if (FState == TState::SelectingArea) return;
    PressOnPage(event);
    if (!FDeletes && event.Button == TMouseButton::mbRight) ShowPopupMenu(event.X, event.Y);
}

// The order of tests: a handle wins over a figure, and a figure wins over the empty page.
void TSelectTool::PressOnPage(const TMouseEvent& event) {
    if (PressOnHandle(event)) return;
    TVexal& host = Host();
    // A false result means no figure was hit. A right press, or a press that CheckGuideLine takes,
    // starts nothing; any other press on empty page starts the selection rectangle.
    if (!host.SelectByPoint(host.ActiveLayer(), AddsToSelection(event.Shift), event.X, event.Y)) {
        if (event.Button == TMouseButton::mbRight || host.CheckGuideLine(event.X, event.Y)) return;
        FRubber = MakeAreaRubber(event.X, event.Y);
        if (!FRubber) return;
        FClicks = {DoublePoint(event.X, event.Y)};
        FState = TState::SelectingArea;
        RepaintOverlay();
        return;
    }
    // The delete tool removes the selection as soon as a figure is left-pressed.
    if (FDeletes && event.Button == TMouseButton::mbLeft) {
        host.RemoveSelection();
        host.Refresh();
        return;
    }
    const std::vector<TFigure*>& selection = host.Selection();
    // Only a left press arms the move, and only when the first selected figure is not move-locked.
    // The drag itself waits for a move away from the press.
    if (event.Button == TMouseButton::mbLeft && !selection.empty() && !selection.front()->FLockMove)
        FState = TState::PressedOnFigure;
    // With exactly one figure selected, the tool state shows its class name.
    if (selection.size() == 1) host.SetToolState(host.ToolIdx(), selection.front()->FClassName);
}

// Returns true for any visible hit handle, even when no drag is armed, so the press never selects
// or starts a rectangle under a handle.
bool TSelectTool::PressOnHandle(const TMouseEvent& event) {
    TVexal& host = Host();
    TModPoint* handle = host.HitTestModPoint(event.X, event.Y);
    if (!handle || handle->Hidden) return false;
    TFigure* figure = handle->Figure;
    const int index = handle->Index;
    const std::uint8_t handleKind = handle->Kind;
    // The drag is measured from the control point, not from the mouse.
    LastPress().Point = DoublePoint(handle->X, handle->Y);
    if (figure) {
        host.SetToolState(host.ToolIdx(), figure->FClassName);
        // Every other handle of the figure is unprepared before the grabbed one is prepared.
        for (TModPoint* other : figure->FHandles)
            if (other != handle) figure->UnprepareHandle(other);
        figure->PrepareHandle(handle);
        host.RedrawHandles();
        // Preparing may have made the handles anew: find the grabbed one again.
        handle = nullptr;
        for (TModPoint* h : figure->FHandles)
            if (h->Index == index && h->Kind == handleKind) handle = h;
        // If the grabbed handle vanished, the press is still consumed but nothing is armed.
        if (!handle) return true;
    }
    // Only a left press on a handle of a figure that is not modify-locked arms a handle drag. A
    // handle without a figure only consumes the press.
    if (event.Button == TMouseButton::mbLeft && figure && !figure->FLockModify) {
        FHitHandle = handle;
        FHitFigure = figure;
        FState = TState::PressedOnHandle;
    }
    return true;
}

void TSelectTool::Move(TMouseEvent& event) {
    const TDoublePoint press = LastPress().Point;
    // Once the mouse leaves the press point, a pending press becomes a drag before the move is
    // applied.
    if (DragPending() && (event.X != press.X || event.Y != press.Y)) StartDrag();
    switch (FState) {
    case TState::MovingSelection:
    case TState::DraggingHandle:
        DragTo(event.X, event.Y);
        break;
    case TState::SelectingArea:
        FRubber->RubberMove(1, event.X, event.Y);
        RepaintOverlay();
        break;
    case TState::Idle:
    case TState::PressedOnFigure:
    case TState::PressedOnHandle:
        break;
    }
}

// The drag starts from the press point, which may already have been moved to a grabbed control
// point.
void TSelectTool::StartDrag() {
    TVexal& host = Host();
    FLastDragPoint = LastPress().Point;
    if (FState == TState::PressedOnFigure) {
        FState = TState::MovingSelection;
        const std::vector<TFigure*>& selection = host.Selection();
        // A single figure that is not a group gets its own ghost. Groups, several figures, or a
        // failed ghost get a frame of the selection rectangle.
        if (selection.size() == 1 && !dynamic_cast<const TFigureGrp*>(selection.front()))
            FGhost = selection.front()->CreateGhost();
        if (!FGhost) FGhost = MakeFrameGhost(host.GetSelectionRect());
        ShowCursor(CursorNumber::SizeAll);
        return;
    }
    // If the grabbed figure is no longer in the drawing, the whole interaction is dropped.
    if (!FHitFigure || host.IndexOfFigure(FHitFigure) < 0) {
        DropInteraction();
        return;
    }
    FState = TState::DraggingHandle;
    FGhost = FHitFigure->CreateGhost();
    // The ghost takes the figure's rotation centre, so DrawOverlay's cross marks the right point.
    if (FGhost) FGhost->FRotCentre = FHitFigure->FRotCentre;
    ShowCursor(CursorNumber::Cross);
}

void TSelectTool::DragTo(double x, double y) {
    if (FState == TState::MovingSelection) {
        if (FGhost) FGhost->Move(x - FLastDragPoint.X, y - FLastDragPoint.Y);
    } else {
        // The figure is checked again at every move, since it may leave the drawing during the
        // drag.
        if (!FHitFigure || !FHitHandle || Host().IndexOfFigure(FHitFigure) < 0) {
            DropInteraction();
            return;
        }
        if (IsRotationHandle(*FHitHandle))
            FHitFigure->RotateDragStart(FHitHandle, x, y, FGhost);
        else
            FHitFigure->GhostDrag(FHitHandle, x, y, FGhost.get());
    }
    // Stored after each step, so the next move of the selection ghost is relative to this point.
    FLastDragPoint = DoublePoint(x, y);
    RepaintOverlay();
}

// The PressedOn states apply nothing. A drag is applied only if its press reached the control.
// After a plain press without a drag, control falls through, and ReleaseArea finds no rubber and
// only clears the clicks.
void TSelectTool::Release(const TMouseEvent& event) {
    if (FState != TState::Idle && FState != TState::SelectingArea) {
        const bool dragged = FState == TState::MovingSelection || FState == TState::DraggingHandle;
        if (dragged && event.Pressed) ApplyDrag(event);
        EndDrag();
        if (dragged) {
            Host().Refresh();
            return;
        }
    }
    if (FDeletes) {
        // A rectangle of the delete tool selects nothing.
        if (FRubber) {
            FRubber.reset();
            FClicks.clear();
            FState = TState::Idle;
            RepaintOverlay();
        }
        return;
    }
    ReleaseArea(event);
}

void TSelectTool::ApplyDrag(const TMouseEvent& event) {
    TVexal& host = Host();
    const TDoublePoint press = LastPress().Point;
    if (FState == TState::MovingSelection) {
        // OnBeforeMove gets the figure only when exactly one is selected; otherwise it gets null.
        TFigure* single = host.SelectedCount() == 1 ? host.Selection().front() : nullptr;
        if (host.OnBeforeMove) host.OnBeforeMove(&host, single);
        // The selection moves once, by the total distance from the press point.
        host.MoveSelection(event.X - press.X, event.Y - press.Y);
        host.SetToolState(host.ToolIdx(), QString());
        return;
    }
    TFigure* figure = FHitFigure;
    TModPoint* handle = FHitHandle;
    if (!figure || !handle || host.IndexOfFigure(figure) < 0) return;
    if (host.OnBeforeModify) host.OnBeforeModify(&host, figure);
    // OnBeforeModify may remove the figure, so its membership is checked again.
    if (host.IndexOfFigure(figure) < 0) return;
    // The figure is recorded before any change is made to it.
    host.RecordModify(figure);
    if (IsRotationHandle(*handle)) {
        figure->ApplyRotateDrag(handle, event.X, event.Y, FGhost.get());
    } else {
        figure->ApplyDrag(handle, static_cast<int>(event.Shift), event.X, event.Y, FGhost.get());
        // Only point drags refresh the handles; a rotation drag does not.
        figure->RefreshHandles();
    }
    figure->NoteChange();
    figure->Modified();
    host.SetUpdated(true);
}

void TSelectTool::EndDrag() {
    FState = TState::Idle;
    FGhost.reset();
    FHitHandle = nullptr;
    FHitFigure = nullptr;
    // Unlike Cancel, ending a drag also restores the tool cursor.
    ShowToolCursor();
}

void TSelectTool::ReleaseArea(const TMouseEvent& event) {
    if (!FRubber) {
        FClicks.clear();
        return;
    }
    FRubber.reset();
    FClicks.clear();
    FState = TState::Idle;
    TVexal& host = Host();
    const TDoublePoint press = LastPress().Point;
    // A rectangle with zero width or height does nothing. In the host's ZoomRect mode the
    // rectangle zooms instead of selecting.
    if (event.X != press.X && event.Y != press.Y) {
        const TDoubleRect rect = RectOfPoints(press, DoublePoint(event.X, event.Y));
        if (host.ZoomRect())
            host.ZoomArea(rect);
        else
            host.SelectWithInArea(host.ActiveLayer(), rect, AddsToSelection(LastPress().Shift));
    }
    RepaintOverlay();
}

void TSelectTool::DoubleClick() {
    if (FDeletes) return;
    TVexal& host = Host();
    const TDoublePoint press = LastPress().Point;
    bool edited = false;
    // The selection is copied, since editing or the handler may change the host's list during the
    // loop.
    const std::vector<TFigure*> selection = host.Selection();
    for (TFigure* figure : selection) {
        // Only selected figures still in the drawing and under the press point are edited.
        if (host.IndexOfFigure(figure) < 0 || !figure->HitTest(press.X, press.Y)) continue;
        if (host.OnBeforeModify) host.OnBeforeModify(&host, figure);
        if (host.IndexOfFigure(figure) < 0) continue;
        // The call comes before `|| edited`, so every hit figure is edited. The refresh follows
        // only if at least one changed.
        edited = host.ModifyFigureIfChanged(figure, [figure] { figure->Edit(); }) || edited;
    }
    if (edited) host.Refresh();
}

// Clears everything without applying it and without restoring the cursor.
void TSelectTool::Cancel() {
    FState = TState::Idle;
    FRubber.reset();
    FGhost.reset();
    FClicks.clear();
    FHitHandle = nullptr;
    FHitFigure = nullptr;
}

TDragMode TSelectTool::DragMode() const {
    switch (FState) {
    // A pressed state already reports the drag mode it will turn into.
    case TState::PressedOnFigure:
    case TState::MovingSelection:
        return TDragMode::MoveSelection;
    case TState::PressedOnHandle:
    case TState::DraggingHandle:
        return TDragMode::Handle;
    case TState::Idle:
    case TState::SelectingArea:
        break;
    }
    return TDragMode::None;
}

QString TSelectTool::StateName() const {
    switch (FState) {
    case TState::Idle: return QStringLiteral("Idle");
    case TState::PressedOnFigure: return QStringLiteral("PressedOnFigure");
    case TState::MovingSelection: return QStringLiteral("MovingSelection");
    case TState::PressedOnHandle: return QStringLiteral("PressedOnHandle");
    case TState::DraggingHandle: return QStringLiteral("DraggingHandle");
    case TState::SelectingArea: return QStringLiteral("SelectingArea");
    }
    return {};
}
