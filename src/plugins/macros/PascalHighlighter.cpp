/*
 * A syntax highlighter colours one line (block) at a time and carries an unclosed string or block
 * comment into the next line through the block state. highlightBlock scans left to right; an
 * opener switches the state, and PascalCloserEnd finds where that construct closes. An unclosed
 * construct colours the rest of the line and is stored as the line's state. Identifiers are
 * upper-cased and counted as keywords when the compiler's KeywordKind gives a nonzero kind.
 */
#include "plugins/macros/PascalHighlighter.h"

#include "script/Compiler.h"

#include <QColor>
#include <QFont>

namespace {

// Where a line continues when it ends inside a string or a block comment.
enum TPascalBlockState : int {
    // These values are stored as block states; 1 to 3 colour as comments, 4 and 5 as strings.
    psCode = 0,
    psBraceComment = 1, // { … }
    psParenComment = 2, // (* … *)
    psSlashComment = 3, // /* … */
    psSingleString = 4, // '…'
    psDoubleString = 5, // "…"
};

bool PascalWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where the construct of `state` ends, searched from `from`: the index
// behind its closer, or -1 when the line ends first.
int PascalCloserEnd(const QString& text, int from, int state) {
    // No escapes are recognised: 'it''s' closes at the second quote and the third opens a new
    // string, so the whole run still gets the string colour.
    const auto after = [&](const char* closer) {
        const QString needle = QString::fromLatin1(closer);
        const int at = static_cast<int>(text.indexOf(needle, from));
        return at < 0 ? -1 : at + static_cast<int>(needle.size());
    };
    switch (state) {
    case psBraceComment: return after("}");
    case psParenComment: return after("*)");
    case psSlashComment: return after("*/");
    case psSingleString: return after("'");
    case psDoubleString: return after("\"");
    // psCode has no closer and returns the start unchanged.
    default: return from;
    }
}

} // namespace

TPascalHighlighter::TPascalHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    FKeyword.setForeground(QColor(0, 0, 128));
    FKeyword.setFontWeight(QFont::Bold);
    FString.setForeground(QColor(160, 0, 0));
    FComment.setForeground(QColor(0, 128, 0));
    FComment.setFontItalic(true);
    FNumber.setForeground(QColor(0, 0, 255));
}

void TPascalHighlighter::highlightBlock(const QString& text) {
    const int n = static_cast<int>(text.size());
    // The first block's previous state is -1, which is taken as plain code.
    int state = std::max(previousBlockState(), 0);
    // For a construct carried in from the previous line this stays 0, so colouring starts at
    // column 0.
    int from = 0; // where the open string or comment began on this line
    int i = 0;
    setCurrentBlockState(psCode);
    // Runs on at the end of the line while a construct is open, so one opened on the last
    // character still stores its state.
    while (i < n || state != psCode) {
        if (state != psCode) {
            const int end = PascalCloserEnd(text, i, state);
            const QTextCharFormat& format = state >= psSingleString ? FString : FComment;
            if (end < 0) {
                setFormat(from, n - from, format);
                // Storing the open state makes the next line start inside the construct.
                setCurrentBlockState(state);
                return;
            }
            setFormat(from, end - from, format);
            // Scanning resumes just past the closer.
            i = end;
            state = psCode;
            continue;
        }
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        from = i;
        // A line comment colours the rest of the line and leaves the state psCode, set above.
        if ((c == QLatin1Char('/') && next == QLatin1Char('/')) || (c == QLatin1Char('-') && next == QLatin1Char('-'))) {
            setFormat(i, n - i, FComment);
            return;
        }
        if (c == QLatin1Char('{')) {
            state = psBraceComment;
            i += 1;
        } else if (c == QLatin1Char('(') && next == QLatin1Char('*')) {
            state = psParenComment;
            i += 2;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            state = psSlashComment;
            i += 2;
        } else if (c == QLatin1Char('\'')) {
            state = psSingleString;
            i += 1;
        } else if (c == QLatin1Char('"')) {
            state = psDoubleString;
            i += 1;
        } else if (c.isDigit() || (c == QLatin1Char('$') && next.isLetterOrNumber())) {
            // 12, 0x1F, $FF, 1e5, 2.75
            ++i;
            // Word characters are taken as part of the number, so 0x1F, 1e5 and $FF are single
            // tokens; a dot joins only when a digit follows, so in 1..5 only the 1 is coloured.
            while (i < n && (PascalWordChar(text[i]) ||
                             (text[i] == QLatin1Char('.') && i + 1 < n && text[i + 1].isDigit())))
                ++i;
            setFormat(from, i - from, FNumber);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && PascalWordChar(text[i]))
                ++i;
            const QByteArray word = text.mid(from, i - from).toUpper().toLatin1();
            if (KeywordKind(std::string_view(word.constData(), static_cast<std::size_t>(word.size()))) != 0)
                setFormat(from, i - from, FKeyword);
        } else {
            // Any other character is passed over uncoloured.
            ++i;
        }
    }
}
