#include "dxf/writer/DxfMTextCodes.h"

#include <QList>

namespace Dxf {
namespace {

void AppendCode(std::string& out, char32_t c) {
    static const char hex[] = "0123456789ABCDEF";
    if (c > 0xFFFF) {
        // Beyond the basic plane: the two UTF-16 halves, each as its own code.
        const char32_t v = c - 0x10000;
        AppendCode(out, 0xD800 + (v >> 10));
        AppendCode(out, 0xDC00 + (v & 0x3FF));
        return;
    }
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(hex[(c >> shift) & 0xF]);
}

// The file is read as Windows-1252: Latin-1 above 0xA0 is the same byte.
void AppendChar(std::string& out, char32_t c, bool inName) {
    if (c < 0x20) return;
    if (c < 0x80) {
        if (c == '\\' || c == '{' || c == '}' || (inName && (c == '|' || c == ';'))) {
            if (inName) return;
            out.push_back('\\');
        }
        out.push_back(static_cast<char>(c));
        return;
    }
    if (c >= 0xA0 && c <= 0xFF) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
        return;
    }
    AppendCode(out, c);
}

void AppendText(std::string& out, const QString& text, bool inName) {
    for (const char32_t c : text.toUcs4())
        AppendChar(out, c, inName);
}

} // namespace

std::string MTextEscaped(const QString& text) {
    std::string out;
    AppendText(out, text, false);
    return out;
}

std::string MTextFormatted(const QString& text, const TDxTextFormat& format) {
    std::string out = "{\\f";
    AppendText(out, format.FaceName, true);
    out += format.Bold ? "|b1" : "|b0";
    out += format.Italic ? "|i1" : "|i0";
    out += ';';
    if (format.Underline) out += "\\L";
    AppendText(out, text, false);
    out += '}';
    return out;
}

} // namespace Dxf
