// The find and replace dialogs of scripts: small modeless windows whose
// buttons run the script's OnFind and OnReplace.
#include "script/ui/ScriptDialogs.h"

#include "script/ScriptErrors.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The dialog behind an id, or nullptr once a script freed it (the window's
// signals may come after that).
TScriptFindDialog* LiveFindDialog(std::int32_t id) {
    // FindAs yields the dialog only while the id still names a live TScriptFindDialog. The
    // window's lambdas capture the id rather than `this`, so a signal arriving after a script
    // freed the dialog does nothing.
    return TScriptObjectTable::Instance().FindAs<TScriptFindDialog>(id);
}

// The dialog's window while it is shown, else nullptr.
QDialog* ShownFindWindow(const QPointer<QDialog>& window) {
    // The QPointer turns null once the QDialog is deleted. A hidden window also counts as absent,
    // so Left, Top and Handle fall back to the stored values or 0.
    QDialog* shown = window.data();
    return shown && shown->isVisible() ? shown : nullptr;
}

} // namespace

TScriptFindDialog::TScriptFindDialog(bool replace)
    : TScriptDialog(replace ? "TREPLACEDIALOG" : "TFINDDIALOG"), FReplace(replace) {}

TScriptFindDialog::~TScriptFindDialog() {
    if (QDialog* window = FWindow.data()) {
        // The window may be sending the signal that runs the script freeing
        // this dialog: it goes once control is back in the event loop.
        window->hide();
        window->deleteLater();
    }
}

std::string TScriptFindDialog::EventType(std::string_view name) const {
    // ONREPLACE has a type only on the replace dialog. Every other name, ONSHOW and ONCLOSE among
    // them, goes to the base class.
    if (name == "ONFIND" || (FReplace && name == "ONREPLACE")) return "TNOTIFYEVENT";
    return TScriptDialog::EventType(name);
}

QDialog* TScriptFindDialog::BuildWindow() {
    // DialogParent raises when the program has no windows. The edits and buttons below are
    // children of `window` and go with it.
    auto* window = new QDialog(DialogParent());
    window->setWindowTitle(FReplace ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen"));
    window->setModal(false);
    auto* fields = new QFormLayout;
    // The object names "FindText" and "ReplaceText" are how SetFindText and SetReplaceText find
    // these edits later through findChild.
    auto* findEdit = new QLineEdit(ScriptUi::QtText(FFindText), window);
    findEdit->setObjectName(QStringLiteral("FindText"));
    fields->addRow(QStringLiteral("Suchen nach:"), findEdit);
    QLineEdit* replaceEdit = nullptr;
    if (FReplace) {
        replaceEdit = new QLineEdit(ScriptUi::QtText(FReplaceText), window);
        replaceEdit->setObjectName(QStringLiteral("ReplaceText"));
        fields->addRow(QStringLiteral("Ersetzen durch:"), replaceEdit);
    }
    auto* buttons = new QVBoxLayout;
    auto* findButton = new QPushButton(QStringLiteral("Weitersuchen"), window);
    // The default button makes Enter press "Weitersuchen".
    findButton->setDefault(true);
    buttons->addWidget(findButton);
    QPushButton* replaceButton = nullptr;
    if (FReplace) {
        replaceButton = new QPushButton(QStringLiteral("Ersetzen"), window);
        buttons->addWidget(replaceButton);
    }
    auto* cancelButton = new QPushButton(QStringLiteral("Abbrechen"), window);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(window);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // Every connection uses `window` as its context, so it ends when the window is deleted, even
    // if that happens after the dialog is gone.
    const std::int32_t id = ScriptId();
    // Typing keeps FFindText in step with the edit, so FindText reads the current text without
    // touching the widget.
    QObject::connect(findEdit, &QLineEdit::textChanged, window, [id](const QString& text) {
        if (TScriptFindDialog* dialog = LiveFindDialog(id)) dialog->FFindText = ScriptUi::ScriptText(text);
    });
    if (replaceEdit)
        QObject::connect(replaceEdit, &QLineEdit::textChanged, window, [id](const QString& text) {
            if (TScriptFindDialog* dialog = LiveFindDialog(id))
                dialog->FReplaceText = ScriptUi::ScriptText(text);
        });
    QObject::connect(findButton, &QPushButton::clicked, window, [id] {
        if (TScriptFindDialog* dialog = LiveFindDialog(id)) dialog->FireEvent("ONFIND");
    });
    if (replaceButton)
        QObject::connect(replaceButton, &QPushButton::clicked, window, [id] {
            if (TScriptFindDialog* dialog = LiveFindDialog(id)) dialog->FireEvent("ONREPLACE");
        });
    // Cancel rejects the dialog, which emits finished, so ONCLOSE fires for Cancel as it does for
    // CloseDialog.
    QObject::connect(cancelButton, &QPushButton::clicked, window, &QDialog::reject);
    QObject::connect(window, &QDialog::finished, window, [id] {
        if (TScriptFindDialog* dialog = LiveFindDialog(id)) dialog->FireEvent("ONCLOSE");
    });
    window->adjustSize();
    // Keeping the window lets a later Execute show the same window again instead of building
    // another.
    FWindow = window;
    return window;
}

bool TScriptFindDialog::Execute() {
    const QString title = FReplace ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen");
    // In a run from answers no window is built at all. A cancel answer returns false, and any
    // other answer becomes the search text before firing ONFIND exactly once.
    if (const std::optional<QString> answer = TakeAnswer(title)) {
        if (IsCancel(*answer)) return false;
        // The answer is the text the user looks for; "Weitersuchen" once.
        SetFindText(ScriptUi::ScriptText(*answer));
        FireEvent("ONFIND");
        return true;
    }
    QDialog* window = FWindow.data();
    if (!window) window = BuildWindow();
    // Both values start at -1, meaning no place was set. If only one is set the other is clamped
    // to 0, e.g. Left 100 with Top -1 moves the window to (100, 0).
    if (FLeft >= 0 || FTop >= 0) window->move(std::max(FLeft, 0), std::max(FTop, 0));
    // Visibility is read before show, so ONSHOW fires only when the dialog goes from hidden to
    // shown. Executing an open dialog just raises it.
    const bool shown = window->isVisible();
    window->show();
    window->raise();
    window->activateWindow();
    if (!shown) FireEvent("ONSHOW");
    // A modeless window always reports true; what the user does arrives later through OnFind,
    // OnReplace and OnClose.
    return true;
}

QDialog* TScriptFindDialog::Window() const {
    return FWindow.data();
}

void TScriptFindDialog::CloseDialog() {
    // Only a visible window is rejected, so closing a hidden one fires no ONCLOSE.
    if (QDialog* window = FWindow.data(); window && window->isVisible()) window->reject();
}

std::string TScriptFindDialog::FindText() const {
    return FFindText;
}

void TScriptFindDialog::SetFindText(const std::string& text) {
    // The field is set first so the text is kept when no window exists. setText then emits
    // textChanged, which writes FFindText once more from the edit.
    FFindText = text;
    if (QDialog* window = FWindow.data())
        if (auto* edit = window->findChild<QLineEdit*>(QStringLiteral("FindText")))
            edit->setText(ScriptUi::QtText(text));
}

std::string TScriptFindDialog::ReplaceText() const {
    return FReplaceText;
}

void TScriptFindDialog::SetReplaceText(const std::string& text) {
    // As in SetFindText, the edit exists only on a replace dialog that has been built; otherwise
    // only the field changes.
    FReplaceText = text;
    if (QDialog* window = FWindow.data())
        if (auto* edit = window->findChild<QLineEdit*>(QStringLiteral("ReplaceText")))
            edit->setText(ScriptUi::QtText(text));
}

std::int32_t TScriptFindDialog::Left() const {
    const QDialog* window = ShownFindWindow(FWindow);
    // While the window is shown its real position counts, so a move by the user is seen. Otherwise
    // the last value set is returned, which is -1 if none was.
    return window ? window->x() : FLeft;
}

void TScriptFindDialog::SetLeft(std::int32_t left) {
    FLeft = left;
    // While the window is hidden the value is only stored; Execute applies it at the next showing.
    if (QDialog* window = ShownFindWindow(FWindow)) window->move(left, window->y());
}

std::int32_t TScriptFindDialog::Top() const {
    const QDialog* window = ShownFindWindow(FWindow);
    return window ? window->y() : FTop;
}

void TScriptFindDialog::SetTop(std::int32_t top) {
    FTop = top;
    if (QDialog* window = ShownFindWindow(FWindow)) window->move(window->x(), top);
}

std::int32_t TScriptFindDialog::Handle() const {
    const QDialog* window = ShownFindWindow(FWindow);
    // winId is narrowed to 32 bits for scripts.
    return window ? static_cast<std::int32_t>(window->winId()) : 0;
}
