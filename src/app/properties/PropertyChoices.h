#pragma once
// The German names the property panel gives what the figures store as
// numbers: pen styles, fill patterns, line ends, arc styles, colours and the
// figure classes.

#include "platform/Canvas.h"

#include <QString>
#include <QStringList>
#include <optional>

class TFigure;

namespace PropertyChoices {
// In the order of TPenStyle, TBrushStyle, TRowStyle and TArcStyle.
const QStringList& PenStyles();
const QStringList& BrushStyles();
const QStringList& LineEnds();
const QStringList& ArcStyles();

// "Kreis (TCircle)": the German name of the figure's class and the class name.
QString ClassCaption(const TFigure& figure);

// "#RRGGBB", or "Ebenenfarbe" for the layer's colour.
QString ColorText(TColor color);
// Reads "#RRGGBB", "RRGGBB", a colour name Qt knows, or "Ebenenfarbe"
// (also "Ebene"); none (and why in `error`) otherwise.
std::optional<TColor> ParseColor(const QString& text, QString& error);
} // namespace PropertyChoices
