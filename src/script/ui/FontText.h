#pragma once
// Fonts as scripts write them, one text for controls, form files and the
// font dialog.

#include <QColor>
#include <QFont>
#include <string>

// A font as scripts write it: "Name,Size" followed by ",Bold", ",Italic",
// ",Underline", ",StrikeOut" and ",Color=N" where they apply.
struct TScriptFontSpec {
    QFont Font;
    QColor Color = Qt::black;

    // Reads a text over `base` (an empty name keeps the base's family, no
    // size its size); raises "Invalid font size: …" or "Invalid font
    // style: …".
    static TScriptFontSpec Parse(const std::string& text, const TScriptFontSpec& base);
    std::string Text() const;
};
