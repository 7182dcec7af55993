/*
 * An editor widget pairs a plain-text document with a line-number gutter, a child widget laid over
 * a left viewport margin. The constructor connects blockCountChanged to resizing that margin and
 * updateRequest to scrolling or repainting the gutter. The gutter's paintEvent calls back into
 * PaintGutter, which walks the visible blocks. Key handling turns Return and Enter into an
 * indenting line break and Tab into two spaces. SelectLine, CursorLine and CursorColumn translate
 * between 0-based blocks and 1-based lines and columns.
 */
#include "plugins/macros/PasMemo.h"

#include "plugins/macros/PascalHighlighter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

// The strip on the editor's left with the line numbers.
class TPasMemoGutter : public QWidget {
public:
    // Parented to the memo, so Qt deletes it with the memo and the FMemo reference never outlives
    // its target.
    explicit TPasMemoGutter(TPasMemo& memo) : QWidget(&memo), FMemo(memo) {
        setObjectName(QStringLiteral("Gutter"));
    }
    QSize sizeHint() const override { return {FMemo.GutterWidth(), 0}; }

protected:
    // The memo does the painting because it owns the layout; the friend declaration gives access
    // to the private PaintGutter.
    void paintEvent(QPaintEvent* event) override { FMemo.PaintGutter(event); }

private:
    TPasMemo& FMemo;
};

TPasMemo::TPasMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("PasMemo"));
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Parented to the document, which owns and deletes it.
    FHighlighter = new TPascalHighlighter(document());
    FGutter = new TPasMemoGutter(*this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this](int) { UpdateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) { UpdateGutter(rect, dy); });
    // Sets the first margin; blockCountChanged only fires on later changes.
    UpdateGutterWidth();
}

int TPasMemo::GutterWidth() const {
    int digits = 1;
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10)
        ++digits;
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 2);
}

void TPasMemo::UpdateGutterWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }

void TPasMemo::UpdateGutter(const QRect& rect, int dy) {
    // On a scroll the gutter's pixels move by the same dy; otherwise only the changed band is
    // repainted.
    if (dy != 0)
        FGutter->scroll(0, dy);
    else
        FGutter->update(0, rect.y(), FGutter->width(), rect.height());
    // An update covering the whole viewport also recomputes the margin width.
    if (rect.contains(viewport()->rect())) UpdateGutterWidth();
}

void TPasMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // Resizing the editor changes the gutter's height, so it is placed again over the reserved
    // margin in the contents rectangle.
    FGutter->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

void TPasMemo::PaintGutter(QPaintEvent* event) {
    QPainter painter(FGutter);
    // A framed panel with a white strip, as the editor's neighbour.
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    // The right 4 pixels stay window-coloured, with the separator line at x = strip.
    const int strip = FGutter->width() - 4;
    painter.fillRect(QRect(0, event->rect().top(), strip, event->rect().height()), Qt::white);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(strip, event->rect().top(), strip, event->rect().bottom());
    painter.setFont(font());
    painter.setPen(Qt::darkGray);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    // The block's layout position is moved into viewport coordinates by the content offset.
    int top = static_cast<int>(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    // Stops at the first block below the dirty area; number advances for hidden blocks too, so it
    // always matches the block number.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = static_cast<int>(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, strip - 4, lineHeight, Qt::AlignRight, QString::number(number));
        block = block.next();
        top += height;
        ++number;
    }
}

void TPasMemo::InsertLineBreak() {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // The selection is removed first, so the indent is taken from the text left of where the
    // selection began.
    cursor.removeSelectedText();
    // The line just ended is the text before the cursor.
    const QString ended = cursor.block().text().left(cursor.positionInBlock());
    int indent = 0;
    // Each leading white-space character, a tab included, becomes one space: "\t  x" gives an
    // indent of 3.
    while (indent < ended.size() && ended[indent].isSpace())
        ++indent;
    cursor.insertText(QStringLiteral("\n") + QString(indent, QLatin1Char(' ')));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TPasMemo::keyPressEvent(QKeyEvent* event) {
    // Keypad and Shift are masked out, so keypad Enter and Shift+Return count as plain keys; any
    // Ctrl or Alt combination goes to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (!isReadOnly() && modifiers == Qt::NoModifier) {
        // Shift+Return as well: a line break, never a line separator.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            InsertLineBreak();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Tab) {
            insertPlainText(QStringLiteral("  "));
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TPasMemo::SelectLine(int line) {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid()) return false;
    QTextCursor cursor(block);
    // The anchor stays at the block start, so the whole line is selected without its line end.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

int TPasMemo::CursorLine() const { return textCursor().blockNumber() + 1; }

int TPasMemo::CursorColumn() const { return textCursor().positionInBlock() + 1; }
