#include "app/SampleMacros.h"

#include <QDir>
#include <QFile>

namespace {
const QString& SampleMacroResources() {
    static const QString folder = QStringLiteral(":/keldra/macros");
    return folder;
}
} // namespace

QStringList SampleMacroNames() {
    return QDir(SampleMacroResources()).entryList({QStringLiteral("*.cmf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

namespace {
// The forms and form scripts some samples show, copied with them.
QStringList SampleCompanionNames() {
    return QDir(SampleMacroResources()).entryList({QStringLiteral("*.frm"), QStringLiteral("*.pas")}, QDir::Files,
                                                  QDir::Name | QDir::IgnoreCase);
}
} // namespace

int InstallSampleMacros(const QString& folder) {
    const QDir target(folder);
    if (folder.isEmpty() || !target.exists() ||
        !target.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return 0;
    int written = 0;
    for (const QString& name : SampleMacroNames() + SampleCompanionNames()) {
        QFile sample(QDir(SampleMacroResources()).filePath(name));
        if (!sample.open(QIODevice::ReadOnly)) continue;
        // Written anew rather than copied: a copy would keep the resource's
        // read-only permissions.
        QFile copy(target.filePath(name));
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
        const QByteArray bytes = sample.readAll();
        if (copy.write(bytes) == bytes.size() && name.endsWith(QLatin1String(".cmf"), Qt::CaseInsensitive)) ++written;
    }
    return written;
}
