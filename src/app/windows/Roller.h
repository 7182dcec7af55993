#pragma once
// TVXRoller: the roll-up button of a tool window's caption. Clicking it rolls
// the window up to its caption (plus RemainHeight pixels); clicking again
// rolls it down. Rolling up clips the window to its top H pixels with a mask,
// H = caption height + frame + RemainHeight + 3 (the metrics of TToolWindow);
// rolling down removes the mask.
//
// The roller belongs to its window (a Qt child of it) and attaches at
// construction. A window that is a TToolWindow gets the button in its
// caption; any other window has no button and rolls only when Roller is set.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class TRollerButton;

enum TRollerMode { mdRollDown = 0, mdRollUp = 1 };

class TVXRoller : public QObject {
public:
    // Raises EError "Class of the owner is not a TForm!" unless owner is a window.
    explicit TVXRoller(QWidget* owner);
    ~TVXRoller() override;

    // The button reacts to clicks and is drawn normally; false draws it
    // embossed and it does nothing.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Extra pixels of the window below the caption that stay visible when rolled up.
    int RemainHeight() const { return FRemainHeight; }
    void SetRemainHeight(int value);
    // The window is rolled up. Setting it does nothing while not Enabled or
    // when the value is unchanged; otherwise the window rolls and OnRoller fires.
    bool Roller() const { return FRoller; }
    void SetRoller(bool value);
    // The button is shown and takes clicks.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // Fired after each change of Roller.
    std::function<void(QObject* sender, TRollerMode mode)> OnRoller;

    // The height the window keeps when rolled up.
    int RolledHeight() const;
    QWidget* Owner() const { return FOwner; }
    // The caption's button; none for a window that is no tool window.
    TRollerButton* Button() const { return FButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach(QWidget& owner);
    void Detach();
    void ApplyMask();
    void UpdateButton();

    QPointer<QWidget> FOwner;
    QPointer<TRollerButton> FButton;
    bool FEnabled = false;
    int FRemainHeight = 0;
    bool FRoller = false;
    bool FVisible = true;
    bool FDetached = true;
};
