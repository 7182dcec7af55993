// Document properties whose writing does more than store: the default
// attributes (which change the selection instead when there is one), the map
// scale and the switches that repaint.
#include "document/DrawingDocument.h"

#include "model/figures/Arc.h"
#include "model/figures/Polyline.h"
#include "platform/UiServices.h"

#include <limits>

// Applies one attribute either to the defaults or to the selection. With no figure marked
// selected, storeDefault writes the default and channel and channelValue publish it. When there is
// a selection, the defaults stay as they are. If figures are marked selected but FHasSelection is
// clear, the call returns without marking the document updated.
void TDrawingDocument::ModifyAttribute(int kind, int value, const std::function<void()>& storeDefault, int channel,
                                 int channelValue) {
    if (SelectedFigures().empty()) {
        storeDefault();
        PublishChannel(channel, channelValue);
        SetUpdated(true);
        return;
    }
    if (!FHasSelection) return;
    // Figures of hidden layers are left alone.
    const std::vector<TFigure*> selected = EditableSelection();
    TBusyGuard guard(*this);
    // The removal count is taken before any handler runs, so StillOwned can skip a figure that an
    // OnFigureModify handler, fired for an earlier figure, has removed.
    const std::uint64_t removals = FRemovals;
    for (TFigure* figure : selected) {
        if (!StillOwned(figure, removals)) continue;
        figure->SetAttribute(kind, value);
        // The figure's stored region is freed after the attribute changes, since the new attribute
        // may change how the figure covers the canvas.
        figure->FreeRegion();
        Fire(OnFigureModify, this, figure);
    }
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::SetDefaultPenColor(TColor value) {
    ModifyAttribute(
        0, value, [&] { FDefaults.PenColor = value; }, DocChannel::PenColor, value);
}

void TDrawingDocument::SetDefaultPenWidth(int value) {
    ModifyAttribute(
        1, value, [&] { FDefaults.PenWidth = value; }, DocChannel::PenWidth,
        // The channel counts from 0; the smallest int has no predecessor.
        value == std::numeric_limits<int>::min() ? value : value - 1);
}

void TDrawingDocument::SetDefaultBrushColor(TColor value) {
    ModifyAttribute(
        2, value, [&] { FDefaults.BrushColor = value; }, DocChannel::BrushColor, value);
}

void TDrawingDocument::SetDefaultPenStyle(TPenStyle value) {
    ModifyAttribute(
        3, static_cast<int>(value), [&] { FDefaults.PenStyle = value; }, DocChannel::PenStyle,
        static_cast<int>(value));
}

void TDrawingDocument::SetDefaultBrushStyle(TBrushStyle value) {
    ModifyAttribute(
        4, static_cast<int>(value), [&] { FDefaults.BrushStyle = value; }, DocChannel::BrushStyle,
        static_cast<int>(value));
}

void TDrawingDocument::SetDefaultRowStyle(TRowStyle value) {
    ModifyAttribute(
        5, static_cast<int>(value), [&] { FDefaults.RowStyle = value; }, DocChannel::RowStyle,
        static_cast<int>(value));
}

void TDrawingDocument::SetDefaultTextHeight(double value) {
    // Unlike the other defaults, the text height default is stored even when the selection takes
    // the new height.
    FDefaults.TextHeight = value;
    const std::vector<TFigure*> selected = SelectedFigures();
    // The selection branch needs both the flag and at least one figure marked selected; otherwise
    // only the channel is published.
    if (FHasSelection && !selected.empty()) {
        TBusyGuard guard(*this);
        const std::uint64_t removals = FRemovals;
        for (TFigure* figure : EditableSelection()) {
            if (!StillOwned(figure, removals)) continue;
            figure->SetFontAttribute(8, QString(), false, 0, value);
            Fire(OnFigureModify, this, figure);
        }
        Refresh();
    } else {
        // A height of 0 or below is published as 80.0: for example -5 publishes 80.0, while
        // FDefaults keeps -5.
        PublishChannelNumber(DocChannel::TextSize, value > 0 ? value : 80.0);
    }
    SetUpdated(true);
}

void TDrawingDocument::CloseSelectedPolyline() {
    std::vector<TFigure*> polylines;
    for (TFigure* figure : EditableSelection())
        if (dynamic_cast<TPolyline*>(figure)) polylines.push_back(figure);
    // One undo step is added for all affected polylines, before any of them changes; with no
    // polyline selected, no step is recorded.
    if (!polylines.empty()) AddUndoAction(ModifyStepFor(polylines));
    bool any = false;
    for (TFigure* figure : polylines) {
        static_cast<TPolyline*>(figure)->SetClosed(true);
        figure->FreeRegion();
        any = true;
    }
    // any is true exactly when at least one polyline was selected, so the default changes only
    // when the command had nothing to close.
    if (!any) FDefaults.PLineClosed = true;
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::OpenSelectedPolyline() {
    std::vector<TFigure*> polylines;
    for (TFigure* figure : EditableSelection())
        if (dynamic_cast<TPolyline*>(figure)) polylines.push_back(figure);
    if (!polylines.empty()) AddUndoAction(ModifyStepFor(polylines));
    bool any = false;
    for (TFigure* figure : polylines) {
        static_cast<TPolyline*>(figure)->SetClosed(false);
        figure->FreeRegion();
        any = true;
    }
    if (!any) FDefaults.PLineClosed = false;
    Refresh();
    SetUpdated(true);
}

// Routes the default through the close and open commands, so with polylines selected only they
// change and the default keeps its value.
void TDrawingDocument::SetDefaultPLineClosed(bool value) {
    if (value)
        CloseSelectedPolyline();
    else
        OpenSelectedPolyline();
}

void TDrawingDocument::ArrangeArcStyleOfSelection(TArcStyle style) {
    std::vector<TFigure*> arcs;
    for (TFigure* figure : EditableSelection())
        if (dynamic_cast<TRoundArc*>(figure)) arcs.push_back(figure);
    // The selected arcs take the style; only without them it becomes the default.
    if (arcs.empty()) FDefaults.ArcStyle = style;
    if (!arcs.empty()) AddUndoAction(ModifyStepFor(arcs));
    for (TFigure* figure : arcs) {
        static_cast<TRoundArc*>(figure)->SetArcStyle(style);
        figure->FreeRegion();
    }
    // Published in both cases, unlike the polyline commands, which publish nothing.
    PublishChannel(DocChannel::ArcStyle, static_cast<int>(style));
    SetUpdated(true);
    Refresh();
}

void TDrawingDocument::SetDefaultArcStyle(TArcStyle value) {
    ArrangeArcStyleOfSelection(value);
}

void TDrawingDocument::ScaleDrawing(double sx, double sy) {
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    // An empty drawing has no bounds and is left unscaled.
    if (!GetDrawingBounds(maxX, maxY, minX, minY)) return;
    // The corner of smallest x and y is the origin passed to every figure's Scale.
    const TDoublePoint origin = DoublePoint(minX, minY);
    // A figure may replace itself while scaling (an unevenly scaled circle
    // becomes an ellipse), so walk a snapshot of the list.
    std::vector<TFigure*> figures;
    for (const auto& figure : FFigures) figures.push_back(figure.get());
    // Scaling the drawing is not recorded, nor are the replacements it makes.
    const bool recording = FRecordUndo;
    // The previous flag is restored afterwards rather than set to true, so a caller that had
    // already switched recording off keeps it off.
    FRecordUndo = false;
    for (TFigure* figure : figures)
        figure->Scale(origin, sx, sy);
    FRecordUndo = recording;
    SetUpdated(true);
}

void TDrawingDocument::SetMapScale(int value) {
    // A scale is a positive denominator: 0 (and anything below) means 1:1.
    if (value < 1) value = 1;
    // An unchanged scale fires no event and causes no rescale or repaint.
    if (value == FMapScale) return;
    const int old = FMapScale;
    FMapScale = value;
    // Listeners hear of the new scale before the figures are rescaled.
    Fire(OnMapScaleChanged, this);
    if (!FFigures.empty()) {
        // The old denominator over the new one: going from 1:1000 to 1:500 gives 2.0, so the
        // figures double in size.
        const double factor = static_cast<double>(old) / value;
        switch (FRescaleToMap) {
        case TMapRescale::rsAlways:
            ScaleDrawing(factor, factor);
            break;
        case TMapRescale::rsAskUser:
            if (UiServices().Question(QStringLiteral("Soll die Zeichnung dem Maßstab angepasst werden?"),
                                      QStringLiteral("Maßstab"), TQuestionButtons::YesNo) == TAnswer::Yes)
                ScaleDrawing(factor, factor);
            break;
        case TMapRescale::rsNever:
            break;
        }
    }
    Refresh();
    SetUpdated(true);
}

void TDrawingDocument::SetRulerMode(TRulerMode value) {
    FRulerMode = value;
    PublishChannel(DocChannel::RulerMode, static_cast<int>(value));
    Refresh();
}

// Range check and figure guides only repaint: they publish nothing and, like the ruler mode, do
// not mark the document updated.
void TDrawingDocument::SetRangeCheck(bool value) {
    FRangeCheck = value;
    Refresh();
}

void TDrawingDocument::SetFigureGuides(bool value) {
    FFigureGuides = value;
    Refresh();
}
