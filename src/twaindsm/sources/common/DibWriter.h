// Writing pixels into a native transfer's bitmap, rows counted from the top.
#pragma once

#include "twaindsm/protocol/Dib.h"

#include <cstdint>

namespace acq::source {

struct TRgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// The grey of a colour (ITU-R 601 weights), as an 8-bit page shows it.
inline std::uint8_t GreyOf(TRgb c)
{
    return static_cast<std::uint8_t>((c.r * 299 + c.g * 587 + c.b * 114 + 500) / 1000);
}

// A 1-bit page shows white (palette entry 1) from this grey on.
inline constexpr std::uint8_t kWhiteFrom = 128;

class TDibWriter {
public:
    // dib was made with MakeDib (1, 8 or 24 bits).
    TDibWriter(void* dib, std::size_t size) : m_dib(dib) { m_valid = CheckDib(dib, size, m_layout, nullptr); }

    bool Valid() const { return m_valid; }
    const TDibLayout& Layout() const { return m_layout; }

    // Row y from the top.
    unsigned char* Row(std::int32_t y) const
    {
        return DibRow(m_dib, m_layout, m_layout.bottomUp ? m_layout.height - 1 - y : y);
    }

    void PutRgb(unsigned char* row, std::int32_t x, TRgb c) const
    {
        switch (m_layout.bitCount) {
        case 1: PutBit(row, x, GreyOf(c) >= kWhiteFrom); break;
        case 8: row[x] = GreyOf(c); break;
        default:
            row[3 * std::size_t(x)] = c.b;
            row[3 * std::size_t(x) + 1] = c.g;
            row[3 * std::size_t(x) + 2] = c.r;
            break;
        }
    }

    void PutGrey(unsigned char* row, std::int32_t x, std::uint8_t grey) const
    {
        switch (m_layout.bitCount) {
        case 1: PutBit(row, x, grey >= kWhiteFrom); break;
        case 8: row[x] = grey; break;
        default: PutRgb(row, x, TRgb{grey, grey, grey}); break;
        }
    }

private:
    static void PutBit(unsigned char* row, std::int32_t x, bool white)
    {
        const auto mask = static_cast<unsigned char>(0x80u >> (x & 7));
        if (white) row[x >> 3] = static_cast<unsigned char>(row[x >> 3] | mask);
        else row[x >> 3] = static_cast<unsigned char>(row[x >> 3] & ~mask);
    }

    void* m_dib;
    TDibLayout m_layout;
    bool m_valid = false;
};

} // namespace acq::source
