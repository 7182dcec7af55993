#pragma once
// The loaded plug-ins as the command interface sees them: "Tools →
// Pluginmanager" opens the manager, each plug-in's verbs are its commands.

#include "gui/CadInterface.h"

class QWidget;
class TVXPluginDlg;

class TPluginCommands : public TPluginDialog {
public:
    TPluginCommands(TVXPluginDlg& plugins, QWidget* window) : FPlugins(plugins), FWindow(window) {}
    void Execute() override;
    int PluginCount() const override;
    QString PluginName(int plugin) const override;
    QStringList PluginCommands(int plugin) const override;
    void ExecutePluginCommand(int plugin, int command) override;

private:
    TVXPluginDlg& FPlugins;
    QWidget* FWindow;
};
