// TVexal: what the tools need of particular figure classes, double clicks,
// and blocks dragged from a block library onto the page.
#include "document/Vexal.h"

#include <QFileInfo>

void TVexal::PrepareToolRubber(TFigure& rubber) const {
    (void)rubber;
}

std::optional<double> TVexal::RubberRotationDegrees() const {
    return std::nullopt;
}

void TVexal::SurfaceDblClick() {
    if (!FMouseCommands) return;
    FSkipNextPress = true;
    if (CreationInProgress() && (ToolIdx() == ToolKind::Figure || ToolIdx() == ToolKind::FigureOnce)) {
        // The release of the double click completes the figure.
        FFinishOnRelease = true;
        return;
    }
    if (ToolIdx() != ToolKind::Select) return;
    bool edited = false;
    const std::vector<TFigure*> selection = Selection();
    for (TFigure* figure : selection) {
        if (IndexOfFigure(figure) < 0 || !figure->HitTest(FPressPoint.X, FPressPoint.Y)) continue;
        if (OnBeforeModify) OnBeforeModify(this, figure);
        if (IndexOfFigure(figure) < 0) continue;
        edited = ModifyFigureIfChanged(figure, [figure] { figure->Edit(); }) || edited;
    }
    if (edited) Refresh();
}

void TVexal::SurfaceDragOver(int sourceKind, TDragState, bool& accept, double, double) {
    if (sourceKind == 4) accept = true;
}

void TVexal::SurfaceDragDrop(int sourceKind, double x, double y) {
    if (sourceKind != 4 || !LastDragSource()) return;
    // A block library entry carries its block file in its tool tip.
    const QString file = LastDragSource()->property("toolTip").toString();
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    if (TFigure* block = InsertBlockwithFileName(ActiveLayer(), file, x, y)) RecordInsert(block, 0);
}

void TVexal::SurfaceEndDrag(double, double) {
    CancelActions();
}
