#pragma once
// The text of a DXF file as it is written: one growing byte buffer with a
// group code line and a value line per group. Numbers are formatted here
// without any locale and without temporary strings.

#include <cstdint>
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
    std::string& Buffer() { return FText; }
    const std::string& Buffer() const { return FText; }
    void Clear() { FText.clear(); }
    std::size_t Size() const { return FText.size(); }

    // A line as it stands, with its line break.
    void Line(std::string_view text) {
        FText.append(text);
        FText.push_back('\n');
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
    void Append(const TDxText& other) { FText.append(other.FText); }

private:
    std::string FText;
};

} // namespace Dxf
