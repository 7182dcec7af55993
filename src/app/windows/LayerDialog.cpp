// The layer dialog: the layer actions on the bound drawing control.

#include "app/windows/LayerDialog.h"

#include "app/windows/LayerWindow.h"
#include "document/VXDrawing.h"

TVXLayerDlg::TVXLayerDlg(QWidget* parent) : FWindow(new TLayerD(this, parent)) {}

TVXLayerDlg::~TVXLayerDlg() {
    delete FWindow.data();
}

void TVXLayerDlg::SetCadControl(TVXDrawing* control) {
    FCadControl = control;
    Refresh();
}

bool TVXLayerDlg::Visible() const {
    const TLayerD* window = FWindow.data();
    return window && window->isVisible();
}

void TVXLayerDlg::Refresh() {
    if (TLayerD* window = FWindow.data(); window && window->isVisible()) window->RefreshGrid();
}

void TVXLayerDlg::Execute() {
    TLayerD* window = FWindow.data();
    if (!window) return;
    window->RefreshGrid();
    window->show();
    window->raise();
}

void TVXLayerDlg::SetPosition(int left, int top) {
    if (TLayerD* window = FWindow.data()) window->move(left, top);
}

void TVXLayerDlg::LayerAction(int kind, const QString& name, int row) {
    TVXDrawing* control = FCadControl.data();
    if (!control) return;
    const int active = control->ActiveLayer();
    const bool validRow = row >= 0 && row < control->LayerCount();
    bool refresh = true;
    switch (kind) {
    case 0: control->NewLayer(name); break;
    case 1:
        if (active != 0) control->DeleteLayerWithNbr(active);
        break;
    case 2: control->MergeVisibleLayers(); break;
    case 3: control->MergeAllLayers(); break;
    case 4: control->ExGrayLayer(active); break;
    case 5: control->ExHideLayer(active); break;
    case 6:
        refresh = validRow;
        if (validRow) control->SetActiveLayer(row);
        break;
    case 7:
        refresh = validRow;
        if (!validRow) break;
        if (control->GetLayerVisible(row))
            control->HideLayer(row);
        else
            control->ShowLayer(row);
        break;
    case 8:
        // A hidden layer is neither grayed nor shown from here.
        refresh = validRow && control->GetLayerVisible(row);
        if (!refresh) break;
        if (control->GetLayerGrayed(row))
            control->ShowLayer(row);
        else
            control->GrayLayer(row);
        break;
    case 9: control->ShowAllLayers(); break;
    default: break;
    }
    if (refresh)
        if (TLayerD* window = FWindow.data()) window->RefreshGrid();
}

TVXDrawing* TVXLayerDlg::CadControl() const {
    return FCadControl.data();
}

TLayerD* TVXLayerDlg::Window() const {
    return FWindow.data();
}
