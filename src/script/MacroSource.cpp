#include "script/MacroSource.h"

#include "platform/Cp1252.h"

#include <QDir>
#include <QStringDecoder>

std::string MacroSourceFromBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return bytes.toStdString();
    return Cp1252::Encode(text);
}

namespace {
std::string& CurrentMacroFolder() {
    static std::string folder; // UTF-8
    return folder;
}
} // namespace

namespace MacroFolder {

QString Current() { return QString::fromStdString(CurrentMacroFolder()); }

TScope::TScope(const QString& folder) : FPrevious(CurrentMacroFolder()) { CurrentMacroFolder() = folder.toStdString(); }

TScope::~TScope() { CurrentMacroFolder() = FPrevious; }

QString PathOf(const std::string& fileName) {
    const QString name = Cp1252::Decode(fileName);
    if (name.isEmpty() || QDir::isAbsolutePath(name) || CurrentMacroFolder().empty()) return name;
    return QDir(Current()).filePath(name);
}

} // namespace MacroFolder
