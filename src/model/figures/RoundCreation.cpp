/*
 * Sets the pen and brush of the round figures that are made while drawing. The rubber band and the
 * ghost get a fixed one-pixel green pen with no fill, and a committed figure takes the document
 * defaults. The MakeRubber, MakeGhost and CommitFigure templates call these after the shape
 * callback, so these styles overwrite any pen or brush the callback set.
 */
#include "model/figures/RoundCreation.h"

#include "model/figures/FigureConstants.h"

void StyleRoundRubber(TFigure& rubber) {
    rubber.FPenWidth = 1;
    rubber.FPenColor = FigureValues::kRubberGreen;
    rubber.FPenStyle = static_cast<int>(TPenStyle::psDash);
    rubber.FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
}

void StyleRoundGhost(TFigure& ghost, const TFigure& dragged) {
    ghost.FPenWidth = 1;
    ghost.FPenColor = FigureValues::kRubberGreen;
    ghost.FPenStyle = static_cast<int>(TPenStyle::psSolid);
    ghost.FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    // The ghost turns about the same centre as the figure being dragged.
    ghost.FRotCentre = dragged.FRotCentre;
}

void TakeRoundDefaults(TFigure& figure, const TFigureDefaults& defaults) {
    figure.FPenWidth = defaults.PenWidth;
    figure.FPenColor = defaults.PenColor;
    figure.FPenStyle = static_cast<int>(defaults.PenStyle);
    figure.FBrushColor = defaults.BrushColor;
    figure.FBrushStyle = static_cast<int>(defaults.BrushStyle);
}
