#include "dxf/writer/DxfTextWidth.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>
#include <map>
#include <tuple>

namespace Dxf {

double TextWidthFactor(const QString& face, std::int32_t height, std::int32_t width) {
    if (width == 0 || height == 0) return 1.0;
    const double h = std::fabs(static_cast<double>(height));
    const double w = std::fabs(static_cast<double>(width));
    // Without a font system the face is taken to be half as wide as high.
    double natural = h / 2;
    if (qGuiApp && h <= 10000) {
        static std::map<std::tuple<QString, std::int32_t>, double> cache;
        const auto key = std::make_tuple(face, height);
        auto it = cache.find(key);
        if (it == cache.end()) {
            QFont font(face);
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(h))));
            const double average = QFontMetricsF(font).averageCharWidth();
            it = cache.emplace(key, average > 0 ? average : h / 2).first;
        }
        natural = it->second;
    }
    const double factor = w / natural;
    return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

} // namespace Dxf
