#include "app/Recovery.h"

#include "app/AutoSave.h"
#include "document/DrawingFile.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace {

QString BaseOf(const QString& file) { return file.left(file.size() - 4); } // without ".qld"

// True while a running program holds the file's lock.
bool HeldByRunningProgram(const QString& file) {
    QLockFile lock(BaseOf(file) + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) return lock.error() == QLockFile::LockFailedError;
    lock.unlock();
    return false;
}

enum class TChoice { Restore, Discard, Later };

TChoice Ask(const TRecoveryFile& file) {
    const QString text =
        QStringLiteral("KELDRA wurde nicht ordnungsgemäß beendet. Von „%1“ gibt es eine automatisch gesicherte "
                       "Fassung vom %2 mit Änderungen, die nicht gespeichert wurden.\n\nWiederherstellen?")
            .arg(QFileInfo(file.Name).fileName(), file.Saved.toString(QStringLiteral("dd.MM.yyyy, hh:mm")));
    const QString caption = QStringLiteral("Wiederherstellen");
    if (dynamic_cast<TQtUiServices*>(&UiServices())) {
        QMessageBox box(QMessageBox::Question, caption, text);
        QPushButton* restore = box.addButton(QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole);
        box.addButton(QStringLiteral("Später"), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        box.exec();
        if (box.clickedButton() == restore) return TChoice::Restore;
        if (box.clickedButton() == discard) return TChoice::Discard;
        return TChoice::Later;
    }
    // Yes restores, No discards, Cancel keeps the file for later.
    switch (UiServices().Question(text, caption, TQuestionButtons::YesNoCancel)) {
    case TAnswer::Yes: return TChoice::Restore;
    case TAnswer::No: return TChoice::Discard;
    default: return TChoice::Later;
    }
}

// A name beside the original (or in the documents folder) that is free.
QString CopyName(const TRecoveryFile& file) {
    QString folder = file.Drawing.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                            : QFileInfo(file.Drawing).absolutePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString stem = QFileInfo(file.Name).completeBaseName();
    QString name = QDir(folder).filePath(stem + QStringLiteral(" (wiederhergestellt).qld"));
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QDir(folder).filePath(stem + QStringLiteral(" (wiederhergestellt %1).qld").arg(n));
    return name;
}

// Copies the recovery drawing with its sidecar to `target`.
bool CopyOut(const TRecoveryFile& file, const QString& target) {
    if (!QFile::copy(file.File, target)) return false;
    const QString pin = DrawingFile::PinFileName(file.File);
    if (QFileInfo::exists(pin) && !QFile::copy(pin, DrawingFile::PinFileName(target))) {
        QFile::remove(target);
        return false;
    }
    return true;
}

} // namespace

namespace Recovery {

QList<TRecoveryFile> LeftBehind() {
    QList<TRecoveryFile> found;
    const QDir folder(TAutoSave::RecoveryFolder());
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.qld")}, QDir::Files)) {
        TRecoveryFile file;
        file.File = info.absoluteFilePath();
        if (HeldByRunningProgram(file.File)) continue;
        const QSettings ini(BaseOf(file.File) + QStringLiteral(".ini"), QSettings::IniFormat);
        file.Drawing = ini.value(QStringLiteral("Drawing")).toString();
        file.Name = ini.value(QStringLiteral("Name"), QStringLiteral("Zeichnung")).toString();
        file.Saved = info.lastModified();
        // A drawing saved after the recovery file holds everything: nothing to offer.
        if (!file.Drawing.isEmpty() && QFileInfo(file.Drawing).isFile() &&
            QFileInfo(file.Drawing).lastModified() >= file.Saved) {
            Remove(file);
            continue;
        }
        found.append(file);
    }
    std::sort(found.begin(), found.end(),
              [](const TRecoveryFile& a, const TRecoveryFile& b) { return a.Saved > b.Saved; });
    return found;
}

void Remove(const TRecoveryFile& file) {
    const QString base = BaseOf(file.File);
    for (const QString& name : {file.File, DrawingFile::PinFileName(file.File), base + QStringLiteral(".ini"),
                                base + QStringLiteral(".lock")})
        QFile::remove(name);
}

bool Restore(TVexal& drawing, const TRecoveryFile& file) {
    if (!drawing.LoadDrawingFile(file.File)) return false;
    // The drawing is the original again, with changes not yet saved there.
    drawing.SetActiveFile(file.Drawing.isEmpty() ? file.Name : file.Drawing);
    drawing.SetUpdated(true);
    return true;
}

int Offer(TVexal& drawing) {
    int restored = 0;
    bool loaded = false;
    for (const TRecoveryFile& file : LeftBehind()) {
        switch (Ask(file)) {
        case TChoice::Later: continue;
        case TChoice::Discard: Remove(file); continue;
        case TChoice::Restore: break;
        }
        if (!loaded) {
            // The window shows one drawing: the first one chosen.
            if (!drawing.AskToSave(false) || !Restore(drawing, file)) continue;
            loaded = true;
            ++restored;
            Remove(file);
            continue;
        }
        const QString target = CopyName(file);
        if (!CopyOut(file, target)) {
            UiServices().MessageBox(
                QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden; die gesicherte Fassung bleibt "
                               "für den nächsten Start erhalten.")
                    .arg(target),
                QStringLiteral("Wiederherstellen"), TMessageKind::Error);
            continue;
        }
        UiServices().MessageBox(QStringLiteral("Die gesicherte Fassung von „%1“ wurde als %2 gespeichert.")
                                    .arg(QFileInfo(file.Name).fileName(), target),
                                QStringLiteral("Wiederherstellen"), TMessageKind::Information);
        ++restored;
        Remove(file);
    }
    return restored;
}

} // namespace Recovery
