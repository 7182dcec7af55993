#include "dxf/reader/DxfMText.h"

#include "dxf/reader/DxfGroupReader.h"

#include <string>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The four hex digits at `at`; −1 when they are not all there.
int Hex4(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return -1;
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int d = HexValue(s[at + i]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

class TMTextParser {
public:
    explicit TMTextParser(std::string_view raw) : S(raw) {}

    QStringList Run() {
        while (I < S.size()) {
            const char c = S[I];
            if (c == '{' || c == '}') {
                ++I;
                continue;
            }
            if (c != '\\' || I + 1 >= S.size()) {
                Bytes.push_back(c);
                ++I;
                continue;
            }
            Code(S[I + 1]);
        }
        NewLine();
        return Lines;
    }

private:
    void Flush() {
        if (Bytes.empty()) return;
        Line += DxfDecodeText(Bytes);
        Bytes.clear();
    }
    void Put(const QString& text) {
        Flush();
        Line += text;
    }
    void NewLine() {
        Flush();
        Lines.push_back(Line);
        Line.clear();
    }
    // Everything up to the next ';' (consumed); the rest when there is none.
    std::string_view UpToSemicolon(std::size_t from) {
        const std::size_t end = S.find(';', from);
        const std::string_view arg = S.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        I = end == std::string_view::npos ? S.size() : end + 1;
        return arg;
    }

    void Code(char letter) {
        switch (letter) {
        case 'P': NewLine(); I += 2; return;
        case '~': Put(QStringLiteral(" ")); I += 2; return;
        case '\\': case '{': case '}':
            Bytes.push_back(letter);
            I += 2;
            return;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': I += 2; return;
        case 'f': case 'F': case 'H': case 'W': case 'C': case 'c': case 'Q': case 'T': case 'A': case 'p':
            UpToSemicolon(I + 2);
            return;
        case 'S': Stacked(UpToSemicolon(I + 2)); return;
        case 'U':
            if (I + 2 < S.size() && S[I + 2] == '+') {
                if (const int v = Hex4(S, I + 3); v >= 0) {
                    Unicode(static_cast<char16_t>(v));
                    I += 7;
                    return;
                }
            }
            break;
        default: break;
        }
        // Not a code: the backslash stands for itself.
        Bytes.push_back('\\');
        ++I;
    }

    void Unicode(char16_t v) {
        // A character beyond the basic plane comes as its two UTF-16 halves,
        // one code each; side by side in the line they make the character.
        Flush();
        Line += QChar(v);
    }

    // "a^b", "a/b" or "a#b" (a fraction stacked in one of three ways) as "a/b".
    void Stacked(std::string_view arg) {
        std::string top(arg), bottom;
        const std::size_t split = arg.find_first_of("^/#");
        if (split != std::string_view::npos) {
            top.assign(arg.substr(0, split));
            bottom.assign(arg.substr(split + 1));
        }
        const auto clean = [](std::string s) {
            std::string out;
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (s[i] == '\\' && i + 1 < s.size()) ++i; // an escaped separator
                out.push_back(s[i]);
            }
            while (!out.empty() && out.front() == ' ') out.erase(out.begin());
            while (!out.empty() && out.back() == ' ') out.pop_back();
            return out;
        };
        top = clean(top);
        bottom = clean(bottom);
        Flush();
        Line += DxfDecodeText(top);
        if (split != std::string_view::npos) Line += QLatin1Char('/') + DxfDecodeText(bottom);
    }

    std::string_view S;
    std::size_t I = 0;
    std::string Bytes;
    QString Line;
    QStringList Lines;
};

} // namespace

QStringList DxfMTextLines(std::string_view raw) { return TMTextParser(raw).Run(); }
