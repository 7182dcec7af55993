// The clipboard: copying the selection as the private figure block beside a
// metafile and a bitmap for other programs, cutting, and pasting figures or
// a metafile picture as one insert step.
#include "document/DrawingDocument.h"

#include "document/ClipboardBlock.h"
#include "metafile/Metafile.h"
#include "model/pictures/WMFObject.h"
#include "platform/Clipboard.h"

// Each selected figure is saved into its own record and the list is handed to
// ClipboardBlock::Encode. With nothing selected the result is empty, and CopyToClipBoard takes an
// empty block to mean there is nothing to copy.
std::vector<std::uint8_t> TDrawingDocument::SelectionFigureBlock() const {
    const std::vector<TFigure*> figures = SelectedFigures();
    if (figures.empty()) return {};
    std::vector<std::vector<std::uint8_t>> records;
    records.reserve(figures.size());
    TMemoryStream record; // one buffer for every record
    for (const TFigure* figure : figures) {
        // Clearing before each save means a record holds only its own figure. Without it, every
        // record would also carry all the figures saved before it.
        record.Clear();
        figure->SaveToStream(record);
        records.push_back(record.Data());
    }
    return ClipboardBlock::Encode(records);
}

void TDrawingDocument::CopyToClipBoard() {
    const std::vector<std::uint8_t> block = SelectionFigureBlock();
    // With no selection the clipboard is left as it was, not emptied.
    if (block.empty()) return;
    TClipboardFlavours flavours;
    flavours.Figures =
        QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
    // Besides the private block, the selection goes out as EMF bytes and as a bitmap, so other
    // programs can take a picture of it.
    const TMetafile picture = SelectionAsMetaFile();
    const std::vector<std::uint8_t>& emf = picture.EmfBytes();
    flavours.Emf = QByteArray(reinterpret_cast<const char*>(emf.data()), static_cast<qsizetype>(emf.size()));
    flavours.Bitmap = SelectionAsBitmap();
    // All three flavours are handed over in one call.
    FlavoursToClipboard(flavours);
}

void TDrawingDocument::CutToClipBoard() {
    // The copy must come first: RemoveSelection deletes the figures that the block is encoded
    // from.
    CopyToClipBoard();
    RemoveSelection();
    SetUpdated(true);
}

void TDrawingDocument::PasteFromClipBoard(int layer) {
    // The private figure block wins over any picture that is also on the clipboard.
    if (const std::optional<QByteArray> block = ClipboardData({kFigureMimeType})) {
        PasteFigureBlock(std::span(reinterpret_cast<const std::uint8_t*>(block->constData()),
                                   static_cast<std::size_t>(block->size())),
                         layer);
        // Returning here keeps a metafile from being pasted as well as the figures.
        return;
    }
    // The step is begun even when no picture turns up. FinishPaste then still refreshes the
    // selection and, per its own comment, drops the empty step.
    std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Insert);
    int pasted = 0;
    if (const std::optional<QByteArray> picture = ClipboardData(EmfMimeTypes() + WmfMimeTypes()))
        pasted = PasteMetafilePicture(*picture, step.get());
    FinishPaste(std::move(step), pasted);
}

int TDrawingDocument::PasteFigureBlock(std::span<const std::uint8_t> block, int layer) {
    std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Insert);
    const int pasted = PasteRecords(block, layer, step.get());
    FinishPaste(std::move(step), pasted);
    return pasted;
}

int TDrawingDocument::PasteRecords(std::span<const std::uint8_t> block, int layer, TUndoAction* step) {
    const ClipboardBlock::TDecodedBlock decoded = ClipboardBlock::Decode(block);
    // An invalid layer index leaves target null, and the figures keep the layer they were read
    // with.
    TLayer* target = ValidLayer(layer) ? LayerAt(layer) : nullptr;
    TBusyGuard guard(*this);
    int pasted = 0;
    for (const std::span<const std::uint8_t> record : decoded.Records) {
        TMemoryStream in(record.data(), record.size());
        std::unique_ptr<TFigure> figure;
        try {
            // Each figure is first created on layer 0 and only moved to the target afterwards.
            figure = TFigure::CreateFromStream(in, LayerAt(0), this, true);
        } catch (const EStreamError&) {
            continue; // a damaged record is left out; the next one starts at its known offset
        }
        if (!figure) continue;
        if (target) figure->FLayer = target;
        // A pasted figure whose name is already in use gets a new one, so pasting the same block
        // twice does not repeat names.
        if (IsNameUsed(figure->FName, nullptr)) figure->MakeName();
        TFigure* added = AppendFigure(std::move(figure), true);
        if (step) StepHold(*step, added);
        ++pasted;
        // OnObjectInserted fires once per figure, not once per paste.
        Fire(OnObjectInserted, this, TInsertReason::irPaste);
    }
    return pasted;
}

int TDrawingDocument::PasteMetafilePicture(const QByteArray& bytes, TUndoAction* step) {
    TMetafile metafile;
    if (!metafile.LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) return 0;
    std::unique_ptr<TWMFObject> picture =
        TWMFObject::CreateFromMetafile(metafile, this, true, LayerAt(0), 0, 0);
    if (!picture) return 0;
    TBusyGuard guard(*this);
    TFigure* added = AppendFigure(std::move(picture), true);
    if (step) StepHold(*step, added);
    Fire(OnObjectInserted, this, TInsertReason::irPaste);
    return 1;
}

void TDrawingDocument::FinishPaste(std::unique_ptr<TUndoAction> step, int pasted) {
    AddUndoAction(std::move(step)); // a step without figures is dropped
    RefreshSelection();
    FHasSelection = !Selection().empty();
    // The document is marked changed only when something was pasted, but the view is refreshed
    // either way.
    if (pasted > 0) SetUpdated(true);
    Refresh();
}
