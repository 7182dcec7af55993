#pragma once
// What keeps the program usable while a macro runs from the window: the
// engine's polls let the window repaint and follow the window manager,
// while the user's input reaches nothing but the button "Makro abbrechen"
// (shown in the main window's status bar once the run takes a moment) and
// Esc, which cancel the macro. Closing a window cancels the macro too and
// is refused meanwhile.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <atomic>

class QMainWindow;
class QPushButton;
class QStatusBar;
class QWidget;

class TMacroRunGuard : public QObject {
public:
    // `window`: the window that shows the cancel button (a main window), or
    // null for none.
    TMacroRunGuard(std::atomic<bool>& cancel, QWidget* window, int buttonDelayMs);
    ~TMacroRunGuard() override;
    TMacroRunGuard(const TMacroRunGuard&) = delete;
    TMacroRunGuard& operator=(const TMacroRunGuard&) = delete;

    // Called by the engine while it runs: lets pending events through.
    void Poll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowButton();
    bool ForTheButton(QObject* watched) const;

    std::atomic<bool>& FCancel;
    QPointer<QMainWindow> FWindow;
    QPointer<QStatusBar> FBar;
    QPointer<QPushButton> FButton;
    bool FBarWasShown = false;
    int FButtonDelay;
    QElapsedTimer FStarted;
    QElapsedTimer FLastPoll;
};
