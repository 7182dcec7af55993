/*
 * Keeps the dimension number format and the unit divisor in two file-scope variables. The format
 * is stored only as an index into the four format strings, so DimensionFormat, SetDimensionFormat,
 * DimensionDecimals and SetDimensionDecimals all read and write the same value. Every setter
 * leaves the state unchanged when it returns false.
 */
#include "model/dimensions/DimensionSettings.h"

#include <array>
#include <utility>

namespace {
// The index of a format is its number of decimals: "0.00" sits at index 2.
const std::array<const char*, 4> kFormats{"0", "0.0", "0.00", "0.000"};
int gDecimals = 0;
int gDivisor = 1;
} // namespace

QString DimensionFormat() {
    // gDecimals stays within 0 to 3 because both setters store only indexes of kFormats, so this
    // lookup stays inside the array.
    return QString::fromLatin1(kFormats[static_cast<std::size_t>(gDecimals)]);
}

bool SetDimensionFormat(const QString& format) {
    for (std::size_t i = 0; i < kFormats.size(); ++i)
        if (format == QLatin1String(kFormats[i])) {
            gDecimals = static_cast<int>(i);
            return true;
        }
    return false;
}

int DimensionDivisor() {
    return gDivisor;
}

bool SetDimensionDivisor(int divisor) {
    // Only the four unit divisors pass; 0 and negative values are refused as well.
    if (divisor != 1 && divisor != 10 && divisor != 100 && divisor != 1000) return false;
    gDivisor = divisor;
    return true;
}

int DimensionDecimals() {
    return gDecimals;
}

bool SetDimensionDecimals(int decimals) {
    if (decimals < 0 || decimals >= static_cast<int>(kFormats.size())) return false;
    gDecimals = decimals;
    return true;
}

int DimensionDivisorOfUnit(const QString& unit) {
    // Names match exactly and case-sensitively, so "MM" or " mm" gives 0. Each divisor here is one
    // that SetDimensionDivisor accepts.
    const std::array<std::pair<const char*, int>, 4> units{{{"mm", 1}, {"cm", 10}, {"dm", 100}, {"m", 1000}}};
    for (const auto& [name, divisor] : units)
        if (unit == QLatin1String(name)) return divisor;
    return 0;
}
