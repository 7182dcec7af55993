#pragma once
// The application object of a fuzz target: made on first use (offscreen
// unless a platform is chosen) and kept for the whole run. Targets that
// need fonts, pictures or the clipboard but no widget take the plain one.

#include <QApplication>
#include <QGuiApplication>
#include <string>

inline QGuiApplication& FuzzGuiApplication(const char* programName) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

inline QApplication& FuzzApplication(const char* programName) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static QApplication app(argc, argv);
    return app;
}
