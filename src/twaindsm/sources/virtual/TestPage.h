// The virtual scanner's test page: an A4 sheet whose colour at every point
// is computed, so that a test can tell the colour any pixel must have.
//
// From the top left corner, in millimetres: a white page with a grid of thin
// blue lines every 10 mm, a grey ramp from black to white (y 20 … 40,
// x 15 … 195), six colour bars of 30 mm (y 50 … 80: red, green, blue, cyan,
// magenta, yellow), a red crosshair at the centre (105, 148.5) and a black
// frame 3 mm wide along the edges. Grey and black-and-white pages show the
// grey of the colour (acq::source::GreyOf; white from kWhiteFrom on).
#pragma once

#include "twaindsm/sources/common/DibWriter.h"

#include <cmath>

namespace acq::virt {

using acq::source::TRgb;

inline constexpr double kPageWidthMm = 210.0;
inline constexpr double kPageHeightMm = 297.0;
inline constexpr double kFrameMm = 3.0;
inline constexpr double kGridMm = 10.0;
inline constexpr double kGridLineMm = 0.3;
inline constexpr double kCrossX = kPageWidthMm / 2;
inline constexpr double kCrossY = kPageHeightMm / 2;
inline constexpr double kCrossArmMm = 20.0;
inline constexpr double kCrossLineMm = 1.0;
inline constexpr double kRampLeft = 15.0, kRampRight = 195.0, kRampTop = 20.0, kRampBottom = 40.0;
inline constexpr double kBarsTop = 50.0, kBarsBottom = 80.0, kBarMm = 30.0;

inline constexpr TRgb kPageWhite{255, 255, 255};
inline constexpr TRgb kPageBlack{0, 0, 0};
inline constexpr TRgb kGridBlue{0, 128, 255};
inline constexpr TRgb kCrossRed{255, 0, 0};
inline constexpr TRgb kBarColours[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};

// The colour of the page at (x, y) mm; outside the sheet it is black.
inline TRgb PageColour(double x, double y)
{
    if (!(x >= kFrameMm && x < kPageWidthMm - kFrameMm && y >= kFrameMm && y < kPageHeightMm - kFrameMm))
        return kPageBlack;
    const double dx = std::fabs(x - kCrossX), dy = std::fabs(y - kCrossY);
    if ((dx < kCrossLineMm / 2 && dy < kCrossArmMm) || (dy < kCrossLineMm / 2 && dx < kCrossArmMm)) return kCrossRed;
    if (x >= kRampLeft && x < kRampRight) {
        if (y >= kBarsTop && y < kBarsBottom) return kBarColours[static_cast<int>((x - kRampLeft) / kBarMm) % 6];
        if (y >= kRampTop && y < kRampBottom) {
            const auto grey = static_cast<std::uint8_t>(
                std::fmin(255.0, std::floor((x - kRampLeft) * 256.0 / (kRampRight - kRampLeft))));
            return TRgb{grey, grey, grey};
        }
    }
    if (std::fmod(x, kGridMm) < kGridLineMm || std::fmod(y, kGridMm) < kGridLineMm) return kGridBlue;
    return kPageWhite;
}

// The centre, in mm, of pixel `index` of a scan starting `originInches`
// from the bed's edge at dpi.
inline double PixelCentreMm(double originInches, int dpi, int index)
{
    return (originInches + (index + 0.5) / dpi) * 25.4;
}

} // namespace acq::virt
