// Creating figures programmatically (plug-ins, scripts, import) and clearing
// the drawing.
#include "document/DrawingDocument.h"

#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/ElpArc.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Rectangle.h"
#include "model/figures/Text.h"
#include "model/figures/Vertex.h"

#include <cmath>

std::intptr_t TDrawingDocument::Line(int layer, double x1, double y1, double x2, double y2, int penWidth,
                               int penStyle, TColor penColor, int rowStyle, bool select) {
    // An invalid layer falls back to layer 0 instead of failing. Every creator below does the
    // same, and rowStyle is clamped into TRowStyle.
    if (!ValidLayer(layer)) layer = 0;
    std::unique_ptr<TLine> line =
        TLine::Create(penWidth, this, true, LayerAt(layer), ClampEnum<TRowStyle>(rowStyle), penColor,
                      penStyle, x1, y1, x2, y2);
    // Only Line passes kOwnUndoStep. The other creators in this file pass kNoUndoStep. Each
    // returns the handle of the added figure.
    return AddFigure(std::move(line), select, TInsertReason::irCreate, kOwnUndoStep)->FHandle;
}

std::intptr_t TDrawingDocument::Vertex(int layer, double x, double y, bool select) {
    if (!ValidLayer(layer)) layer = 0;
    std::unique_ptr<TVertex> vertex = TVertex::Create(LayerAt(layer), this, true, x, y);
    return AddFigure(std::move(vertex), select, TInsertReason::irCreate, kNoUndoStep)->FHandle;
}

std::intptr_t TDrawingDocument::PolyLine(int layer, std::span<const TDoublePoint> points, int penWidth,
                                   int penStyle, TColor penColor, int rowStyle, int brushStyle,
                                   TColor brushColor, bool closed, bool select) {
    // Fewer than two points returns -1 and adds nothing. This is the only creator here that can
    // refuse its input.
    if (points.size() < 2) return -1;
    if (!ValidLayer(layer)) layer = 0;
    const TDoublePointArr nodes(points.begin(), points.end());
    std::unique_ptr<TPolyline> polyline =
        TPolyline::Create(nodes, this, true, LayerAt(layer), closed, ClampEnum<TRowStyle>(rowStyle),
                          brushColor, brushStyle, penColor, penStyle, penWidth);
    return AddFigure(std::move(polyline), select, TInsertReason::irCreate, kNoUndoStep)->FHandle;
}

std::intptr_t TDrawingDocument::DrawCircle(int layer, double cx, double cy, double radius, int penWidth, int penStyle,
                                     TColor penColor, int brushStyle, TColor brushColor, bool select) {
    if (!ValidLayer(layer)) layer = 0;
    auto circle = TCircle::Create(LayerAt(layer), this, true, DoublePoint(cx, cy), radius, penWidth, penColor,
                                  penStyle, brushColor, brushStyle);
    return AddFigure(std::move(circle), select, TInsertReason::irCreate, kNoUndoStep)->FHandle;
}

std::intptr_t TDrawingDocument::Ellipse(int layer, double cx, double cy, double a, double b, double angle, int penWidth,
                                  int penStyle, TColor penColor, int brushStyle, TColor brushColor, bool select) {
    if (!ValidLayer(layer)) layer = 0;
    auto ellipse = TEllipse::Create(LayerAt(layer), this, true, DoublePoint(cx, cy), a, b, angle, penWidth,
                                    penColor, penStyle, brushColor, brushStyle);
    return AddFigure(std::move(ellipse), select, TInsertReason::irCreate, kNoUndoStep)->FHandle;
}

std::intptr_t TDrawingDocument::Arc(int layer, double cx, double cy, double radius, double startAngle, double endAngle,
                              int penWidth, int penStyle, TColor penColor, int brushStyle, TColor brushColor,
                              int arcStyle, bool select) {
    if (!ValidLayer(layer)) layer = 0;
    auto arc = TArc::Create(LayerAt(layer), this, true, DoublePoint(cx, cy), radius, startAngle, endAngle,
                            ClampEnum<TArcStyle>(arcStyle), penWidth, penColor, penStyle, brushColor, brushStyle);
    return AddFigure(std::move(arc), select, TInsertReason::irCreate, kNoUndoStep)->FHandle;
}

std::intptr_t TDrawingDocument::ElpArc(int layer, double cx, double cy, double a, double b, double angle,
                                 double startAngle, double endAngle, int penWidth, int penStyle, TColor penColor,
                                 int brushStyle, TColor brushColor, int arcStyle, bool select) {
    if (!ValidLayer(layer)) layer = 0;
    auto arc = TElpArc::Create(LayerAt(layer), this, true, DoublePoint(cx, cy), a, b, angle, startAngle, endAngle,
                               ClampEnum<TArcStyle>(arcStyle), penWidth, penColor, penStyle, brushColor,
                               brushStyle);
    return AddFigure(std::move(arc), select, TInsertReason::irCreate, kNoUndoStep)->FHandle;
}

std::intptr_t TDrawingDocument::Rectangle(int layer, double x1, double y1, double x2, double y2, int penWidth,
                                    int penStyle, TColor penColor, int brushStyle, TColor brushColor, bool select) {
    if (!ValidLayer(layer)) layer = 0;
    std::unique_ptr<TRectangle> rectangle = TRectangle::Create(penWidth, penColor, penStyle, brushColor, brushStyle,
                                                               this, true, LayerAt(layer), x1, y1, x2, y2);
    return AddFigure(std::move(rectangle), select, TInsertReason::irCreate, kNoUndoStep)->FHandle;
}

std::intptr_t TDrawingDocument::TextOut(int layer, double x, double y, double angle, double height, double ratio,
                                  const QString& text, const QString& fontName, int charset, TColor color,
                                  bool select) {
    if (!ValidLayer(layer)) layer = 0;
    // A positive, finite ratio sets the character width to ratio times height; for example, ratio
    // 0.5 with height 10 gives 5. A zero, negative, NaN or infinite ratio gives 0.
    const double charWidth = ratio > 0 && std::isfinite(ratio) ? ratio * height : 0;
    std::unique_ptr<TText> figure =
        TText::Create(text, this, true, LayerAt(layer), color, charset, fontName, charWidth, height, x, y);
    // The text is turned about its insertion point (x, y), and only for a finite angle other than
    // 0.
    if (angle != 0 && std::isfinite(angle)) figure->Rotate(DoublePoint(x, y), angle);
    return AddFigure(std::move(figure), select, TInsertReason::irCreate, kNoUndoStep)->FHandle;
}

void TDrawingDocument::Clear(int layer, bool undo) {
    // OnBeforeClear fires even when the layer turns out to be invalid and nothing is cleared.
    Fire(OnBeforeClear, this);
    if (!ValidLayer(layer)) return;
    TBusyGuard guard(*this);
    // Without undo there is no step, and RemoveForUndo below gets a null step.
    std::unique_ptr<TUndoAction> step = undo ? BeginUndoStep(TUndoKind::Delete) : nullptr;
    // Clearing for good ends the history: no step may refer to freed figures.
    if (!undo) ClearUndoList();
    // A layer of 0 clears every figure on every layer. A higher index clears only the figures on
    // that layer.
    const TLayer* onLayer = layer > 0 ? LayerAt(layer) : nullptr;
    // The figures are collected first because removing them changes FFigures, which must not
    // happen while it is being walked.
    std::vector<TFigure*> doomed;
    for (const auto& figure : FFigures)
        if (!onLayer || figure->FLayer == onLayer) doomed.push_back(figure.get());
    // Figures are removed from the last to the first.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        // A collected figure that is no longer in the drawing by the time its turn comes is
        // skipped.
        if (IndexOfFigure(*it) < 0) continue;
        RemoveForUndo(*it, step.get());
        // OnAfterDelete fires once for each removed figure.
        Fire(OnAfterDelete, this);
    }
    // The step is added to the history only when undo was asked for.
    if (step) AddUndoAction(std::move(step));
    if (SelectedFigures().empty()) FHasSelection = false;
    // The guide lines go with the figures; removing them repaints.
    FSurface.Guides.clear();
    Refresh();
    // The document is marked changed even when there were no figures to remove.
    SetUpdated(true);
}
