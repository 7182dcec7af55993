#pragma once
// TMouseTool: what the drawing control does with the mouse, one small state
// machine per kind of tool. The control (TVexal) owns the current tool and
// hands it every press, move, release and double click on the page, asks it
// to end what it has in progress, and draws the feedback it shows (a rubber
// band, a selection rectangle, a drag ghost) over the screen image.
// MakeMouseTool picks the tool of a tool kind (ToolKind) and class name.

#include "model/figures/DrawObjects.h"
#include "model/geometry/GeometryTypes.h"
#include "render/SurfaceTypes.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TFigureEngine;
class TModPoint;
class TVexal;

// What a drag of the mouse does once it has started.
enum class TDragMode : int {
    None = 0,
    MoveSelection = 1,
    Handle = 2,
    MoveAll = 8,
};

// One mouse event on the page, in world coordinates; the shift state
// includes the button's own bit.
struct TMouseEvent {
    TMouseButton Button = TMouseButton::mbLeft;
    TShiftState Shift = 0;
    double X = 0;
    double Y = 0;
    // For a release: the press before it reached the control (it may have
    // been swallowed after a double click, or lost to another window).
    bool Pressed = false;
};

// The last press on the page the control saw: the selection tool moves its
// point to a grabbed control point.
struct TMousePress {
    TDoublePoint Point{0, 0};
    TShiftState Shift = 0;
    TMouseButton Button = TMouseButton::mbLeft;
};

class TMouseTool {
public:
    explicit TMouseTool(TVexal& host) : FHost(host) {}
    virtual ~TMouseTool() = default;
    TMouseTool(const TMouseTool&) = delete;
    TMouseTool& operator=(const TMouseTool&) = delete;

    virtual void Press(const TMouseEvent& event) = 0;
    // A tool may move the point (the Ctrl constraint of a creation): the
    // status texts show where it went.
    virtual void Move(TMouseEvent& event) = 0;
    virtual void Release(const TMouseEvent& event) = 0;
    virtual void DoubleClick() {}
    // Ends what is in progress without applying it and forgets the figure
    // and control point it was working on. The control repaints.
    virtual void Cancel() = 0;
    // The name of the state the tool is in.
    virtual QString StateName() const = 0;

    // True while a drag or a dragged rectangle runs that a lost release ends.
    virtual bool EndsOnLostMouse() const { return false; }

    // --- what the control and its hosts see of the tool ---
    // The clicks of the figure or rectangle in progress.
    virtual int ClickCount() const { return 0; }
    virtual const std::vector<TDoublePoint>& Clicks() const;
    // The rubber band or the dragged rectangle; the drag ghost.
    virtual TFigure* Rubber() const { return nullptr; }
    virtual TFigure* Ghost() const { return nullptr; }
    virtual TModPoint* HitHandle() const { return nullptr; }
    virtual TDragMode DragMode() const { return TDragMode::None; }
    virtual bool DragPending() const { return false; }
    // The turn a rotating tool shows, in degrees; none for other tools.
    virtual std::optional<double> RotationDegrees() const { return std::nullopt; }
    bool Creating() const { return Rubber() != nullptr && ClickCount() > 0; }
    bool HasOverlay() const { return Rubber() != nullptr || Ghost() != nullptr; }
    // Draws the feedback; `trace` hands each figure to the control's OnTraceDraw.
    void DrawOverlay(TFigureEngine& engine, bool trace) const;

protected:
    TVexal& Host() const { return FHost; }
    TMousePress& LastPress() const;
    // The control's own steps the tools use.
    void RepaintOverlay() const;
    void ShowToolCursor() const;
    void ShowCursor(int cursor) const;
    // Ends what is in progress through the control (cursor and repaint included).
    void DropInteraction() const;
    void ShowPopupMenu(double x, double y) const;
    TFigure* PlacePictureFile(const QString& file, double x, double y) const;

    // The selection and zoom rectangle that follows the mouse from (x, y).
    static std::unique_ptr<TFigure> MakeAreaRubber(double x, double y);
    // A dashed rectangle following a world rectangle, for dragging several figures.
    static std::unique_ptr<TFigure> MakeFrameGhost(const TDoubleRect& rect);
    static bool AddsToSelection(TShiftState shift) { return (shift & (Shift::ssShift | Shift::ssCtrl)) != 0; }

private:
    TVexal& FHost;
};

// The tool of a tool kind (ToolKind) and its class name (ToolInfo).
std::unique_ptr<TMouseTool> MakeMouseTool(TVexal& host, int kind, const QString& toolInfo);
