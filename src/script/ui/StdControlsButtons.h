#pragma once
// Buttons of scripts: TButton (QPushButton) with its modal result and the
// Return and Escape keys of its form, TCheckBox (QCheckBox) and
// TRadioButton (QRadioButton). OnClick comes from the button's clicked
// signal: a click of the mouse, the keyboard or Click.

#include "script/ui/StdControlsCommon.h"

#include <QObject>

class QAbstractButton;
class QCheckBox;
class TScriptForm;

class TScriptButtonControl : public TScriptControl {
public:
    TScriptButtonControl(std::string className, QAbstractButton* button);

    // Clicks the button as the user does (answers, TButton.Click).
    void Click() override;
    QAbstractButton* Button() const;

protected:
    // Runs OnClick; the button is clicked.
    virtual void Clicked();
    StdControls::TEventRelay FClick;

private:
    QObject FSignals;
};

class TScriptButton : public TScriptButtonControl {
public:
    TScriptButton();

    // Return in the form clicks the default button (unless another button
    // has the focus), Escape the cancel button.
    bool Default() const;
    void SetDefault(bool on);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool on);
    // Clicking a button with a modal result other than mrNone gives its
    // form that modal result before OnClick runs.
    std::int32_t ModalResult() const { return FModalResult; }
    void SetModalResult(std::int32_t result) { FModalResult = result; }

    // The form the button sits on, or nullptr.
    TScriptForm* Form() const;

protected:
    void Clicked() override;

private:
    class TPushButton;
    friend class TPushButton;
    void WatchWindow();

    bool FCancel = false;
    std::int32_t FModalResult = 0;
};

class TScriptCheckBox : public TScriptButtonControl {
public:
    TScriptCheckBox();

    // 1/0, True/False, Ja/Nein: the box is set and OnClick runs.
    void TakeAnswer(const std::string& value) override;

    bool Checked() const;
    void SetChecked(bool on);
    // cbUnchecked 0, cbChecked 1, cbGrayed 2 (also without AllowGrayed).
    std::int32_t State() const;
    void SetState(std::int32_t state);
    // Whether a click goes through the grayed state.
    bool AllowGrayed() const;
    void SetAllowGrayed(bool on);

private:
    class TCheckWidget;
    QCheckBox* Box() const;
};

class TScriptRadioButton : public TScriptButtonControl {
public:
    TScriptRadioButton();

    // 1/0, True/False, Ja/Nein: checking runs OnClick.
    void TakeAnswer(const std::string& value) override;

    bool Checked() const;
    // Checking one unchecks the others of its parent; a checked one can be
    // unchecked (and none of them is checked then).
    void SetChecked(bool on);
};
