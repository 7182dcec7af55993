// TMouseTool: what every tool shares, and the tool of a tool kind.
#include "document/tools/MouseTool.h"

#include "document/Vexal.h"
#include "document/tools/AreaTool.h"
#include "document/tools/FigureTool.h"
#include "document/tools/MoveAllTool.h"
#include "document/tools/PlaceTools.h"
#include "document/tools/SelectTool.h"
#include "document/tools/TransformTool.h"
#include "model/figures/Rectangle.h"

namespace {
// Colours of the area rubber. MakeAreaRubber sets the brush style to clear alongside this brush
// colour.
constexpr TColor kAreaRubberPen = 0xFFFFFF;
constexpr TColor kAreaRubberBrush = 0x00FF00;
// Colour of the cross that DrawOverlay draws at a ghost's rotation centre.
constexpr TColor kRotateCentreMarker = 0x0000FF;
} // namespace

// A function-local static, so tools without clicks can return a reference that stays valid. Tools
// with clicks override this and return their own list.
const std::vector<TDoublePoint>& TMouseTool::Clicks() const {
    static const std::vector<TDoublePoint> none;
    return none;
}

// The rubber is drawn before the ghost, and a null one is skipped. Each drawn figure goes to
// OnTraceDraw only when trace is set and a handler is installed.
void TMouseTool::DrawOverlay(TFigureEngine& engine, bool trace) const {
    TModPoint* handle = HitHandle();
    for (TFigure* figure : {Rubber(), Ghost()}) {
        if (!figure) continue;
        figure->Draw(engine, false);
        // The cross appears only over the ghost, and only while the grabbed handle is the rotation
        // centre.
        if (figure == Ghost() && handle && handle->Kind == HandleKind::RotateCentre)
            engine.DrawMarker(HandleShape::Cross, kRotateCentreMarker, true, 3.0, figure->FRotCentre);
        if (trace && FHost.OnTraceDraw) FHost.OnTraceDraw(&FHost, figure);
    }
}

// A mutable reference into the host's FPress. PressOnHandle writes the grabbed control point into
// it, and every later drag distance is measured from there.
TMousePress& TMouseTool::LastPress() const {
    return FHost.FPress;
}

void TMouseTool::RepaintOverlay() const {
    FHost.RepaintOverlay();
}

void TMouseTool::ShowToolCursor() const {
    FHost.ShowToolCursor();
}

void TMouseTool::ShowCursor(int cursor) const {
    FHost.SetCursorKind(cursor);
}

void TMouseTool::DropInteraction() const {
    FHost.DropInteraction();
}

// The popup point is stored on the host before the menu opens, so the menu's actions can use where
// it was called.
void TMouseTool::ShowPopupMenu(double x, double y) const {
    FHost.FPopupPoint = DoublePoint(x, y);
    FHost.ShowPopupMenu();
}

TFigure* TMouseTool::PlacePictureFile(const QString& file, double x, double y) const {
    return FHost.PlacePictureFile(file, x, y, kOwnUndoStep);
}

// Returns null when the rectangle rubber cannot be made. Both callers then return without leaving
// Idle.
std::unique_ptr<TFigure> TMouseTool::MakeAreaRubber(double x, double y) {
    std::unique_ptr<TFigure> rubber = CreateRubber(TRectangle::StaticClass(), x, y);
    if (!rubber) return nullptr;
    rubber->FPenColor = kAreaRubberPen;
    rubber->FPenWidth = 1;
    rubber->FPenStyle = static_cast<int>(TPenStyle::psSolid);
    rubber->FBrushColor = kAreaRubberBrush;
    rubber->FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    return rubber;
}

// The ghost spans from the top-left to the bottom-right by moving click 1. It is null when
// creation fails, and callers check for that before moving it.
std::unique_ptr<TFigure> TMouseTool::MakeFrameGhost(const TDoubleRect& rect) {
    std::unique_ptr<TFigure> ghost = CreateRubber(TRectangle::StaticClass(), rect.Left, rect.Top);
    if (ghost) ghost->RubberMove(1, rect.Right, rect.Bottom);
    return ghost;
}

// Delete is the select tool with its deleting flag set. Both block kinds share TBlockTool, which
// asks only for BlockDialog. Any unknown kind falls back to the plain select tool.
std::unique_ptr<TMouseTool> MakeMouseTool(TVexal& host, int kind, const QString& toolInfo) {
    switch (kind) {
    case ToolKind::Select:
        return std::make_unique<TSelectTool>(host, false);
    case ToolKind::Delete:
        return std::make_unique<TSelectTool>(host, true);
    case ToolKind::ZoomArea:
        return std::make_unique<TAreaTool>(host, TAreaTool::TKind::Zoom);
    case ToolKind::DetailArea:
        return std::make_unique<TAreaTool>(host, TAreaTool::TKind::Detail);
    case ToolKind::MoveAll:
        return std::make_unique<TMoveAllTool>(host);
    case ToolKind::BlockDialog:
    case ToolKind::BlockFile:
        return std::make_unique<TBlockTool>(host, kind == ToolKind::BlockDialog);
    case ToolKind::Picture:
        return std::make_unique<TPictureTool>(host);
    case ToolKind::Figure:
    case ToolKind::FigureOnce:
        // A figure kind whose class name is a transform class gets the transform tool; any other
        // gets the figure tool.
        if (IsTransformClass(ToolClassNamed(toolInfo))) return std::make_unique<TTransformTool>(host);
        return std::make_unique<TFigureTool>(host);
    default:
        return std::make_unique<TSelectTool>(host, false);
    }
}
