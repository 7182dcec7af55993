// Inserting pictures from files.
#include "document/DrawingDocument.h"

#include "model/pictures/BMPObject.h"
#include "model/pictures/WMFObject.h"
#include "platform/UiServices.h"

// Pictures are inserted from files: the handle overloads record no undo step and return the new
// figure's FHandle or -1, while the ...Figure variants take an undo step, fall back to layer 0 for
// an invalid layer, hand the figure to AddFigure and refresh.
std::intptr_t TDrawingDocument::InsertBitmap(int layer, const QString& fileName, double x, double y) {
    // This overload leaves the picture unselected.
    return InsertBitmap(layer, fileName, false, x, y);
}

std::intptr_t TDrawingDocument::InsertBitmap(int layer, const QString& fileName, bool select, double x, double y) {
    TFigure* picture = InsertBitmapFigure(layer, fileName, select, x, y, kNoUndoStep);
    return picture ? picture->FHandle : -1;
}

TFigure* TDrawingDocument::InsertBitmapFigure(int layer, const QString& fileName, bool select, double x, double y,
                                        TUndoStep undo) {
    if (!ValidLayer(layer)) layer = 0;
    std::unique_ptr<TBMPObject> picture;
    try {
        // Read errors thrown as EStreamError are shown in a message box and give no figure; any
        // other exception passes on to the caller.
        picture = TBMPObject::CreateFromFile(fileName, this, true, LayerAt(layer), x, y);
    } catch (const EStreamError& error) {
        UiServices().MessageBox(error.Message(), QStringLiteral("Bild einfügen"), TMessageKind::Error);
        return nullptr;
    }
    // AddFigure takes ownership, and its pointer to the new figure is returned.
    TFigure* added = AddFigure(std::move(picture), select, TInsertReason::irCreate, undo);
    Refresh();
    return added;
}

std::intptr_t TDrawingDocument::InsertWMF(int layer, const QString& fileName, bool select, double x, double y) {
    TFigure* picture = InsertWMFFigure(layer, fileName, select, x, y, kNoUndoStep);
    return picture ? picture->FHandle : -1;
}

TFigure* TDrawingDocument::InsertWMFFigure(int layer, const QString& fileName, bool select, double x, double y,
                                     TUndoStep undo) {
    if (!ValidLayer(layer)) layer = 0;
    // A file that is no readable metafile has shown its message and gives no figure.
    std::unique_ptr<TWMFObject> picture = TWMFObject::CreateFromFile(fileName, this, true, LayerAt(layer), x, y);
    if (!picture) return nullptr;
    TFigure* added = AddFigure(std::move(picture), select, TInsertReason::irCreate, undo);
    Refresh();
    return added;
}
