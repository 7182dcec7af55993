/*
 * Implements the script button controls over Qt buttons. Each control connects Qt's clicked signal
 * to Clicked, which fires OnClick; TButton first gives its modal result to the form it sits on.
 * Default and cancel buttons register their window with one shared key filter, which turns Return
 * or Escape on that window into a click of the focused, default or cancel button. Check boxes map
 * the script states 0, 1, 2 onto Qt check states and decide when the grayed step is in the click
 * cycle. Radio buttons can be unchecked despite Qt's group exclusivity, and answers set each
 * control and fire OnClick themselves.
 */
#include "script/ui/StdControlsButtons.h"

#include "script/ScriptErrors.h"
#include "script/ui/ScriptForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Return and Escape that reach a window of scripts (no control took them)
// click its default and cancel buttons.
class TDialogKeysFilter : public QObject {
public:
    using QObject::QObject;

    static TDialogKeysFilter& Instance() {
        // One filter for the whole process, made on first use and parented to the application
        // object.
        static TDialogKeysFilter* filter = new TDialogKeysFilter(QCoreApplication::instance());
        return *filter;
    }

    void Watch(QWidget* window) {
        // A dynamic property marks a watched window, so the filter is installed once per window
        // however many buttons ask.
        if (!window || window->property(kWatched).toBool()) return;
        window->setProperty(kWatched, true);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad one lets the key pass, so Ctrl+Return is left alone
        // while keypad Enter still counts.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!isReturn && key->key() != Qt::Key_Escape) return false;
        auto* window = static_cast<QWidget*>(watched);
        // Only key presses delivered to the window itself are handled, not those of its children.
        if (!window->isWindow()) return false;
        TScriptButton* target = nullptr;
        // A button with the focus takes Return itself.
        if (QWidget* focus = QApplication::focusWidget(); isReturn && focus && window->isAncestorOf(focus))
            target = dynamic_cast<TScriptButton*>(TScriptQtComponent::Of(focus));
        if (!target) {
            // findChildren searches recursively, so buttons on nested panels count. The first
            // visible, enabled button with the matching flag wins.
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                auto* control = dynamic_cast<TScriptButton*>(TScriptQtComponent::Of(button));
                if (control && (isReturn ? control->Default() : control->Cancel()) && button->isVisible() &&
                    button->isEnabled()) {
                    target = control;
                    break;
                }
            }
        }
        // Returning false leaves the key to the window's normal handling.
        if (!target) return false;
        // Click goes through QAbstractButton::click, so the clicked signal runs the modal result
        // and OnClick. Returning true consumes the key.
        target->Click();
        return true;
    }

private:
    static constexpr const char* kWatched = "keldraDialogKeysWatched";
};

} // namespace

// --- TScriptButtonControl ---

TScriptButtonControl::TScriptButtonControl(std::string className, QAbstractButton* button)
    : TScriptControl(std::move(className), button) {
    // FSignals is the connection context, so the connection ends when the control is destroyed and
    // the lambda's this cannot be used after that.
    QObject::connect(button, &QAbstractButton::clicked, &FSignals, [this] { Clicked(); });
}

QAbstractButton* TScriptButtonControl::Button() const {
    return static_cast<QAbstractButton*>(Widget());
}

void TScriptButtonControl::Click() {
    if (QAbstractButton* button = Button()) button->click();
}

void TScriptButtonControl::Clicked() {
    FClick.Fire(*this, "ONCLICK");
}

// --- TScriptButton ---

// Shown on its form (or put onto another parent), a default or cancel
// button watches the keys of its window.
class TScriptButton::TPushButton : public QPushButton {
protected:
    bool event(QEvent* event) override {
        // The button may get its window only after it is made. Checking again on Show and on every
        // reparent registers the window it finally sits in.
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            if (auto* control = dynamic_cast<TScriptButton*>(TScriptQtComponent::Of(this)))
                control->WatchWindow();
        return QPushButton::event(event);
    }
};

TScriptButton::TScriptButton() : TScriptButtonControl("TBUTTON", new TPushButton) {
    Button()->resize(75, 25);
}

bool TScriptButton::Default() const {
    auto* button = static_cast<QPushButton*>(Button());
    // Default is read from QPushButton::isDefault, while Cancel lives only in FCancel.
    return button && button->isDefault();
}

void TScriptButton::SetDefault(bool on) {
    if (auto* button = static_cast<QPushButton*>(Button())) button->setDefault(on);
    // Clearing the flag leaves the window watched. The filter then just finds no target for the
    // key.
    WatchWindow();
}

void TScriptButton::SetCancel(bool on) {
    FCancel = on;
    WatchWindow();
}

void TScriptButton::WatchWindow() {
    QWidget* button = Button();
    if (button && (Default() || FCancel)) TDialogKeysFilter::Instance().Watch(button->window());
}

TScriptForm* TScriptButton::Form() const {
    // Walks up the parent controls to the nearest TScriptForm, so a button on a panel still finds
    // its form.
    for (TScriptControl* up = ParentControl(); up; up = up->ParentControl())
        if (auto* form = dynamic_cast<TScriptForm*>(up)) return form;
    return nullptr;
}

void TScriptButton::Clicked() {
    // mrNone (0) leaves the form's modal result unchanged. Otherwise the form gets the result
    // before OnClick runs.
    if (FModalResult != 0)
        if (TScriptForm* form = Form()) form->SetModalResult(FModalResult);
    TScriptButtonControl::Clicked();
}

// --- TScriptCheckBox ---

// Without AllowGrayed a click leads out of the grayed state a script set,
// never into it.
class TScriptCheckBox::TCheckWidget : public QCheckBox {
public:
    bool AllowGrayed = false;

protected:
    void nextCheckState() override {
        if (AllowGrayed) {
            QCheckBox::nextCheckState();
            return;
        }
        // Checked goes to Unchecked, and Unchecked or Grayed go to Checked. setTristate(false)
        // then drops the grayed state once the click has left it.
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        setTristate(false);
    }
};

TScriptCheckBox::TScriptCheckBox() : TScriptButtonControl("TCHECKBOX", new TCheckWidget) {
    Button()->resize(97, 17);
}

QCheckBox* TScriptCheckBox::Box() const {
    return static_cast<QCheckBox*>(Widget());
}

void TScriptCheckBox::TakeAnswer(const std::string& value) {
    // Setting the state does not emit Qt's clicked signal, so OnClick is fired here directly.
    SetChecked(StdControls::AnswerFlag(value));
    FClick.Fire(*this, "ONCLICK");
}

bool TScriptCheckBox::Checked() const {
    return State() == 1;
}

void TScriptCheckBox::SetChecked(bool on) {
    SetState(on ? 1 : 0);
}

std::int32_t TScriptCheckBox::State() const {
    QCheckBox* box = Box();
    if (!box) return 0;
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void TScriptCheckBox::SetState(std::int32_t state) {
    if (state < 0 || state > 2) throw EScriptError("Invalid property value");
    auto* box = static_cast<TCheckWidget*>(Box());
    if (!box) return;
    // The table is needed because Qt numbers its states differently (PartiallyChecked 1, Checked
    // 2). Script state 1 gives Qt::Checked.
    static const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    box->setCheckState(states[state]);
    // Setting grayed leaves the box tristate as setCheckState made it. The other states set
    // tristate back to AllowGrayed.
    if (state != 2) box->setTristate(box->AllowGrayed);
}

bool TScriptCheckBox::AllowGrayed() const {
    auto* box = static_cast<TCheckWidget*>(Box());
    return box && box->AllowGrayed;
}

void TScriptCheckBox::SetAllowGrayed(bool on) {
    auto* box = static_cast<TCheckWidget*>(Box());
    if (!box) return;
    box->AllowGrayed = on;
    // Turning AllowGrayed off while the box is grayed keeps it tristate, so the grayed state stays
    // until a click leaves it.
    if (on || box->checkState() != Qt::PartiallyChecked) box->setTristate(on);
}

// --- TScriptRadioButton ---

TScriptRadioButton::TScriptRadioButton() : TScriptButtonControl("TRADIOBUTTON", new QRadioButton) {
    Button()->resize(113, 17);
}

void TScriptRadioButton::TakeAnswer(const std::string& value) {
    // Only checking fires OnClick. An answer that unchecks sets the button silently.
    const bool on = StdControls::AnswerFlag(value);
    SetChecked(on);
    if (on) FClick.Fire(*this, "ONCLICK");
}

bool TScriptRadioButton::Checked() const {
    QAbstractButton* button = Button();
    return button && button->isChecked();
}

void TScriptRadioButton::SetChecked(bool on) {
    QAbstractButton* button = Button();
    if (!button) return;
    if (on) {
        button->setChecked(true);
        return;
    }
    // Qt keeps one button of a group checked; scripts may uncheck it.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}
