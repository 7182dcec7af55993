// The document's DXF import: the file is read into a DXF_Object, converted
// into figure descriptions, and the figures join the drawing as one group
// per layer they land on, recorded as one undo step.
#include "dxf/reader/DxfImport.h"

#include "document/DrawingDocument.h"
#include "dxf/reader/DxfConvert.h"
#include "dxf/reader/DxfFigures.h"
#include "dxf/reader/DxfReader.h"
#include "model/figures/Group.h"
#include "platform/UiServices.h"

#include <map>

namespace {

const QString kReadError = QStringLiteral("DXF Read Error");
const QString kWarning = QStringLiteral("DXF read error warning");
const QString kImportCaption = QStringLiteral("DXF-Import");

// Reads the file (or the bytes); what was read before an error stays in `object`.
void ReadDxf(const QString& fileName, const std::string_view* bytes, DXF_Object& object) {
    DXF_Reader reader;
    reader.OnEntityError = [](const QString& message) {
        return UiServices().Question(message, kWarning, TQuestionButtons::OkCancel) == TAnswer::Yes;
    };
    try {
        if (bytes)
            reader.ReadMemory(*bytes, object);
        else
            reader.ReadFile(fileName, object);
    } catch (const DXF_read_exception& e) {
        UiServices().MessageBox(e.Message(), kReadError, TMessageKind::Warning);
    } catch (const std::bad_alloc&) {
        UiServices().MessageBox(QStringLiteral("Out of memory while reading the DXF file"), kReadError,
                                TMessageKind::Warning);
    }
}

} // namespace

namespace {

bool Import(TDrawingDocument& drawing, const QString& fileName, const std::string_view* bytes, bool layersFromFile,
            bool importPoints) {
    DXF_Object object;
    ReadDxf(fileName, bytes, object);

    TDxfPage page;
    page.WorkWidth = drawing.WorkWidth();
    page.WorkHeight = drawing.WorkHeight();
    page.ZeroTop = drawing.VerticalZero() == TVertZero::vzTop;
    page.ZeroRight = drawing.HorizontalZero() == THorzZero::vzRight;
    const TDxfConversion converted = ConvertDxf(object, page, importPoints);
    std::vector<QString> layerNames;
    for (const auto& layer : object.Layers()) layerNames.push_back(layer->Name());
    // The read model is no longer needed while the figures are made.
    object = DXF_Object();

    // The figures of each target layer (-1: the one layer "DXFLayer"), in the order of the file.
    std::map<int, std::vector<const TDxfFigure*>> byLayer;
    for (const TDxfFigure& f : converted.Figures) {
        const bool own = layersFromFile && f.Layer >= 0 && static_cast<std::size_t>(f.Layer) < layerNames.size();
        byLayer[own ? f.Layer : -1].push_back(&f);
    }

    std::vector<std::unique_ptr<TFigureGrp>> groups;
    for (const auto& [dxfLayer, figures] : byLayer) {
        const int index = drawing.NewLayer(dxfLayer < 0 ? QStringLiteral("DXFLayer")
                                                        : layerNames[static_cast<std::size_t>(dxfLayer)]);
        TLayer* layer = drawing.LayerAt(index);
        std::unique_ptr<TFigureGrp> group = TFigureGrp::Create(layer, &drawing, true);
        for (const TDxfFigure* f : figures)
            if (std::unique_ptr<TFigure> figure = MakeDxfFigure(drawing, layer, *f)) group->Add(std::move(figure));
        group->FLayer = layer;
        group->RecalcBounds();
        groups.push_back(std::move(group));
    }

    if (!groups.empty()) {
        drawing.DeselectAll(0);
        // The whole import is one event and one undo step (chained when it made several groups).
        auto inserted = std::move(drawing.OnObjectInserted);
        drawing.OnObjectInserted = nullptr;
        const std::size_t n = groups.size();
        for (std::size_t i = 0; i < n; ++i) {
            int chain = 0;
            if (i > 0) chain |= 1;     // undone with the older steps of the import
            if (i + 1 < n) chain |= 2; // redone with the newer ones
            drawing.AddFigure(std::move(groups[i]), true, TInsertReason::irCreate, TUndoStep{true, chain});
        }
        drawing.OnObjectInserted = std::move(inserted);
        drawing.RefreshSelection();
        drawing.Refresh();
        if (drawing.OnObjectInserted) drawing.OnObjectInserted(&drawing, TInsertReason::irCreate);
    }

    if (converted.Skipped > 0)
        UiServices().MessageBox(QStringLiteral("%1 Elemente dieser Datei werden nicht unterstützt und wurden "
                                               "übergangen.")
                                    .arg(converted.Skipped),
                                kImportCaption, TMessageKind::Information);
    if (converted.Truncated)
        UiServices().MessageBox(QStringLiteral("Die Datei ergibt mehr als %1 Figuren; der Rest wurde nicht "
                                               "importiert.")
                                    .arg(kMaxDxfFigures),
                                kImportCaption, TMessageKind::Warning);
    return !groups.empty();
}

// Nothing escapes the import: what went wrong is shown, the drawing keeps what was added.
bool Guarded(TDrawingDocument& drawing, const QString& fileName, const std::string_view* bytes, bool layersFromFile,
             bool importPoints) {
    try {
        return Import(drawing, fileName, bytes, layersFromFile, importPoints);
    } catch (const std::exception& e) {
        UiServices().MessageBox(QString::fromLocal8Bit(e.what()), kReadError, TMessageKind::Warning);
    }
    return false;
}

} // namespace

bool DxfImport(TDrawingDocument& drawing, const QString& fileName, bool layersFromFile, bool importPoints) {
    return Guarded(drawing, fileName, nullptr, layersFromFile, importPoints);
}

bool DxfImportBytes(TDrawingDocument& drawing, std::string_view bytes, bool layersFromFile, bool importPoints) {
    return Guarded(drawing, QString(), &bytes, layersFromFile, importPoints);
}
