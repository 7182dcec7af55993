/*
 * Holds the four world/device conversion callables and runs world points and lengths through them,
 * to device coordinates and back. With no conversion installed a value passes through unchanged,
 * so ToDevice(p) returns p. Pen, brush and pen mode go straight to the current canvas; with no
 * canvas they are dropped.
 */
#include "model/figures/FigureEngine.h"

#include <algorithm>
#include <cmath>

// Any argument may be an empty function; that slot then leaves its coordinate or length as it is.
void TFigureEngine::SetConversions(TConvertXY convertXY, TConvertDim convertDim, TConvertXY deConvertXY,
                                   TConvertDim deConvertDim) {
    FConvertXY = std::move(convertXY);
    FConvertDim = std::move(convertDim);
    FDeConvertXY = std::move(deConvertXY);
    FDeConvertDim = std::move(deConvertDim);
}

void TFigureEngine::ConvertXY(double& x, double& y, double& z) const {
    if (FConvertXY) FConvertXY(x, y, z);
}
void TFigureEngine::ConvertDim(double& d) const {
    if (FConvertDim) FConvertDim(d);
}
void TFigureEngine::DeConvertXY(double& x, double& y, double& z) const {
    if (FDeConvertXY) FDeConvertXY(x, y, z);
}
void TFigureEngine::DeConvertDim(double& d) const {
    if (FDeConvertDim) FDeConvertDim(d);
}

TDoublePoint TFigureEngine::ToDevice(const TDoublePoint& p) const {
    TDoublePoint d = p;
    ConvertXY(d.X, d.Y, d.Z);
    return d;
}

namespace {

// Pixels far outside any device, as a figure read from damaged data may
// ask for, are held at a coordinate every drawing routine can still take
// (NaN goes to 0).
int PixelCoordinate(double v) {
    // 1 << 30 is 1073741824, which fits in an int. A coordinate of 5e12 becomes 1073741824 and one
    // of -5e12 becomes -1073741824, so the cast below cannot overflow.
    constexpr double kLimit = 1 << 30;
    // Only NaN compares unequal to itself.
    if (!(v == v)) return 0;
    // std::nearbyint uses the current rounding mode; in the default mode 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int>(std::nearbyint(std::clamp(v, -kLimit, kLimit)));
}

} // namespace

// Z takes part in the conversion, but only X and Y become the pixel.
QPoint TFigureEngine::ToPixel(const TDoublePoint& p) const {
    const TDoublePoint d = ToDevice(p);
    return {PixelCoordinate(d.X), PixelCoordinate(d.Y)};
}

TDoublePoint TFigureEngine::ToWorld(double deviceX, double deviceY) const {
    // Device coordinates have no depth, so Z enters the reverse conversion as 0.
    TDoublePoint w{deviceX, deviceY, 0};
    DeConvertXY(w.X, w.Y, w.Z);
    return w;
}

double TFigureEngine::LengthToDevice(double d) const {
    ConvertDim(d);
    return d;
}

double TFigureEngine::LengthToWorld(double d) const {
    DeConvertDim(d);
    return d;
}

// The engine keeps no pen, brush or mode of its own: a setting made while no canvas is set is
// lost.
void TFigureEngine::SetPenMode(TPenMode mode) {
    if (FCanvas) FCanvas->SetPenMode(mode);
}

void TFigureEngine::SetPen(TColor color, int width, TPenStyle style) {
    if (FCanvas) FCanvas->SetPen({color, width, style});
}

void TFigureEngine::SetBrush(TColor color, TBrushStyle style) {
    if (FCanvas) FCanvas->SetBrush({color, style});
}
