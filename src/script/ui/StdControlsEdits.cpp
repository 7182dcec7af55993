/*
 * Implements the script TEdit and TMemo controls over a QLineEdit and a QPlainTextEdit, turning
 * script property reads and writes into widget calls. Each accessor fetches the widget through
 * Widget() and does nothing, or returns a default, once it is gone. Both controls connect the
 * widget's text-change signal to TextChanged, which raises ONCHANGE through the relay, so text set
 * by scripts raises it as well as typing does. The memo converts between the script view of text,
 * where a line break is CR LF and counts two, and Qt's single LF, for whole texts and for
 * selection positions alike. Its lines are exposed through TMemoLines, which edits the
 * QTextDocument directly.
 */
#include "script/ui/StdControlsEdits.h"

#include "script/RtlObjects.h"
#include "script/ScriptErrors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>

namespace {

// Typed text in the edit's character case (ecUpperCase, ecLowerCase).
class TEditCaseValidator : public QValidator {
public:
    // The parent owns the validator, so it is destroyed with the edit.
    TEditCaseValidator(QObject* parent, bool upper) : QValidator(parent), FUpper(upper) {}
    State validate(QString& input, int& /*pos*/) const override {
        // Rewrites the input in place and always accepts it, so typed text is converted rather
        // than rejected.
        input = FUpper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    bool FUpper;
};

// Accepts 0..last inclusive; anything else raises the script's invalid-value error.
void CheckEditChoice(std::int32_t value, std::int32_t last) {
    if (value < 0 || value > last) throw EScriptError("Invalid property value");
}

void CheckNotNegative(std::int32_t value) {
    if (value < 0) throw EScriptError("Invalid property value");
}

// Memo positions: scripts count a line break as CR LF, the widget as one
// character.
std::int32_t MemoScriptPosition(const QString& text, int position) {
    // Clamped so a position past the end cannot count beyond the text. Each LF before the position
    // adds one, e.g. "ab\ncd" at Qt position 4 (before d) gives 4 + 1 = 5.
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    return static_cast<std::int32_t>(position + text.left(position).count(QLatin1Char('\n')));
}

int MemoQtPosition(const QString& text, std::int32_t position) {
    // Walks the text counting script units, with LF as 2, in 64 bits so the sum cannot overflow.
    // E.g. "ab\ncd" with script position 3 (between CR and LF): at i=2, 2+2 > 3, so 2 is returned,
    // before the break. Position 5 returns 4, and 6 or more returns the length 5.
    std::int64_t units = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int width = text.at(i) == QLatin1Char('\n') ? 2 : 1;
        // A position between CR and LF stands before the break.
        if (units + width > position) return static_cast<int>(i);
        units += width;
    }
    return static_cast<int>(text.size());
}

} // namespace

// --- TScriptCustomEdit ---

std::string TScriptCustomEdit::EventType(std::string_view name) const {
    // Only ONCHANGE is typed here; other names go to the base control's table.
    if (name == "ONCHANGE") return "TNOTIFYEVENT";
    return TScriptControl::EventType(name);
}

// --- TScriptEdit ---

class TScriptEdit::TEditWidget : public QLineEdit {
public:
    // Read by focusInEvent; true keeps Qt's select-all on keyboard entry.
    bool AutoSelect = true;

protected:
    void focusInEvent(QFocusEvent* event) override {
        // Sampled before the base handler may select everything, so only a selection made on entry
        // is undone and one the edit already had stays.
        const bool hadSelection = hasSelectedText();
        QLineEdit::focusInEvent(event);
        // Qt selects everything when the edit is entered with the keyboard.
        if (!AutoSelect && !hadSelection) deselect();
    }
    void changeEvent(QEvent* event) override {
        QLineEdit::changeEvent(event);
        // Only font changes matter: re-applying AutoSize with its current value takes the height
        // from the new font's size hint.
        if (event->type() != QEvent::FontChange) return;
        // Of may find no control, or one of another class; the cast then gives null and nothing
        // happens.
        if (auto* control = dynamic_cast<TScriptEdit*>(TScriptQtComponent::Of(this)))
            control->SetAutoSize(control->AutoSize());
    }
};

TScriptEdit::TScriptEdit() : TScriptCustomEdit("TEDIT", new TEditWidget) {
    QLineEdit* edit = Edit();
    // Default size before AutoSize, which then keeps the width of 121 and replaces the height with
    // the size hint.
    edit->resize(121, 21);
    SetAutoSize(true);
    // FSignals is the connection context, so the lambda cannot run after the control is destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, &FSignals, [this] { TextChanged(); });
}

QLineEdit* TScriptEdit::Edit() const {
    // The static_cast holds because the constructor gives the base a TEditWidget. Widget() can be
    // null once the widget is gone, and the callers check for that.
    return static_cast<QLineEdit*>(Widget());
}

QString TScriptEdit::Cased(const QString& text) const {
    // Applied to text that scripts set through SetCaption and SetSelText; the validator handles
    // typed input.
    switch (FCharCase) {
    case 1:
        return text.toUpper();
    case 2:
        return text.toLower();
    default:
        return text;
    }
}

std::string TScriptEdit::Caption() const {
    QLineEdit* edit = Edit();
    return edit ? ScriptUi::ScriptText(edit->text()) : std::string();
}

void TScriptEdit::SetCaption(const std::string& text) {
    if (QLineEdit* edit = Edit()) edit->setText(Cased(ScriptUi::QtText(text)));
}

void TScriptEdit::Clear() {
    if (QLineEdit* edit = Edit()) edit->clear();
}

void TScriptEdit::ClearSelection() {
    // del() would remove the character after the cursor when nothing is selected, hence the check.
    if (QLineEdit* edit = Edit(); edit && edit->hasSelectedText()) edit->del();
}

void TScriptEdit::CopyToClipboard() {
    if (QLineEdit* edit = Edit()) edit->copy();
}

void TScriptEdit::CutToClipboard() {
    if (QLineEdit* edit = Edit()) edit->cut();
}

void TScriptEdit::PasteFromClipboard() {
    if (QLineEdit* edit = Edit()) edit->paste();
}

void TScriptEdit::SelectAll() {
    if (QLineEdit* edit = Edit()) edit->selectAll();
}

bool TScriptEdit::Modified() const {
    QLineEdit* edit = Edit();
    return edit && edit->isModified();
}

void TScriptEdit::SetModified(bool on) {
    if (QLineEdit* edit = Edit()) edit->setModified(on);
}

bool TScriptEdit::ReadOnly() const {
    QLineEdit* edit = Edit();
    return edit && edit->isReadOnly();
}

void TScriptEdit::SetReadOnly(bool on) {
    if (QLineEdit* edit = Edit()) edit->setReadOnly(on);
}

std::int32_t TScriptEdit::SelStart() const {
    QLineEdit* edit = Edit();
    if (!edit) return 0;
    // With no selection the cursor position is the start, so SelStart reads back what SetSelStart
    // set.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

std::int32_t TScriptEdit::SelLength() const {
    QLineEdit* edit = Edit();
    return edit ? static_cast<std::int32_t>(edit->selectionLength()) : 0;
}

void TScriptEdit::SetSelStart(std::int32_t start) {
    CheckNotNegative(start);
    QLineEdit* edit = Edit();
    if (!edit) return;
    edit->deselect();
    // Clamped to the text length, e.g. start 50 in a 10-character text puts the cursor at 10.
    edit->setCursorPosition(std::min(start, static_cast<std::int32_t>(edit->text().size())));
}

void TScriptEdit::SetSelLength(std::int32_t length) {
    CheckNotNegative(length);
    QLineEdit* edit = Edit();
    if (!edit) return;
    // The selection runs from SelStart and is limited to the rest of the text: start 3 and length
    // 100 in a 10-character text select 7 characters.
    const int start = SelStart();
    edit->setSelection(start, std::min(length, static_cast<std::int32_t>(edit->text().size()) - start));
}

std::string TScriptEdit::SelText() const {
    QLineEdit* edit = Edit();
    return edit ? ScriptUi::ScriptText(edit->selectedText()) : std::string();
}

void TScriptEdit::SetSelText(const std::string& text) {
    // insert() replaces the selection, or inserts at the cursor, with the cased text.
    if (QLineEdit* edit = Edit()) edit->insert(Cased(ScriptUi::QtText(text)));
}

bool TScriptEdit::AutoSelect() const {
    auto* edit = static_cast<TEditWidget*>(Edit());
    // Without a widget the default true is reported.
    return !edit || edit->AutoSelect;
}

void TScriptEdit::SetAutoSelect(bool on) {
    if (auto* edit = static_cast<TEditWidget*>(Edit())) edit->AutoSelect = on;
}

void TScriptEdit::SetAutoSize(bool on) {
    FAutoSize = on;
    QLineEdit* edit = Edit();
    // Only the height follows the size hint; turning AutoSize off leaves the current height.
    if (on && edit) edit->resize(edit->width(), edit->sizeHint().height());
}

void TScriptEdit::SetCharCase(std::int32_t charCase) {
    CheckEditChoice(charCase, 2);
    FCharCase = charCase;
    QLineEdit* edit = Edit();
    if (!edit) return;
    // The old validator is deleted only after the new one is installed, so the edit never holds a
    // freed one. Case 0 installs none.
    const QValidator* old = edit->validator();
    edit->setValidator(charCase == 0 ? nullptr : new TEditCaseValidator(edit, charCase == 1));
    delete old;
    // The existing text is converted too. setText runs only on a real difference, so an unchanged
    // text raises no ONCHANGE.
    const QString text = Cased(edit->text());
    if (text != edit->text()) edit->setText(text);
}

void TScriptEdit::SetMaxLength(std::int32_t length) {
    CheckNotNegative(length);
    // The script value is kept as given, so MaxLength reads back 0 or 40000 while the widget limit
    // is 32767; 20 stays 20.
    FMaxLength = length;
    // Qt's own limit is the largest it allows.
    if (QLineEdit* edit = Edit()) edit->setMaxLength(length == 0 ? 32767 : std::min(length, 32767));
}

void TScriptEdit::SetPasswordChar(const std::string& character) {
    // Only zero or one byte is accepted. An empty string or a NUL byte turns password mode off.
    if (character.size() > 1) throw EScriptError("Invalid property value");
    QLineEdit* edit = Edit();
    const bool none = character.empty() || character[0] == '\0';
    FPasswordChar = none ? std::string() : character;
    if (!edit) return;
    edit->setEchoMode(none ? QLineEdit::Normal : QLineEdit::Password);
    // The character reaches Qt as its Unicode code point in a style sheet, which replaces any
    // other style sheet on the edit.
    edit->setStyleSheet(none ? QString()
                             : QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                   .arg(ScriptUi::QtText(character).at(0).unicode()));
}

std::int32_t TScriptEdit::BorderStyle() const {
    QLineEdit* edit = Edit();
    // The frame is the only state kept: bsSingle when it is drawn.
    return edit && edit->hasFrame() ? 1 : 0;
}

void TScriptEdit::SetBorderStyle(std::int32_t style) {
    CheckEditChoice(style, 1);
    if (QLineEdit* edit = Edit()) edit->setFrame(style == 1);
}

// --- TScriptMemo ---

class TScriptMemo::TMemoWidget : public QPlainTextEdit {
public:
    // Read by keyPressEvent; false passes plain Return on.
    bool WantReturns = true;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Return and keypad Enter are treated alike.
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (isReturn && !WantReturns && !(event->modifiers() & Qt::ControlModifier)) {
            // On to the form, whose default button takes it.
            event->ignore();
            return;
        }
        if (isReturn && (event->modifiers() & Qt::ControlModifier)) {
            // Passed on with Ctrl removed, so the base handles it as a plain Return and breaks the
            // line whatever WantReturns is.
            QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ControlModifier,
                            event->text());
            QPlainTextEdit::keyPressEvent(&plain);
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

// The memo's lines. A memo whose text ends with a line break has no empty
// line after it: adding a line to it adds the line and a break.
class TScriptMemo::TMemoLines : public TScriptStrings {
public:
    explicit TMemoLines(TScriptMemo& memo) : FMemo(memo) {}

    std::int32_t Count() const override {
        QTextDocument* doc = Document();
        if (!doc) return 0;
        // A document has at least one block, and an empty last block is the place after a final
        // break, not a line. E.g. "a\nb\n" has 3 blocks and counts 2, and an empty memo has 1
        // block and counts 0.
        std::int32_t count = doc->blockCount();
        if (doc->lastBlock().text().isEmpty()) --count;
        return count;
    }
    std::string Get(std::int32_t index) const override {
        // Indices outside 0..Count()-1 raise before a block is looked up.
        CheckIndex(index, Count());
        return ScriptUi::ScriptText(Document()->findBlockByNumber(index).text());
    }
    std::int32_t GetObject(std::int32_t index) const override {
        CheckIndex(index, Count());
        // Objects are never stored, so any valid index reads 0.
        return 0;
    }
    void Put(std::int32_t index, const std::string& s) override {
        CheckIndex(index, Count());
        QTextCursor cursor(Document()->findBlockByNumber(index));
        // Selects from the line start to its end without the break, so only that line is replaced.
        // A value with line breaks becomes several lines.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(StdControls::WithLf(s));
    }
    // A memo keeps no objects with its lines.
    void PutObject(std::int32_t index, std::int32_t /*object*/) override { CheckIndex(index, Count()); }
    void InsertObject(std::int32_t index, const std::string& s, std::int32_t /*object*/) override {
        // Count() itself is a valid position and appends.
        CheckIndex(index, Count() + 1);
        QTextDocument* doc = Document();
        const QTextBlock block = doc->findBlockByNumber(index);
        // A valid block gets the text and a break in front of it. E.g. appending to "a\n" finds
        // the empty last block and gives "a\ns\n", while appending to "a" finds no block and gives
        // "a\ns".
        if (block.isValid()) {
            QTextCursor(block).insertText(StdControls::WithLf(s) + QLatin1Char('\n'));
        } else {
            QTextCursor cursor(doc);
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QLatin1Char('\n') + StdControls::WithLf(s));
        }
    }
    void Delete(std::int32_t index) override {
        CheckIndex(index, Count());
        const QTextBlock block = Document()->findBlockByNumber(index);
        QTextCursor cursor(block);
        // A line followed by another block is removed together with its own break.
        if (block.next().isValid()) {
            cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
        } else if (block.previous().isValid()) {
            // The last line: the break before it goes with it.
            cursor.setPosition(block.position() - 1);
            // block.length() counts one position past the text, hence the -1 to end at the text's
            // end.
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        } else {
            // The only line: its text goes and the empty block stays.
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    }
    void Clear() override {
        if (QPlainTextEdit* memo = FMemo.Memo()) memo->clear();
    }
    void SetUpdateState(bool updating) override {
        // true suspends repaints of the memo until it is called again with false; the document
        // still changes each time.
        if (QPlainTextEdit* memo = FMemo.Memo()) memo->setUpdatesEnabled(!updating);
    }

private:
    QTextDocument* Document() const {
        QPlainTextEdit* memo = FMemo.Memo();
        // Line access on a memo without a widget raises instead of returning defaults like the
        // control's accessors.
        if (!memo) throw EScriptError("The memo has no window any more");
        return memo->document();
    }

    // The owning memo, which holds this object through FLines, so this reference lives no longer
    // than the memo.
    TScriptMemo& FMemo;
};

TScriptMemo::TScriptMemo()
    : TScriptCustomEdit("TMEMO", new TMemoWidget), FLines(std::make_unique<TMemoLines>(*this)) {
    QPlainTextEdit* memo = Memo();
    memo->resize(185, 89);
    // Mouse moves with no button pressed also reach the viewport.
    memo->viewport()->setMouseTracking(true);
    // Tab moves the focus, so WantTabs starts false.
    memo->setTabChangesFocus(true);
    // Applies ssNone: both scroll bars hidden.
    SetScrollBars(0);
    QObject::connect(memo, &QPlainTextEdit::textChanged, &FSignals, [this] { TextChanged(); });
}

TScriptMemo::~TScriptMemo() = default;

TScriptStrings& TScriptMemo::Lines() {
    return *FLines;
}

QPlainTextEdit* TScriptMemo::Memo() const {
    return static_cast<QPlainTextEdit*>(Widget());
}

std::string TScriptMemo::Caption() const {
    QPlainTextEdit* memo = Memo();
    return memo ? StdControls::WithCrLf(memo->toPlainText()) : std::string();
}

void TScriptMemo::SetCaption(const std::string& text) {
    QPlainTextEdit* memo = Memo();
    if (!memo) return;
    const QString lf = StdControls::WithLf(text);
    // The same text is not set again, so it raises no ONCHANGE.
    if (lf != memo->toPlainText()) memo->setPlainText(lf);
}

void TScriptMemo::TakeAnswer(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Only a backslash followed by n becomes CR LF; a trailing backslash and other escapes are
        // kept. E.g. the answer a\nb, written with a real backslash, becomes the lines a and b.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            text += "\r\n";
            ++i;
        } else {
            text += value[i];
        }
    }
    SetText(text);
}

void TScriptMemo::Clear() {
    if (QPlainTextEdit* memo = Memo()) memo->clear();
}

void TScriptMemo::ClearSelection() {
    // The cursor is a copy, but removing through it edits the memo's document.
    if (QPlainTextEdit* memo = Memo()) memo->textCursor().removeSelectedText();
}

void TScriptMemo::CopyToClipboard() {
    if (QPlainTextEdit* memo = Memo()) memo->copy();
}

void TScriptMemo::CutToClipboard() {
    if (QPlainTextEdit* memo = Memo()) memo->cut();
}

void TScriptMemo::PasteFromClipboard() {
    if (QPlainTextEdit* memo = Memo()) memo->paste();
}

void TScriptMemo::SelectAll() {
    if (QPlainTextEdit* memo = Memo()) memo->selectAll();
}

bool TScriptMemo::Modified() const {
    QPlainTextEdit* memo = Memo();
    // The flag belongs to the document, not to the widget.
    return memo && memo->document()->isModified();
}

void TScriptMemo::SetModified(bool on) {
    if (QPlainTextEdit* memo = Memo()) memo->document()->setModified(on);
}

bool TScriptMemo::ReadOnly() const {
    QPlainTextEdit* memo = Memo();
    return memo && memo->isReadOnly();
}

void TScriptMemo::SetReadOnly(bool on) {
    if (QPlainTextEdit* memo = Memo()) memo->setReadOnly(on);
}

std::int32_t TScriptMemo::SelStart() const {
    QPlainTextEdit* memo = Memo();
    if (!memo) return 0;
    // With no selection, selectionStart is the cursor position, so this also gives the caret.
    return MemoScriptPosition(memo->toPlainText(), memo->textCursor().selectionStart());
}

std::int32_t TScriptMemo::SelLength() const {
    QPlainTextEdit* memo = Memo();
    if (!memo) return 0;
    const QTextCursor cursor = memo->textCursor();
    const QString text = memo->toPlainText();
    // Both ends are converted, so a selected break counts two. Selecting "b\nc" in "ab\ncd" (Qt
    // 1..4) gives 5 - 1 = 4.
    return MemoScriptPosition(text, cursor.selectionEnd()) -
           MemoScriptPosition(text, cursor.selectionStart());
}

void TScriptMemo::SetSelStart(std::int32_t start) {
    CheckNotNegative(start);
    QPlainTextEdit* memo = Memo();
    if (!memo) return;
    QTextCursor cursor = memo->textCursor();
    // Moving the cursor without an anchor empties the selection; a position between CR and LF
    // lands before the break.
    cursor.setPosition(MemoQtPosition(memo->toPlainText(), start));
    memo->setTextCursor(cursor);
}

void TScriptMemo::SetSelLength(std::int32_t length) {
    CheckNotNegative(length);
    QPlainTextEdit* memo = Memo();
    if (!memo) return;
    const QString text = memo->toPlainText();
    QTextCursor cursor = memo->textCursor();
    // The anchor stays at the Qt selection start. The length is added in script units and
    // converted back, so a length that ends between CR and LF stops before the break.
    const int start = cursor.selectionStart();
    // The 64-bit sum and the clamp to INT32_MAX keep a huge length from overflowing;
    // MemoQtPosition then caps it at the text's end.
    const std::int64_t end = static_cast<std::int64_t>(MemoScriptPosition(text, start)) + length;
    cursor.setPosition(start);
    cursor.setPosition(
        MemoQtPosition(text, static_cast<std::int32_t>(std::min<std::int64_t>(end, INT32_MAX))),
        QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

std::string TScriptMemo::SelText() const {
    QPlainTextEdit* memo = Memo();
    if (!memo) return {};
    QString selected = memo->textCursor().selectedText();
    // The cursor's selected text marks breaks with U+2029 instead of LF, so they are turned into
    // LF before the CR LF expansion.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return StdControls::WithCrLf(selected);
}

void TScriptMemo::SetSelText(const std::string& text) {
    // Replaces the selection, or inserts at the cursor, after converting script breaks to LF.
    if (QPlainTextEdit* memo = Memo()) memo->textCursor().insertText(StdControls::WithLf(text));
}

void TScriptMemo::SetAlignment(std::int32_t alignment) {
    CheckEditChoice(alignment, 2);
    FAlignment = alignment;
    QPlainTextEdit* memo = Memo();
    if (!memo) return;
    // The order matches the script values, and CheckEditChoice keeps the index within the three
    // entries.
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(alignments[alignment]);
    memo->document()->setDefaultTextOption(option);
}

void TScriptMemo::SetScrollBars(std::int32_t bars) {
    CheckEditChoice(bars, 3);
    FScrollBars = bars;
    QPlainTextEdit* memo = Memo();
    if (!memo) return;
    // Bit 1 is horizontal and bit 2 vertical, so 3 shows both. A bar is either always shown or
    // always hidden.
    memo->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TScriptMemo::WantReturns() const {
    auto* memo = static_cast<TMemoWidget*>(Memo());
    // Without a widget, true is reported, matching the widget's initial value.
    return !memo || memo->WantReturns;
}

void TScriptMemo::SetWantReturns(bool on) {
    if (auto* memo = static_cast<TMemoWidget*>(Memo())) memo->WantReturns = on;
}

bool TScriptMemo::WantTabs() const {
    QPlainTextEdit* memo = Memo();
    // WantTabs is the inverse of Qt's tabChangesFocus.
    return memo && !memo->tabChangesFocus();
}

void TScriptMemo::SetWantTabs(bool on) {
    if (QPlainTextEdit* memo = Memo()) memo->setTabChangesFocus(!on);
}

bool TScriptMemo::WordWrap() const {
    QPlainTextEdit* memo = Memo();
    // Only WidgetWidth counts as wrapping; any other wrap mode reads as off.
    return memo && memo->lineWrapMode() == QPlainTextEdit::WidgetWidth;
}

void TScriptMemo::SetWordWrap(bool on) {
    if (QPlainTextEdit* memo = Memo())
        memo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
