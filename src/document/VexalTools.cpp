// TVexal: double clicks, and blocks dragged from a block library onto the page.
#include "document/Vexal.h"

#include <QFileInfo>

void TVexal::SurfaceDblClick() {
    if (!FMouseCommands) return;
    // The press of the double click that follows is swallowed.
    FSkipNextPress = true;
    const TToolEvent scope(*this);
    FTool->DoubleClick();
}

void TVexal::SurfaceDragOver(int sourceKind, TDragState, bool& accept, double, double) {
    if (sourceKind == 4) accept = true;
}

void TVexal::SurfaceDragDrop(int sourceKind, double x, double y) {
    if (sourceKind != 4 || !LastDragSource()) return;
    // A block library entry carries its block file in its tool tip.
    const QString file = LastDragSource()->property("toolTip").toString();
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    InsertBlockwithFileName(ActiveLayer(), file, x, y, kOwnUndoStep);
}

void TVexal::SurfaceEndDrag(double, double) {
    CancelActions();
}
