#include "app/MacroFolderDialog.h"

#include "platform/Cp1252.h"
#include "plugins/macros/MacroDialog.h"
#include "script/MacroSource.h"

#include <QFile>

QString TMacroFolderDialog::MacroDirectory() const { return FMacros.MacroDirectory(); }

QStringList TMacroFolderDialog::Files() const {
    QStringList files;
    FMacros.ListMacros(files);
    return files;
}

void TMacroFolderDialog::Execute() { FMacros.Execute(); }

bool ReadMacroFile(const QString& path, QString& text, QString& error) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    text = Cp1252::Decode(MacroSourceFromBytes(bytes));
    return true;
}
