#include "app/RecentFiles.h"

#include "platform/Settings.h"

#include <QFileInfo>

namespace {

QString ValueName(int index) { return QStringLiteral("Recent%1").arg(index + 1); }

QStringList Stored() {
    QStringList files;
    for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
        const QString file = RegReadSetting(ValueName(i), kKeldraSettingsKey);
        if (!file.isEmpty()) files << file;
    }
    return files;
}

void Store(const QStringList& files) {
    for (int i = 0; i < RecentFiles::kMaxFiles; ++i)
        RegWriteSetting(ValueName(i), i < files.size() ? files[i] : QString(), kKeldraSettingsKey);
}

} // namespace

namespace RecentFiles {

QStringList Files() {
    const QStringList stored = Stored();
    QStringList existing;
    for (const QString& file : stored)
        if (QFileInfo(file).isFile() && !existing.contains(file)) existing << file;
    if (existing != stored) Store(existing);
    return existing;
}

void Add(const QString& fileName) {
    if (fileName.isEmpty()) return;
    const QString file = QFileInfo(fileName).absoluteFilePath();
    QStringList files = Stored();
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kMaxFiles) files.removeLast();
    Store(files);
}

QStringList Folders() {
    QStringList folders;
    for (const QString& file : Files()) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    return folders;
}

} // namespace RecentFiles
