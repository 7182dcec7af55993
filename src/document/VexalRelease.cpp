// TVexal: a mouse release on the page goes to the current tool, which
// applies its drag, ends its rectangle, places a block or a picture, or
// takes the next click of a figure. Inserting picture and block files at a
// point, as the picture and block tools do.
#include "document/Vexal.h"

#include "model/pictures/BMPObject.h"
#include "platform/PictureLoader.h"

void TVexal::SurfaceMouseUp(TMouseButton button, TShiftState shift, double x, double y) {
    // A press swallowed after a double click is matched by this release.
    FSkipNextPress = false;
    if (!FMouseCommands) return;
    const bool pressed = FPressed;
    FPressed = false;
    shift = WithButtonBit(shift, button);
    ClearMeasureStatus();
    const TToolEvent scope(*this);
    FTool->Release({button, shift, x, y, pressed});
}

bool TVexal::InsertPictureFile(const QString& fileName, double x, double y) {
    CancelActions();
    TFigure* picture = nullptr;
    if (InsertPicture) {
        // The handler placed a picture of its own making: its insertion is recorded here.
        picture = InsertPicture(this, fileName, 0, x, y);
        if (picture) RecordInsert(picture, 0);
    } else {
        picture = PlacePictureFile(fileName, x, y, kOwnUndoStep);
    }
    if (!picture) return false;
    Refresh();
    return true;
}

bool TVexal::InsertBlockFile(const QString& fileName, double x, double y) {
    CancelActions();
    return InsertBlockwithFileName(ActiveLayer(), fileName, x, y, kOwnUndoStep) != nullptr;
}

TFigure* TVexal::PlacePictureFile(const QString& file, double x, double y, TUndoStep undo) {
    if (file.isEmpty()) return nullptr;
    if (PictureLoader::IsMetafileName(file)) {
        const TMetafilePictureFactory factory = MetafilePictureFactory();
        if (!factory) return nullptr;
        std::unique_ptr<TFigure> metafile = factory(file, this, LayerAt(ActiveLayer()), x, y);
        return metafile ? AddFigure(std::move(metafile), false, TInsertReason::irCreate, undo) : nullptr;
    }
    return InsertBitmapFigure(ActiveLayer(), file, false, x, y, undo);
}
