#pragma once
// The application object of a fuzz target that needs widgets, fonts or the
// clipboard: made on first use (offscreen unless a platform is chosen) and
// kept for the whole run.

#include <QApplication>
#include <string>

inline QApplication& FuzzApplication(const char* programName) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static QApplication app(argc, argv);
    return app;
}
