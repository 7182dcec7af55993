#pragma once
// The layer and block dialogs of the main window, created and bound in one
// call: both are bound to the drawing, registered with the command interface
// (commands "Layer Dialog" and "Shapemanager" run them, the block commands
// list the block folder through the block dialog), the block folder is set,
// and the program's number prompts become TfrmInput.

#include <QPointer>
#include <QString>
#include <memory>

class QWidget;
class TCadInterface;
class TVXBlockDlg;
class TVXDrawing;
class TVXLayerDlg;

class TToolWindows {
public:
    TToolWindows(TCadInterface& cad, TVXDrawing& drawing, QWidget* parent, const QString& blockFolder);
    // Unregisters the dialogs from the command interface (when it still lives).
    ~TToolWindows();
    TToolWindows(const TToolWindows&) = delete;
    TToolWindows& operator=(const TToolWindows&) = delete;

    TVXLayerDlg& LayerDialog() const { return *FLayer; }
    TVXBlockDlg& BlockDialog() const { return *FBlocks; }

private:
    QPointer<TCadInterface> FCad;
    std::unique_ptr<TVXLayerDlg> FLayer;
    std::unique_ptr<TVXBlockDlg> FBlocks;
};

std::unique_ptr<TToolWindows> InstallToolWindows(TCadInterface& cad, TVXDrawing& drawing, QWidget* parent,
                                                 const QString& blockFolder);
