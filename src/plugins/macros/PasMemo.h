#pragma once
// The macro editor's text field: plain text without frame or word wrap in
// Tahoma 8, Pascal syntax colouring, line numbers in a gutter on the left.
// Return starts the next line indented like the line it ended (as many
// spaces as that line had leading white space); Tab inserts two spaces.

#include <QPlainTextEdit>

class TPascalHighlighter;

class TPasMemo : public QPlainTextEdit {
public:
    explicit TPasMemo(QWidget* parent = nullptr);

    // Selects line `line` (counted from 1) whole and scrolls it into view;
    // false when the text has no such line.
    bool SelectLine(int line);
    // The line and column (from 1) of the text cursor.
    int CursorLine() const;
    int CursorColumn() const;

    // The gutter's width for the current line count.
    int GutterWidth() const;
    QWidget* Gutter() const { return FGutter; }
    TPascalHighlighter* Highlighter() const { return FHighlighter; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TPasMemoGutter;
    void PaintGutter(QPaintEvent* event);
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);
    void InsertLineBreak();

    QWidget* FGutter = nullptr;
    TPascalHighlighter* FHighlighter = nullptr;
};
