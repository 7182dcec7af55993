// Library files and the folder of block files.

#include "app/windows/BlockLibrary.h"

#include "document/BlockFile.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace BlockLibrary {

namespace {

QString WithoutExtension(const QString& fileName) {
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

QStringList FilesOf(const QString& folder, const QString& mask) {
    if (folder.isEmpty()) return {};
    const QDir dir(folder);
    if (!dir.exists()) return {};
    return dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Unsorted);
}

} // namespace

void SortNames(QStringList& names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

QStringList LibraryNames(const QString& folder) {
    QStringList names;
    for (const QString& file : FilesOf(folder, QStringLiteral("*.qll"))) names << WithoutExtension(file);
    SortNames(names);
    return names;
}

QStringList BlockFiles(const QString& folder) {
    QStringList files;
    for (const QString& file : FilesOf(folder, QStringLiteral("*.qlb"))) files << folder + file;
    return files;
}

QStringList BlockNames(const QString& folder) {
    QStringList names;
    for (const QString& file : FilesOf(folder, QStringLiteral("*.qlb"))) names << WithoutExtension(file);
    return names;
}

QStringList DecodeLibrary(const QByteArray& bytes) {
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    // The mark is removed above; a second one is part of the first name.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (utf8.hasError()) text = Cp1252::Decode(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    QStringList names;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.isEmpty()) names << line;
    }
    return names;
}

QByteArray EncodeLibrary(const QStringList& names) {
    QString text;
    for (const QString& name : names) text += name + QStringLiteral("\r\n");
    const QByteArray bom("\xEF\xBB\xBF");
    if (Cp1252::CanEncode(text)) {
        const std::string bytes = Cp1252::Encode(text);
        const QByteArray encoded(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // Windows-1252 text that begins like a byte order mark would lose
        // those characters on reading: such a file is written as UTF-8.
        if (!encoded.startsWith(bom)) return encoded;
    }
    // UTF-8 always with its mark, so that a name that begins with one keeps it.
    return bom + text.toUtf8();
}

bool ReadLibrary(const QString& fileName, QStringList& names, QString& error) {
    names.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Die Bibliothek \"%1\" kann nicht geöffnet werden.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    if (file.size() > kMaxLibrarySize) {
        error = QStringLiteral("Die Bibliothek \"%1\" ist zu groß.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    names = DecodeLibrary(file.readAll());
    return true;
}

bool WriteLibrary(const QString& fileName, const QStringList& names, QString& error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(EncodeLibrary(names)) < 0 || !file.commit()) {
        error = QStringLiteral("Die Bibliothek \"%1\" kann nicht gespeichert werden.")
                    .arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    return true;
}

int DayCount(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(local.date())) +
                        local.time().msecsSinceStartOfDay() / 86400000.0;
    return static_cast<int>(std::trunc(days));
}

QString EntryName(const QStringList& list, QString name, int dayCount) {
    for (const QString& entry : list)
        if (entry == name) name += QString::number(dayCount);
    return name;
}

QString BlockFileOf(const QString& folder, const QString& entry) {
    if (folder.isEmpty() || !BlockFile::IsValidBlockName(entry)) return {};
    return folder + entry + QStringLiteral(".qlb");
}

QString LibraryFileOf(const QString& folder, const QString& library) {
    if (folder.isEmpty() || library == kAllLibraries || !BlockFile::IsValidBlockName(library)) return {};
    return folder + library + QStringLiteral(".qll");
}

} // namespace BlockLibrary
