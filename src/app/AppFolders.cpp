#include "app/AppFolders.h"

#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString WithSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

bool WritableFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

} // namespace

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("KELDRA_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return WithSlash(QDir(home).absolutePath());
    }
    const QString program = QCoreApplication::applicationDirPath();
    if (!program.isEmpty() && WritableFolder(program)) return WithSlash(program);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return WithSlash(data);
}

TAppFolders ResolveAppFolders(const QString& programFolder) {
    TAppFolders folders;
    const struct {
        const char* Setting;
        const char* Folder;
        QString TAppFolders::*Field;
    } rows[] = {{"PlgDir", "plugins", &TAppFolders::Plugins},
                {"MacroDir", "macros", &TAppFolders::Macros},
                {"BlockDir", "blocks", &TAppFolders::Blocks}};
    for (const auto& row : rows) {
        const QString name = QString::fromLatin1(row.Setting);
        QString value = RegReadSetting(name, kKeldraSettingsKey);
        if (value.isEmpty()) {
            value = programFolder + QString::fromLatin1(row.Folder);
            QDir().mkpath(value);
            if (!RegWriteSetting(name, value, kKeldraSettingsKey)) folders.SettingsUnwritable = true;
        }
        folders.*row.Field = value;
    }
    return folders;
}
