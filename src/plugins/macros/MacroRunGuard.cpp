/*
 * Keeps the program responsive while a macro runs. The constructor installs an application-wide
 * event filter, the engine calls Poll while it works, and the destructor removes the filter and
 * takes the cancel button away. Poll runs the event loop at most every 10 ms and, after the given
 * delay, puts a cancel button into the main window's status bar. The filter lets paint and
 * window-system events through and swallows user input not aimed at the button. Esc, the button
 * and a user's close request all set the shared cancel flag.
 */
#include "plugins/macros/MacroRunGuard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

namespace {
// Events come through at most this often (milliseconds) while a macro runs.
constexpr qint64 kMacroPollInterval = 10;
} // namespace

TMacroRunGuard::TMacroRunGuard(std::atomic<bool>& cancel, QWidget* window, int buttonDelayMs)
    : FCancel(cancel), FWindow(qobject_cast<QMainWindow*>(window)), FButtonDelay(buttonDelayMs) {
    // Both timers start together: the first Poll lets events through only after 10 ms, and the
    // button appears once buttonDelayMs have passed since construction.
    FStarted.start();
    FLastPoll.start();
    qApp->installEventFilter(this);
}

TMacroRunGuard::~TMacroRunGuard() {
    qApp->removeEventFilter(this);
    // FBar is set only once the button was shown; a status bar that was hidden before is hidden
    // again.
    if (FBar) {
        if (FButton) FBar->removeWidget(FButton);
        FBar->clearMessage();
        if (!FBarWasShown) FBar->hide();
    }
    // The QPointer is null if the status bar was deleted along with the button, and delete then
    // does nothing.
    delete FButton.data();
}

void TMacroRunGuard::Poll() {
    // The throttle keeps a tight engine loop from spending its time in processEvents.
    if (FLastPoll.elapsed() < kMacroPollInterval) return;
    if (!FButton && FStarted.elapsed() >= FButtonDelay) ShowButton();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FLastPoll.restart();
}

void TMacroRunGuard::ShowButton() {
    if (!FWindow) return;
    // statusBar() would create a missing status bar, so the existing one is looked up first to
    // record whether it was visible.
    const auto* existing = FWindow->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    FBarWasShown = existing && existing->isVisible();
    FBar = FWindow->statusBar();
    FButton = new QPushButton(QStringLiteral("Makro abbrechen"), FBar);
    FButton->setObjectName(QStringLiteral("btnCancelMacro"));
    FButton->setToolTip(QStringLiteral("Bricht das laufende Makro ab (Esc)"));
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QPushButton::clicked, this, [this] { FCancel = true; });
    FBar->addPermanentWidget(FButton);
    FBar->showMessage(QStringLiteral("Ein Makro läuft …"));
    FButton->show();
    FBar->show();
}

bool TMacroRunGuard::ForTheButton(QObject* watched) const {
    const auto* widget = qobject_cast<QWidget*>(watched);
    return FButton && widget && (widget == FButton || FButton->isAncestorOf(widget));
}

bool TMacroRunGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // Esc is caught both as a key press and as a shortcut override, so it cancels the macro
        // whichever of the two arrives first.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            FCancel = true;
            event->accept(); // no shortcut of Esc either
            return true;
        }
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    // Shortcut events are dropped outright, so no action fires while the macro runs.
    case QEvent::Shortcut:
        return true;
    case QEvent::Close:
        // Closes made by the program pass; a user's close request cancels the macro and is
        // ignored, so the window stays open.
        if (!event->spontaneous()) return false;
        FCancel = true;
        event->ignore();
        return true;
    default:
        return false;
    }
    // Input. The window system's events pass on to the widget under the
    // mouse or with the focus; that one decides.
    if (!watched->isWidgetType() || ForTheButton(watched)) return false;
    // Accepted: a shortcut override keeps the key from every shortcut, and
    // input goes no further up to the parents.
    event->accept();
    return true;
}
