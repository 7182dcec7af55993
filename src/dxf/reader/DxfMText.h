#pragma once
// The plain text of a paragraph text: the inline formatting codes of the
// file (font, height, width, colour, underline, overline switches, groups in
// braces) are removed, paragraph breaks split the lines, escaped characters
// and stacked fractions ("a/b") are written out.

#include <QStringList>
#include <string_view>

QStringList DxfMTextLines(std::string_view raw);
