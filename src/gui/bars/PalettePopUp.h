#pragma once
// The pop-ups of the colour and options commands: a menu holding one grid of
// cells. The colour palette is five columns of ten cells (column by column);
// the options list has one row per option with its picture.

#include "gui/VexalCommand.h"

#include <QMenu>
#include <QWidget>
#include <functional>
#include <vector>

// The 5 × 10 palette. Cells are framed rectangles of their colour; the layer
// default is red with a white "L", the colour dialog cell dark blue with a
// white "M"; the checked cell has a raised frame.
class TPaletteGrid : public QWidget {
public:
    // inMenu: the hints of the marker cells in the menu's wording.
    TPaletteGrid(bool inMenu, QWidget* parent);
    // The cell of a colour value, −1 none.
    void SetChecked(int cell);
    int Checked() const { return FChecked; }
    // A cell's rectangle in the grid; empty outside 0–49.
    static QRect CellRect(int cell);
    // The cell at a point, −1 none.
    static int CellAt(const QPoint& point);
    QString CellToolTip(int cell) const;
    // Called with the picked cell.
    std::function<void(int cell)> OnPick;

    static constexpr int kCellSize = 18;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool FInMenu = false;
    int FChecked = -1;
    int FHot = -1;
};

// The options of an options command, one row each: its picture at (6, 6) and,
// with ShowCaptions, its caption; the current option is checked.
class TOptionsGrid : public QWidget {
public:
    TOptionsGrid(const TVXOptionsCommand& options, QWidget* parent);
    void SetChecked(int index);
    int Checked() const { return FChecked; }
    int Count() const { return static_cast<int>(FPictures.size()); }
    QRect RowRect(int index) const;
    int RowAt(const QPoint& point) const;
    std::function<void(int index)> OnPick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::vector<QImage> FPictures;
    QStringList FCaptions;
    bool FShowCaptions = false;
    int FRowHeight = 28;
    int FChecked = -1;
    int FHot = -1;
};

// A menu holding a palette; Picked() is the cell chosen, −1 none.
class TColorPopUp : public QMenu {
public:
    TColorPopUp(bool inMenu, QWidget* parent = nullptr);
    TPaletteGrid* Grid() const { return FGrid; }
    int Picked() const { return FPicked; }

private:
    TPaletteGrid* FGrid = nullptr;
    int FPicked = -1;
};

// A menu holding the options of a command; Picked() is the option chosen.
class TOptionsPopUp : public QMenu {
public:
    TOptionsPopUp(const TVXOptionsCommand& options, QWidget* parent = nullptr);
    TOptionsGrid* Grid() const { return FGrid; }
    int Picked() const { return FPicked; }

private:
    TOptionsGrid* FGrid = nullptr;
    int FPicked = -1;
};

// Closes every open pop-up menu (after a pick inside a grid).
void CloseOpenPopUps();
