#pragma once
// The measured value of a dimension as it is printed: a length scaled by the
// drawing's map scale in the process-wide unit and number format
// (model/DimensionSettings.h), or in feet when the rulers show inches; an
// angle in whole degrees.

#include "model/Enums.h"

#include "platform/Canvas.h"

#include <QString>

// length × mapScale / DimensionDivisor() in DimensionFormat(); with the inch
// rulers length × mapScale / 10 / 2.54 / 12 rounded to 2 decimals (halves to
// even) in the shortest form, followed by " ft".
QString FormatDimensionLength(double length, int mapScale, TRulerSystem rulers);

// The counter-clockwise sweep from start to end (a full turn when they are
// equal) in whole degrees, halves to even.
QString FormatDimensionAngle(double startAngle, double endAngle);

// The text settings every dimension class shares, as their fields.
struct TDimensionFontRefs {
    QString& Name;
    double& Height;
    TColor& Color;
    bool& Bold;
    bool& Italic;
};
// Asks for a new label ("Dimension Label", "neuer Label-Text"); false when cancelled.
bool AskDimensionLabel(QString& label);
// A font command of the document (7 name, 8 height, 10 colour, 12 bold,
// 13 italic); false for other kinds and for values that cannot be drawn or
// stored (a height that is not positive and finite, a colour that is not finite).
bool ApplyDimensionFont(const TDimensionFontRefs& font, int kind, const QString& text, bool flag, double size);

