// Test entry point: a QApplication exists for every test, so fonts, images,
// the clipboard and the user-interface services behave as in the program.
// Programs built with KELDRA_TEST_WITHOUT_WIDGETS get a QGuiApplication
// only: any widget they create aborts the process.
// Each test process gets folders of its own, whatever the caller's
// environment: the program folder (KELDRA_HOME), the home folder and the
// configuration, data, cache and state folders. The layout file, the folders
// and the settings one test writes never reach another test running beside
// it, nor the configuration of the user who runs the tests. Programs the
// tests start (quellin in batch mode, a second test process) inherit them;
// a test process started by a test with KELDRA_TEST_INHERIT_FOLDERS=1 keeps
// its parent's folders (a program run that is killed, and the next one).
#include <QApplication>
#include <QGuiApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir own;
    if (!own.isValid()) {
        std::fprintf(stderr, "Kein temporärer Ordner für die Tests: %s\n", qPrintable(own.errorString()));
        return 1;
    }
    const struct {
        const char* Variable;
        const char* Folder;
    } folders[] = {{"KELDRA_HOME", "program"},     {"HOME", "home"},
                   {"XDG_CONFIG_HOME", "config"},  {"XDG_DATA_HOME", "data"},
                   {"XDG_CACHE_HOME", "cache"},    {"XDG_STATE_HOME", "state"}};
    const bool inherit = qgetenv("KELDRA_TEST_INHERIT_FOLDERS") == "1";
    for (const auto& folder : folders) {
        if (inherit && !qgetenv(folder.Variable).isEmpty()) continue;
        const QString path = own.filePath(QString::fromLatin1(folder.Folder));
        QDir().mkpath(path);
        qputenv(folder.Variable, QFile::encodeName(path));
    }
#ifdef KELDRA_TEST_WITHOUT_WIDGETS
    QGuiApplication app(argc, argv);
#else
    QApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName("Keldra");
    QCoreApplication::setApplicationName("KeldraTests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
