#pragma once
// Builds the user interface of a command interface on a main window: the main
// menu and one tool bar per definition, the pop-ups of colour, options and
// list commands, the colour dialog and the bar positions.

#include <QList>
#include <Qt>

class QMainWindow;
class QWidget;
class TCadInterface;
class TCommandInstance;
class TVXOfficeBar;
class TVexalCommand;

// The control of a placement on a bar: the one it has, else a new one for its
// command's class.
QWidget* CreateControl(TVXOfficeBar& bar, TCommandInstance& instance);

// Builds (or updates) the bar of definition `index`; true when the bar is new
// (not yet placed in a dock).
bool BuildBar(QMainWindow& window, TCadInterface& cad, int index);

// Builds the main menu and every bar from the definitions. Existing bars keep
// their place and controls; new bars go to their definition's dock, row and
// position.
void BuildUserInterface(TCadInterface& cad, QMainWindow& window);

// The pop-up of a command at its placement's control: the palette cell, the
// option or the list member picked, −1 none.
int ChoosePopUp(TVexalCommand* command, TCommandInstance* sender);

// Connects the interface's hooks to this window: rebuilding the user
// interface, saving and loading bar positions, the pop-ups and the colour dialog.
void InstallWidgetUi(TCadInterface& cad, QMainWindow& window);

// True for the docks whose rows the window adds from the outer edge inwards
// (bottom and right): row 0 of a definition is the one nearest the centre
// there only when it is added last.
bool RowsFromOuterEdge(Qt::ToolBarArea area);

// The bars of the window built from definitions.
QList<TVXOfficeBar*> OfficeBars(const QMainWindow& window);
