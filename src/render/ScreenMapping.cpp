/*
 * Provides two world-to-device mappings that a figure engine converts with. The screen mapping
 * scales by Factor and adds the origin, mirroring across the rounded page size in pixels when zero
 * is at the right or bottom. The output mapping mirrors in world units first, then scales by Scale
 * from WorldX/WorldY to DeviceX/DeviceY. InstallInto copies the mapping into four closures, so
 * later changes to the object reach the engine only when it is installed again. Z passes through
 * unchanged.
 */
#include "render/ScreenMapping.h"

#include "model/figures/FigureEngine.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Screen

double TScreenMapping::PageWidthPixels() const { return std::nearbyint(Factor() * WorkWidth); }

double TScreenMapping::PageHeightPixels() const { return std::nearbyint(Factor() * WorkHeight); }

// Example: Factor 2, WorkWidth 100 gives a page 200 pixels wide. With zero at the right, OriginX
// 10 and x = 30, the result is 10 + 200 − 60 = 150. DeConvertXY turns 150 back into (210 − 150)/2
// = 30.
void TScreenMapping::ConvertXY(double& x, double& y, double&) const {
    const double f = Factor();
    x = HorizontalZero == THorzZero::vzRight ? OriginX + PageWidthPixels() - x * f : OriginX + x * f;
    y = VerticalZero == TVertZero::vzBottom ? OriginY + PageHeightPixels() - y * f : OriginY + y * f;
}

void TScreenMapping::DeConvertXY(double& x, double& y, double&) const {
    const double f = Factor();
    x = HorizontalZero == THorzZero::vzRight ? (OriginX + PageWidthPixels() - x) / f : (x - OriginX) / f;
    y = VerticalZero == TVertZero::vzBottom ? (OriginY + PageHeightPixels() - y) / f : (y - OriginY) / f;
}

void TScreenMapping::ConvertDim(double& d) const { d *= Factor(); }

void TScreenMapping::DeConvertDim(double& d) const { d /= Factor(); }

void TScreenMapping::InstallInto(TFigureEngine& engine) const {
    // The closures hold this copy, not the object itself.
    const TScreenMapping m = *this;
    engine.SetConversions([m](double& x, double& y, double& z) { m.ConvertXY(x, y, z); },
                          [m](double& d) { m.ConvertDim(d); },
                          [m](double& x, double& y, double& z) { m.DeConvertXY(x, y, z); },
                          [m](double& d) { m.DeConvertDim(d); });
}

// ---------------------------------------------------------------------------
// Output passes

void TOutputMapping::ConvertXY(double& x, double& y, double&) const {
    // The mirroring happens in world units before scaling, so WorldX/WorldY refer to the mirrored
    // coordinates.
    const double wx = HorizontalZero == THorzZero::vzRight ? WorkWidth - x : x;
    const double wy = VerticalZero == TVertZero::vzBottom ? WorkHeight - y : y;
    x = Scale * (wx - WorldX) + DeviceX;
    y = Scale * (wy - WorldY) + DeviceY;
}

void TOutputMapping::DeConvertXY(double& x, double& y, double&) const {
    const double wx = (x - DeviceX) / Scale + WorldX;
    const double wy = (y - DeviceY) / Scale + WorldY;
    x = HorizontalZero == THorzZero::vzRight ? WorkWidth - wx : wx;
    y = VerticalZero == TVertZero::vzBottom ? WorkHeight - wy : wy;
}

void TOutputMapping::ConvertDim(double& d) const { d *= Scale; }

void TOutputMapping::DeConvertDim(double& d) const { d /= Scale; }

void TOutputMapping::InstallInto(TFigureEngine& engine) const {
    const TOutputMapping m = *this;
    engine.SetConversions([m](double& x, double& y, double& z) { m.ConvertXY(x, y, z); },
                          [m](double& d) { m.ConvertDim(d); },
                          [m](double& x, double& y, double& z) { m.DeConvertXY(x, y, z); },
                          [m](double& d) { m.DeConvertDim(d); });
}
