#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallGermanQtTexts(QCoreApplication& application) {
    // The translator lives as long as the application it serves.
    static const char* const kName = "keldraQtGerman";
    if (application.findChild<QTranslator*>(QString::fromLatin1(kName))) return true;
    auto* translator = new QTranslator(&application);
    translator->setObjectName(QString::fromLatin1(kName));
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
