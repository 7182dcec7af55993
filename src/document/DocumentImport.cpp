// Importing a metafile's drawing as editable figures: the records are read
// into figure descriptions first (MetafileImport.h), so that a metafile that
// cannot be imported as a whole changes nothing; then the figures are made
// with the creation operations, grouped and centred on the page.
#include "document/MetafileImport.h"
#include "document/DrawingDocument.h"

#include "model/figures/Group.h"
#include "model/figures/Polyline.h"
#include "model/figures/Text.h"
#include "model/pictures/WMFObject.h"
#include "platform/UiServices.h"

namespace {

const QString kImportCaption = QStringLiteral("Metafile importieren");

// Sets a flag for its lifetime.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

} // namespace

TFigure* TDrawingDocument::ImportWMF(int layer, const QString& fileName, bool select) {
    TMetafile metafile;
    QString error;
    if (!metafile.LoadFromFile(fileName, &error)) {
        UiServices().MessageBox(error, kImportCaption, TMessageKind::Error);
        return nullptr;
    }
    return ImportWMF(layer, metafile, select);
}

TFigure* TDrawingDocument::ImportWMF(int layer, const TMetafile& metafile, bool select) {
    if (!ValidLayer(layer)) layer = 0;
    TImportPage page;
    page.WorkWidth = WorkWidth();
    page.WorkHeight = WorkHeight();
    page.ZeroRight = HorizontalZero() == THorzZero::vzRight;
    page.ZeroTop = VerticalZero() == TVertZero::vzTop;
    page.DefaultTextHeight = DefaultTextHeight();
    const TImportedDrawing read = ReadMetafileFigures(metafile, page);
    if (!read.Refusal.isEmpty()) {
        UiServices().MessageBox(read.Refusal, kImportCaption, TMessageKind::Error);
        return nullptr;
    }
    // Figures on a hidden layer could be neither grouped nor moved.
    if (!read.Figures.empty() && !LayerAt(layer)->IsVisible()) {
        UiServices().MessageBox(
            QStringLiteral("Die Ebene \"%1\" ist ausgeblendet. Es wurde nichts importiert.").arg(GetLayerName(layer)),
            kImportCaption, TMessageKind::Error);
        return nullptr;
    }
    DeselectAll(0);
    if (read.Figures.empty()) {
        Refresh();
        return nullptr;
    }

    TBusyGuard guard(*this);
    TFigure* group = nullptr;
    {
        // The steps of the import join the history as one chain: nothing
        // older may be trimmed away in between, and one undo takes all of it back.
        const TFlagScope keep(FKeepHistory);
        const int doneBefore = UndoStepCount() - FUndoPos;
        const std::uint64_t removals = FRemovals;
        std::vector<TFigure*> unrecorded; // the creation operations other than Line record no step
        for (const TImportedFigure& figure : read.Figures) {
            TFigure* made = MakeImportedFigure(layer, figure);
            if (made && figure.Kind != TImportedKind::Line) unrecorded.push_back(made);
        }
        if (std::unique_ptr<TUndoAction> step = BeginUndoStep(TUndoKind::Insert)) {
            for (TFigure* figure : unrecorded)
                if (StillOwned(figure, removals)) StepHold(*step, figure);
            AddUndoAction(std::move(step));
        }
        group = reinterpret_cast<TFigure*>(GroupSelection());
        if (group) {
            group->FDiagonal = true;
            double maxX = 0, maxY = 0, minX = 0, minY = 0;
            group->GetBounds(maxX, maxY, minX, minY);
            MoveSelection(WorkWidth() / 2 - (minX + maxX) / 2, WorkHeight() / 2 - (minY + maxY) / 2);
        }
        const int added = UndoStepCount() - FUndoPos - doneBefore;
        for (int i = 0; i < added; ++i) {
            TUndoAction& step = *FUndoList[static_cast<std::size_t>(i)];
            if (i + 1 < added) step.Chain |= 1; // undone with the older steps of the import
            if (i > 0) step.Chain |= 2;         // redone with the newer ones
        }
    }
    TrimUndoHistory();

    FHasSelection = true;
    if (!select) DeselectAll(0);
    Refresh();
    SetUpdated(true);
    Fire(OnObjectInserted, this, TInsertReason::irCreate);
    return group;
}

TFigure* TDrawingDocument::MakeImportedFigure(int layer, const TImportedFigure& f) {
    const int penStyle = static_cast<int>(f.PenStyle);
    const int brushStyle = static_cast<int>(f.BrushStyle);
    const auto figureOf = [](std::intptr_t handle) { return handle > 0 ? reinterpret_cast<TFigure*>(handle) : nullptr; };
    const TDoublePoint& p = f.Points.front();
    switch (f.Kind) {
    case TImportedKind::Line:
        return figureOf(Line(layer, p.X, p.Y, f.Points[1].X, f.Points[1].Y, f.PenWidth, penStyle, f.PenColor, 0, true));
    case TImportedKind::Polyline:
        return figureOf(PolyLine(layer, f.Points, f.PenWidth, penStyle, f.PenColor, 0, brushStyle, f.BrushColor,
                                 f.Closed, true));
    case TImportedKind::Bezier: {
        std::unique_ptr<TPolyline> curve =
            TPolyline::CreateBezierPolyline(f.Points, f.PenWidth, this, true, LayerAt(layer), f.Closed,
                                            TRowStyle::rsNone, f.BrushColor, brushStyle, f.PenColor, penStyle);
        return AddFigure(std::move(curve), true, TInsertReason::irCreate, kNoUndoStep);
    }
    case TImportedKind::Rectangle:
        return figureOf(Rectangle(layer, p.X, p.Y, f.Points[1].X, f.Points[1].Y, f.PenWidth, penStyle, f.PenColor,
                                  brushStyle, f.BrushColor, true));
    case TImportedKind::Ellipse:
        return figureOf(Ellipse(layer, p.X, p.Y, f.A, f.B, 0, f.PenWidth, penStyle, f.PenColor, brushStyle,
                                f.BrushColor, true));
    case TImportedKind::Arc:
        return figureOf(Arc(layer, p.X, p.Y, f.A, f.StartAngle, f.EndAngle, f.PenWidth, penStyle, f.PenColor,
                            brushStyle, f.BrushColor, static_cast<int>(f.ArcStyle), true));
    case TImportedKind::Text: {
        TFigure* figure = figureOf(TextOut(layer, p.X, p.Y, f.TextAngle, f.TextHeight, f.TextRatio, f.Text,
                                           f.FontName, f.Charset, f.TextColor, true));
        if (auto* text = dynamic_cast<TText*>(figure)) {
            text->FFont.Bold = f.Bold;
            text->FFont.Italic = f.Italic;
            text->FFont.Underline = f.Underline;
            text->FFont.StrikeOut = f.StrikeOut;
            text->FChanged = true;
        }
        return figure;
    }
    }
    return nullptr;
}

void TDrawingDocument::ImportMetafilePicture(TWMFObject& picture) {
    auto* drawing = dynamic_cast<TDrawingDocument*>(picture.FDrawing);
    if (!drawing || picture.Metafile().IsEmpty()) return;
    // The picture may go while its content is imported (a handler).
    const TMetafile metafile = picture.Metafile();
    drawing->ImportWMF(drawing->ActiveLayer(), metafile, true);
}
