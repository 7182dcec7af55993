#pragma once
// One row of the property panel: what the selected figures share of one
// property, as text in the drawing's unit, and how the row is edited.

#include <QString>
#include <QStringList>
#include <cstdint>

enum class TPropertyId : std::uint8_t {
    ClassName,
    Name,
    Layer,
    PenColor,
    PenStyle,
    PenWidth,
    BrushColor,
    BrushStyle,
    LineEnds,
    PointX,
    PointY,
    Radius,
    StartAngle,
    EndAngle,
    ArcStyle,
    Text,
    FontName,
    FontSize,
    PictureFile,
    PicturePixels,
    PictureWidth,
    PictureHeight,
    Formula,
    DimensionText,
};

// How a row's field edits its value.
enum class TPropertyKind : std::uint8_t {
    ReadOnly, // shown, not edited
    Text,     // any text
    Length,   // a number in the drawing's unit
    Angle,    // a number of degrees
    Integer,  // a whole number
    Color,    // "#RRGGBB" or "Ebenenfarbe", with a colour dialog
    Choice,   // one of Choices
    FontName, // a font family, offered from the installed ones
};

// What a field shows where the selected figures differ.
inline const QString& DiffersText() {
    static const QString text = QStringLiteral("(verschieden)");
    return text;
}

struct TPropertyRow {
    TPropertyId Id = TPropertyId::ClassName;
    // The point's number (from 1) of PointX and PointY rows, else 0.
    int Point = 0;
    // The heading the row stands under ("Allgemein", "Stift", "Punkte", …).
    QString Section;
    QString Label;
    TPropertyKind Kind = TPropertyKind::ReadOnly;
    // The value every selected figure shares, as shown; empty when they differ.
    QString Value;
    bool Differs = false;
    // Shown after the field: "mm", "Zoll", "°", "Pixel"; may be empty.
    QString Unit;
    // Choice rows: the values offered, in order.
    QStringList Choices;

    // The same field of the panel: its editor is kept when only the value changes.
    bool SameField(const TPropertyRow& other) const {
        return Id == other.Id && Point == other.Point && Kind == other.Kind && Label == other.Label &&
               Unit == other.Unit && Choices == other.Choices && Section == other.Section;
    }
};
