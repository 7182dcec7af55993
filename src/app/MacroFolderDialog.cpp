#include "app/MacroFolderDialog.h"

#include "platform/UiServices.h"

#include <QDir>

QStringList TMacroFolderDialog::Files() const {
    QStringList files;
    if (MacroDirectory.isEmpty()) return files;
    const QDir dir(MacroDirectory);
    for (const QString& name : dir.entryList({QStringLiteral("*.cmf")}, QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

void TMacroFolderDialog::Execute() {
    if (MacroDirectory.isEmpty()) {
        UiServices().MessageBox(QStringLiteral("Macro directory is not specified"), QStringLiteral("Makro"),
                                TMessageKind::Error);
        return;
    }
    const QString path = UiServices().OpenFileName(
        QStringLiteral("Makro ausführen"), QStringLiteral("Makros (*.cmf);;Alle Dateien (*)"), MacroDirectory);
    if (!path.isEmpty() && RunMacro) RunMacro(path);
}
