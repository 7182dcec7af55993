#pragma once
// Folders of a test's own for everything the source manager reads and
// writes: its temporary folder (identity counter, log), its configuration
// (acqmgr.ini) and its source root holding the given sources (copied). Set
// before the manager is loaded, put back afterwards.

#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TScanTestPlaces {
public:
    explicit TScanTestPlaces(const QStringList& sources = {}) {
        for (const char* folder : {"tmp", "config", "sources"}) QDir(FDir.path()).mkpath(QString::fromLatin1(folder));
        for (const QString& source : sources)
            QFile::copy(source, QDir(Folder(QStringLiteral("sources"))).filePath(QFileInfo(source).fileName()));
        FTmp = std::make_unique<TScopedEnv>("TMPDIR", QFile::encodeName(Folder(QStringLiteral("tmp"))));
        FConfig = std::make_unique<TScopedEnv>("XDG_CONFIG_HOME", QFile::encodeName(Folder(QStringLiteral("config"))));
        FRoot = std::make_unique<TScopedEnv>("ACQMGR_SOURCE_ROOT", QFile::encodeName(Folder(QStringLiteral("sources"))));
    }
    // A folder inside the test's own.
    QString Folder(const QString& name) const { return FDir.filePath(name); }
    bool Valid() const { return FDir.isValid(); }

private:
    QTemporaryDir FDir;
    std::unique_ptr<TScopedEnv> FTmp, FConfig, FRoot;
};
