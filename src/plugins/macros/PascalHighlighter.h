#pragma once
// Colours of the macro language in the editor: the compiler's keywords,
// strings ('…' and "…"), comments ({ }, (* *), /* */, // and --) and
// numbers. Strings and block comments may run over several lines.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TPascalHighlighter : public QSyntaxHighlighter {
public:
    explicit TPascalHighlighter(QTextDocument* document);

    // The formats, for whoever wants to tell them apart (the tests).
    const QTextCharFormat& KeywordFormat() const { return FKeyword; }
    const QTextCharFormat& StringFormat() const { return FString; }
    const QTextCharFormat& CommentFormat() const { return FComment; }
    const QTextCharFormat& NumberFormat() const { return FNumber; }

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat FKeyword;
    QTextCharFormat FString;
    QTextCharFormat FComment;
    QTextCharFormat FNumber;
};
