/*
 * Provides the two kinds of prompts and the switch between them. The dialog kind shows Qt input
 * and message boxes; TAnswerPrompts reads its answers line by line. kButtonKinds maps each button
 * ordinal to its name, German caption, Qt role and modal result, and both kinds and the
 * MacroPrompts lookups read from it. CurrentPrompts holds the prompts in use, and TScope sets and
 * restores them.
 */
#include "script/ui/MacroPrompts.h"

#include "platform/Cp1252.h"
#include "script/ScriptErrors.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace {

// The buttons in their ordinal order (mbYes 0 … mbAll 7) with the modal
// result each gives; the help button is ordinal 10.
struct TButtonKind {
    const char* Name;
    const char* Text;
    QMessageBox::ButtonRole Role;
    std::int32_t Result;
};
// The index is the button ordinal and therefore the bit in TMacroButtons (bit 0 Yes … bit 7 All),
// so the order of the entries must match the ordinals.
const TButtonKind kButtonKinds[] = {
    {"Yes", "Ja", QMessageBox::YesRole, mrYes},
    {"No", "Nein", QMessageBox::NoRole, mrNo},
    {"OK", "OK", QMessageBox::AcceptRole, mrOk},
    {"Cancel", "Abbrechen", QMessageBox::RejectRole, mrCancel},
    {"Abort", "Abbrechen", QMessageBox::RejectRole, mrAbort},
    {"Retry", "Wiederholen", QMessageBox::AcceptRole, mrRetry},
    {"Ignore", "Ignorieren", QMessageBox::AcceptRole, mrIgnore},
    {"All", "Alle", QMessageBox::YesRole, mrAll},
};
constexpr std::int32_t kHelpOrdinal = 10;

class TDialogPrompts : public TMacroPrompts {
public:
    std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value) override {
        // Dialogs need a widget QApplication; under a plain core application an input box raises a
        // script error instead.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw EScriptError("An input box needs the program window");
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(value);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
        // Cancelling or closing the dialog gives nullopt, which callers take as the user
        // cancelling.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }

    std::int32_t Message(const QString& text, std::int32_t type, TMacroButtons buttons) override {
        return CustomMessage(text, type, buttons, QString(), std::nullopt);
    }

    std::int32_t CustomMessage(const QString& text, std::int32_t type, TMacroButtons buttons, const QString& caption,
                               std::optional<QPoint> at) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw EScriptError("A message box needs the program window");
        static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Information, QMessageBox::Question};
        // Types 0 to 3 pick an icon; mtCustom 4 and any other number get no icon.
        const QMessageBox::Icon icon = type >= 0 && type < 4 ? icons[type] : QMessageBox::NoIcon;
        QMessageBox box(icon, caption.isEmpty() ? MacroPrompts::MessageCaption(type) : caption, text,
                        QMessageBox::NoButton, QApplication::activeWindow());
        std::vector<std::pair<QAbstractButton*, std::int32_t>> results;
        // Buttons are added in ordinal order and remembered together with their results; for
        // example buttons 0b11 add "Ja" and then "Nein".
        for (std::size_t k = 0; k < std::size(kButtonKinds); ++k)
            if (buttons & (1u << k))
                results.emplace_back(box.addButton(QString::fromLatin1(kButtonKinds[k].Text), kButtonKinds[k].Role),
                                     kButtonKinds[k].Result);
        // The help button gets no entry in results, so when it is the button clicked the loop
        // below finds no match.
        if (buttons & (1u << kHelpOrdinal)) box.addButton(MacroPrompts::ButtonText(kHelpOrdinal), QMessageBox::HelpRole);
        // When no known button bit is set, a single OK is added, so the box always has a button
        // and a default.
        if (results.empty()) results.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
        // The first button in ordinal order becomes the default.
        box.setDefaultButton(qobject_cast<QPushButton*>(results.front().first));
        if (at) {
            // The box is sized first so it has its final size before its top-left corner is moved
            // to the given point.
            box.adjustSize();
            box.move(*at);
        }
        box.exec();
        for (const auto& [button, result] : results)
            if (button == box.clickedButton()) return result;
        // Reached when no remembered button was clicked, for example when the window was closed.
        return mrCancel; // closed without a button
    }
};

// Function-local statics create the dialog prompts on first use; the returned reference is the
// slot that TScope swaps.
TMacroPrompts*& CurrentPrompts() {
    static TDialogPrompts dialogs;
    static TMacroPrompts* current = &dialogs;
    return current;
}

} // namespace

TAnswerPrompts::TAnswerPrompts(QStringList answers, std::function<void(const QString&)> messageSink)
    : FAnswers(std::move(answers)), FSink(std::move(messageSink)) {}

QString TAnswerPrompts::Next(const QString& question) {
    // When the answers run out, an error names the question instead of waiting for input.
    if (FNext >= FAnswers.size())
        throw EScriptError(Cp1252::Encode(QStringLiteral("No answer is left for \"%1\" (answers are read from --answers FILE, one a line)")
                                              .arg(question)));
    return FAnswers.at(FNext++);
}

std::optional<QString> TAnswerPrompts::Input(const QString& caption, const QString& prompt, const QString&) {
    // The question shown in errors is the prompt, or the caption when the prompt is empty. The
    // initial value is ignored and a line is always taken, so a list of answers never cancels an
    // input box.
    return Next(prompt.isEmpty() ? caption : prompt);
}

std::int32_t TAnswerPrompts::Message(const QString& text, std::int32_t, TMacroButtons buttons) {
    int count = 0;
    // Counts the offered buttons among ordinals 0 to 7; the help bit 10 is not counted.
    for (std::size_t k = 0; k < std::size(kButtonKinds); ++k) count += (buttons >> k) & 1u;
    // With zero or one button there is no choice to make: the text goes to the sink, and the
    // result is that button's, or mrOk when there is none. No answer line is used.
    if (count <= 1) {
        if (FSink) FSink(text);
        for (std::size_t k = 0; k < std::size(kButtonKinds); ++k)
            if (buttons & (1u << k)) return kButtonKinds[k].Result;
        return mrOk;
    }
    const QString answer = Next(text).trimmed();
    bool number = false;
    // A number matches by modal result and text matches by button name; for Yes|No, "6" and "yes"
    // both give mrYes, while "OK" raises the error below because OK is not offered.
    const int result = answer.toInt(&number);
    for (std::size_t k = 0; k < std::size(kButtonKinds); ++k) {
        const bool offered = buttons & (1u << k);
        if (offered && ((number && result == kButtonKinds[k].Result) ||
                        answer.compare(QLatin1String(kButtonKinds[k].Name), Qt::CaseInsensitive) == 0))
            return kButtonKinds[k].Result;
    }
    throw EScriptError(Cp1252::Encode(QStringLiteral("The answer \"%1\" names no button of \"%2\"").arg(answer, text)));
}

namespace MacroPrompts {

QString ButtonText(std::int32_t ordinal) {
    if (ordinal == kHelpOrdinal) return QStringLiteral("Hilfe");
    // Help (10) lies outside the table and is handled above; ordinals 8, 9, above 10 and negatives
    // give an empty text.
    if (ordinal < 0 || ordinal >= static_cast<std::int32_t>(std::size(kButtonKinds))) return {};
    return QString::fromLatin1(kButtonKinds[ordinal].Text);
}

std::int32_t ButtonResult(std::int32_t ordinal) {
    // Help (10) is also outside the table here, so its result is mrNone.
    if (ordinal < 0 || ordinal >= static_cast<std::int32_t>(std::size(kButtonKinds))) return mrNone;
    return kButtonKinds[ordinal].Result;
}

QString ButtonName(std::int32_t ordinal) {
    if (ordinal == kHelpOrdinal) return QStringLiteral("Help");
    if (ordinal < 0 || ordinal >= static_cast<std::int32_t>(std::size(kButtonKinds))) return {};
    return QString::fromLatin1(kButtonKinds[ordinal].Name);
}

QString MessageCaption(std::int32_t type) {
    switch (type) {
    case 0: return QStringLiteral("Warnung");
    case 1: return QStringLiteral("Fehler");
    case 2: return QStringLiteral("Information");
    case 3: return QStringLiteral("Bestätigen");
    // mtCustom and unknown types take the application's display name.
    default: return QApplication::applicationDisplayName();
    }
}

TMacroPrompts& Current() { return *CurrentPrompts(); }

// The previous prompts are saved before they are replaced and restored by the destructor, so
// nested scopes unwind in reverse order.
TScope::TScope(TMacroPrompts& prompts) : FPrevious(CurrentPrompts()) { CurrentPrompts() = &prompts; }

TScope::~TScope() { CurrentPrompts() = FPrevious; }

} // namespace MacroPrompts
