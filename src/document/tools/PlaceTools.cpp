// TBlockTool and TPictureTool: placing block files and pictures.
#include "document/tools/PlaceTools.h"

#include "document/Vexal.h"
#include "platform/PictureLoader.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

namespace {
// File filter of the block dialog.
const QString kBlockToolFilter = QStringLiteral("KELDRA Blocks (*.qlb *.QLB)");
} // namespace

void TBlockTool::Release(const TMouseEvent& event) {
    TVexal& host = Host();
    // A right release ends the tool's actions and places nothing.
    if (event.Button == TMouseButton::mbRight) {
        host.CancelActions();
        return;
    }
    QString file = host.ToolInfo();
    // With FAsks the dialog picks the file at every click, opening in the BlockDir setting.
    // Otherwise the tool's class name is the file.
    if (FAsks)
        file = UiServices().OpenFileName(QStringLiteral("Block einfügen"), kBlockToolFilter,
                                         RegReadSetting(QStringLiteral("BlockDir"), kKeldraSettingsKey));
    // The selection is emptied before the empty-file check, so a cancelled dialog still deselects.
    if (!AddsToSelection(event.Shift)) {
        host.DeselectAll(0);
        host.ReDrawSelection();
    }
    if (file.isEmpty()) return;
    // The block goes into the active layer, at the release point.
    host.InsertBlockwithFileName(host.ActiveLayer(), file, event.X, event.Y, kOwnUndoStep);
}

void TPictureTool::Release(const TMouseEvent& event) {
    TVexal& host = Host();
    if (event.Button == TMouseButton::mbRight) {
        host.CancelActions();
        return;
    }
    if (!AddsToSelection(event.Shift)) {
        host.DeselectAll(0);
        host.ReDrawSelection();
    }
    // Without a handler the tool inserts the file itself, and refreshes only if a figure resulted.
    if (!host.InsertPicture) {
        if (InsertPictureFile(event.X, event.Y)) host.Refresh();
        return;
    }
    // The handler placed a picture of its own making: its insertion is recorded here.
    if (TFigure* picture = host.InsertPicture(&host, host.ToolInfo(), host.ToolValue(), event.X, event.Y)) {
        host.RecordInsert(picture, 0);
        host.Refresh();
    }
}

TFigure* TPictureTool::InsertPictureFile(double x, double y) const {
    // Without a file the picture dialog asks for one; cancelling inserts nothing.
    QString file = Host().ToolInfo();
    if (file.isEmpty())
        file = UiServices().OpenFileName(QStringLiteral("Bild einfügen"), PictureLoader::FileFilter(),
                                         Host().DefaultPictureFolder());
    return PlacePictureFile(file, x, y);
}
