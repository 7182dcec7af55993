#pragma once
// The cast of a figure made by its class (NewFigure, Clone) to the class it is.

#include <memory>

class TFigure;

namespace FigureValues {

// The caller knows the class: the figure was made by it or is a copy of one.
template <typename T> std::unique_ptr<T> As(std::unique_ptr<TFigure> figure) {
    return std::unique_ptr<T>(static_cast<T*>(figure.release()));
}

} // namespace FigureValues
