#pragma once
// TCadInterface: the non-visual owner of every command. It is bound to one
// drawing control, builds the catalogue of built-in commands, turns macro
// files, block files and plug-ins into commands, and keeps the commands in
// step with the control's state channels.

#include "gui/ToolbarDef.h"
#include "gui/VexalCommand.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TStream;
class TVexal;

// The categories of the built-in list.
namespace CommandCategory {
constexpr int Datei = 0;
constexpr int Werkzeug = 1;
constexpr int Bearbeiten = 2;
constexpr int Anordnen = 3;
constexpr int Format = 4;
constexpr int Transform = 5;
constexpr int Ansicht = 6;
constexpr int Einfuegen = 7;
constexpr int Optionen = 8;
constexpr int Tools = 9;
constexpr int Macros = 10;
constexpr int Bibliotheken = 11;
constexpr int Plugins = 12;
constexpr int Menus = 13;
} // namespace CommandCategory

// The state channel of the current tool.
constexpr int kToolChannel = 128;

// A dialog bound to the interface (layer, block, macro, plug-in).
class TCommandDialog {
public:
    virtual ~TCommandDialog() = default;
    // Runs the dialog.
    virtual void Execute() = 0;
};

// The macro and block dialogs list files.
class TFileListDialog : public TCommandDialog {
public:
    // Full paths, in the dialog's order.
    virtual QStringList Files() const = 0;
};

// The plug-in dialog: the loaded plug-ins with their command names.
class TPluginDialog : public TCommandDialog {
public:
    virtual int PluginCount() const = 0;
    virtual QString PluginName(int plugin) const = 0;
    virtual QStringList PluginCommands(int plugin) const = 0;
    // Runs command `command` of plug-in `plugin` (both counted from 0).
    virtual void ExecutePluginCommand(int plugin, int command) = 0;
};

class TCadInterface : public QObject {
public:
    explicit TCadInterface(QObject* parent = nullptr);
    ~TCadInterface() override;

    // --- the bound drawing control ---
    TVexal* CadControl() const { return FCadControl; }
    // Binds the control (or none): every command gets it, leaves its old
    // channel and joins its channel at the new control; without a control
    // every command but the file, customise and menu-list ones is disabled.
    void SetCadControl(TVexal* control);

    // --- lists ---
    QStringList Categories;
    const std::vector<std::unique_ptr<TVexalCommand>>& Commands() const { return FCommands; }
    int CommandCount() const { return static_cast<int>(FCommands.size()); }
    TVexalCommand* Command(int index) const { return FCommands[static_cast<std::size_t>(index)].get(); }
    const std::vector<std::unique_ptr<TGroupList>>& GroupLists() const { return FGroupLists; }
    // A new group list; one named "Tools" listens to the tool channel.
    TGroupList* AddGroupList(const QString& name, int eventId);
    TGroupList* FindGroupList(const QString& name) const;
    // Puts a command into a radio group (none: out of its group).
    static void SetGroup(TVexalCommand* command, TGroupList* group);
    // Discards every command and group list.
    void ClearCommands();

    // --- making commands ---
    TVexalCommand* NewCommand(const QString& caption, int commandId, const QImage& glyph, int category);
    // Any registered class by name; none for an unknown name.
    TVexalCommand* NewCommandOfClass(const QString& caption, int commandId, const QString& className,
                                     const QImage& glyph, int category);
    template <class T>
    T* New(const QString& caption, int commandId, const QImage& glyph, int category) {
        return static_cast<T*>(Append(std::make_unique<T>(), caption, commandId, glyph, category));
    }
    // The registered command classes, in registry order.
    static const QStringList& CommandClassNames();
    static std::unique_ptr<TVexalCommand> CreateCommandOfClass(const QString& className);

    // The first command with exactly this caption; none.
    TVexalCommand* FindCommand(const QString& caption) const;
    // Every command with the number, appended to `list` in command order.
    void CommandsWithID(std::vector<TVexalCommand*>& list, int commandId) const;

    // Cells of the glyph strips, counted from 1; a cell outside gives a null image.
    static QImage CommandGlyph(int col, int row);
    static QImage OptionGlyph(int col, int row);

    void AddToList(TCommandList* list, TVexalCommand* command, bool beginGroup);
    void AddOption(TVXOptionsCommand* command, const QImage& glyph, const QString& caption);
    // Sets the command's channel and joins it at the bound control.
    void Listen(TVexalCommand* command, int eventId);

    void AddDefaultCategories();
    void BuildCatalogue();
    void AddMacroCommands();
    void AddBlockCommands();
    void AddPluginCommands();
    void DeleteCommand(TVexalCommand* command);
    void DeleteCategory(int index);
    // Every tool command is Active while its tool is the control's.
    void UpdateToolStates();

    // --- tool bar definitions (the main menu is one of them) ---
    const std::vector<std::unique_ptr<TToolbarDef>>& ToolbarDefs() const { return FToolbarDefs; }
    int ToolbarDefCount() const { return static_cast<int>(FToolbarDefs.size()); }
    // None for an index outside the list.
    TToolbarDef* ToolbarDefAt(int index) const;
    // −1 when the definition is not ours.
    int IndexOfToolbarDef(const TToolbarDef* def) const;
    // A new definition appended to the list.
    TToolbarDef* AddToolbarDef(const QString& name);
    // Appends a new placement of the command to definition `index`; an
    // index outside the list adds nothing. Returns the placement or none.
    TCommandInstance* AddToToolbar(int index, TVexalCommand* command, bool beginGroup);
    // Removes the placement from definition `index` and frees it.
    void RemoveInstance(int index, TCommandInstance* instance);
    void RemoveToolbarDef(TToolbarDef* def);
    void ClearToolbarDefs();
    // The definitions of a first start: main menu, tools, file, edit,
    // format, transform, arrange, command bar and status bar.
    void BuildDefaultLayout();
    // The command a placement of a definition names: the first command with
    // the caption, and for the main menu the first menu list with it (a
    // command "Einfügen" and the menu "Einfügen" share their caption).
    TVexalCommand* FindCommandFor(const QString& caption, bool forMenu) const;

    // --- the layout file ---
    // False: the interface is empty (no definitions, commands or categories).
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // The layout file last read or written.
    const QString& FileName() const { return FFileName; }
    void SaveToStream(TStream& stream) const;
    // Replaces categories, group lists, commands and definitions by the
    // stream's; raises EReadError (naming what was damaged) on bad input.
    void LoadFromStream(TStream& stream);
    // Writes the layout through a temporary file and a rename, then the bar
    // positions.
    void SaveToFile(const QString& fileName);
    // Reads the layout when the file exists, then the bar positions.
    void LoadFromFile(const QString& fileName);

    // --- the user interface (built by the widget layer through these hooks) ---
    // Builds the main menu and the bars from the definitions.
    void RebuildUI();
    // The customise dialog, then the layout saved to FileName, the user
    // interface rebuilt and OnCustomize fired.
    void Customize();
    std::function<void(TCadInterface& cad)> RebuildHook;
    std::function<void(TCadInterface& cad)> CustomizeDialog;
    std::function<void(TCadInterface& cad)> SaveBarPositions;
    std::function<void(TCadInterface& cad)> LoadBarPositions;

    // --- dialogs and events ---
    TCommandDialog* LayerDialog = nullptr;
    TFileListDialog* BlockDialog = nullptr;
    TFileListDialog* MacroDialog = nullptr;
    TPluginDialog* PluginDialog = nullptr;
    std::function<void(TCadInterface* sender)> OnCustomize;
    bool MDIApp = false;
    std::function<void(TCommandInstance* sender)> OnMDINewFile;
    std::function<void(TCommandInstance* sender, const QString& fileName)> OnMDIOpenFile;
    std::function<void(TCommandInstance* sender)> OnMDIExit;

    // Pop-ups of the colour, options and list commands. The chooser is asked
    // instead of showing one: it returns the palette cell (0–49, column by
    // column), the option index or the member index, or −1 for none. Without
    // a chooser nothing pops up.
    std::function<int(TVexalCommand* command, TCommandInstance* sender)> PopupChooser;
    // The colour dialog preset to a colour; none when cancelled.
    std::function<std::optional<std::int32_t>(std::int32_t current)> ColorDialog;
    // Called right before a command number or a named command goes to the
    // control, with the control's parameters already set.
    std::function<void(TVexalCommand* command, int commandId)> BeforeSend;

    // The state channels call this (also for the tool channel with none).
    void HandleEvent(TVexalCommand* command, int eventId, int numVal, const QString& strVal, double dblVal,
                     bool enabled);

private:
    TVexalCommand* Append(std::unique_ptr<TVexalCommand> command, const QString& caption, int commandId,
                          const QImage& glyph, int category);
    void Subscribe(TVexalCommand* command);
    void SubscribeGroup(TGroupList* group);
    void ControlDestroyed();
    TCommandList* NewList(int id, const QString& caption, const QImage& glyph, int category);

    std::vector<std::unique_ptr<TToolbarDef>> FToolbarDefs;
    bool FEnabled = true;
    QString FFileName;
    TVexal* FCadControl = nullptr;
    QMetaObject::Connection FDestroyedConnection;
    std::vector<std::unique_ptr<TVexalCommand>> FCommands;
    std::vector<std::unique_ptr<TGroupList>> FGroupLists;
};

// The palette of the colour commands: five columns of ten cells, column by
// column; −255 "layer default", −500 "more colours".
namespace ColorPalette {
constexpr int kColumns = 5;
constexpr int kRows = 10;
constexpr int kCells = kColumns * kRows;
// The value of cell `index` (0–49, column by column) as a Windows colour
// 0x00BBGGRR or a marker.
std::int32_t CellValue(int index);
// The cell holding the value; −1 none.
int CellOf(std::int32_t value);
// The hint of a cell; `inMenu` picks the menu's wording.
QString CellHint(int index, bool inMenu);
} // namespace ColorPalette
