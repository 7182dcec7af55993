#pragma once
// How a macro asks the user and shows messages (ShowMessage, MessageDlg,
// InputBox, InputQuery): in the window with dialogs, in batch mode from a
// list of answers. The dialogs are the default.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// Modal results as macros see them (mrOk 1 … mrAll 8).
enum TMacroModalResult : std::int32_t {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8
};

// Dialog buttons as bits of a set (bit n: button ordinal n, mbYes 0 … mbHelp 10).
using TMacroButtons = std::uint32_t;

class TMacroPrompts {
public:
    virtual ~TMacroPrompts() = default;
    // The text typed, or nothing when the user cancelled.
    virtual std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value) = 0;
    // The modal result of the button chosen; `type` is mtWarning 0 …
    // mtCustom 4.
    virtual std::int32_t Message(const QString& text, std::int32_t type, TMacroButtons buttons) = 0;
    // The same message under a caption of its own (empty: the type's) and,
    // when `at` is given, with its window's top left corner there on the
    // screen (MessageDlgPos, Application.MessageBox). Lists of answers
    // answer it like any message.
    virtual std::int32_t CustomMessage(const QString& text, std::int32_t type, TMacroButtons buttons,
                                       const QString& /*caption*/, std::optional<QPoint> /*at*/) {
        return Message(text, type, buttons);
    }
    // The next answer for a dialog or form that a macro shows (a file name
    // for an open dialog, a line of form input, …), or nothing when the user
    // answers it in the window.
    virtual std::optional<QString> Answer(const QString& /*question*/) { return std::nullopt; }
    // Whether answers come from a list instead of the user.
    virtual bool Answering() const { return false; }
};

// Answers from a list, one a line, for runs without a window: an input box
// takes the next line; a message with more than one button takes the next
// line as the button ("Yes", "No", "OK", "Cancel", "Abort", "Retry",
// "Ignore", "All", in any case, or the modal result's number); a message
// with one button is written to the message sink and takes no line. When
// no line is left a script error says what was asked.
class TAnswerPrompts : public TMacroPrompts {
public:
    explicit TAnswerPrompts(QStringList answers, std::function<void(const QString&)> messageSink = {});
    std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& value) override;
    std::int32_t Message(const QString& text, std::int32_t type, TMacroButtons buttons) override;
    std::optional<QString> Answer(const QString& question) override { return Next(question); }
    bool Answering() const override { return true; }
    // Whether a line is left.
    bool HasAnswer() const { return FNext < FAnswers.size(); }

private:
    QString Next(const QString& question);
    QStringList FAnswers;
    qsizetype FNext = 0;
    std::function<void(const QString&)> FSink;
};

namespace MacroPrompts {
// What the message buttons say and give: mbYes 0 … mbAll 7, mbHelp 10
// ("Ja", "Nein", "OK", "Abbrechen", …; the modal result mrYes …, mrNone for
// the help button). Other ordinals: "" and mrNone.
QString ButtonText(std::int32_t ordinal);
std::int32_t ButtonResult(std::int32_t ordinal);
// The name of the button in form answers and lists of answers ("Yes", "No",
// "OK", …, "Help").
QString ButtonName(std::int32_t ordinal);
// The caption of a message of the type (mtWarning "Warnung" …; mtCustom
// and unknown types: the program's name).
QString MessageCaption(std::int32_t type);

// The prompts macros use now.
TMacroPrompts& Current();

// Makes prompts the current ones for the life of the scope.
class TScope {
public:
    explicit TScope(TMacroPrompts& prompts);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

private:
    TMacroPrompts* FPrevious;
};
} // namespace MacroPrompts
