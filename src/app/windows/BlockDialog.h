#pragma once
// TVXBlockDlg: the block dialog of the command framework. It owns the block
// window (created hidden with the dialog), keeps the block folder and runs
// the block actions on the bound drawing control.

#include "gui/CadInterface.h"

#include <QPointer>
#include <QString>

class QWidget;
class TBlockForm;
class TVXDrawing;

class TVXBlockDlg : public TFileListDialog {
public:
    explicit TVXBlockDlg(QWidget* parent = nullptr);
    ~TVXBlockDlg() override;
    TVXBlockDlg(const TVXBlockDlg&) = delete;
    TVXBlockDlg& operator=(const TVXBlockDlg&) = delete;

    TVXDrawing* CadControl() const;
    void SetCadControl(TVXDrawing* control);
    // The block folder, with its trailing "/" when not empty. Setting a
    // folder that is not empty stores it as "BlockDir" in the settings; then
    // the window refreshes.
    QString BlockDirectory() const { return FBlockDirectory; }
    void SetBlockDirectory(const QString& folder);

    bool Visible() const;
    // Refreshes the window when it is shown.
    void Refresh();
    // Refreshes and shows the window without waiting.
    void Execute() override;
    void SetPosition(int left, int top);

    // 0 refresh, 1 insert block file `fileName` at the page centre, 2 save
    // the selection as a new block of the chosen library.
    void BlockAction(int kind, const QString& fileName = QString());
    // Appends the full path of every block file of the folder.
    void ListBlockFiles(QStringList* list) const;
    QStringList Files() const override;

    TBlockForm* Window() const;

private:
    void DoRefresh();

    QPointer<TVXDrawing> FCadControl;
    QString FBlockDirectory;
    QPointer<TBlockForm> FWindow;
};
