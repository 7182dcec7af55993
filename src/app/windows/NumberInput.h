#pragma once
// TfrmInput: the window that asks for one number, and the two functions the
// drawing control asks through (grid size, margins, page size, map scale).
//
// The float window shows the value with 3 decimals and the locale's decimal
// separator and takes "," as well as "."; the keys it takes are digits,
// backspace, Enter, Escape, "-" and one separator. "&OK" with a blank text
// counts as "&Cancel"; a text that does not convert gives 0.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmInput : public QDialog {
public:
    explicit TfrmInput(QWidget* parent = nullptr);

    void SetupFloat(const QString& caption, const QString& prompt, double value);
    void SetupInteger(const QString& caption, const QString& prompt, int value);
    // The value of the text (0 when it does not convert).
    double FloatValue() const;
    int IntegerValue() const;

    QLabel* Prompt() const { return FPrompt; }
    QLineEdit* Edit() const { return FEdit; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Setup(const QString& caption, const QString& prompt, const QString& text, bool isFloat);
    // Whether the key's character may be typed into the current text.
    bool KeyAllowed(QChar ch) const;

    QLabel* FPrompt;
    QLineEdit* FEdit;
    QPushButton* FOk;
    QPushButton* FCancel;
    bool FIsFloat = true;
};

// Asks for a number; true only when the user confirmed a value different
// from `value`. `value` changes only on confirmation.
bool InputFloatValue(const QString& caption, const QString& prompt, double& value);
bool InputIntegerValue(const QString& caption, const QString& prompt, int& value);

// The same windows under the rule of the program's prompts: true whenever the
// user confirmed, whether or not the value changed.
bool RunFloatInput(const QString& caption, const QString& prompt, double& value);
bool RunIntegerInput(const QString& caption, const QString& prompt, int& value);

// Makes the program's Qt dialog services ask numbers through TfrmInput.
void InstallNumberPrompts();
