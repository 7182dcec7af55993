// The status panel and the command-line edit.
#include "gui/bars/CommandPanel.h"

#include "gui/bars/BarLook.h"

#include <QKeyEvent>
#include <QPointer>

// --- TCommandPanel ---

TCommandPanel::TCommandPanel(TCommandInstance& instance, QWidget* parent) : QLabel(parent) {
    setFont(BarLook::BarFont());
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    setProperty("Tag", instance.Command ? instance.Command->CommandID : 0);
    setToolTip(instance.Caption);
    SetStretch(false);
}

void TCommandPanel::SetStretch(bool stretch) {
    if (stretch) {
        setMinimumSize(kWidth, kHeight);
        setMaximumSize(QWIDGETSIZE_MAX, kHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedSize(kWidth, kHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

void TCommandPanel::ShowState(const TVexalCommand& command) {
    setEnabled(command.Enabled);
    // A disabled command shows no text.
    const auto* info = dynamic_cast<const TInfoCommand*>(&command);
    setText(info && command.Enabled ? info->Text : QString());
}

// --- TCommandEdit ---

TCommandEdit::TCommandEdit(TCommandInstance& instance, QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("commandLine"));
    setFont(BarLook::EditFont());
    setProperty("Tag", instance.Command ? instance.Command->CommandID : 0);
    setToolTip(instance.Caption);
    SetStretch(false);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        TCommandInstance* placement = Instance();
        if (!placement) return;
        auto* edit = dynamic_cast<TEditCommand*>(placement->Command);
        if (!edit) return;
        QPointer<TCommandEdit> alive(this);
        const bool ran = edit->Enter(text());
        if (!alive) return;
        // A line that ran leaves the edit ready for the next one (Up brings
        // it back); a refused one stays, selected, to be corrected.
        if (ran) {
            clear();
        } else {
            setText(edit->Text);
            selectAll();
        }
    });
}

void TCommandEdit::SetStretch(bool stretch) {
    if (stretch) {
        setMinimumWidth(kWidth);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(kWidth);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

void TCommandEdit::ShowState(const TVexalCommand& command) {
    setEnabled(command.Enabled);
    if (auto* edit = dynamic_cast<const TEditCommand*>(&command); edit && edit->Text != text()) setText(edit->Text);
}

void TCommandEdit::keyPressEvent(QKeyEvent* event) {
    TCommandInstance* placement = Instance();
    auto* edit = placement ? dynamic_cast<TEditCommand*>(placement->Command) : nullptr;
    if (edit && event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        QPointer<TCommandEdit> alive(this);
        const QString shown = event->key() == Qt::Key_Up ? edit->KeyUp() : edit->KeyDown();
        if (alive) setText(shown);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool SetControlStretch(QWidget* control, bool stretch) {
    if (auto* panel = dynamic_cast<TCommandPanel*>(control)) {
        panel->SetStretch(stretch);
        return true;
    }
    if (auto* edit = dynamic_cast<TCommandEdit*>(control)) {
        edit->SetStretch(stretch);
        return true;
    }
    return false;
}
