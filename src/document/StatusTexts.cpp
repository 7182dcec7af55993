#include "document/StatusTexts.h"

#include <cmath>
#include <numbers>

namespace {
// Whole degrees in [0, 360).
int WholeDegrees(double degrees) {
    int whole = static_cast<int>(std::nearbyint(degrees)) % 360;
    if (whole < 0) whole += 360;
    return whole;
}
} // namespace

namespace StatusText {

QString Fixed2(double value) {
    QString text = QString::number(value, 'f', 2);
    // A value that rounds to zero shows no sign.
    if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
    return text;
}

QString Coordinates(double x, double y, bool inches) {
    if (inches) {
        x /= 25.4;
        y /= 25.4;
    }
    return QStringLiteral(" x: ") + Fixed2(x) + QStringLiteral("  ") + QStringLiteral(" y: ") + Fixed2(y);
}

QString Length(double distance, int mapScale) {
    return QStringLiteral(" L: (") + Fixed2(distance) + QStringLiteral(")  ") + Fixed2(distance * mapScale);
}

QString Angle(double degrees) {
    return QStringLiteral(" <: ") + QString::number(WholeDegrees(degrees)) + QChar(0x00B0);
}

QString TurnAngle(double degrees) {
    return QStringLiteral(" <<: ") + QString::number(WholeDegrees(degrees)) + QChar(0x00B0);
}

double ScreenAngle(double x1, double y1, double x2, double y2, bool yDown) {
    if (x1 == x2 && y1 == y2) return 0;
    double degrees = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
    if (degrees < 0) degrees += 360.0;
    if (yDown) degrees = degrees == 0 ? 0 : 360.0 - degrees;
    return degrees;
}

} // namespace StatusText
