#pragma once
// Writes a QTextDocument as RTF: the same subset the reader takes (fonts,
// sizes, bold, italic, underline, strike-out, text and background colours,
// alignment, indents and paragraph spacing), so that text edited in the
// program reads back with the same formatting. Characters outside
// Windows-1252 are written as \u with a '?' for older readers.

#include <string>

class QTextDocument;

namespace Rtf {

std::string Write(const QTextDocument& document);

} // namespace Rtf
