#pragma once
// The text of a dimension: the measured value as it is printed (a length
// scaled by the drawing's map scale in the process-wide unit and number
// format of model/dimensions/DimensionSettings.h, or in feet when the rulers show
// inches; an angle in whole degrees), and TDimensionTextPart, the label,
// prefix, suffix and font every dimension class keeps, stores and draws.

#include "model/Enums.h"
#include "model/figures/FigureEngine.h"

#include "platform/Canvas.h"

#include <QString>
#include <cstdint>

class TStream;
struct TTaggedItem;

// length × mapScale / DimensionDivisor() in DimensionFormat(); with the inch
// rulers length × mapScale / 10 / 2.54 / 12 rounded to 2 decimals (halves to
// even) in the shortest form, followed by " ft".
QString FormatDimensionLength(double length, int mapScale, TRulerSystem rulers);

// The counter-clockwise sweep from start to end (a full turn when they are
// equal) in whole degrees, halves to even.
QString FormatDimensionAngle(double startAngle, double endAngle);

// The tags of the text fields that differ between the dimension records
// (label, prefix, suffix and font name carry the same tags in all of them).
struct TDimensionTextTags {
    std::uint8_t FontHeight;
    std::uint8_t Bold;
    std::uint8_t Italic;
    std::uint8_t AutoText;
};

// The text fields of a dimension. The dimension classes derive from it next
// to their figure base, so the fields are the dimension's own.
class TDimensionTextPart {
public:
    // --- state (initial values: ResetText) ---
    QString FLabel;
    QString FPrefix;
    QString FSuffix;
    bool FAutoText = true;
    QString FFontName;
    double FFontHeight = 4.0;
    bool FFontBold = false;
    bool FFontItalic = false;
    // Not stored and not copied.
    TColor FFontColor = 0;

protected:
    TDimensionTextPart() = default;
    ~TDimensionTextPart() = default;
    TDimensionTextPart(const TDimensionTextPart&) = default;
    TDimensionTextPart& operator=(const TDimensionTextPart&) = default;

    // "Label", no prefix, the class's suffix, the value shown, 4 units of
    // black "Courier New", neither bold nor italic.
    void ResetText(const QString& suffix);
    // Everything a copy carries: the texts, the auto-text flag and the font
    // without its colour.
    void CopyTextTo(TDimensionTextPart& target) const;

    // The text drawn: the value value() gives between prefix and suffix, or
    // the label; empty for a rubber band (which shows the shape only).
    template <typename TValue> QString ShownText(bool persistent, TValue&& value) const {
        if (!persistent) return QString();
        if (!FAutoText) return FLabel;
        return FPrefix + value() + FSuffix;
    }
    // Asks for a new label ("Dimension Label", "neuer Label-Text"); on OK the
    // label replaces the value. False when cancelled.
    bool AskLabel();
    // A font command of the document (7 name, 8 height, 10 colour, 12 bold,
    // 13 italic); false for other kinds and for values that cannot be drawn or
    // stored (a height that is not positive and finite, a colour that is not finite).
    bool ApplyFont(int kind, const QString& text, bool flag, double size);

    // The text, font and font height of a drawing record (TDimensionDrawing,
    // TArcDimensionDrawing); grayed text is drawn in the layers' gray.
    template <typename TDrawing> void PutText(TDrawing& drawing, const QString& text, bool grayed) const {
        drawing.Text = text;
        drawing.Font = DrawFont(grayed);
        drawing.FontHeight = FFontHeight;
    }
    // True when the text differs from the one drawn before: the hit region
    // was built around the old one. Remembers the text.
    bool TextChangedTo(const QString& text);

    // The record: label, prefix, suffix, font name and font height; then,
    // after what the class stores between them, bold, italic and auto text.
    void SaveTextFields(TStream& stream, const TDimensionTextTags& tags) const;
    void SaveTextFlags(TStream& stream, const TDimensionTextTags& tags) const;
    // Takes an item of those fields; false for any other item.
    bool ReadTextProperty(const TTaggedItem& item, const TDimensionTextTags& tags);

private:
    TEngineFont DrawFont(bool grayed) const;

    // The text the hit region was built with.
    QString FDrawnText;
};
