#include "app/AutoSave.h"

#include "document/DrawingFile.h"
#include "document/Vexal.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kMinutesSetting = QStringLiteral("AutoSaveMinutes");
constexpr int kMaxMinutes = 24 * 60;
} // namespace

int TAutoSave::StoredMinutes() {
    const int minutes = RegReadInteger(kMinutesSetting, kDefaultMinutes, kKeldraSettingsKey);
    return minutes < 0 || minutes > kMaxMinutes ? kDefaultMinutes : minutes;
}

void TAutoSave::StoreMinutes(int minutes) { RegWriteInteger(kMinutesSetting, minutes, kKeldraSettingsKey); }

QString TAutoSave::RecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

TAutoSave::TAutoSave(TVexal& drawing, QObject* parent) : QObject(parent), FDrawing(drawing) {
    QDir().mkpath(RecoveryFolder());
    // Unique per run and per window: the start time, the process and a count.
    static int windows = 0;
    FBase = QDir(RecoveryFolder())
                .filePath(QStringLiteral("%1-%2-%3")
                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")))
                              .arg(QCoreApplication::applicationPid())
                              .arg(++windows));
    // Held while the program runs, so that a second program running beside
    // this one never offers this run's files; a crash leaves it stale.
    FLock = std::make_unique<QLockFile>(FBase + QStringLiteral(".lock"));
    FLock->setStaleLockTime(0);
    FLock->tryLock(0);
    FTimer.setSingleShot(false);
    connect(&FTimer, &QTimer::timeout, this, [this] { SaveNow(); });
    SetMinutes(StoredMinutes());
}

TAutoSave::~TAutoSave() {
    Discard();
    FLock->unlock();
}

void TAutoSave::SetMinutes(int minutes) {
    FMinutes = std::clamp(minutes, 0, kMaxMinutes);
    if (FMinutes == 0)
        FTimer.stop();
    else
        SetIntervalMs(FMinutes * 60 * 1000);
}

void TAutoSave::SetIntervalMs(int milliseconds) {
    if (milliseconds <= 0) {
        FTimer.stop();
        return;
    }
    FTimer.start(milliseconds);
}

bool TAutoSave::SaveNow() {
    if (!FDrawing.Updated()) {
        // Saved, or nothing changed since: nothing to recover.
        Discard();
        return true;
    }
    QString error;
    if (!FDrawing.WriteCopyTo(RecoveryFile(), error)) {
        // Told once per kind of failure, not every few minutes.
        if (error != FLastError && OnError)
            OnError(QStringLiteral("Automatisches Speichern fehlgeschlagen: %1").arg(error));
        FLastError = error;
        return false;
    }
    FLastError.clear();
    QSettings info(FBase + QStringLiteral(".ini"), QSettings::IniFormat);
    info.setValue(QStringLiteral("Drawing"), FDrawing.IsUnNamed() ? QString() : FDrawing.ActiveFile());
    info.setValue(QStringLiteral("Name"), FDrawing.ActiveFile());
    info.setValue(QStringLiteral("Saved"), QDateTime::currentDateTime().toString(Qt::ISODate));
    info.sync();
    return info.status() == QSettings::NoError;
}

void TAutoSave::Discard() {
    for (const QString& file : {RecoveryFile(), DrawingFile::PinFileName(RecoveryFile()), FBase + QStringLiteral(".ini")})
        QFile::remove(file);
}
