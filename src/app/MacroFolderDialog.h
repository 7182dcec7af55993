#pragma once
// The macro manager as the command interface sees it: the "*.cmf" files of
// the macro folder become the commands of the category "Macros" (each runs
// its file through command 119), and Tools → "Macromanager" opens the
// macro editor.

#include "gui/CadInterface.h"

#include <QString>

class TVXMacroDialog;

class TMacroFolderDialog : public TFileListDialog {
public:
    explicit TMacroFolderDialog(TVXMacroDialog& macros) : FMacros(macros) {}

    TVXMacroDialog& Macros() const { return FMacros; }
    QString MacroDirectory() const;

    QStringList Files() const override;
    void Execute() override;

private:
    TVXMacroDialog& FMacros;
};

// Macro text of a macro file for the engine (UTF-8, or Windows-1252 when it
// is no UTF-8); false with the reason in `error` when it cannot be read.
bool ReadMacroFile(const QString& path, QString& text, QString& error);
