// Files, output, printing, the clipboard and custom data: vxSaveToFile …
// vxSetFigureCustomStream.
//
// Pictures handed to plug-ins (the block and selection metafiles) are the
// host's TMetafile objects kept in one slot per function: valid until the
// next call of the same function. Custom data comes back as the host's copy
// of the bytes, valid until the next call of the same getter.
#include "document/BlockFile.h"
#include "document/Vexal.h"
#include "metafile/Metafile.h"
#include "metafile/MetafileRecorder.h"
#include "model/figures/Group.h"
#include "platform/QtCanvas.h"
#include "plugins/PluginHost.h"
#include "render/DrawEngine.h"
#include "render/ScreenMapping.h"

#include <QByteArray>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

using namespace PluginHost;

namespace {

// The block of a block file drawn into an enhanced metafile at four units
// per millimetre: nearest(4 × width) + 1 by nearest(4 × height) + 1 units,
// the block's top-left corner (after its own zero corners) at the picture's
// top-left corner. Empty when the file is no block file or the picture would
// be absurdly large.
TMetafile BlockFileAsMetafile(const QString& fileName) {
    constexpr double scale = TScreenMapping::BaseFactor;
    constexpr double kMaxUnits = 1e6;
    std::unique_ptr<TBlock> block = BlockFile::ReadBlockFile(fileName, nullptr, nullptr);
    if (!block) return {};
    const TDoubleRect bounds = block->GetBoundsRect();
    const double minX = std::min(bounds.Left, bounds.Right);
    const double maxX = std::max(bounds.Left, bounds.Right);
    const double minY = std::min(bounds.Top, bounds.Bottom);
    const double maxY = std::max(bounds.Top, bounds.Bottom);
    const double spanX = (maxX - minX) * scale;
    const double spanY = (maxY - minY) * scale;
    if (!std::isfinite(spanX) || !std::isfinite(spanY) || spanX > kMaxUnits || spanY > kMaxUnits) return {};
    const int width = static_cast<int>(std::nearbyint(spanX)) + 1;
    const int height = static_cast<int>(std::nearbyint(spanY)) + 1;
    const bool flipY = block->FVertZero == static_cast<std::uint8_t>(TVertZero::vzBottom);
    const bool flipX = block->FHorzZero == static_cast<std::uint8_t>(THorzZero::vzRight);
    TVXDrawEngine engine;
    engine.SetSkipRegions(true);
    engine.SetConversions(
        [=](double& x, double& y, double&) {
            x = (flipX ? maxX - x : x - minX) * scale;
            y = (flipY ? maxY - y : y - minY) * scale;
        },
        [](double& d) { d *= scale; },
        [=](double& x, double& y, double&) {
            x = flipX ? maxX - x / scale : x / scale + minX;
            y = flipY ? maxY - y / scale : y / scale + minY;
        },
        [](double& d) { d /= scale; });
    TMetafileRecorder recorder(width, height, scale * 25.4);
    engine.SetCanvas(&recorder);
    block->Draw(engine, false);
    engine.SetCanvas(nullptr);
    return recorder.Finish();
}

// A metafile kept in a function's slot: its address, or null when empty.
void* KeepMetafile(TMetafile& slot, TMetafile picture) {
    slot = std::move(picture);
    return slot.IsEmpty() ? nullptr : &slot;
}

// Custom data handed out: the copy stays in the slot, the size goes through
// `size`; null (size 0) without data.
void* KeepBytes(QByteArray& slot, const std::optional<QByteArray>& bytes, int32_t* size) {
    if (!bytes || bytes->isEmpty() || bytes->size() > INT32_MAX) {
        slot.clear();
        *size = 0;
        return nullptr;
    }
    slot = *bytes;
    *size = static_cast<int32_t>(slot.size());
    return slot.data();
}

// The painter a plug-in hands over as its device. It cannot be checked
// beyond null: a plug-in that passes anything but a live QPainter on an
// active device is on its own.
QPainter* PainterOf(void* dc) {
    auto* painter = static_cast<QPainter*>(dc);
    return painter && painter->isActive() ? painter : nullptr;
}

} // namespace

extern "C" {

// --- files ---

void vxSaveToFile(int32_t /*ignored*/, const char *fileName) {
    Run([&](TVexal& c) {
        const QString name = FromUtf8(fileName);
        if (!name.isEmpty()) c.SaveToFile(name);
    });
}

void vxLoadFromFile(const char *fileName) {
    Run([&](TVexal& c) {
        const QString name = FromUtf8(fileName);
        if (!name.isEmpty()) c.LoadFromFile(name);
    });
}

void vxClear(int32_t layer) {
    Run([&](TVexal& c) {
        if (layer >= 0) c.Clear(layer, false);
    });
}

void vxSetBlockInfo(VXFIGURE figure, const char *info) {
    Run([&](TVexal& c) {
        if (TFigure* f = Figure(figure)) c.SetBlockInfo(f, FromUtf8(info));
    });
}

int32_t vxCountBlock(const char *name) {
    return Guard<int32_t>(0, [&](TVexal& c) { return c.CountBlock(FromUtf8(name)); });
}

// --- pictures and export ---

void *vxBlockAsMetafile(const char *fileName) {
    static TMetafile slot;
    return Guard<void*>(nullptr, [&](TVexal&) -> void* {
        const QString name = FromUtf8(fileName);
        return KeepMetafile(slot, name.isEmpty() ? TMetafile() : BlockFileAsMetafile(name));
    });
}

void vxExportAsWmf(const char *fileName) {
    Run([&](TVexal& c) {
        const QString name = FromUtf8(fileName);
        if (!name.isEmpty()) c.ExportAsWmf(name);
    });
}

void *vxSelectionAsMetaFile(void) {
    static TMetafile slot;
    return Guard<void*>(nullptr, [](TVexal& c) { return KeepMetafile(slot, c.SelectionAsMetaFile()); });
}

void vxSaveAsBitmap(const char *fileName) {
    Run([&](TVexal& c) {
        const QString name = FromUtf8(fileName);
        if (!name.isEmpty()) c.SaveAsBitmap(name);
    });
}

void vxDrawToDC(void *dc, int32_t x, int32_t y, double scale) {
    Run([&](TVexal& c) {
        QPainter* painter = PainterOf(dc);
        if (!painter || !std::isfinite(scale) || scale <= 0) return;
        TQtCanvas canvas(painter);
        c.DrawToCanvas(canvas, x, scale, y);
    });
}

void vxStretchToDC(void *dc, int32_t x, int32_t y, int32_t width, int32_t height) {
    Run([&](TVexal& c) {
        QPainter* painter = PainterOf(dc);
        if (!painter || width <= 0 || height <= 0) return;
        const std::int64_t right = static_cast<std::int64_t>(x) + width;
        const std::int64_t bottom = static_cast<std::int64_t>(y) + height;
        if (right > INT_MAX || bottom > INT_MAX) return;
        TQtCanvas canvas(painter);
        c.StretchToDC(canvas, x, y, static_cast<int>(right), static_cast<int>(bottom));
    });
}

// --- printing (failures are reported by the drawing itself) ---

void vxPrintDrawing(const char *title) {
    Run([&](TVexal& c) { c.PrintDrawing(FromUtf8(title)); });
}

void vxPrnStartJob(const char *title) {
    Run([&](TVexal& c) { c.PrnStartJob(FromUtf8(title)); });
}

void vxPrnDoJob(int value) {
    Run([&](TVexal& c) { c.PrnDoJob(value != 0); });
}

void vxPrnEndJob(void) {
    Run([](TVexal& c) { c.PrnEndJob(); });
}

void vxPrnAbortJob(void) {
    Run([](TVexal& c) { c.PrnAbortJob(); });
}

// x and y are the paper's height and width in millimetres, in the order the
// drawing's tiling takes them.
void vxPrintByTiling(const char *title, double x, double y) {
    Run([&](TVexal& c) {
        if (!std::isfinite(x) || !std::isfinite(y) || x <= 0 || y <= 0) return;
        c.PrintByTiling(FromUtf8(title), x, y);
    });
}

void vxPrintPreview(void) {
    Run([](TVexal& c) { c.PrintPreview(); });
}

void vxImportDXF(const char *fileName, int layersFromFile, int importPoints) {
    Run([&](TVexal& c) {
        const QString name = FromUtf8(fileName);
        if (!name.isEmpty()) c.ImportDXF(name, layersFromFile != 0, importPoints != 0);
    });
}

// --- clipboard ---

void vxCopyToClipBoard(void) {
    Run([](TVexal& c) { c.CopyToClipBoard(); });
}

void vxCutToClipBoard(void) {
    Run([](TVexal& c) { c.CutToClipBoard(); });
}

// Any layer number the drawing does not have keeps the layers the pasted
// figures name.
void vxPasteFromClipBoard(int32_t layer) {
    Run([&](TVexal& c) { c.PasteFromClipBoard(layer); });
}

// --- custom data: size 0 removes it; a negative size or missing bytes change nothing ---

void *vxGetCustomStream(int32_t *size) {
    static QByteArray slot;
    return Guard<void*>(nullptr, [&](TVexal& c) -> void* {
        if (!size) return nullptr;
        return KeepBytes(slot, c.GetCustomStream(), size);
    });
}

void vxSetCustomStream(int32_t size, const void *data) {
    Run([&](TVexal& c) {
        if (size < 0 || (size > 0 && !data)) return;
        c.SetCustomStream(size, data);
    });
}

void *vxGetFigureCustomStream(VXFIGURE figure, int32_t *size) {
    static QByteArray slot;
    return Guard<void*>(nullptr, [&](TVexal& c) -> void* {
        TFigure* f = Figure(figure);
        if (!f || !size) return nullptr;
        return KeepBytes(slot, c.GetFigureCustomStream(f), size);
    });
}

void vxSetFigureCustomStream(VXFIGURE figure, int32_t size, const void *data) {
    Run([&](TVexal& c) {
        TFigure* f = Figure(figure);
        if (!f || size < 0 || (size > 0 && !data)) return;
        c.SetFigureCustomStream(f, size, data);
    });
}

} // extern "C"
