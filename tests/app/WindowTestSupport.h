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
