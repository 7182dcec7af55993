#pragma once
// What every entity needs while it is written: the entities text, the handle
// counter, the drawing extents that every written x/y pair widens, and the
// version and line-scale settings of the export.

#include "dxf/writer/DxfText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Dxf {

struct TDxExtents {
    float MinX = 1e20f, MinY = 1e20f;
    float MaxX = -1e20f, MaxY = -1e20f;
    void Widen(double x, double y) {
        // Held in single precision: values beyond its range stand at its largest.
        constexpr double kMax = 3.4028234663852886e38;
        const float fx = static_cast<float>(std::clamp(x, -kMax, kMax));
        const float fy = static_cast<float>(std::clamp(y, -kMax, kMax));
        if (fx < MinX) MinX = fx;
        if (fy < MinY) MinY = fy;
        if (fx > MaxX) MaxX = fx;
        if (fy > MaxY) MaxY = fy;
    }
};

class TDxEntityWriter {
public:
    TDxEntityWriter(TDxText& text, std::uint32_t& nextHandle, TDxExtents& extents, bool ac1015,
                    float lineScale)
        : FText(text), FNextHandle(nextHandle), FExtents(extents), FAc1015(ac1015), FLineScale(lineScale) {}

    TDxText& Text() { return FText; }
    bool Ac1015() const { return FAc1015; }
    float LineScale() const { return FLineScale; }

    std::uint32_t TakeHandle() { return FNextHandle++; }
    // An x/y pair as groups code and code + 10; widens the extents.
    void Point(int code, double x, double y) {
        FText.Real(code, x);
        FText.Real(code + 10, y);
        FExtents.Widen(x, y);
    }

private:
    TDxText& FText;
    std::uint32_t& FNextHandle;
    TDxExtents& FExtents;
    bool FAc1015;
    float FLineScale;
};

} // namespace Dxf
