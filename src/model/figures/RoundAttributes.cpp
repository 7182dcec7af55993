/*
 * Works out the colours and the fill a round figure draws with, and copies its shared attributes
 * onto a derived figure. Both colour functions check the grayed flag first and then the
 * kLayerColor marker. The marker reads the matching colour from the figure's layer, or falls back
 * to a fixed value when the figure has no layer.
 */
#include "model/figures/RoundAttributes.h"

#include "model/figures/DrawObjects.h"
#include "model/figures/Layer.h"

void CopyRoundAttributes(const TFigure& from, TFigure& to) {
    to.FLayer = from.FLayer;
    to.FPenWidth = from.FPenWidth;
    to.FPenColor = from.FPenColor;
    to.FPenStyle = from.FPenStyle;
    to.FBrushColor = from.FBrushColor;
    to.FBrushStyle = from.FBrushStyle;
    to.FRowStyle = from.FRowStyle;
    to.FVertZero = from.FVertZero;
    to.FHorzZero = from.FHorzZero;
    to.FCName = from.FCName;
}

TColor RoundPenColor(const TFigure& figure, bool grayed) {
    if (grayed) return TLayer::kGrayColor;
    if (figure.FPenColor == kLayerColor) return figure.FLayer ? figure.FLayer->PenColor : 0;
    return figure.FPenColor;
}

TColor RoundBrushColor(const TFigure& figure, bool grayed) {
    if (grayed) return TLayer::kGrayColor;
    if (figure.FBrushColor == kLayerColor) return figure.FLayer ? figure.FLayer->BrushColor : 255;
    return figure.FBrushColor;
}

TBrushStyle RoundFillStyle(const TFigure& figure) {
    // A negative FBrushStyle is read as no brush and gives bsClear, so RoundHasNoFill is true for
    // it as well as for an explicit bsClear.
    return figure.FBrushStyle < 0 ? TBrushStyle::bsClear : figure.BrushStyle();
}

bool RoundHasNoFill(const TFigure& figure) { return RoundFillStyle(figure) == TBrushStyle::bsClear; }
