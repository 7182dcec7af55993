#include "dxf/writer/DxfText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Dxf {

char* FormatReal(double value, char* out) {
    if (!std::isfinite(value)) {
        // Callers skip such values; a zero keeps the file readable should one slip through.
        *out++ = '0';
        return out;
    }
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    // Fifteen significant digits in scientific form: d.dddddddddddddde±xx.
    char digits[40];
    const auto res = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
    char* p = digits;
    const bool negative = *p == '-';
    if (negative) ++p;
    char mantissa[16];
    int count = 0;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') mantissa[count++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
    while (count > 1 && mantissa[count - 1] == '0') --count;

    if (negative) *out++ = '-';
    if (exponent < -5 || exponent >= 15) {
        *out++ = mantissa[0];
        if (count > 1) {
            *out++ = '.';
            std::memcpy(out, mantissa + 1, static_cast<std::size_t>(count - 1));
            out += count - 1;
        }
        *out++ = 'E';
        return std::to_chars(out, out + 8, exponent).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > exponent; --i) *out++ = '0';
        std::memcpy(out, mantissa, static_cast<std::size_t>(count));
        return out + count;
    }
    // exponent + 1 digits before the point.
    const int whole = exponent + 1;
    for (int i = 0; i < whole; ++i) *out++ = i < count ? mantissa[i] : '0';
    if (count > whole) {
        *out++ = '.';
        std::memcpy(out, mantissa + whole, static_cast<std::size_t>(count - whole));
        out += count - whole;
    }
    return out;
}

std::string RealText(double value) {
    char buffer[40];
    return std::string(buffer, FormatReal(value, buffer));
}

void TDxText::Code(int code) {
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, code).ptr;
    const auto length = static_cast<std::size_t>(end - buffer);
    if (length < 3) FText.append(3 - length, ' ');
    FText.append(buffer, length);
    FText.push_back('\n');
}

void TDxText::Int(int code, long long value) {
    Code(code);
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    FText.append(buffer, static_cast<std::size_t>(end - buffer));
    FText.push_back('\n');
}

void TDxText::Real(int code, double value) {
    Code(code);
    char buffer[40];
    char* end = FormatReal(value, buffer);
    FText.append(buffer, static_cast<std::size_t>(end - buffer));
    FText.push_back('\n');
}

void TDxText::Handle(int code, std::uint32_t value) {
    Code(code);
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
    if (end - buffer < 2) FText.push_back('0');
    for (char* p = buffer; p < end; ++p) FText.push_back(*p >= 'a' ? static_cast<char>(*p - 'a' + 'A') : *p);
    FText.push_back('\n');
}

} // namespace Dxf
