#pragma once
// Whether a figure lies on a hidden or on a grayed layer (a figure without a
// layer lies on neither).
#include "model/figures/DrawObjects.h"
#include "model/figures/Layer.h"

inline bool OnHiddenLayer(const TFigure* figure) { return figure->FLayer && !figure->FLayer->IsVisible(); }
inline bool OnGrayedLayer(const TFigure* figure) { return figure->FLayer && figure->FLayer->IsGrayed(); }
