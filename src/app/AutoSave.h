#pragma once
// Autosave: while the drawing has unsaved changes it is written every few
// minutes to a recovery file of this run in the user's data folder
// (…/recovery/<time>-<process>.qld with its sidecar, an ".ini" naming the
// drawing, and a lock file held while the program runs). Saving the drawing,
// or a normal end of the program, removes the run's recovery files; after a
// crash they stay for the next start to offer (Recovery.h).

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QLockFile;
class TVexal;

class TAutoSave : public QObject {
public:
    // Minutes between two writes: the setting "AutoSaveMinutes" (default 5,
    // 0 = off).
    static constexpr int kDefaultMinutes = 5;
    static int StoredMinutes();
    static void StoreMinutes(int minutes);
    // The folder of all recovery files.
    static QString RecoveryFolder();

    TAutoSave(TVexal& drawing, QObject* parent = nullptr);
    ~TAutoSave() override;

    // 0 switches autosave off.
    void SetMinutes(int minutes);
    int Minutes() const { return FMinutes; }
    // The timer's interval itself (tests).
    void SetIntervalMs(int milliseconds);

    // Writes the recovery file now when the drawing has unsaved changes, and
    // removes it when it has none; false when writing failed (the message
    // goes to OnError).
    bool SaveNow();
    // Removes this run's recovery files.
    void Discard();
    // This run's recovery drawing file (it exists only while it holds
    // unsaved changes).
    QString RecoveryFile() const { return FBase + QStringLiteral(".qld"); }
    std::function<void(const QString& message)> OnError;

private:
    TVexal& FDrawing;
    QTimer FTimer;
    int FMinutes = 0;
    QString FBase;
    std::unique_ptr<QLockFile> FLock;
    QString FLastError;
};
