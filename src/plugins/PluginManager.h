#pragma once
// The window "Plugin Manager": the plug-ins folder with a button to choose
// another, "ReLoad Plugins", the list "Plugins" and, under "Plugin
// Eigenschaften", the chosen plug-in's information; "Done" closes it.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TVXPluginDlg;

class TPluginManager : public QDialog {
public:
    TPluginManager(TVXPluginDlg& plugins, QWidget* parent = nullptr);

    // Fills the list from the loaded plug-ins and shows the folder.
    void RefreshList();
    // Shows the information of entry `row` (none: empty).
    void ShowEntry(int row);
    void ReloadPlugins();
    // Takes another folder (as the folder button does once one is chosen).
    void ChooseFolder(const QString& folder);

    QLineEdit* FolderEdit() const { return FFolder; }
    QListWidget* List() const { return FList; }
    QPlainTextEdit* Memo() const { return FMemo; }

private:
    TVXPluginDlg& FPlugins;
    QLineEdit* FFolder = nullptr;
    QListWidget* FList = nullptr;
    QPlainTextEdit* FMemo = nullptr;
    QStringList FInfos;
};
