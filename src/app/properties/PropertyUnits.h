#pragma once
// Numbers of the property rows: lengths in the drawing's unit as the status
// bar shows coordinates (millimetres, or inches with the Whitworth rulers,
// two decimals, more where the value has them), angles in degrees, and the
// reading of typed numbers ("12.5" and "12,5" alike, a unit after the number
// allowed) with a German message for what is no number.

#include <QString>
#include <optional>

class TPropertyUnits {
public:
    explicit TPropertyUnits(bool inches) : FInches(inches) {}

    bool Inches() const { return FInches; }
    // "mm" or "Zoll".
    QString LengthUnit() const;

    QString FormatLength(double millimetres) const;
    // Radians shown as degrees.
    static QString FormatAngle(double radians);
    // Two decimals as the status bar shows them; up to four where the value has them.
    static QString FormatNumber(double value);

    // The typed length in millimetres; none (and why in `error`) when it is no number.
    std::optional<double> ParseLength(const QString& text, QString& error) const;
    // The typed degrees in radians.
    static std::optional<double> ParseAngle(const QString& text, QString& error);
    static std::optional<double> ParseNumber(const QString& text, QString& error);

private:
    bool FInches = false;
};
