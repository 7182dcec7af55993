// CreateMessageDialog: the message of MessageDlg as a form the script shows
// itself, with its buttons and text as components of the form.
#include "script/ui/ScriptDialogs.h"

#include "script/RtlObjects.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <map>
#include <memory>

namespace {

constexpr std::int32_t kMessageOkOrdinal = 2, kMessageYesOrdinal = 0, kMessageNoOrdinal = 1,
                       kMessageCancelOrdinal = 3, kMessageHelpOrdinal = 10;

// A button of a message form: clicked (by the user or from a list of
// answers) it gives the form the button's modal result.
class TMessageFormButton : public TScriptControl {
public:
    explicit TMessageFormButton(QPushButton* button) : TScriptControl("TBUTTON", button) {}
    void Click() override {
        if (auto* button = qobject_cast<QPushButton*>(Widget())) button->click();
    }
};

// The label with the message's text.
class TMessageFormLabel : public TScriptControl {
public:
    explicit TMessageFormLabel(QLabel* label) : TScriptControl("TLABEL", label) {}
    std::string Caption() const override {
        auto* label = qobject_cast<QLabel*>(Widget());
        return label ? ScriptUi::ScriptText(label->text()) : std::string();
    }
    void SetCaption(const std::string& text) override {
        if (auto* label = qobject_cast<QLabel*>(Widget())) label->setText(ScriptUi::QtText(text));
    }
};

QStyle::StandardPixmap MessageFormIcon(std::int32_t type) {
    switch (type) {
    case 0:
        return QStyle::SP_MessageBoxWarning;
    case 1:
        return QStyle::SP_MessageBoxCritical;
    case 2:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

} // namespace

namespace ScriptUi {

std::int32_t CreateMessageForm(const QString& text, std::int32_t type, std::uint32_t buttons) {
    auto owned = std::make_unique<TScriptForm>();
    TScriptForm& form = *owned;
    QWidget* window = form.Widget();
    window->setWindowTitle(MacroPrompts::MessageCaption(type));
    auto* layout = new QVBoxLayout(window);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    if (type >= 0 && type <= 3) {
        auto* image = new QLabel(window);
        const int size = window->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, window);
        image->setPixmap(
            window->style()->standardIcon(MessageFormIcon(type), nullptr, window).pixmap(size, size));
        row->addWidget(image, 0, Qt::AlignTop);
    }
    auto* label = new QLabel(text, window);
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    form.SetName("MessageDlg");
    const std::int32_t formId = ScriptRtl::Adopt(std::move(owned));
    auto message = std::make_unique<TMessageFormLabel>(label);
    message->SetName("Message");
    AdoptComponent(std::move(message), formId);

    if ((buttons & ((1u << 8) - 1)) == 0) buttons |= 1u << kMessageOkOrdinal;
    std::map<std::int32_t, QPushButton*> made;
    for (std::int32_t ordinal : {0, 1, 2, 3, 4, 5, 6, 7, kMessageHelpOrdinal}) {
        if (!(buttons & (1u << ordinal))) continue;
        auto* button = new QPushButton(MacroPrompts::ButtonText(ordinal), window);
        buttonRow->addWidget(button);
        made[ordinal] = button;
        const std::int32_t result = MacroPrompts::ButtonResult(ordinal);
        if (result != mrNone)
            QObject::connect(button, &QPushButton::clicked, window, [formId, result] {
                if (auto* shown = TScriptObjectTable::Instance().FindAs<TScriptForm>(formId))
                    shown->SetModalResult(result);
            });
        auto component = std::make_unique<TMessageFormButton>(button);
        component->SetName(ScriptUi::ScriptText(MacroPrompts::ButtonName(ordinal)));
        AdoptComponent(std::move(component), formId);
    }
    buttonRow->addStretch();

    // Enter presses the focused button (at first OK or Yes), Escape Cancel,
    // No or a lone OK, as in the message boxes of the Pascal library.
    QPushButton* defaultButton = made.count(kMessageOkOrdinal)    ? made[kMessageOkOrdinal]
                                 : made.count(kMessageYesOrdinal) ? made[kMessageYesOrdinal]
                                                                  : made.begin()->second;
    QPushButton* cancelButton = made.count(kMessageCancelOrdinal) ? made[kMessageCancelOrdinal]
                                : made.count(kMessageNoOrdinal)   ? made[kMessageNoOrdinal]
                                : made.count(kMessageOkOrdinal)   ? made[kMessageOkOrdinal]
                                                                  : nullptr;
    defaultButton->setFocus();
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        QObject::connect(new QShortcut(key, window), &QShortcut::activated, window, [window, defaultButton] {
            auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
            (focused ? focused : defaultButton)->click();
        });
    if (cancelButton)
        QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated,
                         cancelButton, &QPushButton::click);

    window->adjustSize();
    form.SetBorderStyle(3); // bsDialog
    form.SetPosition(4);    // poScreenCenter
    return formId;
}

} // namespace ScriptUi
