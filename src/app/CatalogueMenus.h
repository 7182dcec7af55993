#pragma once
// The window's menus and tool bars built from the command catalogue: one
// menu per menu list ("Datei", "Ändern", "Anordnen", "Format", "Einfügen",
// "Ansicht", "Tools", "Optionen"), the menu "Werkzeug" and the tool bars
// "Werkzeug" and "Transform" of the tool commands. Each entry executes its
// command and shows its state: enabled, the check mark of a toggle or tool,
// the chosen option, the colour.

#include <QString>

class QMainWindow;
class QMenu;
class QMenuBar;
class TCadInterface;
class TVexalCommand;

// The menu lists in the order the menu bar shows them.
inline constexpr int kCatalogueMenuIds[] = {99, 100, 101, 129, 105, 106, 107, 133};

void BuildCatalogueMenus(QMainWindow& window, QMenuBar& bar, TCadInterface& cad);

// The colour of a palette value for the screen (0x00BBGGRR); the layer
// default shows red.
QString PaletteColorName(int value);
