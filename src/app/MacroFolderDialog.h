#pragma once
// The macros of the macro folder for the command interface: every "*.cmf"
// file becomes a command of the category "Macros"; the dialog asks for a
// macro file in the folder and runs it.

#include "gui/CadInterface.h"

#include <QString>
#include <functional>

class TMacroFolderDialog : public TFileListDialog {
public:
    QString MacroDirectory;
    // Runs a macro file; set by the window.
    std::function<void(const QString& path)> RunMacro;

    QStringList Files() const override;
    void Execute() override;
};
