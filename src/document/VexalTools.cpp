// TVexal: what the tools need of particular figure classes, double clicks,
// and blocks dragged from a block library onto the page.
#include "document/Vexal.h"

#include "model/tools/MoveTools.h"
#include "model/tools/RotateTools.h"

#include <QFileInfo>
#include <numbers>

void TVexal::PrepareToolRubber(TFigure& rubber) const {
    // Only the mirror tool's own axis snaps; the knife's mirror rubber never does.
    if (ToolInfo().compare(QStringLiteral("TMirror"), Qt::CaseInsensitive) != 0) return;
    if (auto* mirror = dynamic_cast<TMirror*>(&rubber)) mirror->FStraight = FMirrorStraight;
}

std::optional<double> TVexal::RubberRotationDegrees() const {
    const auto* rotate = dynamic_cast<const TRotate*>(FRubber.get());
    if (!rotate || FClicks.size() < 2) return std::nullopt;
    return rotate->GetAngle() * 180.0 / std::numbers::pi;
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
    InsertBlockwithFileName(ActiveLayer(), file, x, y, kOwnUndoStep);
}

void TVexal::SurfaceEndDrag(double, double) {
    CancelActions();
}
