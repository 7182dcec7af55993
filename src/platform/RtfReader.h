#pragma once
// Reads rich text in RTF into a QTextDocument: the subset the program stores
// and that common RTF writers produce (character and paragraph formatting,
// font and colour tables, code-page bytes and Unicode characters). Pictures,
// embedded objects and destinations marked \* are skipped.
//
// Outside data: group nesting, control word and parameter lengths and \bin
// lengths are bounded, and the document never holds more characters than
// the input has bytes. Damaged input keeps what was read before the damage
// and reports it.

#include <QString>
#include <string_view>

class QTextDocument;

namespace Rtf {

// Deepest group nesting accepted.
constexpr int kMaxGroupDepth = 128;
// Longest control word (letters) and parameter (digits) accepted.
constexpr int kMaxWordLength = 32;
constexpr int kMaxParameterDigits = 10;

// Twips (1/1440 inch) per unit of QTextFormat lengths (1/96 inch).
constexpr double kTwipsPerUnit = 15.0;

struct TReadResult {
    // Empty when the whole input was read; otherwise a German message saying
    // what was wrong (the document then holds the text before the damage).
    QString Error;
    bool Ok() const { return Error.isEmpty(); }
};

// Replaces the document's content with the rich text.
TReadResult Read(std::string_view rtf, QTextDocument& document);

// The code page a font's \fcharset value stands for (0 when unknown).
int CodePageOfCharset(int charset);

} // namespace Rtf
