#pragma once
// TMoveAllTool: drags the whole drawing. A left press makes the drag
// pending; once the mouse leaves the press point a frame of the drawing
// follows it, and the release moves every figure by the distance (one undo
// step, OnBeforeMoveAll may change or stop it).

#include "document/tools/MouseTool.h"

class TMoveAllTool : public TMouseTool {
public:
    enum class TState {
        Idle,
        Pending,   // pressed: the drag starts when the mouse moves
        Dragging,  // the frame follows the mouse
    };

    explicit TMoveAllTool(TVexal& host) : TMouseTool(host) {}

    void Press(const TMouseEvent& event) override;
    void Move(TMouseEvent& event) override;
    void Release(const TMouseEvent& event) override;
    void Cancel() override;
    QString StateName() const override;
    bool EndsOnLostMouse() const override { return FState != TState::Idle; }

    TState State() const { return FState; }
    TFigure* Ghost() const override { return FGhost.get(); }
    TDragMode DragMode() const override { return FState == TState::Idle ? TDragMode::None : TDragMode::MoveAll; }
    bool DragPending() const override { return FState == TState::Pending; }

private:
    TState FState = TState::Idle;
    std::unique_ptr<TFigure> FGhost;
    TDoublePoint FLastDragPoint{0, 0};
};
