/*
 * Turns form text into a tree of TFormObject (name, class, properties, child objects) and writes
 * such a tree back as text. ReadFormFile checks the size, converts the bytes to Windows-1252 text,
 * then hands that text to TFormFileParser. The parser reads one token ahead in FToken, which Next
 * advances, and descends recursively through objects, properties and values. It counts objects,
 * properties, items, bytes and depth against the kFormFile limits and throws EFormFileError with a
 * line number. WriteFormFile walks the tree back out with two-space indentation, and SameFormTree
 * compares two trees field by field in order.
 */
#include "script/forms/FormFile.h"

#include "platform/Cp1252.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace {

// Only ASCII letters, digits and underscore count; a byte above 0x7F is a negative char and falls
// in none of these ranges.
bool FormIsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool FormIsIdentChar(char c) { return FormIsIdentStart(c) || (c >= '0' && c <= '9'); }
bool FormIsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a non-hex character, and callers use the negative result to end their digit
// loops.
int FormHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Compares ASCII letters without case, so "END" matches "end"; every other byte must match
// exactly.
bool FormSameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// The file's text as Windows-1252 bytes (see the header for the rules).
std::string FormTextFromBytes(std::string_view bytes, std::string_view fileName) {
    // The BOM is remembered because invalid UTF-8 is an error only when a BOM declared the file
    // UTF-8.
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    if (bom) bytes.remove_prefix(3);
    bool ascii = true;
    // ASCII bytes are the same in UTF-8 and Windows-1252, so such text is returned unchanged,
    // without its BOM.
    for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(bytes);

    // A further byte order mark stays a character (and has no Windows-1252 code).
    const auto flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder utf8(QStringConverter::Utf8, flags);
    const QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (utf8.hasError()) {
        // Without a BOM, text that is not valid UTF-8 is taken to be Windows-1252 already, for
        // example a lone 0xE9 byte.
        if (!bom) return std::string(bytes);
        // No UTF-8 sequence spans a line end: the first line that fails alone is the one.
        int line = 1;
        // The bound start <= size also decodes the piece after the last '\n'. For "a\nb" (size 3)
        // it checks [0,1) and [2,3), and start becomes 4, which ends the loop.
        for (std::size_t start = 0; start <= bytes.size(); ++line) {
            const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
            QStringDecoder lineDecoder(QStringConverter::Utf8, flags);
            const QString decoded =
                lineDecoder.decode(QByteArrayView(bytes.data() + start, static_cast<qsizetype>(end - start)));
            if (lineDecoder.hasError()) throw EFormFileError(fileName, line, "Invalid UTF-8 text");
            start = end + 1;
        }
    }
    // Lines are counted so that a character without a code is reported on its own line.
    int line = 1;
    for (const QChar ch : text) {
        if (ch == u'\n') ++line;
        else if (Cp1252::FromUnicode(ch.unicode()) == '?' && ch != u'?')
            throw EFormFileError(fileName, line, "Character without a Windows-1252 code");
    }
    // Reached only when every character has a Windows-1252 code, so the encoding loses nothing.
    return Cp1252::Encode(text);
}

enum TFormTokenKind { ftkEnd, ftkIdent, ftkInteger, ftkFloat, ftkString, ftkSymbol };

// One struct for all kinds: only the field of its kind is set, and Line is the line where the
// token starts.
struct TFormToken {
    TFormTokenKind Kind = ftkEnd;
    int Line = 1;
    std::string Text;      // identifier or string bytes
    std::int64_t Integer = 0;
    double Float = 0;
    char Symbol = 0;
};

// FText is only a view, so the text must outlive the parser; ReadFormFile keeps it in a local
// string.
class TFormFileParser {
public:
    TFormFileParser(std::string_view text, std::string_view fileName) : FText(text), FFileName(fileName) {}

    // The top object is depth 1; after its "end", only the end of the text may follow.
    TFormObject ReadForm() {
        Next();
        if (!IsObjectKeyword()) Fail(FToken.Line, "'object' expected");
        TFormObject form = ReadObject(1);
        if (FToken.Kind != ftkEnd) Fail(FToken.Line, "Text after the end of the form");
        return form;
    }

private:
    std::string_view FText;
    std::string_view FFileName;
    // FPos is a byte offset into FText, and FLine is the line at FPos. FObjects and FProperties
    // count over the whole form, not per object.
    std::size_t FPos = 0;
    int FLine = 1;
    TFormToken FToken;
    int FObjects = 0;
    int FProperties = 0;

    // Being noreturn lets ReadValue end in Fail without a return statement.
    [[noreturn]] void Fail(int line, std::string_view text) const { throw EFormFileError(FFileName, line, text); }

    // Past the end At gives '\0', which no classifier accepts, so lookahead needs no bounds check.
    char At(std::size_t pos) const { return pos < FText.size() ? FText[pos] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }

    // Lines are counted only at '\n', and '\r' counts as space, so CRLF text counts one line per
    // break.
    void SkipSpace() {
        while (!AtEnd()) {
            const char c = FText[FPos];
            if (c == '\n') ++FLine;
            else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') return;
            ++FPos;
        }
    }

    // ---- tokens ----

    // The next token; at the end of the text one of kind ftkEnd on the last
    // token's line (a missing "end" is reported where the text stops).
    void Next() {
        const int lastLine = FLine;
        SkipSpace();
        FToken = TFormToken{};
        FToken.Line = FLine;
        if (AtEnd()) {
            FToken.Line = lastLine;
            return;
        }
        const char c = FText[FPos];
        if (FormIsIdentStart(c)) return LexIdent();
        // A sign directly before a digit makes a number, so "-5" is one token, while a "+"
        // followed by a space or a quote stays a symbol for joining strings.
        if (FormIsDigit(c) || c == '$' || ((c == '-' || c == '+') && FormIsDigit(At(FPos + 1)))) return LexNumber();
        // '#' starts a string too, so 'a'#9'b' or #13#10 lexes as a single string token.
        if (c == '\'' || c == '#') {
            FToken.Kind = ftkString;
            LexStringParts(FToken.Text);
            return;
        }
        // Any other byte becomes a one-character symbol, including bytes above 0x7F outside
        // strings.
        FToken.Kind = ftkSymbol;
        FToken.Symbol = c;
        ++FPos;
    }

    // Letters, digits and underscores, with dots between such runs (Font.Name).
    void LexIdent() {
        const std::size_t start = FPos;
        for (;;) {
            while (FormIsIdentChar(At(FPos))) ++FPos;
            // The loop takes a dot only when an identifier start follows it, so "Font.Name" is one
            // token but "a.1" stops before the dot.
            if (At(FPos) != '.' || !FormIsIdentStart(At(FPos + 1))) break;
            ++FPos;
        }
        FToken.Kind = ftkIdent;
        FToken.Text.assign(FText.substr(start, FPos - start));
    }

    void LexNumber() {
        const std::size_t start = FPos;
        if (At(FPos) == '$') {
            ++FPos;
            std::uint64_t value = 0;
            int significant = 0;
            const std::size_t digits = FPos;
            for (int d; (d = FormHexDigit(At(FPos))) >= 0; ++FPos) {
                // Leading zeros are not significant, and only the first eight significant digits
                // are accumulated. $000000001 gives 1, and $FFFFFFFF gives 0xFFFFFFFF, which
                // becomes -1 below.
                if (value != 0 || d != 0) ++significant;
                if (significant <= 8) value = value * 16 + static_cast<unsigned>(d);
            }
            // "$" with no digits, or digits followed by a letter or dot as in "$1G", is rejected.
            if (FPos == digits || FormIsIdentChar(At(FPos)) || At(FPos) == '.') Fail(FLine, "Invalid number");
            if (significant > 8) Fail(FLine, "Integer out of range");
            // The bits of a 32-bit Integer, as Pascal reads a hex constant into one.
            FToken.Kind = ftkInteger;
            FToken.Integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
            return;
        }
        if (At(FPos) == '-' || At(FPos) == '+') ++FPos;
        while (FormIsDigit(At(FPos))) ++FPos;
        bool isFloat = false;
        // A dot counts only when a digit follows, so "1." fails the check below instead of
        // becoming a float.
        if (At(FPos) == '.' && FormIsDigit(At(FPos + 1))) {
            isFloat = true;
            for (++FPos; FormIsDigit(At(FPos));) ++FPos;
        }
        // An exponent counts only with digits, so "1e" leaves 'e' unread, and the check below
        // rejects it.
        if (At(FPos) == 'e' || At(FPos) == 'E') {
            std::size_t digits = FPos + 1;
            if (At(digits) == '-' || At(digits) == '+') ++digits;
            if (FormIsDigit(At(digits))) {
                isFloat = true;
                for (FPos = digits; FormIsDigit(At(FPos));) ++FPos;
            }
        }
        if (FormIsIdentChar(At(FPos)) || At(FPos) == '.') Fail(FLine, "Invalid number");
        // from_chars takes no plus sign.
        const char* first = FText.data() + start + (FText[start] == '+' ? 1 : 0);
        const char* last = FText.data() + FPos;
        if (isFloat) {
            FToken.Kind = ftkFloat;
            // A value beyond double's range, such as 1e400, makes from_chars report
            // result_out_of_range.
            const auto [end, error] = std::from_chars(first, last, FToken.Float);
            if (error != std::errc() || end != last) Fail(FLine, "Number out of range");
            return;
        }
        FToken.Kind = ftkInteger;
        // Parsed as 64-bit and then range-checked: "2147483648" fails here, and so does a run of
        // digits too long even for 64 bits.
        const auto [end, error] = std::from_chars(first, last, FToken.Integer);
        if (error != std::errc() || end != last || FToken.Integer < std::numeric_limits<std::int32_t>::min() ||
            FToken.Integer > std::numeric_limits<std::int32_t>::max())
            Fail(FLine, "Integer out of range");
    }

    // The check comes before the push, so a string holds at most kFormFileMaxString bytes.
    void AppendStringByte(std::string& text, char byte) const {
        if (text.size() >= kFormFileMaxString) Fail(FLine, "String too long");
        text.push_back(byte);
    }

    // Adjacent quoted parts and character codes, appended to text.
    void LexStringParts(std::string& text) {
        for (;;) {
            const char c = At(FPos);
            // Inside quotes a doubled quote gives one quote ('it''s' reads as it's). A line end or
            // the end of the text before the closing quote fails.
            if (c == '\'') {
                for (++FPos;; ++FPos) {
                    if (AtEnd() || FText[FPos] == '\n' || FText[FPos] == '\r') Fail(FLine, "Unterminated string");
                    if (FText[FPos] == '\'') {
                        if (At(FPos + 1) != '\'') break;
                        ++FPos;
                    }
                    AppendStringByte(text, FText[FPos]);
                }
                // Steps past the closing quote; the next part must follow directly, because a
                // space ends the token.
                ++FPos;
            } else if (c == '#') {
                ++FPos;
                // #65 and #$41 both append byte 65.
                const bool hex = At(FPos) == '$';
                if (hex) ++FPos;
                const std::size_t digits = FPos;
                unsigned code = 0;
                for (;; ++FPos) {
                    const int d = hex ? FormHexDigit(At(FPos)) : (FormIsDigit(At(FPos)) ? At(FPos) - '0' : -1);
                    if (d < 0) break;
                    // Past 255 the value only has to stay past it.
                    code = std::min(code * (hex ? 16u : 10u) + static_cast<unsigned>(d), 256u);
                }
                if (FPos == digits) Fail(FLine, "Invalid character code");
                if (code > 255) Fail(FLine, "Character code out of range");
                AppendStringByte(text, static_cast<char>(code));
            } else {
                return;
            }
        }
    }

    // ---- structure ----

    bool IsSymbol(char symbol) const { return FToken.Kind == ftkSymbol && FToken.Symbol == symbol; }
    bool IsWord(std::string_view word) const { return FToken.Kind == ftkIdent && FormSameWord(FToken.Text, word); }
    bool IsObjectKeyword() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }
    // Dotted names such as Font.Name are identifiers but not plain ones; object, class and set
    // item names must be plain.
    bool IsPlainIdent() const { return FToken.Kind == ftkIdent && FToken.Text.find('.') == std::string::npos; }

    std::string TakePlainIdent() {
        if (!IsPlainIdent()) Fail(FToken.Line, "Identifier expected");
        std::string name = std::move(FToken.Text);
        Next();
        return name;
    }

    // FObjects counts every object in the form, and the depth limit applies to each nesting chain.
    TFormObject ReadObject(int depth) {
        if (depth > kFormFileMaxDepth) Fail(FToken.Line, "Too deeply nested");
        if (++FObjects > kFormFileMaxObjects) Fail(FToken.Line, "Too many components");
        TFormObject object;
        object.Line = FToken.Line;
        // Callers enter only on one of the three keywords, so the last branch means "inline".
        object.Flavour = IsWord("object")      ? TFormObject::foObject
                         : IsWord("inherited") ? TFormObject::foInherited
                                               : TFormObject::foInline;
        // The whole head stands on the keyword's line.
        Next();
        // For example "object Button1:" followed by the class name on the next line fails with
        // "Class name expected", reported at the keyword's line.
        if (!IsPlainIdent() || FToken.Line != object.Line) Fail(object.Line, "Object name expected");
        object.Name = std::move(FToken.Text);
        Next();
        if (!IsSymbol(':') || FToken.Line != object.Line) Fail(object.Line, "':' expected");
        Next();
        if (!IsPlainIdent() || FToken.Line != object.Line) Fail(object.Line, "Class name expected");
        object.ClassName = std::move(FToken.Text);
        Next();
        // Children and properties may interleave in the text but go into two lists, each kept in
        // text order.
        for (;;) {
            if (FToken.Kind == ftkEnd) Fail(FToken.Line, "'end' expected");
            if (IsWord("end")) break;
            if (IsObjectKeyword()) object.Children.push_back(ReadObject(depth + 1));
            else object.Properties.push_back(ReadProperty(depth));
        }
        // Consumes the "end" so that the caller sees the token after this object.
        Next();
        return object;
    }

    // depth: the level of the object or collection item the property belongs to.
    TFormProperty ReadProperty(int depth) {
        if (FToken.Kind != ftkIdent) Fail(FToken.Line, "Identifier expected");
        TFormProperty property;
        property.Name = std::move(FToken.Text);
        property.Line = FToken.Line;
        if (++FProperties > kFormFileMaxProperties) Fail(property.Line, "Too many properties");
        // "=" and the start of the value stand on the name's line.
        Next();
        if (!IsSymbol('=') || FToken.Line != property.Line) Fail(property.Line, "'=' expected");
        Next();
        // Only the start must share the name's line; joined strings, lists, binary data and
        // collections may continue on later lines.
        if (FToken.Kind == ftkEnd || FToken.Line != property.Line) Fail(property.Line, "Value expected");
        property.Value = ReadValue(depth);
        return property;
    }

    TFormValue ReadValue(int depth) {
        TFormValue value;
        switch (FToken.Kind) {
        case ftkInteger:
            value.Kind = TFormValue::fvInteger;
            value.Integer = FToken.Integer;
            Next();
            return value;
        case ftkFloat:
            value.Kind = TFormValue::fvFloat;
            value.Float = FToken.Float;
            Next();
            return value;
        case ftkString:
            value.Kind = TFormValue::fvString;
            value.Text = TakeString();
            return value;
        case ftkIdent:
            value.Kind = TFormValue::fvIdent;
            value.Text = std::move(FToken.Text);
            Next();
            return value;
        case ftkSymbol:
            if (IsSymbol('[')) return ReadSet();
            if (IsSymbol('(')) return ReadList();
            if (IsSymbol('{')) return ReadBinary();
            // Collection items are one level below the property's owner and count against the same
            // depth limit as objects.
            if (IsSymbol('<')) return ReadCollection(depth + 1);
            break;
        case ftkEnd: break;
        }
        Fail(FToken.Line, "Invalid value");
    }

    // A string token and the ones joined to it with "+".
    std::string TakeString() {
        std::string text = std::move(FToken.Text);
        Next();
        while (IsSymbol('+')) {
            Next();
            if (FToken.Kind != ftkString) Fail(FToken.Line, "String expected");
            if (FToken.Text.size() > kFormFileMaxString - text.size()) Fail(FToken.Line, "String too long");
            text += FToken.Text;
            Next();
        }
        return text;
    }

    // Checked before each push, so a set or list holds at most kFormFileMaxItems entries.
    void CountItem(const std::vector<std::string>& items) const {
        if (items.size() >= kFormFileMaxItems) Fail(FToken.Line, "Too many items");
    }

    // "[]" is an empty set; otherwise the items are plain identifiers separated by commas, and a
    // trailing comma fails with "Identifier expected".
    TFormValue ReadSet() {
        TFormValue value;
        value.Kind = TFormValue::fvSet;
        Next();
        if (IsSymbol(']')) {
            Next();
            return value;
        }
        for (;;) {
            CountItem(value.Items);
            value.Items.push_back(TakePlainIdent());
            if (IsSymbol(']')) break;
            if (!IsSymbol(',')) Fail(FToken.Line, "']' expected");
            Next();
        }
        Next();
        return value;
    }

    // Items are strings without separators; each may be several parts joined with "+".
    TFormValue ReadList() {
        TFormValue value;
        value.Kind = TFormValue::fvList;
        Next();
        while (!IsSymbol(')')) {
            if (FToken.Kind == ftkEnd) Fail(FToken.Line, "')' expected");
            if (FToken.Kind != ftkString) Fail(FToken.Line, "String expected");
            CountItem(value.Items);
            value.Items.push_back(TakeString());
        }
        Next();
        return value;
    }

    // Hex digits up to "}", read straight from the text (the brace is the current token).
    TFormValue ReadBinary() {
        TFormValue value;
        value.Kind = TFormValue::fvBinary;
        const int openLine = FToken.Line;
        int high = -1;
        for (;; ++FPos) {
            SkipSpace();
            if (AtEnd()) Fail(openLine, "Invalid binary data");
            if (FText[FPos] == '}') break;
            const int d = FormHexDigit(FText[FPos]);
            if (d < 0) Fail(FLine, "Invalid binary data");
            if (high < 0) {
                high = d;
                continue;
            }
            if (value.Bytes.size() >= kFormFileMaxBinary) Fail(FLine, "Binary data too long");
            value.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + d));
            high = -1;
        }
        if (high >= 0) Fail(FLine, "Invalid binary data");
        // Steps past the '}' and loads the token after it.
        ++FPos;
        Next();
        return value;
    }

    // depth: the level of the collection's items.
    TFormValue ReadCollection(int depth) {
        if (depth > kFormFileMaxDepth) Fail(FToken.Line, "Too deeply nested");
        TFormValue value;
        value.Kind = TFormValue::fvCollection;
        Next();
        while (!IsSymbol('>')) {
            if (FToken.Kind == ftkEnd) Fail(FToken.Line, "'>' expected");
            if (!IsWord("item")) Fail(FToken.Line, "'item' expected");
            if (value.Collection.size() >= kFormFileMaxItems) Fail(FToken.Line, "Too many items");
            Next();
            std::vector<TFormProperty>& item = value.Collection.emplace_back();
            for (;;) {
                if (FToken.Kind == ftkEnd) Fail(FToken.Line, "'end' expected");
                if (IsWord("end")) break;
                item.push_back(ReadProperty(depth));
            }
            Next();
        }
        Next();
        return value;
    }
};

// ---- writing ----

// Characters that go into a quoted part: printable ASCII and every byte with
// a printable Unicode character (written as UTF-8).
bool FormQuotable(unsigned char byte) {
    return (byte >= 0x20 && byte < 0x7F) || Cp1252::ToUnicode(byte) >= 0xA0;
}

// An empty string is written as '' because the reader needs at least one part. lineBytes counts
// source bytes, so a 130-byte ASCII text becomes parts of 64, 64 and 2 bytes, joined by " +" and a
// line break. The break comes only before a further byte, so no trailing "+" appears.
void WriteFormString(std::string& out, std::string_view text, const std::string& continuation) {
    if (text.empty()) {
        out += "''";
        return;
    }
    // Long strings go on several lines, joined with "+".
    constexpr std::size_t kPartBytes = 64;
    std::size_t lineBytes = 0;
    std::string quoted; // Windows-1252 bytes of the open quoted part
    auto closeQuote = [&] {
        if (quoted.empty()) return;
        out += '\'';
        // Quoted parts are written as UTF-8, with no BOM. Such a file is valid UTF-8, so
        // FormTextFromBytes decodes it back to the same bytes.
        out += Cp1252::Decode(quoted).toUtf8().toStdString();
        out += '\'';
        quoted.clear();
    };
    for (const char c : text) {
        if (lineBytes >= kPartBytes) {
            closeQuote();
            out += " +\n";
            out += continuation;
            lineBytes = 0;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (FormQuotable(byte)) {
            quoted += c;
            // The quote is doubled here, which LexStringParts undoes. "a\tb" becomes 'a'#9'b', and
            // the reader lexes that as one token.
            if (c == '\'') quoted += c;
        } else {
            closeQuote();
            out += '#';
            out += std::to_string(byte);
        }
        ++lineBytes;
    }
    closeQuote();
}

// Declared ahead because collections write properties and properties write values.
void WriteFormProperty(std::string& out, const TFormProperty& property, int indent);

void WriteFormValue(std::string& out, const TFormValue& value, int indent) {
    // inner is the indentation for lines a value continues onto.
    const std::string inner(static_cast<std::size_t>(indent) + 2, ' ');
    switch (value.Kind) {
    case TFormValue::fvInteger: out += std::to_string(value.Integer); break;
    case TFormValue::fvFloat: {
        char buffer[64];
        // to_chars writes the shortest text that reads back to the same double. 3.0 comes out as
        // "3" and gets ".0", so it reads back as a float, not an integer.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.Float);
        const std::string_view number(buffer, static_cast<std::size_t>(result.ptr - buffer));
        out += number;
        if (number.find_first_of(".eE") == std::string_view::npos) out += ".0";
        break;
    }
    case TFormValue::fvString: WriteFormString(out, value.Text, inner); break;
    case TFormValue::fvIdent: out += value.Text; break;
    case TFormValue::fvSet:
        out += '[';
        for (std::size_t i = 0; i < value.Items.size(); ++i) {
            if (i > 0) out += ", ";
            out += value.Items[i];
        }
        out += ']';
        break;
    // Each item starts its own line at inner, and its continuation lines go two columns deeper.
    case TFormValue::fvList:
        out += '(';
        for (const std::string& item : value.Items) {
            out += '\n';
            out += inner;
            WriteFormString(out, item, inner + "  ");
        }
        out += ')';
        break;
    case TFormValue::fvBinary: {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += '{';
        for (std::size_t i = 0; i < value.Bytes.size(); ++i) {
            // Writes 32 bytes (64 hex digits) per line; with no bytes the result is "{}".
            if (i % 32 == 0) {
                out += '\n';
                out += inner;
            }
            out += kHex[value.Bytes[i] >> 4];
            out += kHex[value.Bytes[i] & 15];
        }
        out += '}';
        break;
    }
    case TFormValue::fvCollection:
        out += '<';
        for (const std::vector<TFormProperty>& item : value.Collection) {
            out += '\n';
            out += inner;
            out += "item\n";
            // Item properties go four columns below the owner, with "item" and "end" at two.
            for (const TFormProperty& property : item) WriteFormProperty(out, property, indent + 4);
            out += inner;
            out += "end";
        }
        out += '>';
        break;
    }
}

void WriteFormProperty(std::string& out, const TFormProperty& property, int indent) {
    out.append(static_cast<std::size_t>(indent), ' ');
    out += property.Name;
    out += " = ";
    WriteFormValue(out, property.Value, indent);
    out += '\n';
}

void WriteFormObject(std::string& out, const TFormObject& object, int indent) {
    // Indexed by Flavour, so this table's order must match the enumerator values.
    static constexpr const char* kKeywords[] = {"object ", "inherited ", "inline "};
    out.append(static_cast<std::size_t>(indent), ' ');
    out += kKeywords[object.Flavour];
    out += object.Name;
    out += ": ";
    out += object.ClassName;
    out += '\n';
    // All properties come before all children, so text that mixed them is written in another
    // layout, but SameFormTree still matches the tree read back.
    for (const TFormProperty& property : object.Properties) WriteFormProperty(out, property, indent + 2);
    for (const TFormObject& child : object.Children) WriteFormObject(out, child, indent + 2);
    out.append(static_cast<std::size_t>(indent), ' ');
    out += "end\n";
}

bool SameFormProperties(const std::vector<TFormProperty>& a, const std::vector<TFormProperty>& b);

// Every field is compared whatever the kind, so fields unused by the kind must be equal too; the
// parser leaves them at their defaults. Floats use !=, so a NaN never matches.
bool SameFormValue(const TFormValue& a, const TFormValue& b) {
    if (a.Kind != b.Kind || a.Integer != b.Integer || a.Float != b.Float || a.Text != b.Text ||
        a.Items != b.Items || a.Bytes != b.Bytes || a.Collection.size() != b.Collection.size())
        return false;
    for (std::size_t i = 0; i < a.Collection.size(); ++i)
        if (!SameFormProperties(a.Collection[i], b.Collection[i])) return false;
    return true;
}

// Order matters, and names are compared exactly, case included.
bool SameFormProperties(const std::vector<TFormProperty>& a, const std::vector<TFormProperty>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || !SameFormValue(a[i].Value, b[i].Value)) return false;
    return true;
}

} // namespace

std::string FormFileMessage(std::string_view fileName, int line, std::string_view text) {
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    std::string message = "Form file ";
    message += fileName;
    message += ", line ";
    message += std::to_string(line);
    message += ": ";
    message += text;
    return message;
}

EFormFileError::EFormFileError(std::string_view fileName, int line, std::string_view text)
    : EScriptError(FormFileMessage(fileName, line, text)), Line(line) {}

TFormObject ReadFormFile(std::string_view bytes, std::string_view fileName) {
    // The limit applies to the raw bytes, before any decoding.
    if (bytes.size() > kFormFileMaxSize) throw EFormFileError(fileName, 1, "Form file too large");
    // The decoded text lives in this frame for the whole parse, as the parser's view of it
    // requires.
    const std::string text = FormTextFromBytes(bytes, fileName);
    return TFormFileParser(text, fileName).ReadForm();
}

std::string WriteFormFile(const TFormObject& form) {
    std::string out;
    WriteFormObject(out, form, 0);
    return out;
}

bool SameFormTree(const TFormObject& a, const TFormObject& b) {
    if (a.Name != b.Name || a.ClassName != b.ClassName || a.Flavour != b.Flavour ||
        !SameFormProperties(a.Properties, b.Properties) || a.Children.size() != b.Children.size())
        return false;
    for (std::size_t i = 0; i < a.Children.size(); ++i)
        if (!SameFormTree(a.Children[i], b.Children[i])) return false;
    return true;
}
