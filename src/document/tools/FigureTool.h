#pragma once
// TFigureTool: draws a new figure of the tool's class click by click. The
// first click makes the class's rubber band, every move feeds it, every
// further click is handed to it until it says the figure is complete; a
// right click, or the release of a double click, completes it at once. A
// figure may also be dragged out: pressed, dragged at least four pixels and
// released, it takes the press and the release as its first two clicks.
// With Ctrl held the point is made axis-parallel to the last click. The
// complete rubber is committed into a figure, offered to BeforeFigureInsert
// and inserted as one undo step; the one-shot kind (ToolKind::FigureOnce)
// then returns to the selection tool.

#include "document/tools/MouseTool.h"

#include <exception>

struct TFigureClass;

class TFigureTool : public TMouseTool {
public:
    enum class TState {
        SetFirstPoint,  // no rubber: the next click starts the figure
        SetNextPoint,   // the rubber follows the mouse; the next click is handed to it
    };

    explicit TFigureTool(TVexal& host) : TMouseTool(host) {}

    void Press(const TMouseEvent& event) override;
    void Move(TMouseEvent& event) override;
    void Release(const TMouseEvent& event) override;
    void DoubleClick() override;
    void Cancel() override;
    QString StateName() const override;

    TState State() const { return FState; }
    int ClickCount() const override { return FClickCount; }
    const std::vector<TDoublePoint>& Clicks() const override { return FClicks; }
    TFigure* Rubber() const override { return FRubber.get(); }

protected:
    // Tool-specific settings of a new rubber.
    virtual void PrepareRubber(TFigure& rubber) const;
    // Turns the complete rubber into the figure to insert (none: nothing is
    // inserted). A failure is reported and makes nothing.
    virtual std::unique_ptr<TFigure> Commit(const TFigureClass& cls, TFigure& rubber);
    void ReportFailure(const std::exception& error) const;

private:
    // With Ctrl held during a creation: the point axis-parallel to the last click.
    void ConstrainToAnchor(TShiftState shift, double& x, double& y) const;
    // The first click: makes the rubber; true when the figure is complete.
    bool StartRubber(const TFigureClass& cls, const TMouseEvent& event, double x, double y);
    void Complete(const TFigureClass& cls, TShiftState shift);
    // Puts a committed figure into the drawing as the tools do.
    void InsertCreated(std::unique_ptr<TFigure> figure, TShiftState shift);
    void Reset();

    TState FState = TState::SetFirstPoint;
    std::unique_ptr<TFigure> FRubber;
    int FClickCount = 0;
    // The clicks of the creation in progress, in world coordinates.
    std::vector<TDoublePoint> FClicks;
    // A double click during a creation: the next release completes it.
    bool FFinishOnRelease = false;
};

// The registered figure class of a tool name, ignoring case; none for an
// empty or unknown name.
const TFigureClass* ToolClassNamed(const QString& name);
