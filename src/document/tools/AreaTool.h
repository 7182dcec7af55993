#pragma once
// TAreaTool: the zoom tool and the detail tool. A press starts a rectangle
// that follows the mouse; at the release the view zooms to it, or the
// detail window shows it. A rectangle without width or height does nothing.

#include "document/tools/MouseTool.h"

class TAreaTool : public TMouseTool {
public:
    enum class TKind { Zoom, Detail };
    enum class TState {
        Idle,
        SpanningArea,  // the rectangle follows the mouse
    };

    TAreaTool(TVexal& host, TKind kind) : TMouseTool(host), FKind(kind) {}

    void Press(const TMouseEvent& event) override;
    void Move(TMouseEvent& event) override;
    void Release(const TMouseEvent& event) override;
    void Cancel() override;
    QString StateName() const override;
    bool EndsOnLostMouse() const override { return FState == TState::SpanningArea; }

    TState State() const { return FState; }
    TKind Kind() const { return FKind; }
    int ClickCount() const override { return FRubber ? 1 : 0; }
    const std::vector<TDoublePoint>& Clicks() const override { return FClicks; }
    TFigure* Rubber() const override { return FRubber.get(); }

private:
    void ShowDetail(const TDoubleRect& rect);

    TKind FKind;
    TState FState = TState::Idle;
    std::unique_ptr<TFigure> FRubber;
    std::vector<TDoublePoint> FClicks;
};
