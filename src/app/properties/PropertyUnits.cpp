#include "app/properties/PropertyUnits.h"

#include "app/NumberFormat.h"
#include "document/StatusTexts.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <numbers>

namespace {
constexpr double kMillimetresPerInch = 25.4;

// The typed text without a unit after the number.
QString WithoutUnit(QString text) {
    text = text.trimmed();
    static const QStringList kUnits = {QStringLiteral("mm"), QStringLiteral("zoll"), QStringLiteral("in"),
                                       QStringLiteral("\""), QStringLiteral("°"), QStringLiteral("grad")};
    for (const QString& unit : kUnits)
        if (text.endsWith(unit, Qt::CaseInsensitive)) {
            text.chop(unit.size());
            break;
        }
    return text.trimmed();
}
} // namespace

QString TPropertyUnits::LengthUnit() const {
    return FInches ? QStringLiteral("Zoll") : QStringLiteral("mm");
}

QString TPropertyUnits::FormatNumber(double value) {
    const QString shown = StatusText::Fixed2(value);
    // A value with more than two decimals shows them (up to four), so that
    // an exact value is not taken for its rounding.
    if (std::abs(shown.toDouble() - value) <= 1e-9 * std::max(1.0, std::abs(value))) return shown;
    return ::FormatNumber(value);
}

QString TPropertyUnits::FormatLength(double millimetres) const {
    return FormatNumber(FInches ? millimetres / kMillimetresPerInch : millimetres);
}

QString TPropertyUnits::FormatAngle(double radians) {
    return FormatNumber(radians * 180.0 / std::numbers::pi);
}

std::optional<double> TPropertyUnits::ParseNumber(const QString& text, QString& error) {
    QString number = WithoutUnit(text);
    // The German decimal comma reads as the point.
    if (!number.contains(QLatin1Char('.')) && number.count(QLatin1Char(',')) == 1)
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    // A comma beside a point is no thousands separator here: "1,5.0" is a typing error.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(number, &ok);
    if (number.isEmpty()) {
        error = QStringLiteral("Es ist keine Zahl eingegeben.");
        return std::nullopt;
    }
    if (!ok || !std::isfinite(value)) {
        error = QStringLiteral("„%1“ ist keine Zahl.").arg(text.trimmed());
        return std::nullopt;
    }
    return value;
}

std::optional<double> TPropertyUnits::ParseLength(const QString& text, QString& error) const {
    const std::optional<double> value = ParseNumber(text, error);
    if (!value) return std::nullopt;
    return FInches ? *value * kMillimetresPerInch : *value;
}

std::optional<double> TPropertyUnits::ParseAngle(const QString& text, QString& error) {
    const std::optional<double> value = ParseNumber(text, error);
    if (!value) return std::nullopt;
    return *value * std::numbers::pi / 180.0;
}
