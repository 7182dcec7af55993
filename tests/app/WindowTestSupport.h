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
