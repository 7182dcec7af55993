#include "twaindsm/sources/sane/SaneImage.h"

#include "twaindsm/protocol/Dib.h"
#include "twaindsm/sources/common/DibWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace acq::sane {

using acq::source::TScanOutcome;

namespace {

TScanOutcome SaneFailed(TW_UINT16 cc)
{
    return {TWRC_FAILURE, cc, nullptr};
}

// Sample c of pixel x of a SANE line, as 8 bits.
std::uint8_t SaneSample(const unsigned char* line, const SANE_Parameters& p, int channels, std::int32_t x, int c)
{
    const std::size_t i = std::size_t(x) * std::size_t(channels) + std::size_t(c);
    switch (p.depth) {
    case 1: {
        const bool set = (line[i >> 3] >> (7 - (i & 7))) & 1;
        // A set bit is black in a grey frame and full intensity in a colour frame.
        return channels == 1 ? (set ? 0 : 255) : (set ? 255 : 0);
    }
    case 16: {
        std::uint16_t sample = 0;
        std::memcpy(&sample, line + 2 * i, 2); // the host's byte order
        return static_cast<std::uint8_t>(sample >> 8);
    }
    default: return line[i];
    }
}

} // namespace

TW_UINT16 SaneCondition(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_NO_MEM: return TWCC_LOWMEMORY;
    case SANE_STATUS_JAMMED: return TWCC_PAPERJAM;
    case SANE_STATUS_ACCESS_DENIED: return TWCC_DENIED;
    case SANE_STATUS_UNSUPPORTED:
    case SANE_STATUS_INVAL: return TWCC_BUMMER;
    default: return TWCC_OPERATIONERROR;
    }
}

TScanOutcome ReadSaneImage(SANE_Handle handle, int bitCount, int dpi)
{
    SANE_Parameters p{};
    const SANE_Status status = sane_get_parameters(handle, &p);
    if (status != SANE_STATUS_GOOD) return SaneFailed(SaneCondition(status));
    const int channels = p.format == SANE_FRAME_RGB ? 3 : p.format == SANE_FRAME_GRAY ? 1 : 0;
    // Frames of one colour each (three-pass scanners) are not read.
    if (channels == 0 || !p.last_frame) return SaneFailed(TWCC_BUMMER);
    if (p.depth != 1 && p.depth != 8 && p.depth != 16) return SaneFailed(TWCC_BUMMER);
    if (p.pixels_per_line < 1 || p.pixels_per_line > kDibMaxSide) return SaneFailed(TWCC_BUMMER);
    const std::size_t needed = (std::size_t(p.pixels_per_line) * std::size_t(channels) * std::size_t(p.depth) + 7) / 8;
    if (p.bytes_per_line < 0 || std::size_t(p.bytes_per_line) < needed) return SaneFailed(TWCC_BUMMER);
    const std::size_t stride = std::size_t(p.bytes_per_line);
    const std::size_t limit = std::min(kDibMaxImageBytes, stride * std::size_t(kDibMaxSide));
    const std::size_t expected = p.lines > 0 ? stride * std::size_t(p.lines) : 0;
    if (expected > limit) return SaneFailed(TWCC_BUMMER);

    std::vector<unsigned char> data;
    if (expected) data.reserve(expected);
    std::vector<unsigned char> chunk(64 * 1024);
    for (;;) {
        SANE_Int length = 0;
        const SANE_Status read = sane_read(handle, chunk.data(), static_cast<SANE_Int>(chunk.size()), &length);
        if (read == SANE_STATUS_EOF) break;
        if (read == SANE_STATUS_CANCELLED) return {TWRC_CANCEL, TWCC_SUCCESS, nullptr};
        if (read != SANE_STATUS_GOOD) return SaneFailed(SaneCondition(read));
        if (length < 0 || std::size_t(length) > chunk.size()) return SaneFailed(TWCC_BUMMER);
        if (data.size() + std::size_t(length) > limit) return SaneFailed(TWCC_BUMMER);
        data.insert(data.end(), chunk.begin(), chunk.begin() + length);
    }
    std::size_t lines = data.size() / stride;
    if (p.lines > 0) lines = std::min(lines, std::size_t(p.lines));
    if (lines < 1 || lines > std::size_t(kDibMaxSide)) return SaneFailed(TWCC_OPERATIONERROR);

    const auto height = static_cast<std::int32_t>(lines);
    std::size_t size = 0;
    void* dib = MakeDib(p.pixels_per_line, height, bitCount, dpi, &size);
    if (!dib) return SaneFailed(TWCC_LOWMEMORY);
    const acq::source::TDibWriter writer(dib, size);
    if (!writer.Valid()) {
        std::free(dib);
        return SaneFailed(TWCC_BUMMER);
    }
    for (std::int32_t y = 0; y < height; ++y) {
        const unsigned char* line = data.data() + std::size_t(y) * stride;
        unsigned char* row = writer.Row(y);
        for (std::int32_t x = 0; x < p.pixels_per_line; ++x) {
            if (channels == 3)
                writer.PutRgb(row, x, {SaneSample(line, p, 3, x, 0), SaneSample(line, p, 3, x, 1), SaneSample(line, p, 3, x, 2)});
            else
                writer.PutGrey(row, x, SaneSample(line, p, 1, x, 0));
        }
    }
    return {TWRC_XFERDONE, TWCC_SUCCESS, dib};
}

} // namespace acq::sane
