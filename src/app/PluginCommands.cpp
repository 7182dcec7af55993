#include "app/PluginCommands.h"

#include "plugins/PluginDialog.h"

void TPluginCommands::Execute() { FPlugins.Execute(FWindow); }

int TPluginCommands::PluginCount() const { return FPlugins.PluginCount(); }

QString TPluginCommands::PluginName(int plugin) const {
    return plugin >= 0 && plugin < FPlugins.PluginCount() ? FPlugins.Entry(plugin).Name : QString();
}

QStringList TPluginCommands::PluginCommands(int plugin) const { return FPlugins.PluginVerbList(plugin); }

void TPluginCommands::ExecutePluginCommand(int plugin, int command) { FPlugins.ExecuteVerb(plugin, command); }
