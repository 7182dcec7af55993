#pragma once
// TSelectTool: picks figures and their control points. A press on a control
// point of a figure that may be reshaped makes its drag pending, a press on
// a figure that may be moved makes the move of the selection pending; the
// drag starts once the mouse leaves the press point and is applied at the
// release. A press on empty space starts a selection rectangle (a zoom
// rectangle while the drawing zooms by rectangle). A right press opens the
// pop-up menu; a double click edits the selected figures under the mouse.
// As the delete tool it removes the figure it is pressed on instead, and its
// rectangle selects nothing.

#include "document/tools/MouseTool.h"

class TSelectTool : public TMouseTool {
public:
    enum class TState {
        Idle,
        PressedOnFigure,  // the move of the selection is pending
        MovingSelection,  // the ghost of the selection follows the mouse
        PressedOnHandle,  // the drag of a control point is pending
        DraggingHandle,   // the figure's ghost follows the control point
        SelectingArea,    // the rectangle follows the mouse
    };

    TSelectTool(TVexal& host, bool deletes) : TMouseTool(host), FDeletes(deletes) {}

    void Press(const TMouseEvent& event) override;
    void Move(TMouseEvent& event) override;
    void Release(const TMouseEvent& event) override;
    void DoubleClick() override;
    void Cancel() override;
    QString StateName() const override;
    bool EndsOnLostMouse() const override { return FState != TState::Idle; }

    TState State() const { return FState; }
    bool Deletes() const { return FDeletes; }
    int ClickCount() const override { return FRubber ? 1 : 0; }
    const std::vector<TDoublePoint>& Clicks() const override { return FClicks; }
    TFigure* Rubber() const override { return FRubber.get(); }
    TFigure* Ghost() const override { return FGhost.get(); }
    TModPoint* HitHandle() const override { return FHitHandle; }
    TDragMode DragMode() const override;
    bool DragPending() const override {
        return FState == TState::PressedOnFigure || FState == TState::PressedOnHandle;
    }

private:
    void PressOnPage(const TMouseEvent& event);
    // True when the press grabbed a control point.
    bool PressOnHandle(const TMouseEvent& event);
    void StartDrag();
    void DragTo(double x, double y);
    void ApplyDrag(const TMouseEvent& event);
    void EndDrag();
    void ReleaseArea(const TMouseEvent& event);

    bool FDeletes = false;
    TState FState = TState::Idle;
    std::unique_ptr<TFigure> FRubber;
    std::unique_ptr<TFigure> FGhost;
    std::vector<TDoublePoint> FClicks;
    TModPoint* FHitHandle = nullptr;
    TFigure* FHitFigure = nullptr;
    TDoublePoint FLastDragPoint{0, 0};
};
