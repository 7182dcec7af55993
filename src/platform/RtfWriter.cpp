#include "platform/RtfWriter.h"

#include "platform/Cp1252.h"
#include "platform/RtfReader.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Rtf {

namespace {

QString FamilyOf(const QTextCharFormat& format, const QTextDocument& document) {
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty()) return families.front();
    return document.defaultFont().family();
}

int IndexIn(std::vector<QString>& list, const QString& value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    list.push_back(value);
    return static_cast<int>(list.size()) - 1;
}

int IndexIn(std::vector<QRgb>& list, QRgb value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    list.push_back(value);
    return static_cast<int>(list.size()) - 1;
}

void AppendNumber(std::string& out, const char* word, long long value) {
    out += '\\';
    out += word;
    out += std::to_string(value);
}

long long Twips(double units) {
    return static_cast<long long>(std::nearbyint(units * kTwipsPerUnit));
}

void AppendText(std::string& out, const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (ch == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x80 && Cp1252::CanEncode(QString(ch))) {
            static const char kHex[] = "0123456789abcdef";
            const unsigned char byte = Cp1252::FromUnicode(u);
            out += "\\'";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else if (u >= 0x20) {
            AppendNumber(out, "u", static_cast<std::int16_t>(u));
            out += '?';
        }
    }
}

class TWriter {
public:
    explicit TWriter(const QTextDocument& document) : FDocument(document) {}

    std::string Run() {
        std::string body;
        for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) WriteBlock(body, block);
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (std::size_t i = 0; i < FFonts.size(); ++i) {
            out += '{';
            AppendNumber(out, "f", static_cast<long long>(i));
            out += "\\fnil\\fcharset0 ";
            AppendText(out, FFonts[i]);
            out += ";}";
        }
        out += '}';
        if (!FColors.empty()) {
            out += "{\\colortbl ;";
            for (const QRgb rgb : FColors) {
                AppendNumber(out, "red", qRed(rgb));
                AppendNumber(out, "green", qGreen(rgb));
                AppendNumber(out, "blue", qBlue(rgb));
                out += ';';
            }
            out += '}';
        }
        out += '\n';
        out += body;
        out += "}\n";
        return out;
    }

private:
    void WriteBlock(std::string& out, const QTextBlock& block) {
        const QTextBlockFormat format = block.blockFormat();
        out += "\\pard";
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter) out += "\\qc";
        else if (align & Qt::AlignRight) out += "\\qr";
        else if (align & Qt::AlignJustify) out += "\\qj";
        if (const long long v = Twips(format.leftMargin())) AppendNumber(out, "li", v);
        if (const long long v = Twips(format.rightMargin())) AppendNumber(out, "ri", v);
        if (const long long v = Twips(format.textIndent())) AppendNumber(out, "fi", v);
        if (const long long v = Twips(format.topMargin())) AppendNumber(out, "sb", v);
        if (const long long v = Twips(format.bottomMargin())) AppendNumber(out, "sa", v);
        bool any = false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            WriteFormat(out, fragment.charFormat());
            AppendText(out, fragment.text());
            any = true;
        }
        if (!any) WriteFormat(out, block.charFormat());
        out += "\\par\n";
    }

    void WriteFormat(std::string& out, const QTextCharFormat& format) {
        out += "\\plain";
        AppendNumber(out, "f", IndexIn(FFonts, FamilyOf(format, FDocument)));
        double points = format.fontPointSize();
        if (points <= 0) points = FDocument.defaultFont().pointSizeF();
        if (points <= 0) points = 12;
        AppendNumber(out, "fs", std::max(1LL, static_cast<long long>(std::nearbyint(points * 2))));
        if (format.fontWeight() >= QFont::Bold) out += "\\b";
        if (format.fontItalic()) out += "\\i";
        if (format.fontUnderline()) out += "\\ul";
        if (format.fontStrikeOut()) out += "\\strike";
        if (format.foreground().style() != Qt::NoBrush)
            AppendNumber(out, "cf", IndexIn(FColors, format.foreground().color().rgb()) + 1);
        if (format.background().style() != Qt::NoBrush)
            AppendNumber(out, "highlight", IndexIn(FColors, format.background().color().rgb()) + 1);
        out += ' ';
    }

    const QTextDocument& FDocument;
    std::vector<QString> FFonts;
    std::vector<QRgb> FColors;
};

} // namespace

std::string Write(const QTextDocument& document) {
    return TWriter(document).Run();
}

} // namespace Rtf
