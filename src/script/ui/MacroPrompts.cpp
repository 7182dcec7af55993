#include "script/ui/MacroPrompts.h"

#include "platform/Cp1252.h"
#include "script/ScriptErrors.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace {

// The buttons in their ordinal order with the modal result each gives.
struct TButtonKind {
    const char* Name;
    QMessageBox::StandardButton Button;
    std::int32_t Result;
};
const TButtonKind kButtonKinds[] = {
    {"Yes", QMessageBox::Yes, mrYes},          {"No", QMessageBox::No, mrNo},
    {"OK", QMessageBox::Ok, mrOk},             {"Cancel", QMessageBox::Cancel, mrCancel},
    {"Abort", QMessageBox::Abort, mrAbort},    {"Retry", QMessageBox::Retry, mrRetry},
    {"Ignore", QMessageBox::Ignore, mrIgnore}, {"All", QMessageBox::YesToAll, mrAll},
};

class TDialogPrompts : public TMacroPrompts {
public:
    std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw EScriptError("An input box needs the program window");
        bool ok = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (!ok) return std::nullopt;
        return text;
    }

    std::int32_t Message(const QString& text, std::int32_t type, TMacroButtons buttons) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw EScriptError("A message box needs the program window");
        static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Information, QMessageBox::Question};
        const QMessageBox::Icon icon = type >= 0 && type < 4 ? icons[type] : QMessageBox::NoIcon;
        QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        for (std::size_t k = 0; k < std::size(kButtonKinds); ++k)
            if (buttons & (1u << k)) box.addButton(kButtonKinds[k].Button);
        if (buttons & (1u << 10)) box.addButton(QMessageBox::Help);
        if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
        box.exec();
        const auto chosen = box.standardButton(box.clickedButton());
        for (const TButtonKind& kind : kButtonKinds)
            if (kind.Button == chosen) return kind.Result;
        return mrCancel; // closed without a button
    }
};

TMacroPrompts*& CurrentPrompts() {
    static TDialogPrompts dialogs;
    static TMacroPrompts* current = &dialogs;
    return current;
}

} // namespace

TAnswerPrompts::TAnswerPrompts(QStringList answers, std::function<void(const QString&)> messageSink)
    : FAnswers(std::move(answers)), FSink(std::move(messageSink)) {}

QString TAnswerPrompts::Next(const QString& question) {
    if (FNext >= FAnswers.size())
        throw EScriptError(Cp1252::Encode(QStringLiteral("No answer is left for \"%1\" (answers are read from --answers FILE, one a line)")
                                              .arg(question)));
    return FAnswers.at(FNext++);
}

std::optional<QString> TAnswerPrompts::Input(const QString& caption, const QString& prompt, const QString&) {
    return Next(prompt.isEmpty() ? caption : prompt);
}

std::int32_t TAnswerPrompts::Message(const QString& text, std::int32_t, TMacroButtons buttons) {
    int count = 0;
    for (std::size_t k = 0; k < std::size(kButtonKinds); ++k) count += (buttons >> k) & 1u;
    if (count <= 1) {
        if (FSink) FSink(text);
        for (std::size_t k = 0; k < std::size(kButtonKinds); ++k)
            if (buttons & (1u << k)) return kButtonKinds[k].Result;
        return mrOk;
    }
    const QString answer = Next(text).trimmed();
    bool number = false;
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

TMacroPrompts& Current() { return *CurrentPrompts(); }

TScope::TScope(TMacroPrompts& prompts) : FPrevious(CurrentPrompts()) { CurrentPrompts() = &prompts; }

TScope::~TScope() { CurrentPrompts() = FPrevious; }

} // namespace MacroPrompts
