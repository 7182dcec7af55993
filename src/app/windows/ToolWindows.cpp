// Creating and binding the tool windows of the main window.

#include "app/windows/ToolWindows.h"

#include "app/windows/BlockDialog.h"
#include "app/windows/LayerDialog.h"
#include "app/windows/NumberInput.h"
#include "gui/CadInterface.h"

TToolWindows::TToolWindows(TCadInterface& cad, TVXDrawing& drawing, QWidget* parent, const QString& blockFolder)
    : FCad(&cad), FLayer(std::make_unique<TVXLayerDlg>(parent)), FBlocks(std::make_unique<TVXBlockDlg>(parent)) {
    FLayer->SetCadControl(&drawing);
    FBlocks->SetCadControl(&drawing);
    FBlocks->SetBlockDirectory(blockFolder);
    cad.LayerDialog = FLayer.get();
    cad.BlockDialog = FBlocks.get();
    InstallNumberPrompts();
}

TToolWindows::~TToolWindows() {
    if (TCadInterface* cad = FCad.data()) {
        if (cad->LayerDialog == FLayer.get()) cad->LayerDialog = nullptr;
        if (cad->BlockDialog == FBlocks.get()) cad->BlockDialog = nullptr;
    }
}

std::unique_ptr<TToolWindows> InstallToolWindows(TCadInterface& cad, TVXDrawing& drawing, QWidget* parent,
                                                 const QString& blockFolder) {
    return std::make_unique<TToolWindows>(cad, drawing, parent, blockFolder);
}
