// TVexal: a mouse press on the page. The control notes the press (its point,
// buttons and keys) and hands it to the current tool.
#include "document/Vexal.h"

void TVexal::SurfaceMouseDown(TMouseButton button, TShiftState shift, double x, double y) {
    setFocus(Qt::MouseFocusReason);
    if (!FMouseCommands) return;
    if (FSkipNextPress) {
        FSkipNextPress = false;
        return;
    }
    shift = WithButtonBit(shift, button);
    FPress = {DoublePoint(x, y), shift, button};
    FPressed = true;
    // The mirror tool copies when Shift was held at the last press.
    SetLastPressShift((shift & Shift::ssShift) != 0);
    const TToolEvent scope(*this);
    FTool->Press({button, shift, x, y, true});
}
