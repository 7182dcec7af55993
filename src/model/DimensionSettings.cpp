#include "model/DimensionSettings.h"

#include <array>

namespace {
const std::array<const char*, 4> kFormats{"0", "0.0", "0.00", "0.000"};
int gDecimals = 0;
int gDivisor = 1;
} // namespace

QString DimensionFormat() {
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
    if (divisor != 1 && divisor != 10 && divisor != 100 && divisor != 1000) return false;
    gDivisor = divisor;
    return true;
}

int DimensionDecimals() {
    return gDecimals;
}
