#pragma once
// The text of a DXF file as it is written: one growing byte buffer with a
// group code line and a value line per group. Numbers are formatted here
// without any locale and without temporary strings.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace Dxf {

// The general number format of the file: at most 15 significant digits, a
// point as decimal separator, no trailing zeros ("1", "0.5"), scientific
// notation for magnitudes below 0.00001 and from 10^15 on ("1E-7", "1E20").
// Writes at most 32 characters at `out` and returns the end.
char* FormatReal(double value, char* out);
std::string RealText(double value);

class TDxText {
public:
    TDxText() = default;
    TDxText(TDxText&&) noexcept = default;
    TDxText& operator=(TDxText&&) noexcept = default;

    std::string_view View() const { return {FData.get(), FSize}; }
    std::size_t Size() const { return FSize; }
    void Clear() { FSize = 0; }
    void Reserve(std::size_t bytes);

    // Text as it stands (whole lines with their breaks).
    void Raw(std::string_view text) {
        char* p = Room(text.size());
        if (!text.empty()) std::memcpy(p, text.data(), text.size());
        FSize += text.size();
    }
    // A line as it stands, with its line break.
    void Line(std::string_view text) {
        char* p = Room(text.size() + 1);
        if (!text.empty()) std::memcpy(p, text.data(), text.size());
        p[text.size()] = '\n';
        FSize += text.size() + 1;
    }
    // A group code right-aligned in three characters.
    void Code(int code);
    void Str(int code, std::string_view value) {
        Code(code);
        Line(value);
    }
    void Int(int code, long long value);
    void Real(int code, double value);
    // Hexadecimal, at least two digits.
    void Handle(int code, std::uint32_t value);
    void Append(const TDxText& other) { Raw(other.View()); }

private:
    // Space for `bytes` more at the end; the caller moves FSize on.
    char* Room(std::size_t bytes) {
        if (FCapacity - FSize < bytes) Grow(bytes);
        return FData.get() + FSize;
    }
    void Grow(std::size_t bytes);

    std::unique_ptr<char[]> FData;
    std::size_t FSize = 0;
    std::size_t FCapacity = 0;
};

} // namespace Dxf
