#include "dxf/writer/DxfText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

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
    // A value that is a short decimal, as most coordinates are: the smallest
    // number of decimals whose integer reads back exactly as the value is its
    // shortest form, and with at most 15 digits also its rounding.
    const double magnitude = std::fabs(value);
    if (magnitude >= 0.00001 && magnitude < 1e14) {
        static constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
        for (int decimals = 0; decimals < 7; ++decimals) {
            const double scaled = std::nearbyint(value * kPowers[decimals]);
            if (std::fabs(scaled) >= 1e15) break;
            if (scaled / kPowers[decimals] != value) continue;
            char integer[24];
            const long long n = static_cast<long long>(std::fabs(scaled));
            const int length =
                static_cast<int>(std::to_chars(integer, integer + sizeof integer, n).ptr - integer);
            if (value < 0) *out++ = '-';
            if (length <= decimals) {
                *out++ = '0';
                *out++ = '.';
                for (int i = length; i < decimals; ++i)
                    *out++ = '0';
                std::memcpy(out, integer, static_cast<std::size_t>(length));
                return out + length;
            }
            std::memcpy(out, integer, static_cast<std::size_t>(length - decimals));
            out += length - decimals;
            if (decimals > 0) {
                *out++ = '.';
                std::memcpy(out, integer + length - decimals, static_cast<std::size_t>(decimals));
                out += decimals;
            }
            return out;
        }
    }
    // The shortest form that reads back as the same value; when it has at
    // most 15 significant digits it is also the value rounded to 15 digits
    // (a double lies far closer to it than half a unit of the 15th digit).
    // Otherwise the value rounded to 15 significant digits.
    char digits[40];
    auto res = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
    char mantissa[24];
    int count = 0;
    const auto split = [&](const char* begin, const char* end, int& exponent) {
        const char* p = begin;
        if (*p == '-') ++p;
        count = 0;
        for (; p < end && *p != 'e'; ++p)
            if (*p != '.' && count < 24) mantissa[count++] = *p;
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    };
    int exponent = 0;
    split(digits, res.ptr, exponent);
    if (std::fabs(value) < std::numeric_limits<double>::min()) {
        // Subnormal values carry fewer digits: only the exact way rounds them right.
        res = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
        split(digits, res.ptr, exponent);
    } else if (count > 15) {
        // The shortest form has 16 or 17 digits. Rounding it at the 15th digit
        // gives the value's own rounding unless the value may lie on the other
        // side of the midpoint: a double is within 11.2 units of the 17th
        // digit of its shortest form, so digits 16 and 17 farther than that
        // from 50 decide the rounding; nearer ones take the exact way.
        const int tail = (mantissa[15] - '0') * 10 + (count > 16 ? mantissa[16] - '0' : 0);
        if (tail > 50 + 12 || tail < 50 - 12) {
            count = 15;
            if (tail > 50) {
                int i = 14;
                while (i >= 0 && mantissa[i] == '9')
                    mantissa[i--] = '0';
                if (i >= 0) {
                    ++mantissa[i];
                } else {
                    mantissa[0] = '1';
                    ++exponent;
                }
            }
        } else {
            res = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
            split(digits, res.ptr, exponent);
        }
    }
    const bool negative = value < 0;
    while (count > 1 && mantissa[count - 1] == '0')
        --count;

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
        for (int i = -1; i > exponent; --i)
            *out++ = '0';
        std::memcpy(out, mantissa, static_cast<std::size_t>(count));
        return out + count;
    }
    // exponent + 1 digits before the point.
    const int whole = exponent + 1;
    for (int i = 0; i < whole; ++i)
        *out++ = i < count ? mantissa[i] : '0';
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

namespace {

// "  0\n" ... "999\n": the code lines of every three-digit group code.
struct TCodeLines {
    char Text[1000][4];
    TCodeLines() {
        for (int code = 0; code < 1000; ++code) {
            Text[code][0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
            Text[code][1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
            Text[code][2] = static_cast<char>('0' + code % 10);
            Text[code][3] = '\n';
        }
    }
};
const TCodeLines kCodeLines;

} // namespace

void TDxText::Reserve(std::size_t bytes) {
    if (bytes > FCapacity) Grow(bytes - FSize);
}

void TDxText::Grow(std::size_t bytes) {
    const std::size_t capacity = std::max(FSize + bytes, FCapacity + FCapacity / 2 + 4096);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (FSize) std::memcpy(data.get(), FData.get(), FSize);
    FData = std::move(data);
    FCapacity = capacity;
}

void TDxText::Code(int code) {
    char* p = Room(16);
    if (code >= 0 && code < 1000) {
        std::memcpy(p, kCodeLines.Text[code], 4);
        FSize += 4;
        return;
    }
    char* end = std::to_chars(p, p + 12, code).ptr;
    *end++ = '\n';
    FSize += static_cast<std::size_t>(end - p);
}

void TDxText::Int(int code, long long value) {
    Code(code);
    char* p = Room(24);
    char* end = std::to_chars(p, p + 22, value).ptr;
    *end++ = '\n';
    FSize += static_cast<std::size_t>(end - p);
}

void TDxText::Real(int code, double value) {
    Code(code);
    char* p = Room(40);
    char* end = FormatReal(value, p);
    *end++ = '\n';
    FSize += static_cast<std::size_t>(end - p);
}

void TDxText::Handle(int code, std::uint32_t value) {
    Code(code);
    char* p = Room(16);
    char* q = p;
    if (value < 16) *q++ = '0';
    char* end = std::to_chars(q, q + 10, value, 16).ptr;
    for (; q < end; ++q)
        if (*q >= 'a') *q = static_cast<char>(*q - 'a' + 'A');
    *end++ = '\n';
    FSize += static_cast<std::size_t>(end - p);
}

} // namespace Dxf
