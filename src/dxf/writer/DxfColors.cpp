#include "dxf/writer/DxfColors.h"

namespace Dxf {
namespace {

// Entries 10..249 run through 24 hues in steps of 15 degrees; each hue has
// five brightness levels, each in a full and a pale (half-saturated) form.
std::array<TAciRgb, 256> BuildPalette() {
    std::array<TAciRgb, 256> p{};
    const TAciRgb first[10] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                               {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        p[static_cast<std::size_t>(i)] = first[i];
    const double levels[5] = {255, 204, 153, 127, 76};
    for (int hue = 0; hue < 24; ++hue) {
        // The hue's fully bright colour, components in 0..255 as exact quarters.
        const double h = hue / 4.0; // sixths of the circle
        double r = 0, g = 0, b = 0;
        const double f = (h - static_cast<int>(h)) * 255.0;
        switch (static_cast<int>(h)) {
        case 0:
            r = 255, g = f;
            break;
        case 1:
            r = 255 - f, g = 255;
            break;
        case 2:
            g = 255, b = f;
            break;
        case 3:
            g = 255 - f, b = 255;
            break;
        case 4:
            r = f, b = 255;
            break;
        default:
            r = 255, b = 255 - f;
            break;
        }
        for (int level = 0; level < 5; ++level) {
            const double k = levels[level] / 255.0;
            const auto full = [&](double c) { return static_cast<std::uint8_t>(c * k); };
            const auto pale = [&](double c) { return static_cast<std::uint8_t>((c + (255 - c) / 2) * k); };
            const std::size_t index = static_cast<std::size_t>(10 + hue * 10 + level * 2);
            p[index] = {full(r), full(g), full(b)};
            p[index + 1] = {pale(r), pale(g), pale(b)};
        }
    }
    const std::uint8_t grays[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        p[static_cast<std::size_t>(250 + i)] = {grays[i], grays[i], grays[i]};
    return p;
}

} // namespace

const std::array<TAciRgb, 256>& AciPalette() {
    static const std::array<TAciRgb, 256> palette = BuildPalette();
    return palette;
}

int ColorNumber(std::uint32_t colorRef) {
    if (colorRef == kNoColor) return 7;
    colorRef &= 0xFFFFFFu;
    if (colorRef == 0) return 7;
    if (colorRef == 0xFFFFFFu) return 255;
    // Drawings use few colours: the answers are remembered in a small table.
    struct TSlot {
        std::uint32_t Color = 0xFFFFFFFFu;
        int Number = 0;
    };
    thread_local std::array<TSlot, 256> cache;
    TSlot& slot = cache[(colorRef ^ (colorRef >> 8) ^ (colorRef >> 16)) & 0xFF];
    if (slot.Color == colorRef) return slot.Number;
    const int r = static_cast<int>(colorRef & 0xFF);
    const int g = static_cast<int>((colorRef >> 8) & 0xFF);
    const int b = static_cast<int>((colorRef >> 16) & 0xFF);
    const auto& palette = AciPalette();
    int best = 7;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const TAciRgb& e = palette[static_cast<std::size_t>(i)];
        const long dr = r - e.R, dg = g - e.G, db = b - e.B;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    slot = {colorRef, best >= 1 && best <= 255 ? best : 7};
    return slot.Number;
}

} // namespace Dxf
