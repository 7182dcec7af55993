// The block dialog: block folder, refresh and the block actions.

#include "app/windows/BlockDialog.h"

#include "app/windows/BlockLibrary.h"
#include "app/windows/BlockWindow.h"
#include "document/VXDrawing.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

TVXBlockDlg::TVXBlockDlg(QWidget* parent) : FWindow(new TBlockForm(this, parent)) {}

TVXBlockDlg::~TVXBlockDlg() {
    delete FWindow.data();
}

void TVXBlockDlg::SetCadControl(TVXDrawing* control) {
    FCadControl = control;
    Refresh();
}

void TVXBlockDlg::SetBlockDirectory(const QString& folder) {
    QString value = folder;
    if (!value.isEmpty() && !value.endsWith(QLatin1Char('/'))) value += QLatin1Char('/');
    FBlockDirectory = value;
    if (!value.isEmpty()) RegWriteSetting(QStringLiteral("BlockDir"), value);
    Refresh();
}

bool TVXBlockDlg::Visible() const {
    const TBlockForm* window = FWindow.data();
    return window && window->isVisible();
}

void TVXBlockDlg::DoRefresh() {
    if (TBlockForm* window = FWindow.data()) window->RefreshLibraries(FCadControl.data(), FBlockDirectory);
}

void TVXBlockDlg::Refresh() {
    if (Visible()) DoRefresh();
}

void TVXBlockDlg::Execute() {
    TBlockForm* window = FWindow.data();
    if (!window) return;
    DoRefresh();
    window->show();
    window->raise();
    // The list was filled while hidden: show the chosen block now.
    window->LoadPreview();
}

void TVXBlockDlg::SetPosition(int left, int top) {
    if (TBlockForm* window = FWindow.data()) window->move(left, top);
}

void TVXBlockDlg::BlockAction(int kind, const QString& fileName) {
    TVXDrawing* control = FCadControl.data();
    if (!control) return;
    switch (kind) {
    case 0: DoRefresh(); break;
    case 1:
        if (fileName.isEmpty()) break;
        control->InsertBlockwithFileName(control->ActiveLayer(), fileName, -1, -1, kOwnUndoStep);
        break;
    case 2: {
        QString name;
        if (!UiServices().InputText(QStringLiteral("Make Block"), QStringLiteral("Block Name"), name)) break;
        TBlockForm* window = FWindow.data();
        // The file takes the name the library will list, so that the entry
        // always names the block just written.
        const QString entry = window ? window->EntryNameForNewBlock(name) : name;
        if (!control->MakeSelectionBlock(FBlockDirectory + entry + QStringLiteral(".qlb"))) break;
        if (window) window->AddBlockToCurrentLib(entry);
        break;
    }
    default: break;
    }
}

void TVXBlockDlg::ListBlockFiles(QStringList* list) const {
    if (!list || FBlockDirectory.isEmpty()) return;
    list->append(BlockLibrary::BlockFiles(FBlockDirectory));
}

QStringList TVXBlockDlg::Files() const {
    QStringList files;
    ListBlockFiles(&files);
    return files;
}

TVXDrawing* TVXBlockDlg::CadControl() const {
    return FCadControl.data();
}

TBlockForm* TVXBlockDlg::Window() const {
    return FWindow.data();
}
