#include "model/dimensions/DimensionText.h"

#include "model/DimensionSettings.h"
#include "model/FigureConstants.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace FigureValues;

QString FormatDimensionLength(double length, int mapScale, TRulerSystem rulers) {
    const double scaled = length * mapScale;
    if (rulers == TRulerSystem::rsWhitworth) {
        // Millimetres to centimetres, inches and feet, in that order.
        const double feet = scaled / 10 / 2.54 / 12;
        double rounded = std::nearbyint(feet * 100) / 100;
        if (rounded == 0) rounded = 0;
        return QString::number(rounded, 'g', 15) + QStringLiteral(" ft");
    }
    const int divisor = DimensionDivisor();
    double value = scaled / (divisor != 0 ? divisor : 1);
    if (value == 0) value = 0; // no "-0" from a negative scale
    return QString::number(value, 'f', DimensionDecimals());
}

QString FormatDimensionAngle(double startAngle, double endAngle) {
    double sweep = endAngle - startAngle;
    if (endAngle < startAngle) sweep += TwoPi;
    if (endAngle == startAngle) sweep = TwoPi;
    const double degrees = std::nearbyint(sweep * 180 / std::numbers::pi);
    if (!std::isfinite(degrees)) return QString();
    return QString::number(degrees, 'f', 0);
}

bool AskDimensionLabel(QString& label) {
    QString value = label;
    if (!UiServices().InputText(QStringLiteral("Dimension Label"), QStringLiteral("neuer Label-Text"), value))
        return false;
    label = value;
    return true;
}

bool ApplyDimensionFont(const TDimensionFontRefs& font, int kind, const QString& text, bool flag, double size) {
    switch (kind) {
    case 7:
        font.Name = text;
        return true;
    case 8:
        // A height that cannot be drawn (or stored: records refuse NaN) is not taken.
        if (!std::isfinite(size) || !(size > 0)) return false;
        font.Height = size;
        return true;
    case 10:
        if (!std::isfinite(size)) return false;
        font.Color = static_cast<TColor>(std::clamp(std::nearbyint(size),
                                                    static_cast<double>(std::numeric_limits<TColor>::min()),
                                                    static_cast<double>(std::numeric_limits<TColor>::max())));
        return true;
    case 12:
        font.Bold = flag;
        return true;
    case 13:
        font.Italic = flag;
        return true;
    default:
        return false;
    }
}

