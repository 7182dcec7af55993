#pragma once
// How the round figures (circles, ellipses, circular and elliptical arcs, the
// half-circle spiral) are made while the user draws and drags them: the
// rubber band that follows the mouse, the ghost of a dragged figure, and the
// persistent figure a finished rubber band commits with the document's pen
// and brush.

#include "model/figures/DrawObjects.h"
#include "model/figures/FigureCast.h"
#include "model/figures/FigureClass.h"
#include "model/figures/FigureDocument.h"

#include <memory>

// One pixel of dashed rubber-band green, not filled.
void StyleRoundRubber(TFigure& rubber);
// One pixel of solid rubber-band green, not filled, turning about the
// dragged figure's centre of rotation.
void StyleRoundGhost(TFigure& ghost, const TFigure& dragged);
// The pen (width, colour, style) and the brush (colour, style) of the defaults.
void TakeRoundDefaults(TFigure& figure, const TFigureDefaults& defaults);

// A rubber band of class T, shaped by shape(T&) before it is styled.
template <typename T, typename Shape> std::unique_ptr<T> MakeRubber(Shape&& shape) {
    std::unique_ptr<T> rubber = FigureValues::As<T>(NewFigure(T::StaticClass(), nullptr, nullptr, false));
    shape(*rubber);
    StyleRoundRubber(*rubber);
    return rubber;
}

// The ghost of `dragged` as a figure of class T, shaped by shape(T&).
template <typename T, typename Shape> std::unique_ptr<T> MakeGhost(const TFigure& dragged, Shape&& shape) {
    std::unique_ptr<T> ghost = FigureValues::As<T>(NewFigure(T::StaticClass(), nullptr, nullptr, false));
    shape(*ghost);
    StyleRoundGhost(*ghost, dragged);
    return ghost;
}

// The persistent figure of class cls (a T or a class built on T) a finished
// rubber band gives: shape(T&, defaults) puts it where the rubber band was,
// its points become its original points, and it takes the document's pen and
// brush.
template <typename T, typename Shape>
std::unique_ptr<T> CommitFigure(const TFigureClass& cls, TFigureDocument* document, TLayer* layer, Shape&& shape) {
    const TFigureDefaults defaults = DefaultsOf(document);
    std::unique_ptr<T> figure = FigureValues::As<T>(NewFigure(cls, layer, document, true));
    shape(*figure, defaults);
    figure->FOrgPoints = figure->FPoints;
    TakeRoundDefaults(*figure, defaults);
    return figure;
}
