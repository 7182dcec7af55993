#pragma once
// The program's main window "Form1": the drawing control "Vexal1" filling
// the window, the command interface "CadInterface1" whose definitions give
// the menus and the dockable bars (read from "German.dat" beside the program,
// or built and written at the first start), the window's own entries (Scannen,
// Info, Hilfe, Bemaßung in Optionen), the drawing's custom pop-up entries, the
// caption "KELDRA Version 2.0 " with the drawing's name, F1 for help, and
// the keys that zoom (+, −, 0, Ctrl+1) and scroll (Bild↑/↓, Strg+Bild↑/↓).

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

class TCadInterface;
class TVexal;
class TMacroFolderDialog;
class TVXMacroDialog;
class TToolWindows;
class TMessageArea;
class TAutoSave;
class QMenu;
class TPropertyPanel;
class TVXPluginDlg;
class TPluginCommands;
class TFormScann;

class TMainWindow : public QMainWindow {
public:
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    TVexal& Drawing() const { return *FDrawing; }
    // The command catalogue the menus and tool bars are built from.
    TCadInterface& CadInterface() const { return *FCad; }

    // The file commands are the drawing's (TVexal); these run them and keep
    // the title current.
    // Loads a drawing. A file that is no drawing or cannot be read shows the
    // message and returns false; the window keeps its drawing, name and
    // modified flag. A damaged drawing loads what could be read, warns and
    // returns true; the drawing is then unnamed and modified, so that saving
    // asks for a name instead of overwriting the damaged file.
    bool OpenFile(const QString& path);
    // Saves under `path` and takes it as the drawing's name. A failure shows
    // the message and returns false; the name and the modified flag stay.
    bool SaveFile(const QString& path);

    // The file menu's commands: Öffnen asks for a drawing and opens it;
    // Speichern saves under the drawing's name, or asks for one like
    // Speichern unter when it has none. False when cancelled or failed.
    bool OpenWithDialog();
    // Datei → Neu: asks about unsaved changes, then starts an empty, unnamed
    // drawing. False when the user cancels.
    bool NewDrawing();
    bool SaveCurrent();
    bool SaveAs();
    // Datei → "Export...": asks for a file and writes the page as an
    // enhanced or old-style metafile or as a bitmap, by the chosen filter
    // (its extension is appended to a name that has another one). False
    // when cancelled or failed (the failure is reported).
    bool ExportWithDialog();

    // Datei → "Import...": asks for a metafile (.emf, .wmf) and imports its
    // drawing as a selected group of figures into the active layer. False
    // when cancelled or when nothing was imported.
    bool ImportWithDialog();

    // Scrolls by `pages` visible pages, vertically or horizontally.
    void ScrollPages(int pages, bool vertical);

    // Tools → Makros → "Makro ausführen...": asks for a macro file (*.cmf,
    // *.pas) and runs it; RunMacro runs a macro file (the macro commands,
    // 119, come here) against the drawing as one undo step. Print and errors
    // go to the message area. False when cancelled or failed.
    bool RunMacroWithDialog();
    bool RunMacro(const QString& path);
    TMessageArea& Messages() const { return *FMessages; }
    // "Eigenschaften", docked right, hidden at the start.
    TPropertyPanel& PropertyPanel() const { return *FPropertyPanel; }

    // "KELDRA Version 2.0 " and the drawing's name.
    void UpdateTitle();

    // Autosave of the drawing's unsaved changes (Optionen → "Automatisch
    // speichern...").
    TAutoSave& AutoSave() const { return *FAutoSave; }
    // Offers the recovery files a crashed run left behind (at the start);
    // returns how many were restored.
    int OfferRecovery();
    // Files dropped on the window: see FileDrop.h. Over the drawing they
    // land at the drop point, elsewhere in the middle of the page.
    int DropFiles(const QStringList& files);
    // Datei → "Zuletzt geöffnet": opens that drawing (asking about unsaved
    // changes first); a file that is gone is said so and leaves the list.
    bool OpenRecent(const QString& path);

    // The layout file in the folder where the layout, the blocks, plug-ins
    // and macros are kept.
    QString LayoutFileName() const;
    TMacroFolderDialog& MacroDialog() const { return *FMacroDialog; }
    // The macro folder, the editor (Tools → Macromanager) and macro runs.
    TVXMacroDialog& Macros() const { return *FMacros; }
    TToolWindows& ToolWindows() const { return *FToolWindows; }
    // The plug-ins of the plug-ins folder (Tools → Pluginmanager).
    TVXPluginDlg& Plugins() const { return *FPlugins; }

    // The drawing's custom pop-up entries: 0 "Kompass", 1 "gestrichelter
    // Text", 2 "Hilfslienie löschen", 3 "Interbreak", 4 "Eigenschaften" (shows
    // the property panel), 5 "Über uns".
    void PopMenuClicked(int index);
    void ShowAbout();

    // The window "Scannen" (made at the program's start, or when first
    // asked for) and the menu entry "Scannen" → "Scannen" that shows it.
    TFormScann& ScanForm();
    void ShowScanForm();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void InstallUserInterface();
    void StartUp();
    void AddWindowMenuEntries();
    void AddKeyActions();
    // The drawing's file, print and exit commands use the window's dialogs.
    void InstallFileHooks();
    // Writes the layout file and the bar positions.
    void WriteLayout();
    // Fills Datei → "Zuletzt geöffnet" (when it is opened).
    void FillRecentMenu(QMenu& menu);
    // Fills Tools → "Makros" (when it is opened).
    void FillMacroMenu(QMenu& menu);
    void AskAutoSaveMinutes();

    TVexal* FDrawing = nullptr;
    TCadInterface* FCad = nullptr;
    std::unique_ptr<TVXMacroDialog> FMacros;
    std::unique_ptr<TMacroFolderDialog> FMacroDialog;
    std::unique_ptr<TToolWindows> FToolWindows;
    QString FProgramFolder;
    // The window's own menu entries of the last build.
    QList<QPointer<QObject>> FWindowEntries;
    TMessageArea* FMessages = nullptr;
    std::unique_ptr<TAutoSave> FAutoSave;
    TPropertyPanel* FPropertyPanel = nullptr;
    std::unique_ptr<TVXPluginDlg> FPlugins;
    std::unique_ptr<TPluginCommands> FPluginCommands;
    // Goes before the window's children: it closes the scanner connection.
    std::unique_ptr<TFormScann> FScanForm;
    // Set while the close event asks about unsaved changes, and once the
    // exit command has asked.
    bool FInCloseEvent = false;
    bool FExitConfirmed = false;
};
