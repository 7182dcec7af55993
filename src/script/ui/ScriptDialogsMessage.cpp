// CreateMessageDialog: the message of MessageDlg as a form the script shows
// itself, with its buttons and text as components of the form.
#include "script/ui/ScriptDialogs.h"

#include "script/RtlObjects.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptForm.h"
#include "script/ui/StdControlsButtons.h"
#include "script/ui/StdControlsStatic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <map>
#include <memory>

namespace {

// Bit positions in the `buttons` set, which are also the ordinals MacroPrompts knows the buttons
// by.
constexpr std::int32_t kMessageOkOrdinal = 2, kMessageYesOrdinal = 0, kMessageNoOrdinal = 1,
                       kMessageCancelOrdinal = 3, kMessageHelpOrdinal = 10;

// Types 0 to 3 pick the warning, error, information and question icons. CreateMessageForm draws an
// icon only for these four types.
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
    // The form stays in `owned` until Adopt takes it. Its widget and layouts are built first.
    auto owned = std::make_unique<TScriptForm>();
    TScriptForm& form = *owned;
    QWidget* window = form.Widget();
    window->setWindowTitle(MacroPrompts::MessageCaption(type));
    auto* layout = new QVBoxLayout(window);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    // Other types get no picture, only the caption MessageCaption gives them.
    if (type >= 0 && type <= 3) {
        auto* image = new QLabel(window);
        const int size = window->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, window);
        image->setPixmap(
            window->style()->standardIcon(MessageFormIcon(type), nullptr, window).pixmap(size, size));
        row->addWidget(image, 0, Qt::AlignTop);
    }
    // The text and the buttons are the controls scripts know (a label,
    // buttons with their modal results).
    auto message = std::make_unique<TScriptLabel>();
    message->SetName("Message");
    message->SetCaption(ScriptUi::ScriptText(text));
    QWidget* label = message->Widget();
    row->addWidget(label, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    form.SetName("MessageDlg");
    // From here the form is known by formId. The label and each button are adopted under it, which
    // makes them the form's components that scripts reach by name.
    const std::int32_t formId = ScriptRtl::Adopt(std::move(owned));
    AdoptComponent(std::move(message), formId);

    // Only ordinals 0 to 7 count as buttons here. A set with none of them, e.g. Help alone
    // (0x400), gets OK added and becomes 0x404, so `made` is never empty below.
    if ((buttons & ((1u << 8) - 1)) == 0) buttons |= 1u << kMessageOkOrdinal;
    std::map<std::int32_t, TScriptButton*> made;
    // This order is the left-to-right order of the buttons. Bits 8, 9 and those above 10 make no
    // button.
    for (std::int32_t ordinal : {0, 1, 2, 3, 4, 5, 6, 7, kMessageHelpOrdinal}) {
        if (!(buttons & (1u << ordinal))) continue;
        auto button = std::make_unique<TScriptButton>();
        button->SetName(ScriptUi::ScriptText(MacroPrompts::ButtonName(ordinal)));
        button->SetCaption(ScriptUi::ScriptText(MacroPrompts::ButtonText(ordinal)));
        button->SetModalResult(MacroPrompts::ButtonResult(ordinal));
        // std::map keeps ordinals sorted, so made.begin() is the button with the lowest ordinal.
        made[ordinal] = button.get();
        buttonRow->addWidget(button->Widget());
        AdoptComponent(std::move(button), formId);
    }
    buttonRow->addStretch();

    // Enter presses the focused button (at first OK or Yes), Escape Cancel,
    // No or a lone OK, as in the message boxes of the Pascal library.
    TScriptButton* defaultButton = made.count(kMessageOkOrdinal)    ? made[kMessageOkOrdinal]
                                   : made.count(kMessageYesOrdinal) ? made[kMessageYesOrdinal]
                                                                    : made.begin()->second;
    // For example, Yes with No makes Yes the default and No the cancel button. A set with neither
    // Cancel, No nor OK has no button for Escape.
    TScriptButton* cancelButton = made.count(kMessageCancelOrdinal) ? made[kMessageCancelOrdinal]
                                  : made.count(kMessageNoOrdinal)   ? made[kMessageNoOrdinal]
                                  : made.count(kMessageOkOrdinal)   ? made[kMessageOkOrdinal]
                                                                    : nullptr;
    defaultButton->SetDefault(true);
    defaultButton->Widget()->setFocus();
    if (cancelButton) cancelButton->SetCancel(true);

    // The size is fixed before SetPosition, because centring uses the window's own rectangle.
    window->adjustSize();
    form.SetBorderStyle(3); // bsDialog
    form.SetPosition(4);    // poScreenCenter
    return formId;
}

} // namespace ScriptUi
