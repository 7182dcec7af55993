#pragma once
// The main menu built from a definition marked as the menu, and the menus of
// command lists. Every entry shows its placement's state: enabled, the check
// of a toggle or tool, the colour of a colour command, the current option.

#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class TCadInterface;
class TCommandInstance;
class TCommandList;

// How entries are made: kept views follow their command's state for as long
// as the menu lives; a passing pop-up shows the state once and attaches no
// views (so it takes none from the main menu).
enum class TMenuViews { Keep, Passing };

// Builds (or rebuilds) the main menu of definition `index` and makes it the
// window's menu bar: the existing bar is reused and cleared.
QMenuBar* BuildMainMenu(QMainWindow& window, TCadInterface& cad, int index);

// Appends the entry of a placement; a list entry opens its members, a colour
// entry the palette, an options entry the options. `chooseIndex` ≥ 0 makes a
// plain entry only report that index (QAction data) instead of running.
QAction* AddMenuEntry(QMenu& menu, TCommandInstance& instance, TMenuViews views, int chooseIndex = -1);
// Appends the members of a list, a separator before each that begins a group.
void FillListMenu(QMenu& menu, TCommandList& list, TMenuViews views);
