// TMoveAllTool: moving the whole drawing.
#include "document/tools/MoveAllTool.h"

#include "document/Vexal.h"
#include "render/ToolCursors.h"

// Only a left press arms the drag; other buttons leave the state unchanged.
void TMoveAllTool::Press(const TMouseEvent& event) {
    if (event.Button == TMouseButton::mbLeft) FState = TState::Pending;
}

void TMoveAllTool::Move(TMouseEvent& event) {
    const TDoublePoint press = LastPress().Point;
    // The drag starts on the first move away from the press point. FLastDragPoint starts at the
    // press, so the first ghost step covers the whole offset so far.
    if (FState == TState::Pending && (event.X != press.X || event.Y != press.Y)) {
        FState = TState::Dragging;
        FLastDragPoint = press;
        FGhost = MakeFrameGhost(Host().GetDrawingRect());
        ShowCursor(CursorNumber::SizeAll);
    }
    if (FState != TState::Dragging) return;
    // The ghost moves by the step since the previous move, so its total offset equals the current
    // point minus the press.
    if (FGhost) FGhost->Move(event.X - FLastDragPoint.X, event.Y - FLastDragPoint.Y);
    FLastDragPoint = DoublePoint(event.X, event.Y);
    RepaintOverlay();
}

void TMoveAllTool::Release(const TMouseEvent& event) {
    if (FState == TState::Idle) return;
    const bool dragged = FState == TState::Dragging;
    const TDoublePoint press = LastPress().Point;
    // The drawing moves once, by the full distance from the press, and only when that press
    // reached the control. A Pending release just resets.
    if (dragged && event.Pressed) Host().MoveAll(event.X - press.X, event.Y - press.Y);
    Cancel();
    ShowToolCursor();
    if (dragged) Host().Refresh();
}

void TMoveAllTool::Cancel() {
    FState = TState::Idle;
    FGhost.reset();
}

QString TMoveAllTool::StateName() const {
    switch (FState) {
    case TState::Idle: return QStringLiteral("Idle");
    case TState::Pending: return QStringLiteral("Pending");
    case TState::Dragging: return QStringLiteral("Dragging");
    }
    return {};
}
