#pragma once
// The menu "Werkzeug" and the tool bars "Werkzeug" and "Transform" of the
// main window: the drawing and transform tools by their captions, each
// setting its tool kind and figure class on the drawing control. The checked
// entry follows the control's tool.

#include <QString>
#include <vector>

class QMainWindow;
class QMenuBar;
class TVexal;

struct TToolEntry {
    QString Caption;
    int Kind = 0;
    QString ClassName;
};

// The drawing tools, then the transform tools, as the menus list them.
const std::vector<TToolEntry>& DrawingToolEntries();
const std::vector<TToolEntry>& TransformToolEntries();

void BuildToolMenus(QMainWindow& window, QMenuBar& bar, TVexal& drawing);
