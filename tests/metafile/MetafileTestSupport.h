#pragma once
// Helpers of the metafile tests: images, pixel comparisons, and a small
// writer of hand-made enhanced and old-style metafiles laid out field by
// field after Microsoft's published record layouts (independent of the
// module's own record builder).

#include "metafile/Metafile.h"
#include "platform/QtCanvas.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace metafiletest {

constexpr QRgb kWhite = 0xFFFFFFFF;

inline QImage MakeImage(int width, int height, QRgb fill = kWhite) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

inline QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

inline int CountDifferent(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Pixel(a, x, y) != Pixel(b, x, y)) ++count;
    return count;
}

inline int CountColor(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Pixel(image, x, y) == (color | 0xFF000000u)) ++count;
    return count;
}

// Little-endian bytes, appended field by field.
class TBytes {
public:
    TBytes& U8(std::uint8_t v) {
        Data.push_back(v);
        return *this;
    }
    TBytes& U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(static_cast<std::uint8_t>(v >> 8)); }
    TBytes& I16(int v) { return U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    TBytes& U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16)); }
    TBytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    TBytes& I32s(std::initializer_list<std::int32_t> values) {
        for (const std::int32_t v : values) I32(v);
        return *this;
    }
    TBytes& I16s(std::initializer_list<int> values) {
        for (const int v : values) I16(v);
        return *this;
    }
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) Data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::vector<std::uint8_t> Data;
};

// An enhanced metafile built record by record: the 88-byte header of the
// published layout, then the records, then EMR_EOF.
class THandEmf {
public:
    // Bounds in device pixels (inclusive), frame in 0.01 mm; a 96-dpi device
    // of 1024 × 768 pixels measuring 270 × 203 mm.
    THandEmf(std::initializer_list<std::int32_t> bounds, std::initializer_list<std::int32_t> frame) {
        FBytes.U32(1).U32(88).I32s(bounds).I32s(frame);
        FBytes.U32(0x464D4520).U32(0x10000).U32(0).U32(0).U16(8).U16(0).U32(0).U32(0).U32(0);
        FBytes.I32s({1024, 768, 270, 203});
        FRecords = 1;
    }
    // A record: type, then 32-bit parameters.
    THandEmf& Record(std::uint32_t type, std::initializer_list<std::int32_t> params) {
        FBytes.U32(type).U32(static_cast<std::uint32_t>(8 + 4 * params.size())).I32s(params);
        ++FRecords;
        return *this;
    }
    // A record with raw parameter bytes (padded to 4).
    THandEmf& Raw(std::uint32_t type, std::vector<std::uint8_t> params) {
        while (params.size() % 4 != 0) params.push_back(0);
        FBytes.U32(type).U32(static_cast<std::uint32_t>(8 + params.size()));
        FBytes.Data.insert(FBytes.Data.end(), params.begin(), params.end());
        ++FRecords;
        return *this;
    }
    std::vector<std::uint8_t> Finish() {
        Record(14, {0, 16, 20});
        FBytes.PatchU32(48, static_cast<std::uint32_t>(FBytes.Data.size()));
        FBytes.PatchU32(52, FRecords);
        return FBytes.Data;
    }

private:
    TBytes FBytes;
    std::uint32_t FRecords = 0;
};

// An old-style metafile: optional placeable header, the 18-byte header,
// records of 16-bit words, META_EOF.
class THandWmf {
public:
    THandWmf() = default;
    THandWmf& Placeable(int left, int top, int right, int bottom, int inch) {
        FPlaceable = TBytes();
        FPlaceable.U32(0x9AC6CDD7).U16(0).I16s({left, top, right, bottom}).U16(static_cast<std::uint16_t>(inch)).U32(0);
        std::uint16_t sum = 0;
        for (std::size_t i = 0; i + 1 < FPlaceable.Data.size(); i += 2)
            sum ^= static_cast<std::uint16_t>(FPlaceable.Data[i] | (FPlaceable.Data[i + 1] << 8));
        FPlaceable.U16(sum);
        return *this;
    }
    // A record: function, then 16-bit parameters in file order.
    THandWmf& Record(std::uint16_t function, std::initializer_list<int> words) {
        FRecords.U32(static_cast<std::uint32_t>(3 + words.size())).U16(function).I16s(words);
        FMax = std::max<std::uint32_t>(FMax, static_cast<std::uint32_t>(3 + words.size()));
        return *this;
    }
    THandWmf& RawRecord(std::uint16_t function, std::vector<std::uint8_t> params) {
        if (params.size() % 2 != 0) params.push_back(0);
        FRecords.U32(static_cast<std::uint32_t>(3 + params.size() / 2)).U16(function);
        FRecords.Data.insert(FRecords.Data.end(), params.begin(), params.end());
        return *this;
    }
    std::vector<std::uint8_t> Finish(std::uint16_t objects = 8) {
        Record(0x0000, {});
        TBytes header;
        header.U16(1).U16(9).U16(0x300).U32(static_cast<std::uint32_t>(9 + FRecords.Data.size() / 2)).U16(objects).U32(FMax).U16(0);
        std::vector<std::uint8_t> bytes = FPlaceable.Data;
        bytes.insert(bytes.end(), header.Data.begin(), header.Data.end());
        bytes.insert(bytes.end(), FRecords.Data.begin(), FRecords.Data.end());
        return bytes;
    }

private:
    TBytes FPlaceable;
    TBytes FRecords;
    std::uint32_t FMax = 3;
};

inline TMetafile Load(const std::vector<std::uint8_t>& bytes) {
    TMetafile metafile;
    QString error;
    if (!metafile.LoadFromBytes(bytes, &error)) ADD_FAILURE() << error.toStdString();
    return metafile;
}

} // namespace metafiletest
