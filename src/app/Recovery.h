#pragma once
// After a crash: the recovery files autosave left behind (AutoSave.h) are
// offered at the next start. A recovery file is offered when no running
// program holds it and it is newer than its drawing (an unnamed drawing has
// none); older ones are removed without a question.

#include <QDateTime>
#include <QList>
#include <QString>

class TVexal;

struct TRecoveryFile {
    QString File;    // the recovery drawing (.qld)
    QString Drawing; // the drawing it belongs to; empty for an unnamed one
    QString Name;    // the drawing's name as the window showed it
    QDateTime Saved; // when autosave wrote it
};

namespace Recovery {

// The recovery files left by programs that are no longer running, newest
// first; those older than their drawings are removed on the way.
QList<TRecoveryFile> LeftBehind();

// Removes a recovery file with its sidecar, information and lock files.
void Remove(const TRecoveryFile& file);

// Loads the recovery file into the drawing under the drawing's own name (or
// unnamed), marked as changed; false when it could not be read.
bool Restore(TVexal& drawing, const TRecoveryFile& file);

// Offers every recovery file left behind: "Wiederherstellen" loads the first
// one chosen into the drawing (after the question about the drawing's own
// changes) and writes each further one as a drawing beside its original (or
// into the documents folder) and says where; "Verwerfen" removes it; "Später"
// keeps it for the next start. Returns how many were restored.
int Offer(TVexal& drawing);

} // namespace Recovery
