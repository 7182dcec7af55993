#include "platform/RtfReader.h"

#include "platform/Cp1252.h"

#include <QColor>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Rtf {

int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

namespace {

// Bytes of a code page as text; Windows-1252 (and any code page this
// system cannot decode) through the program's own table.
QString DecodeBytes(const std::string& bytes, int codePage) {
    if (codePage == 1252 || codePage <= 0) return Cp1252::Decode(bytes);
    QByteArray name;
    switch (codePage) {
    case 932: name = "Shift_JIS"; break;
    case 936: name = "GBK"; break;
    case 949: name = "windows-949"; break;
    case 950: name = "Big5"; break;
    case 10000: name = "macintosh"; break;
    case 437: name = "IBM437"; break;
    case 850: name = "IBM850"; break;
    default: name = "windows-" + QByteArray::number(codePage); break;
    }
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) return Cp1252::Decode(bytes);
    QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return Cp1252::Decode(bytes);
    return text;
}

enum class TDest : std::uint8_t { Text, FontTable, ColorTable, Skip };

struct TCharState {
    int Font = -1;
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int Fore = 0;
    int Back = 0;
    bool operator==(const TCharState&) const = default;
};

struct TParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    int Left = 0;
    int Right = 0;
    int First = 0;
    int After = 0;
    int Before = 0;
};

struct TGroupState {
    TCharState Char;
    TParaState Para;
    TDest Dest = TDest::Text;
    int Uc = 1;
};

struct TFontEntry {
    QString Name;
    int Charset = 1;
};

struct TColorEntry {
    bool Auto = true;
    QColor Color;
};

// Destinations whose content this reader has no use for.
bool IsSkippedDestination(std::string_view word) {
    static const std::string_view kSkipped[] = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "annotation", "listtable", "listoverridetable", "revtbl", "rsidtbl",
        "fldinst", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "generator",
        "nonshppict", "shppict", "filetbl", "pgdsctbl", "private", "bkmkstart", "bkmkend", "shp", "shpinst",
        "mmathPr", "userprops", "docvar", "atnid", "atnauthor", "template", "objdata", "result"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

class TReader {
public:
    TReader(std::string_view in, QTextDocument& document) : FIn(in), FCursor(&document) {}

    TReadResult Run() {
        std::size_t start = 0;
        while (start < FIn.size() && std::isspace(static_cast<unsigned char>(FIn[start]))) ++start;
        if (FIn.substr(start, 5) != "{\\rtf") return {QStringLiteral("Der Text ist kein RTF-Text (\"{\\rtf\" fehlt).")};
        FPos = start + 1;
        const QString error = Parse();
        Finish();
        if (!error.isEmpty()) return {error};
        if (!FClosed) return {QStringLiteral("Der RTF-Text endet vorzeitig (es fehlen schließende Klammern).")};
        return {};
    }

private:
    QString Parse() {
        while (FPos < FIn.size()) {
            const char c = FIn[FPos];
            if (c == '{') {
                FlushBytes();
                if (FStack.size() >= static_cast<std::size_t>(kMaxGroupDepth))
                    return QStringLiteral("Der RTF-Text ist zu tief verschachtelt (mehr als %1 Gruppen).")
                        .arg(kMaxGroupDepth);
                FStack.push_back(FState);
                FSkipChars = 0;
                ++FPos;
            } else if (c == '}') {
                FlushBytes();
                ++FPos;
                if (FStack.empty()) {
                    FClosed = true;
                    return {};
                }
                EndGroup();
            } else if (c == '\\') {
                const QString error = ControlWord();
                if (!error.isEmpty()) return error;
            } else if (c == '\r' || c == '\n') {
                ++FPos;
            } else {
                AddByte(static_cast<unsigned char>(c));
                ++FPos;
            }
        }
        return {};
    }

    QString ControlWord() {
        ++FPos;
        if (FPos >= FIn.size()) return {};
        const char c = FIn[FPos];
        if (!std::isalpha(static_cast<unsigned char>(c))) return ControlSymbol(c);
        const std::size_t wordStart = FPos;
        while (FPos < FIn.size() && std::isalpha(static_cast<unsigned char>(FIn[FPos]))) {
            if (FPos - wordStart >= static_cast<std::size_t>(kMaxWordLength))
                return QStringLiteral("Ein RTF-Steuerwort ist länger als %1 Zeichen.").arg(kMaxWordLength);
            ++FPos;
        }
        const std::string_view word = FIn.substr(wordStart, FPos - wordStart);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (FPos < FIn.size() && FIn[FPos] == '-') {
            negative = true;
            ++FPos;
        }
        const std::size_t digitStart = FPos;
        while (FPos < FIn.size() && std::isdigit(static_cast<unsigned char>(FIn[FPos]))) {
            if (FPos - digitStart >= static_cast<std::size_t>(kMaxParameterDigits))
                return QStringLiteral("Ein RTF-Parameter hat mehr als %1 Ziffern.").arg(kMaxParameterDigits);
            param = param * 10 + (FIn[FPos] - '0');
            ++FPos;
        }
        hasParam = FPos > digitStart;
        if (negative) param = -param;
        if (FPos < FIn.size() && FIn[FPos] == ' ') ++FPos;
        const int value = static_cast<int>(std::clamp<long long>(param, INT32_MIN, INT32_MAX));
        if (word == "bin") {
            FlushBytes();
            const long long length = std::max<long long>(hasParam ? param : 0, 0);
            if (static_cast<unsigned long long>(length) > FIn.size() - FPos)
                return QStringLiteral("Binärdaten (\\bin %1) reichen über das Ende des RTF-Texts hinaus.").arg(length);
            FPos += static_cast<std::size_t>(length);
            return {};
        }
        Word(word, hasParam, value);
        return {};
    }

    QString ControlSymbol(char c) {
        ++FPos;
        switch (c) {
        case '\'': {
            if (FIn.size() - FPos < 2) return {};
            const auto hex = [](char h) {
                if (h >= '0' && h <= '9') return h - '0';
                if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                return -1;
            };
            const int hi = hex(FIn[FPos]);
            const int lo = hex(FIn[FPos + 1]);
            if (hi < 0 || lo < 0) return {}; // a broken escape is left out
            FPos += 2;
            AddByte(static_cast<unsigned char>(hi * 16 + lo));
            return {};
        }
        case '\\':
        case '{':
        case '}':
            AddByte(static_cast<unsigned char>(c));
            return {};
        case '~':
            AddUnicode(u'\u00A0');
            return {};
        case '_':
            AddUnicode(u'\u2011');
            return {};
        case '*':
            FlushBytes();
            FState.Dest = TDest::Skip;
            return {};
        case '\r':
        case '\n':
            FlushBytes();
            Paragraph();
            return {};
        case '\t':
            AddUnicode(u'\t');
            return {};
        default:
            return {}; // \- (optional hyphen) and the rest
        }
    }

    void Word(std::string_view w, bool hasParam, int v) {
        FlushBytes();
        const bool on = !hasParam || v != 0;
        TCharState& ch = FState.Char;
        TParaState& pa = FState.Para;
        if (w == "par") Paragraph();
        else if (w == "line") AddUnicode(u'\u2028');
        else if (w == "tab") AddUnicode(u'\t');
        else if (w == "u") {
            if (FSkipChars > 0) {
                --FSkipChars;
                return;
            }
            AddUnicode(static_cast<char16_t>(v < 0 ? v + 65536 : v));
            FSkipChars = FState.Uc;
        } else if (w == "uc") FState.Uc = std::clamp(v, 0, 255);
        else if (w == "emdash") AddUnicode(u'\u2014');
        else if (w == "endash") AddUnicode(u'\u2013');
        else if (w == "bullet") AddUnicode(u'\u2022');
        else if (w == "lquote") AddUnicode(u'\u2018');
        else if (w == "rquote") AddUnicode(u'\u2019');
        else if (w == "ldblquote") AddUnicode(u'\u201C');
        else if (w == "rdblquote") AddUnicode(u'\u201D');
        else if (w == "emspace") AddUnicode(u'\u2003');
        else if (w == "enspace") AddUnicode(u'\u2002');
        else if (w == "page") Paragraph();
        else if (w == "plain") ch = TCharState{};
        else if (w == "pard") pa = TParaState{};
        else if (w == "b") ch.Bold = on;
        else if (w == "i") ch.Italic = on;
        else if (w == "strike" || w == "striked") ch.Strike = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash" ||
                 w == "ulwave")
            ch.Underline = on;
        else if (w == "ulnone") ch.Underline = false;
        else if (w == "fs") {
            if (hasParam && v > 0) ch.HalfPoints = std::min(v, 3276);
        } else if (w == "f") {
            if (FState.Dest == TDest::FontTable) StartFont(v);
            else ch.Font = v;
        } else if (w == "fcharset") FTableFont.Charset = v;
        else if (w == "cf") ch.Fore = v;
        else if (w == "cb" || w == "highlight") ch.Back = v;
        else if (w == "ql") pa.Align = Qt::AlignLeft;
        else if (w == "qc") pa.Align = Qt::AlignHCenter;
        else if (w == "qr") pa.Align = Qt::AlignRight;
        else if (w == "qj") pa.Align = Qt::AlignJustify;
        else if (w == "li") pa.Left = v;
        else if (w == "ri") pa.Right = v;
        else if (w == "fi") pa.First = v;
        else if (w == "sa") pa.After = v;
        else if (w == "sb") pa.Before = v;
        else if (w == "red") SetComponent(0, v);
        else if (w == "green") SetComponent(1, v);
        else if (w == "blue") SetComponent(2, v);
        else if (w == "ansicpg") {
            if (v > 0) FAnsiCodePage = v;
        } else if (w == "mac") FAnsiCodePage = 10000;
        else if (w == "pc") FAnsiCodePage = 437;
        else if (w == "pca") FAnsiCodePage = 850;
        else if (w == "deff") FDefaultFont = v;
        else if (w == "fonttbl") {
            FState.Dest = TDest::FontTable;
            FTableFont = {};
            FTableFontNumber = -1;
        } else if (w == "colortbl") {
            FState.Dest = TDest::ColorTable;
            FColors.clear();
            FTableColor = {};
        } else if (IsSkippedDestination(w)) FState.Dest = TDest::Skip;
    }

    // --- tables ---

    void StartFont(int number) {
        if (FTableFontNumber >= 0 && !FTableFont.Name.isEmpty()) EndFont();
        FTableFontNumber = number;
        FTableFont = {};
    }

    void EndFont() {
        if (FTableFontNumber >= 0 && FFonts.size() < FIn.size())
            FFonts[FTableFontNumber] = {FTableFont.Name.trimmed(), FTableFont.Charset};
        FTableFontNumber = -1;
        FTableFont = {};
    }

    void SetComponent(int index, int value) {
        if (FState.Dest != TDest::ColorTable) return;
        if (FTableColor.Auto) {
            FTableColor.Auto = false;
            FTableColor.Color = QColor(0, 0, 0);
        }
        const int c = std::clamp(value, 0, 255);
        if (index == 0) FTableColor.Color.setRed(c);
        else if (index == 1) FTableColor.Color.setGreen(c);
        else FTableColor.Color.setBlue(c);
    }

    void EndGroup() {
        const TDest leaving = FState.Dest;
        FState = FStack.back();
        FStack.pop_back();
        FSkipChars = 0;
        // A font entry in a group of its own may lack its semicolon.
        if (leaving == TDest::FontTable && FTableFontNumber >= 0) EndFont();
    }

    // --- text ---

    int CodePage() const {
        int charset = 1;
        if (FState.Dest == TDest::FontTable) {
            charset = FTableFont.Charset;
        } else {
            const int number = FState.Char.Font >= 0 ? FState.Char.Font : FDefaultFont;
            const auto it = FFonts.find(number);
            if (it != FFonts.end()) charset = it->second.Charset;
        }
        const int codePage = CodePageOfCharset(charset);
        return codePage != 0 ? codePage : FAnsiCodePage;
    }

    void AddByte(unsigned char byte) {
        if (FState.Dest == TDest::Skip) return;
        if (FSkipChars > 0) {
            --FSkipChars;
            return;
        }
        const int codePage = CodePage();
        if (!FBytes.empty() && codePage != FBytesCodePage) FlushBytes();
        FBytesCodePage = codePage;
        FBytes.push_back(static_cast<char>(byte));
    }

    void FlushBytes() {
        if (FBytes.empty()) return;
        const QString text = DecodeBytes(FBytes, FBytesCodePage);
        FBytes.clear();
        Emit(text);
    }

    void AddUnicode(char16_t ch) {
        FlushBytes();
        Emit(QString(QChar(ch)));
    }

    void Emit(const QString& text) {
        switch (FState.Dest) {
        case TDest::Skip:
            return;
        case TDest::FontTable:
            for (const QChar ch : text) {
                if (ch == QLatin1Char(';')) EndFont();
                else if (FTableFontNumber >= 0 && ch.unicode() >= 0x20) FTableFont.Name.append(ch);
            }
            return;
        case TDest::ColorTable:
            for (const QChar ch : text) {
                if (ch != QLatin1Char(';')) continue;
                if (FColors.size() < FIn.size()) FColors.push_back(FTableColor);
                FTableColor = {};
            }
            return;
        case TDest::Text:
            break;
        }
        OpenParagraph();
        if (!(FState.Char == FPendingState)) FlushText();
        FPendingState = FState.Char;
        for (const QChar ch : text) {
            // Only tabs among the control characters; block and frame marks
            // would change the document's structure.
            if (ch.unicode() < 0x20 && ch != QLatin1Char('\t')) continue;
            if (ch == QChar::ParagraphSeparator) FPending.append(QChar::LineSeparator);
            else if (ch.unicode() == 0xFDD0 || ch.unicode() == 0xFDD1 || ch == QChar::ObjectReplacementCharacter)
                continue;
            else FPending.append(ch);
        }
    }

    QTextCharFormat CharFormat(const TCharState& state) const {
        QTextCharFormat format;
        const int number = state.Font >= 0 ? state.Font : FDefaultFont;
        auto font = FFonts.find(number);
        if (font == FFonts.end()) font = FFonts.find(FDefaultFont);
        if (font != FFonts.end() && !font->second.Name.isEmpty()) format.setFontFamilies({font->second.Name});
        format.setFontPointSize(state.HalfPoints / 2.0);
        format.setFontWeight(state.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state.Italic);
        format.setFontUnderline(state.Underline);
        format.setFontStrikeOut(state.Strike);
        const auto color = [this](int index) -> const TColorEntry* {
            if (index <= 0 || index >= static_cast<int>(FColors.size())) return nullptr;
            const TColorEntry& entry = FColors[static_cast<std::size_t>(index)];
            return entry.Auto ? nullptr : &entry;
        };
        if (const TColorEntry* fore = color(state.Fore)) format.setForeground(fore->Color);
        if (const TColorEntry* back = color(state.Back)) format.setBackground(back->Color);
        return format;
    }

    void FlushText() {
        if (FPending.isEmpty()) return;
        FCursor.insertText(FPending, CharFormat(FPendingState));
        FPending.clear();
    }

    // A paragraph mark ends a paragraph; the next one begins only when
    // something follows, so that a trailing \par adds no empty line.
    void OpenParagraph() {
        if (!FBreakPending) return;
        FCursor.insertBlock();
        FBreakPending = false;
    }

    void Paragraph() {
        if (FState.Dest != TDest::Text) return;
        FlushText();
        OpenParagraph();
        ApplyParagraph();
        FBreakPending = true;
    }

    void ApplyParagraph() {
        const TParaState& pa = FState.Para;
        QTextBlockFormat format;
        format.setAlignment(pa.Align);
        format.setLeftMargin(pa.Left / kTwipsPerUnit);
        format.setRightMargin(pa.Right / kTwipsPerUnit);
        format.setTextIndent(pa.First / kTwipsPerUnit);
        format.setTopMargin(pa.Before / kTwipsPerUnit);
        format.setBottomMargin(pa.After / kTwipsPerUnit);
        FCursor.setBlockFormat(format);
        // An empty paragraph keeps the character format it was set in (its height).
        if (FCursor.block().length() <= 1) FCursor.setBlockCharFormat(CharFormat(FState.Char));
    }

    void Finish() {
        FlushBytes();
        if (FState.Dest == TDest::Text || FStack.empty()) {
            FlushText();
            if (!FBreakPending) ApplyParagraph();
        }
        FlushText();
    }

    std::string_view FIn;
    std::size_t FPos = 0;
    QTextCursor FCursor;
    std::vector<TGroupState> FStack;
    TGroupState FState;
    bool FClosed = false;

    std::map<int, TFontEntry> FFonts;
    std::vector<TColorEntry> FColors;
    int FDefaultFont = 0;
    int FAnsiCodePage = 1252;
    int FTableFontNumber = -1;
    TFontEntry FTableFont;
    TColorEntry FTableColor;

    std::string FBytes;
    int FBytesCodePage = 1252;
    int FSkipChars = 0;
    QString FPending;
    TCharState FPendingState;
    bool FBreakPending = false;
};

} // namespace

TReadResult Read(std::string_view rtf, QTextDocument& document) {
    document.clear();
    TReader reader(rtf, document);
    return reader.Run();
}

} // namespace Rtf
