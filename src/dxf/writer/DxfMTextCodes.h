#pragma once
// The text of an MTEXT entity with its inline formatting codes: a font switch
// in braces with bold and italic flags, underline, and every character
// outside the file's code page as \U+ with four hex digits.

#include <QString>
#include <string>

namespace Dxf {

struct TDxTextFormat {
    QString FaceName;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// Characters of the text itself, escaped for MTEXT: backslash and braces are
// quoted, characters beyond Latin-1 and the C1 controls become \U+XXXX,
// other control characters are dropped.
std::string MTextEscaped(const QString& text);
// "{\fFace|b0|i0;" [\L] text "}".
std::string MTextFormatted(const QString& text, const TDxTextFormat& format);

} // namespace Dxf
