#pragma once
// TLayerD: the layer window. A title strip with the menu button and the name
// of the active layer, and a grid with one row per layer: the name, " V" for
// a visible (or grayed) layer and " F" for a grayed one. Selecting a cell
// runs the layer action of its column; the menu button opens the layer
// operations.

#include "app/windows/ToolWindow.h"

#include <QPointer>
#include <QTableWidget>

class QLabel;
class QMenu;
class TVXLayerDlg;
class TVXRoller;

// The 16 × 16 markers of the grid.
QImage LayerVisibleGlyph();
QImage LayerGrayedGlyph();

// The grid: a selected cell (by mouse, every press, or by keyboard) is
// reported through OnSelectCell; the selection itself is always allowed.
class TLayerGrid : public QTableWidget {
public:
    explicit TLayerGrid(QWidget* parent = nullptr);
    std::function<void(int column, int row)> OnSelectCell;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The menu button: a flat 25 × 25 button with a right-pointing triangle.
class TLayerMenuButton : public QWidget {
public:
    explicit TLayerMenuButton(QWidget* parent = nullptr);
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FHover = false;
    bool FDown = false;
};

class TLayerD : public TToolWindow {
public:
    static constexpr int ClientWidth = 152;
    static constexpr int ClientHeight = 209;
    // The tags of pMenu's items are the layer actions they run; "Layer neu"
    // asks for the name first.
    enum : int { tagNewLayer = 0, tagDeleteLayer = 1, tagMergeVisible = 2, tagMergeAll = 3,
                 tagGrayInactives = 4, tagHideInactives = 5, tagShowAll = 9 };

    explicit TLayerD(TVXLayerDlg* dialog, QWidget* parent = nullptr);

    // Fills the grid from the dialog's drawing control (skipped while a
    // refresh runs).
    void RefreshGrid();

    TLayerGrid* Grid() const { return FGrid; }
    QLabel* ActiveLabel() const { return FActiveLabel; }
    QMenu* Menu() const { return FMenu; }
    TLayerMenuButton* MenuButton() const { return FBut; }
    TVXRoller* Roller() const { return FRoller; }
    // Opens the menu at the button's top-right corner.
    void PopupMenu();

private:
    void MenuItem(int tag);

    TVXLayerDlg* FDialog;
    TLayerMenuButton* FBut;
    QLabel* FActiveLabel;
    TLayerGrid* FGrid;
    QMenu* FMenu;
    TVXRoller* FRoller;
    bool FRefreshing = false;
};
