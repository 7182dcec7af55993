#pragma once
// Helpers of the window tests on a real X server.

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

// Lets the event loop run until `done` or the time is up.
inline void WaitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

#include <QList>
#include <QObject>

// The descendants of `root` of a widget class of ours. Our bar controls
// carry no meta-object of their own, so findChildren would take any object
// of their Qt base class for them: the type is checked with dynamic_cast.
template <class T> QList<T*> ChildrenOfType(const QObject& root) {
    QList<T*> found;
    for (QObject* child : root.findChildren<QObject*>())
        if (T* typed = dynamic_cast<T*>(child)) found.append(typed);
    return found;
}

template <class T> T* ChildOfType(const QObject& root) {
    const QList<T*> found = ChildrenOfType<T>(root);
    return found.isEmpty() ? nullptr : found.front();
}

#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

// A key typed into the focused widget the way the window system delivers it:
// through the window, so that the shortcut override comes first and then the
// shortcut map, as for real key presses. `text` is what the key types.
inline void TypeKey(QKeyCombination combination, const QString& text = QString()) {
    QWidget* target = QApplication::focusWidget();
    if (!target || !target->window()->windowHandle()) return;
    QWindow* window = target->window()->windowHandle();
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), text);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers(), text);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
    QApplication::processEvents();
}

// Types a text character by character into the focused widget.
inline void TypeText(const QString& text) {
    for (const QChar c : text) {
        const int key = c.unicode() < 128 && c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                        : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                                      : c.unicode();
        TypeKey(QKeyCombination(static_cast<Qt::Key>(key)), QString(c));
    }
}

#include <QFile>
#include <QTemporaryDir>
#include "document/DrawingFile.h"

#ifndef KELDRA_SAMPLES
#define KELDRA_SAMPLES ""
#endif

// A copy of the sample floor plan (with its sidecar) named `name` in `dir`.
inline QString CopyOfFloorPlan(const QTemporaryDir& dir, const QString& name) {
    const QString sample = QStringLiteral(KELDRA_SAMPLES "/grundriss.qld");
    const QString path = dir.filePath(name);
    QFile::copy(sample, path);
    QFile::copy(DrawingFile::PinFileName(sample), DrawingFile::PinFileName(path));
    return path;
}

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

// With KELDRA_SCREENSHOT_DIR set, the screen as it stands goes to NAME.png
// there, to be looked at.
inline void SaveScreenshot(const char* name) {
    const QString folder = qEnvironmentVariable("KELDRA_SCREENSHOT_DIR");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen()) return;
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"));
}

#include "platform/UiServices.h"
#include <functional>

// Scripted answers that also look at something when a question is asked
// (what the program has written before it asks).
class TQuestionWatch : public TScriptedUiServices {
public:
    std::function<bool()> Written;
    bool WrittenAtQuestion = false;
    TAnswer Question(const QString& text, const QString& caption, TQuestionButtons buttons) override {
        WrittenAtQuestion = Written && Written();
        return TScriptedUiServices::Question(text, caption, buttons);
    }
};
