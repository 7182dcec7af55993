// The native transfer's bitmap as a picture: every depth, both row orders,
// the old core header, the resolution, and bitmaps that are not sound.
#include "scan/NativeDib.h"
#include "scan/TwainError.h"

#include <acqmgr.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A bitmap written byte by byte as a source would write it.
struct TDibSpec {
    bool Core = false;     // the 12-byte header with 3-byte colour entries
    int Bits = 24;
    int Width = 5;
    int Height = 3;        // rows; stored top-down when TopDown
    bool TopDown = false;
    std::int32_t PixelsPerMeter = 11811; // 300 dpi
    std::vector<QRgb> Palette;           // written as the colour table
    std::uint32_t ClrUsed = 0;           // the header's count (0: the depth's full table)
};

// The pixel value (palette index, or colour) the test puts at (x, y), y from the top.
std::uint32_t DibTestValue(const TDibSpec& spec, int x, int y) {
    if (spec.Bits <= 8) return std::uint32_t(x + 2 * y) % std::uint32_t(spec.Palette.size());
    return qRgb(x * 40, y * 60, 7 + x + y);
}

std::vector<unsigned char> DibBytes(const TDibSpec& spec) {
    std::vector<unsigned char> bytes;
    const auto put = [&bytes](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    if (spec.Core) {
        put(12, 4);
        put(std::uint64_t(spec.Width), 2);
        put(std::uint64_t(spec.Height), 2);
        put(1, 2);
        put(std::uint64_t(spec.Bits), 2);
    } else {
        put(40, 4);
        put(std::uint32_t(spec.Width), 4);
        put(std::uint32_t(spec.TopDown ? -spec.Height : spec.Height), 4);
        put(1, 2);
        put(std::uint64_t(spec.Bits), 2);
        put(0, 4);
        put(0, 4);
        put(std::uint32_t(spec.PixelsPerMeter), 4);
        put(std::uint32_t(spec.PixelsPerMeter), 4);
        put(spec.ClrUsed, 4);
        put(0, 4);
    }
    for (const QRgb colour : spec.Palette) {
        bytes.push_back(static_cast<unsigned char>(qBlue(colour)));
        bytes.push_back(static_cast<unsigned char>(qGreen(colour)));
        bytes.push_back(static_cast<unsigned char>(qRed(colour)));
        if (!spec.Core) bytes.push_back(0);
    }
    const std::size_t stride = (std::size_t(spec.Width) * std::size_t(spec.Bits) + 31) / 32 * 4;
    for (int stored = 0; stored < spec.Height; ++stored) {
        const int y = spec.TopDown ? stored : spec.Height - 1 - stored;
        std::vector<unsigned char> row(stride, 0);
        for (int x = 0; x < spec.Width; ++x) {
            const std::uint32_t value = DibTestValue(spec, x, y);
            if (spec.Bits <= 8) {
                const int perByte = 8 / spec.Bits;
                const int shift = 8 - spec.Bits * (x % perByte + 1);
                row[std::size_t(x / perByte)] |= static_cast<unsigned char>(value << shift);
            } else {
                unsigned char* pixel = row.data() + std::size_t(x) * std::size_t(spec.Bits / 8);
                pixel[0] = static_cast<unsigned char>(qBlue(value));
                pixel[1] = static_cast<unsigned char>(qGreen(value));
                pixel[2] = static_cast<unsigned char>(qRed(value));
                if (spec.Bits == 32) pixel[3] = 0; // the unused byte: the picture stays opaque
            }
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

void* MallocCopy(const std::vector<unsigned char>& bytes) {
    void* block = std::malloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

int gDibReleases = 0;
void CountingDibRelease(void* block) {
    ++gDibReleases;
    std::free(block);
}

std::vector<QRgb> Colours(int count) {
    std::vector<QRgb> palette;
    for (int i = 0; i < count; ++i) palette.push_back(qRgb(i * 13 % 256, 255 - i * 7 % 256, i * 31 % 256));
    return palette;
}

} // namespace

TEST(NativeDib, ReadsEveryDepthAndRowOrder) {
    const struct {
        const char* Name;
        TDibSpec Spec;
        int Dpi;
    } rows[] = {
        {"1 bit", {false, 1, 11, 3, false, 11811, {qRgb(255, 0, 0), qRgb(0, 0, 255)}}, 300},
        {"4 bits, 16 colours", {false, 4, 5, 4, false, 3780, Colours(16)}, 96},
        {"4 bits, 3 colours used", {false, 4, 7, 2, false, 3780, Colours(3), 3}, 96},
        {"8 bits", {false, 8, 6, 5, false, 23622, Colours(256)}, 600},
        {"8 bits, top-down", {false, 8, 6, 5, true, 23622, Colours(256)}, 600},
        {"24 bits", {false, 24, 5, 3, false, 11811, {}}, 300},
        {"24 bits, top-down", {false, 24, 5, 3, true, 11811, {}}, 300},
        {"32 bits", {false, 32, 4, 3, false, 11811, {}}, 300},
        {"32 bits, top-down", {false, 32, 4, 3, true, 11811, {}}, 300},
        // No resolution stated: the drawing's picture resolution.
        {"24 bits, no resolution", {false, 24, 5, 3, false, 0, {}}, 180},
        {"core header, 8 bits", {true, 8, 6, 4, false, 0, Colours(256)}, 180},
        {"core header, 1 bit", {true, 1, 9, 2, false, 0, {qRgb(0, 0, 0), qRgb(250, 240, 230)}}, 180},
        {"core header, 24 bits", {true, 24, 3, 3, false, 0, {}}, 180},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        gDibReleases = 0;
        const TScannedPicture picture = ReadNativeDib(MallocCopy(DibBytes(row.Spec)), &CountingDibRelease);
        EXPECT_EQ(gDibReleases, 1);
        ASSERT_EQ(picture.Image.size(), QSize(row.Spec.Width, row.Spec.Height));
        EXPECT_EQ(picture.Dpi, row.Dpi);
        for (int y = 0; y < row.Spec.Height; ++y)
            for (int x = 0; x < row.Spec.Width; ++x) {
                const std::uint32_t value = DibTestValue(row.Spec, x, y);
                const QRgb expected = row.Spec.Bits <= 8 ? row.Spec.Palette[value] : QRgb(value);
                ASSERT_EQ(picture.Image.pixel(x, y), expected | 0xFF000000u) << "pixel " << x << "," << y;
            }
    }
}

TEST(NativeDib, BadBitmapsAreRefusedAndStillFreed) {
    TDibSpec good;
    const std::vector<unsigned char> sound = DibBytes(good);
    const auto patched = [&sound](std::size_t offset, std::uint32_t value, int size) {
        std::vector<unsigned char> bytes = sound;
        for (int i = 0; i < size; ++i) bytes[offset + std::size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
        return bytes;
    };
    std::vector<unsigned char> cut = sound;
    cut.resize(sound.size() - 32); // a row and more: beyond what malloc rounds up
    const struct {
        const char* Name;
        std::vector<unsigned char> Bytes;
    } rows[] = {
        {"header size 20", patched(0, 20, 4)},
        {"two planes", patched(12, 2, 2)},
        {"16 bits", patched(14, 16, 2)},
        {"compressed", patched(16, 1, 4)},
        {"width 0", patched(4, 0, 4)},
        {"rows past the block", cut},
        {"header only", std::vector<unsigned char>(sound.begin(), sound.begin() + 40)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        gDibReleases = 0;
        try {
            ReadNativeDib(MallocCopy(row.Bytes), &CountingDibRelease);
            ADD_FAILURE() << "accepted";
        } catch (const ETwainError& error) {
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Native Transfer: the scanned bitmap is not readable (")))
                << error.what();
        }
        EXPECT_EQ(gDibReleases, 1);
    }
    gDibReleases = 0;
    EXPECT_THROW(ReadNativeDib(nullptr, &CountingDibRelease), ETwainError);
    EXPECT_EQ(gDibReleases, 0);
}

TEST(NativeDib, PaletteIndexesPastTheTableAreBlack) {
    // Two colours stated, pixels naming entries 0 to 3 of a 4-bit table.
    TDibSpec spec{false, 4, 4, 1, false, 0, {qRgb(10, 20, 30), qRgb(40, 50, 60)}, 2};
    std::vector<unsigned char> bytes = DibBytes(spec);
    bytes[40 + 8] = 0x23; // pixels 2 and 3
    const TScannedPicture picture = ReadNativeDib(MallocCopy(bytes));
    EXPECT_EQ(picture.Image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.Image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.Image.pixel(2, 0), qRgb(10, 20, 30));
}
