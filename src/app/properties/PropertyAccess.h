#pragma once
// What the property panel reads from and writes into the figures, property
// by property: which figures have a property, its value as shown, the row
// that edits it, and the parsed value written back.

#include "app/properties/PropertyRow.h"
#include "app/properties/PropertyUnits.h"
#include "platform/Canvas.h"

#include <QString>
#include <optional>
#include <vector>

class TFigure;
class TVXDrawing;

namespace PropertyAccess {

struct TContext {
    TVXDrawing& Drawing;
    TPropertyUnits Units;
    // How many figures are selected (a name is edited for one figure only).
    int Selected = 0;
};

// --- reading (PropertyReaders.cpp) ---
// The properties a panel offers, in order; PointX and PointY stand for the
// point rows, which follow the general ones.
const std::vector<TPropertyId>& PropertyOrder();
// The figure's value of the property as shown; none when the figure has no such property.
std::optional<QString> Read(TPropertyId id, int point, const TFigure& figure, const TContext& context);
// The row without its value: section, label, kind, unit and choices.
TPropertyRow Describe(TPropertyId id, int point, const TContext& context);
// Whether the figure's point is edited on its own (lines and polylines), or
// point 1 moves the whole figure (any other class); other points are derived.
bool PointIsFree(const TFigure& figure);

// --- writing (PropertyWriters.cpp) ---
// A typed value, read once for every figure.
struct TValue {
    double Number = 0;
    int Index = 0;
    TColor Color = 0;
    QString Text;
};
// Reads the typed text for the row; none (and why in `error`) when it cannot be taken.
std::optional<TValue> Parse(const TPropertyRow& row, const QString& text, const TContext& context,
                            const std::vector<TFigure*>& figures, QString& error);
// Writes the value into the figures as one undo step; true when the drawing changed.
bool Write(const TPropertyRow& row, const TValue& value, const std::vector<TFigure*>& figures, TContext& context);

} // namespace PropertyAccess
