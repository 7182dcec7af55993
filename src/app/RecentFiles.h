#pragma once
// The drawings opened or saved last ("Zuletzt geöffnet"), newest first, kept
// in the program's settings as "Recent1" … "Recent8". Files that are gone are
// dropped when the list is read.

#include <QString>
#include <QStringList>

namespace RecentFiles {

constexpr int kMaxFiles = 8;

// The list, newest first, without files that no longer exist (the stored
// list is written back without them).
QStringList Files();
// Puts the file at the top (once); the oldest beyond eight go.
void Add(const QString& fileName);
// The folders of the list, newest first, each once (the file dialogs'
// history).
QStringList Folders();

} // namespace RecentFiles
