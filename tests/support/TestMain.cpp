// Test entry point: a QApplication exists for every test, so fonts, images,
// the clipboard and the user-interface services behave as in the program.
// Each test process gets a program folder and a configuration folder of its
// own, so that the layout file, the folders and the settings one test writes
// never reach another running beside it.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    if (home.isValid()) {
        if (!qEnvironmentVariableIsSet("KELDRA_HOME"))
            qputenv("KELDRA_HOME", QFile::encodeName(home.filePath(QStringLiteral("program"))));
        if (qEnvironmentVariableIsSet("KELDRA_TEST_OWN_CONFIG") || !qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Keldra");
    QApplication::setApplicationName("KeldraTests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
