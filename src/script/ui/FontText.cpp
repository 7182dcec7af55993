/*
 * Converts between TScriptFontSpec and its comma-separated text. Parse reads the family, point
 * size and style words over a base spec. Text writes them back in the same order and with the same
 * words, so the text it writes parses back to the same font styles and colour.
 */
#include "script/ui/FontText.h"

#include "script/ScriptErrors.h"
#include "script/ui/ScriptControl.h"

#include <QStringList>

TScriptFontSpec TScriptFontSpec::Parse(const std::string& text, const TScriptFontSpec& base) {
    TScriptFontSpec spec = base;
    // For example "Arial,12,Bold" gives three parts; a trailing comma gives an empty part, which
    // the style loop skips.
    const QStringList parts = ScriptUi::QtText(text).split(QLatin1Char(','));
    if (!parts.value(0).trimmed().isEmpty()) spec.Font.setFamily(parts.value(0).trimmed());
    if (parts.size() > 1) {
        bool number = false;
        const int size = parts.at(1).trimmed().toInt(&number);
        // The size must be a whole number from 1 to 1000, so "12.5", "0" or "abc" raises the size
        // error.
        if (!number || size <= 0 || size > 1000)
            throw EScriptError("Invalid font size: " + ScriptUi::ScriptText(parts.at(1)));
        spec.Font.setPointSize(size);
    }
    // Styles and colour are reset before the loop, so none of the base's styles carry over and the
    // text must list every style that holds; for example "Arial,10" parsed over a bold base gives
    // a plain font.
    spec.Font.setBold(false);
    spec.Font.setItalic(false);
    spec.Font.setUnderline(false);
    spec.Font.setStrikeOut(false);
    spec.Color = Qt::black;
    for (qsizetype k = 2; k < parts.size(); ++k) {
        const QString part = parts.at(k).trimmed();
        if (part.compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0)
            spec.Font.setBold(true);
        else if (part.compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0)
            spec.Font.setItalic(true);
        else if (part.compare(QLatin1String("Underline"), Qt::CaseInsensitive) == 0)
            spec.Font.setUnderline(true);
        else if (part.compare(QLatin1String("StrikeOut"), Qt::CaseInsensitive) == 0)
            spec.Font.setStrikeOut(true);
        else if (part.startsWith(QLatin1String("Color="), Qt::CaseInsensitive)) {
            bool number = false;
            // The number after the six characters of "Color=" is a script colour; for example
            // Color=255 becomes red through QtColor.
            const int color = part.mid(6).toInt(&number);
            if (!number) throw EScriptError("Invalid font style: " + ScriptUi::ScriptText(part));
            spec.Color = TScriptControl::QtColor(color);
        } else if (!part.isEmpty())
            throw EScriptError("Invalid font style: " + ScriptUi::ScriptText(part));
    }
    return spec;
}

std::string TScriptFontSpec::Text() const {
    QString text = Font.family() + QLatin1Char(',') + QString::number(Font.pointSize());
    if (Font.bold()) text += QLatin1String(",Bold");
    if (Font.italic()) text += QLatin1String(",Italic");
    if (Font.underline()) text += QLatin1String(",Underline");
    if (Font.strikeOut()) text += QLatin1String(",StrikeOut");
    // The colour is written only when it is not black, which matches the black that Parse assumes
    // when no colour is given.
    if (Color != QColor(Qt::black))
        text += QLatin1String(",Color=") + QString::number(TScriptControl::ScriptColor(Color));
    return ScriptUi::ScriptText(text);
}
