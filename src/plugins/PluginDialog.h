#pragma once
// The plug-ins of a folder: shared objects (*.pce, then *.so, each in name
// order, regular files of the folder itself) loaded with dlopen, asked for
// their name, information and verbs, and run against the bound drawing. A
// file that is no plug-in keeps its entry with the reason and loads nothing.
// The manager window "Plugin Manager" shows them.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TVexal;
class TPluginManager;

struct TPluginEntry {
    QString File;  // full path
    QString Name;  // the file name without its extension
    void* Library = nullptr; // null when the file could not be loaded
    QString Error; // why it is not loaded (German), empty when loaded
};

class TVXPluginDlg {
public:
    TVXPluginDlg();
    ~TVXPluginDlg();
    TVXPluginDlg(const TVXPluginDlg&) = delete;
    TVXPluginDlg& operator=(const TVXPluginDlg&) = delete;

    TVexal* CadControl() const;
    void SetCadControl(TVexal* control);

    // The folder, always ending with "/" when not empty. Setting it stores it
    // as the setting "PlgDir" (without the "/") and loads its plug-ins.
    QString PluginsDirectory() const { return FDirectory; }
    void SetPluginsDirectory(const QString& folder);

    // Loads the folder's plug-ins anew; the files that are no plug-ins are
    // named in one message (when `report`).
    void LoadPlugins(bool report = true);
    // Takes the folder without storing it as the setting and loads its
    // plug-ins without a message (the entries keep the reasons).
    void LoadFolder(const QString& folder);
    // Removes the plug-ins' event callbacks, then closes every library.
    void UnloadPlugins();

    int PluginCount() const { return static_cast<int>(FEntries.size()); }
    const TPluginEntry& Entry(int plugin) const { return FEntries.at(static_cast<std::size_t>(plugin)); }
    QStringList PluginNames() const;
    // GetVerbs of plug-in k: the text, or empty.
    QString PluginVerbs(int plugin) const;
    // The verbs one by one.
    QStringList PluginVerbList(int plugin) const;
    // Name, Description, Company, Date, Version, Licence, the verbs; lines
    // separated by CR.
    QString PluginInfo(int plugin);
    // Runs verb `verb` of plug-in `plugin` on the bound drawing; then the
    // drawing repaints and counts as changed. False when there is no such
    // plug-in or it has no DoVerb.
    bool ExecuteVerb(int plugin, int verb);

    // The manager window, modal.
    void Execute(QWidget* parent = nullptr);
    // After every load or unload (commands and menus follow).
    std::function<void()> OnPluginsChanged;

private:
    QString InfoText(int plugin, const char* exportName);

    QString FDirectory;
    std::vector<TPluginEntry> FEntries;
    struct TControlRef;
    std::unique_ptr<TControlRef> FControl;
};
