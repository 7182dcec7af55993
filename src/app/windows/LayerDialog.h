#pragma once
// TVXLayerDlg: the layer dialog of the command framework. It owns the layer
// window (created hidden with the dialog) and runs the layer actions on the
// bound drawing control.

#include "gui/CadInterface.h"

#include <QPointer>
#include <QString>

class QWidget;
class TLayerD;
class TVXDrawing;

class TVXLayerDlg : public TCommandDialog {
public:
    // The window is a tool window of `parent` (the main window).
    explicit TVXLayerDlg(QWidget* parent = nullptr);
    ~TVXLayerDlg() override;
    TVXLayerDlg(const TVXLayerDlg&) = delete;
    TVXLayerDlg& operator=(const TVXLayerDlg&) = delete;

    TVXDrawing* CadControl() const;
    // Binds the drawing control (or none), then refreshes.
    void SetCadControl(TVXDrawing* control);
    // Whether the window is shown.
    bool Visible() const;
    // Refreshes the grid when the window is shown.
    void Refresh();
    // Refreshes the grid and shows the window without waiting.
    void Execute() override;
    void SetPosition(int left, int top);

    // One layer action (the window's menu and grid run them):
    //  0 new layer `name`, 1 delete the active layer (never layer 0),
    //  2 merge the visible layers, 3 merge all layers, 4 gray all inactive
    //  layers, 5 hide all inactive layers, 6 make `row` active, 7 hide layer
    //  `row` when it is shown (visible or grayed), else show it, 8 toggle
    //  grayed on a layer `row` that is not hidden, 9 show all layers.
    // Nothing without a control; the grid is refreshed afterwards unless an
    // action on a row did nothing.
    void LayerAction(int kind, const QString& name, int row);

    TLayerD* Window() const;

private:
    QPointer<TVXDrawing> FCadControl;
    QPointer<TLayerD> FWindow;
};
