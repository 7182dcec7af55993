#pragma once
// The shape library on disk: block files (".qlb") in one block folder, grouped
// by library files (".qll", one block name per line, CR LF, sorted). A
// library's name is its file name without the extension; an entry names the
// block file folder + entry + ".qlb".
//
// Folders are given with their trailing separator ("/home/u/blocks/").

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace BlockLibrary {

// The last entry of the library box: every block of the folder.
inline const QString kAllLibraries = QStringLiteral("Alle Bibliotheken");
// Largest library file read.
inline constexpr qint64 kMaxLibrarySize = 16 * 1024 * 1024;

// The libraries of the folder, sorted ignoring case; none for a missing folder.
QStringList LibraryNames(const QString& folder);
// The full paths of the folder's block files, in the file system's order.
QStringList BlockFiles(const QString& folder);
// The names of the folder's block files, in the file system's order.
QStringList BlockNames(const QString& folder);

// Sorted ignoring case; names equal but for case keep a fixed order.
void SortNames(QStringList& names);

// A library file's names (lines without their ends, empty lines skipped).
// UTF-8 when the bytes are sound UTF-8, else Windows-1252.
QStringList DecodeLibrary(const QByteArray& bytes);
// The file's bytes: each name followed by CR LF; Windows-1252 when every name
// fits, else UTF-8.
QByteArray EncodeLibrary(const QStringList& names);
// False with a German message when the file cannot be read or is too large.
bool ReadLibrary(const QString& fileName, QStringList& names, QString& error);
bool WriteLibrary(const QString& fileName, const QStringList& names, QString& error);

// Whole days since 30 December 1899 of the local date and time.
int DayCount(const QDateTime& when);
// The name an entry gets in a list: for each entry equal to the name, in
// list order, the day count is appended to the name.
QString EntryName(const QStringList& list, QString name, int dayCount);

// The block file of an entry, or empty when the entry would name a file
// outside the folder (separators, "..", control characters) or is empty.
QString BlockFileOf(const QString& folder, const QString& entry);
// A library file of the folder, or empty for a name that is no plain file
// name or is the "all blocks" entry.
QString LibraryFileOf(const QString& folder, const QString& library);

} // namespace BlockLibrary
