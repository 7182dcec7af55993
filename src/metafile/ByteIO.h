#pragma once
// Little-endian byte building and bounded byte views for the metafile
// records. The record layouts are fixed byte for byte by the file formats,
// so they are written here field by field.

#include <QString>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace Emf {

class TByteWriter {
public:
    void U8(std::uint8_t v) { FBytes.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Bytes(std::span<const std::uint8_t> bytes) { FBytes.insert(FBytes.end(), bytes.begin(), bytes.end()); }
    void Zeros(std::size_t count) { FBytes.insert(FBytes.end(), count, 0); }
    // UTF-16LE code units.
    void Utf16(const QString& text) {
        for (const QChar ch : text) U16(ch.unicode());
    }
    void PadTo4() {
        while (FBytes.size() % 4 != 0) U8(0);
    }
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) FBytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::size_t Size() const { return FBytes.size(); }
    const std::vector<std::uint8_t>& Data() const { return FBytes; }
    std::vector<std::uint8_t> Take() { return std::move(FBytes); }

private:
    std::vector<std::uint8_t> FBytes;
};

// Reads of fixed-size fields at offsets inside a span. A read outside the
// span gives 0; the callers check the sizes first and use Has() for that.
class TByteView {
public:
    TByteView() = default;
    explicit TByteView(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    std::size_t Size() const { return FBytes.size(); }
    bool Has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= FBytes.size() && count <= FBytes.size() - offset;
    }
    std::uint8_t U8(std::uint64_t at) const { return Has(at, 1) ? FBytes[at] : 0; }
    std::uint16_t U16(std::uint64_t at) const {
        if (!Has(at, 2)) return 0;
        return static_cast<std::uint16_t>(FBytes[at] | (FBytes[at + 1] << 8));
    }
    std::uint32_t U32(std::uint64_t at) const {
        if (!Has(at, 4)) return 0;
        return static_cast<std::uint32_t>(FBytes[at]) | (static_cast<std::uint32_t>(FBytes[at + 1]) << 8) |
               (static_cast<std::uint32_t>(FBytes[at + 2]) << 16) | (static_cast<std::uint32_t>(FBytes[at + 3]) << 24);
    }
    std::int16_t I16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::int32_t I32(std::uint64_t at) const { return static_cast<std::int32_t>(U32(at)); }
    float F32(std::uint64_t at) const {
        const std::uint32_t bits = U32(at);
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::span<const std::uint8_t> Sub(std::uint64_t offset, std::uint64_t count) const {
        if (!Has(offset, count)) return {};
        return FBytes.subspan(offset, count);
    }
    std::span<const std::uint8_t> Bytes() const { return FBytes; }

private:
    std::span<const std::uint8_t> FBytes;
};

} // namespace Emf
