#pragma once
// A figure's record as the figure writes it into a stream.
#include "model/figures/DrawObjects.h"
#include "platform/Stream.h"

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> Save(const TFigure& figure) {
    TMemoryStream out;
    figure.SaveToStream(out);
    return out.TakeData();
}
