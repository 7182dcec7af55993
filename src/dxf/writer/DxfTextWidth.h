#pragma once
// The width factor of a text style for a font whose characters are drawn
// narrower or wider than the face's natural width.

#include <QString>
#include <cstdint>

namespace Dxf {

// 1 for the natural width (width 0); otherwise the requested average
// character width over the face's natural average width at that height.
double TextWidthFactor(const QString& face, std::int32_t height, std::int32_t width);

} // namespace Dxf
