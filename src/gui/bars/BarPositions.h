#pragma once
// The places of the bars in the registry: key "\Software\Orbanix\Vexal\" +
// program file name + "\GUI", one sub-key per bar (its component name) with
// "Visible", "DockedTo" ("vxDockTop", "vxDockLeft", "vxDockRight",
// "vxDockBottom" or "nil" when floating), "DockRow", "DockPos", "FloatLeft",
// "FloatTop", "FloatRight", "FloatBottom" and "FloatRightX", all decimal
// text; the window's own state and geometry as "WindowState" and
// "WindowGeometry" (base64) in the key itself. Nothing here throws: values
// that cannot be written are lost, values that are missing leave the bars
// as they are.

#include <QString>

class QMainWindow;

// "\Software\Orbanix\Vexal\<program file name>\GUI".
QString BarPositionsKey();

// Writes every bar of the window; false when the settings could not be stored.
bool SaveBarPositions(const QMainWindow& window);
// Places every bar of the window as stored.
void LoadBarPositions(QMainWindow& window);
