// TVexal: the mouse moves over the page. A pending drag starts once the mouse
// has left the press point and makes its ghost; a running drag moves the
// ghost; a creation feeds the rubber band. Every move updates the status texts.
#include "document/Vexal.h"

#include "model/figures/Group.h"
#include "model/figures/Rectangle.h"
#include "render/ToolCursors.h"

#include <cmath>

namespace {
// A dashed rectangle following a world rectangle, for dragging several figures.
std::unique_ptr<TFigure> FrameGhost(const TDoubleRect& rect) {
    std::unique_ptr<TFigure> ghost = CreateRubber(TRectangle::StaticClass(), rect.Left, rect.Top);
    if (ghost) ghost->RubberMove(1, rect.Right, rect.Bottom);
    return ghost;
}

bool IsFigureTool(int kind) {
    return kind == ToolKind::Figure || kind == ToolKind::FigureOnce;
}
} // namespace

void TVexal::SurfaceMouseMove(TShiftState shift, double x, double y) {
    if (!FMouseCommands) return;
    // A press whose release never arrived (it went to another window): the
    // drag or the dragged rectangle ends unapplied.
    if (FPressed && (shift & (Shift::ssLeft | Shift::ssRight | Shift::ssMiddle)) == 0) {
        FPressed = false;
        if (FDragMode != TDragMode::None || (FRubber && !IsFigureTool(ToolIdx()))) DropInteraction();
    }
    if (FDragMode != TDragMode::None && FDragPending && (x != FPressPoint.X || y != FPressPoint.Y))
        StartPendingDrag(x, y);
    if (FDragMode != TDragMode::None && !FDragPending) {
        DragTo(x, y);
    } else if (CreationInProgress()) {
        ConstrainToAnchor(shift, x, y);
        FRubber->RubberMove(FClickCount, x, y);
        RepaintOverlay();
    }
    UpdateStatus(x, y);
}

void TVexal::StartPendingDrag(double x, double y) {
    (void)x;
    (void)y;
    FDragPending = false;
    FLastDragPoint = FPressPoint;
    switch (FDragMode) {
    case TDragMode::MoveSelection: {
        const std::vector<TFigure*>& selection = Selection();
        if (selection.size() == 1 && !dynamic_cast<const TFigureGrp*>(selection.front()))
            FGhost = selection.front()->CreateGhost();
        if (!FGhost) FGhost = FrameGhost(GetSelectionRect());
        break;
    }
    case TDragMode::Handle:
        if (FHitFigure && IndexOfFigure(FHitFigure) >= 0) {
            FGhost = FHitFigure->CreateGhost();
            if (FGhost) FGhost->FRotCentre = FHitFigure->FRotCentre;
        } else {
            DropInteraction();
            return;
        }
        break;
    case TDragMode::MoveAll:
        FGhost = FrameGhost(GetDrawingRect());
        break;
    case TDragMode::None:
        return;
    }
    SetCursorKind(FDragMode == TDragMode::Handle ? CursorNumber::Cross : CursorNumber::SizeAll);
}

void TVexal::DragTo(double x, double y) {
    switch (FDragMode) {
    case TDragMode::MoveSelection:
    case TDragMode::MoveAll:
        if (FGhost) FGhost->Move(x - FLastDragPoint.X, y - FLastDragPoint.Y);
        break;
    case TDragMode::Handle:
        if (!FHitFigure || !FHitHandle || IndexOfFigure(FHitFigure) < 0) {
            DropInteraction();
            return;
        }
        if (FHitHandle->Kind == HandleKind::RotateCorner || FHitHandle->Kind == HandleKind::RotateCentre) {
            FHitFigure->RotateDragStart(FHitHandle, x, y, FGhost);
        } else {
            FHitFigure->GhostDrag(FHitHandle, x, y, FGhost.get());
        }
        break;
    case TDragMode::None:
        return;
    }
    FLastDragPoint = DoublePoint(x, y);
    RepaintOverlay();
}

void TVexal::ConstrainToAnchor(TShiftState shift, double& x, double& y) const {
    if (!(shift & Shift::ssCtrl) || !IsFigureTool(ToolIdx()) || FClicks.empty() || !CreationInProgress())
        return;
    const TDoublePoint anchor = FClicks.back();
    // The coordinate that moved less is taken from the anchor.
    if (std::abs(x - anchor.X) >= std::abs(y - anchor.Y))
        y = anchor.Y;
    else
        x = anchor.X;
}
