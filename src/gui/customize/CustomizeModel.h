#pragma once
// What the customise dialog does to the command interface, without widgets:
// the category and command lists it shows, the tool bar definitions and the
// menu lists it edits, the placements it changes and what happens when it
// closes. The dialog only calls these; every text query goes through the
// user-interface services so that it can be scripted.

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class TCadInterface;
class TCommandInstance;
class TCommandList;
class TToolbarDef;
class TVexalCommand;

// What a command row shows at its right end.
enum class TRowMark {
    None,
    // A preview strip of a style, font or text-size command.
    Preview,
    // A small right-pointing triangle: the command opens a palette, a choice or a list.
    Triangle,
};

// Which of the picture entries of the item menu can be used.
struct TPictureActions {
    bool Assign = false;
    bool Copy = false;
    bool Paste = false;
    bool Delete = false;
};

class TCustomizeModel {
public:
    explicit TCustomizeModel(TCadInterface& cad) : FCad(cad) {}

    TCadInterface& Cad() const { return FCad; }

    // --- "Kategorien" and "Befehle" ---
    // The category names followed by "Alle Kommandos".
    QStringList CategoryRows() const;
    // The commands of a row of CategoryRows (the last row: every command),
    // in command order; none for a row outside.
    std::vector<TVexalCommand*> CommandsOfRow(int row) const;
    // A caption as a row shows it: without the "&" of a hot key ("&&" is one "&").
    static QString DisplayCaption(const QString& caption);
    static TRowMark MarkOf(const TVexalCommand& command);
    // The cell of the preview strip bitmap a command shows (brush style, pen
    // style, pen width, line-end style, font name, text size); −1 none.
    static int PreviewCell(const TVexalCommand& command);

    // --- "ToolBars" ---
    // Checked in the definition list: the definition's Visible, or whether
    // its bar shows once it is built.
    bool IsShown(int defIndex) const;
    // Asks for a name and appends a shown definition of it; false when
    // nothing was added.
    bool NewToolbar();
    // The first three definitions (main menu, tools, file) stay.
    bool CanDeleteToolbar(int defIndex) const;
    bool DeleteToolbar(int defIndex);
    // Asks for the new name; false when it was kept.
    bool RenameToolbar(int defIndex);
    // Appends a placement of the command to the definition; none when nothing was added.
    TCommandInstance* AppendToToolbar(int defIndex, TVexalCommand* command);
    // Moves an item one place (delta −1 up, +1 down); the new index, or −1
    // when it cannot move (at an end, or no such item).
    int MoveToolbarItem(int defIndex, int itemIndex, int delta);
    bool RemoveToolbarItem(int defIndex, int itemIndex);
    TCommandInstance* ToolbarItem(int defIndex, int itemIndex) const;

    // --- "Menüs" ---
    // Every list command, in command order.
    std::vector<TCommandList*> MenuLists() const;
    // Asks for a name and makes a user-defined list with command id 0 in
    // category "Menus"; none when nothing was made.
    TCommandList* NewMenu();
    bool DeleteMenu(TCommandList* list);
    // Whether the command may become a member of the list: not the list
    // itself, not a command kept out of menus, and not a list that holds the
    // target already (a menu must never contain itself).
    bool CanAppendToMenu(const TCommandList* list, const TVexalCommand* command) const;
    bool AppendToMenu(TCommandList* list, TVexalCommand* command);
    // Moves a member together with its instance; the new index or −1.
    int MoveMenuItem(TCommandList* list, int itemIndex, int delta);
    // Removes the member and its instance.
    bool RemoveMenuItem(TCommandList* list, int itemIndex);
    static TCommandInstance* MenuItem(const TCommandList* list, int itemIndex);

    // --- the item menu (either page) ---
    static void ToggleGroup(TCommandInstance* item);
    // Asks for the caption of the placement; false when it was kept.
    bool RenameItem(TCommandInstance* item);
    static TPictureActions PictureActionsFor(const TCommandInstance* item, bool clipboardHasBitmap);
    // The clipboard of the application.
    static bool ClipboardHasBitmap();
    static void CopyImage(const TCommandInstance* item);
    // Draws the clipboard's bitmap at (0, 0) into the glyph (a 16 × 16 one
    // when there is none); false when the clipboard holds no bitmap.
    static bool PasteImage(TCommandInstance* item);
    // The same with a given picture.
    static void PasteImage(TCommandInstance* item, const QImage& picture);
    static void DeleteImage(TCommandInstance* item);

    // --- closing ---
    // Each definition's Visible takes its check state (a missing state
    // keeps it), then the restart note is shown.
    void Finish(const std::vector<bool>& checked);
    static QString RestartMessage();

private:
    TCadInterface& FCad;
};
