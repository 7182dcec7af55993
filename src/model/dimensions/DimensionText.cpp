#include "model/dimensions/DimensionText.h"

#include "model/DimensionSettings.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double TwoPi = 2 * std::numbers::pi;
} // namespace

QString FormatDimensionLength(double length, int mapScale, TRulerSystem rulers) {
    const double scaled = length * mapScale;
    if (rulers == TRulerSystem::rsWhitworth) {
        // Millimetres to centimetres, inches and feet, in that order.
        const double feet = scaled / 10 / 2.54 / 12;
        const double rounded = std::nearbyint(feet * 100) / 100;
        return QString::number(rounded, 'g', 15) + QStringLiteral(" ft");
    }
    const int divisor = DimensionDivisor();
    const double value = scaled / (divisor != 0 ? divisor : 1);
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
