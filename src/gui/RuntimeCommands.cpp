// Commands made at run time for macro files, block files and plug-ins. Each
// reuses a command of the same caption, so placements read from a layout
// file stay where they are.
#include "gui/CadInterface.h"

#include "document/Vexal.h"

#include <QFileInfo>

void TCadInterface::AddMacroCommands() {
    if (!MacroDialog) return;
    for (const QString& path : MacroDialog->Files()) {
        const QString caption = QFileInfo(path).fileName();
        auto* command = dynamic_cast<TVXFileNameCommand*>(FindCommand(caption));
        if (!FindCommand(caption))
            command = New<TVXFileNameCommand>(caption, 119, CommandGlyph(10, 8), CommandCategory::Macros);
        // A command of another class with the caption keeps its own meaning.
        if (command) command->FileName = path;
    }
}

void TCadInterface::AddBlockCommands() {
    if (!BlockDialog) return;
    for (const QString& path : BlockDialog->Files()) {
        const QString caption = QFileInfo(path).fileName();
        auto* command = dynamic_cast<TToolCommand*>(FindCommand(caption));
        if (!FindCommand(caption))
            command = New<TToolCommand>(caption, kToolChannel, CommandGlyph(6, 7), CommandCategory::Bibliotheken);
        if (command) {
            command->ToolKind = ToolKind::BlockFile;
            command->ToolClass = path;
        }
    }
}

void TCadInterface::AddPluginCommands() {
    if (!PluginDialog) return;
    const int count = PluginDialog->PluginCount();
    QStringList names;
    for (int k = 0; k < count; ++k) names.append(PluginDialog->PluginName(k));

    // The lists of plug-ins that are no longer loaded go with their commands.
    for (bool removed = true; removed;) {
        removed = false;
        for (const auto& command : FCommands) {
            auto* list = dynamic_cast<TCommandList*>(command.get());
            if (!list || list->CommandID != 180 || names.contains(list->Caption)) continue;
            const std::vector<TVexalCommand*> members = list->Commands;
            DeleteCommand(list);
            for (TVexalCommand* member : members)
                if (member != list) DeleteCommand(member);
            removed = true;
            break;
        }
    }

    for (int k = 0; k < count; ++k) {
        const QString& name = names.at(k);
        const QStringList verbs = PluginDialog->PluginCommands(k);
        auto* list = dynamic_cast<TCommandList*>(FindCommand(name));
        if (list) {
            const std::vector<TVexalCommand*> members = list->Commands;
            for (TVexalCommand* member : members)
                if (!verbs.contains(member->Caption)) DeleteCommand(member);
        } else {
            list = New<TCommandList>(name, 180, QImage(), CommandCategory::Plugins);
        }
        list->Tag = 0;
        for (int i = 0; i < verbs.size(); ++i) {
            TVexalCommand* command = FindCommand(verbs.at(i));
            if (!command) {
                command = NewCommand(verbs.at(i), 171, CommandGlyph(10, 8), CommandCategory::Plugins);
                AddToList(list, command, false);
            }
            command->Tag = 1001 + 1000 * k + i;
        }
    }
}
