// TVexal: the mouse moves over the page. The current tool moves its drag or
// feeds its rubber band; every move updates the status texts.
#include "document/Vexal.h"

void TVexal::SurfaceMouseMove(TShiftState shift, double x, double y) {
    if (!FMouseCommands) return;
    // A press whose release never arrived (it went to another window): the
    // drag or the dragged rectangle ends unapplied.
    if (FPressed && (shift & (Shift::ssLeft | Shift::ssRight | Shift::ssMiddle)) == 0) {
        FPressed = false;
        if (FTool->EndsOnLostMouse()) DropInteraction();
    }
    TMouseEvent event{TMouseButton::mbLeft, shift, x, y, FPressed};
    {
        const TToolEvent scope(*this);
        FTool->Move(event);
    }
    UpdateStatus(event.X, event.Y);
}
