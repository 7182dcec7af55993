// Printing the drawing: one sheet or tiles over several, the job control
// for plug-ins, and the preview hook.
#include "document/DrawingDocument.h"

#include "document/LayerState.h"
#include "document/PrintJob.h"
#include "document/PrintMarks.h"
#include "model/PictureFeatures.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Group.h"
#include "model/geometry/Geometry.h"
#include "platform/QtCanvas.h"
#include "platform/UiServices.h"
#include "render/ScreenMapping.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace {

// An intermediate picture bitmap larger than this is made at a lower
// resolution and stretched onto the sheet.
constexpr double kMaxPrintBitmapPixels = 40'000'000;
// How far outside its bounds a figure below a transparent picture may still draw.
constexpr double kReachMillimetres = 10.0;

// A figure takes the bitmap path only if it has picture features, reports itself transparent and
// is persistent.
bool IsTransparentPicture(TFigure* figure) {
    const auto* picture = dynamic_cast<const TPictureFeatures*>(figure);
    return picture && picture->Transparent() && figure->FPersistent;
}

// The device box of a world rectangle under the mapping, widened by `margin`
// pixels on every side; empty when it is not a sensible size.
QRect DeviceBox(const TOutputMapping& mapping, const TDoubleRect& rect, int margin) {
    // All four corners are mapped and then reduced to their minimum and maximum, so the box is
    // right whichever way the mapping turns the axes.
    double xs[4] = {rect.Left, rect.Right, rect.Left, rect.Right};
    double ys[4] = {rect.Top, rect.Top, rect.Bottom, rect.Bottom};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        double z = 0;
        mapping.ConvertXY(xs[i], ys[i], z);
        // The first corner sets the starting values.
        minX = i ? std::min(minX, xs[i]) : xs[i];
        maxX = i ? std::max(maxX, xs[i]) : xs[i];
        minY = i ? std::min(minY, ys[i]) : ys[i];
        maxY = i ? std::max(maxY, ys[i]) : ys[i];
    }
    constexpr double kLargest = 1'000'000;
    // The tests are written negated so that NaN values also give an empty box, as do boxes a
    // million device units or more wide, high or away from the origin.
    if (!(maxX - minX < kLargest && maxY - minY < kLargest) || !(std::abs(minX) < kLargest) ||
        !(std::abs(minY) < kLargest))
        return {};
    const int left = static_cast<int>(std::floor(minX)) - margin;
    const int top = static_cast<int>(std::floor(minY)) - margin;
    // Right and bottom are first exclusive and then made inclusive for QRect; minX 10.2, maxX 20.7
    // and margin 2 give left 8 and right 24, a box from 8 to 23 that is 16 wide.
    const int right = static_cast<int>(std::ceil(maxX)) + margin + 1;
    const int bottom = static_cast<int>(std::ceil(maxY)) + margin + 1;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TDoubleRect Widened(const TDoubleRect& rect, double by) {
    return {rect.Left - by, rect.Top - by, rect.Right + by, rect.Bottom + by};
}

// The printed figures in z-order: groups give their leaves (a combined group
// stays whole), each with the top-level figure it belongs to.
struct TPrinted {
    // The figure that is drawn.
    TFigure* Figure;
    // The figure held in the drawing's list, used for the ownership and hidden-layer tests.
    TFigure* TopLevel;
};

} // namespace

// --- one sheet ---

void TDrawingDocument::PrintPage(TCanvas& canvas, const TOutputMapping& mapping, const QRect& sheet) {
    TVXDrawEngine& engine = DocumentEngine();
    const TOutputPassScope pass(*this);
    TBusyGuard guard(*this);

    std::vector<TPrinted> printed;
    printed.reserve(FFigures.size());
    // Groups are broken into their leaves so that transparent pictures inside them take the bitmap
    // path, and every leaf is drawn in order.
    for (const auto& owned : FFigures) {
        TFigure* figure = owned.get();
        if (auto* group = dynamic_cast<TFigureGrp*>(figure)) {
            std::vector<TFigure*> leaves;
            group->CollectLeaves(leaves);
            for (TFigure* leaf : leaves) printed.push_back({leaf, figure});
        } else {
            printed.push_back({figure, figure});
        }
    }

    FreeFigureRegions();
    mapping.InstallInto(engine);
    engine.SetCanvas(&canvas);
    engine.SetSkipRegions(true);
    // The removal counter is read before drawing, so top-level figures removed during the pass are
    // skipped.
    const std::uint64_t removals = FRemovals;
    std::vector<TFigure*> below;
    for (const TPrinted& item : printed) {
        // A leaf is skipped when its own layer or the layer of its top-level figure is hidden.
        if (!StillOwned(item.TopLevel, removals) || OnHiddenLayer(item.TopLevel) || OnHiddenLayer(item.Figure))
            continue;
        TFigure& figure = *item.Figure;
        const bool grayed = OnGrayedLayer(&figure);
        // A transparent picture on a grayed layer is drawn directly.
        if (!grayed && IsTransparentPicture(&figure)) {
            PrintThroughBitmap(canvas, mapping, sheet, below, figure);
        } else {
            DrawFigure(figure, engine, grayed);
            figure.DrawExtras2(engine);
        }
        // Every drawn figure, pictures included, is added to the list that later transparent
        // pictures draw again into their bitmaps.
        below.push_back(&figure);
    }
    engine.SetCanvas(nullptr);
}

void TDrawingDocument::PrintThroughBitmap(TCanvas& canvas, const TOutputMapping& mapping, const QRect& sheet,
                                    const std::vector<TFigure*>& below, TFigure& picture) {
    TVXDrawEngine& engine = DocumentEngine();
    // The bounds are in world units; the device box and the reach below come from them.
    const TDoubleRect bounds = picture.GetBoundsRect();
    // Room for the frame's pen round the box.
    const QRect box = DeviceBox(mapping, bounds, std::max(2, picture.FPenWidth)).intersected(sheet);
    if (box.isEmpty()) return; // nothing of it lands on this sheet

    // The bitmap's own mapping: the box at its corner, at a lower resolution
    // when the box is very large.
    const double pixels = static_cast<double>(box.width()) * box.height();
    // A box of 10000 by 8000 pixels (80 million) gives a factor of about 0.707 and a bitmap of
    // 7072 by 5657.
    const double factor = pixels > kMaxPrintBitmapPixels ? std::sqrt(kMaxPrintBitmapPixels / pixels) : 1.0;
    const int width = std::max(1, static_cast<int>(std::ceil(box.width() * factor)));
    const int height = std::max(1, static_cast<int>(std::ceil(box.height() * factor)));
    TOutputMapping local = mapping;
    local.Scale = mapping.Scale * factor;
    // The offset is shifted so that the box's top-left corner lands at the bitmap's origin, then
    // scaled with the factor like the scale.
    local.DeviceX = (mapping.DeviceX - box.left()) * factor;
    local.DeviceY = (mapping.DeviceY - box.top()) * factor;

    QImage bitmap(width, height, QImage::Format_RGB32);
    // A failed allocation is thrown as std::bad_alloc, which PrintSheets and PrnDoJob catch and
    // report as lack of memory.
    if (bitmap.isNull()) throw std::bad_alloc();
    // The white fill is the ground on which the figures below are drawn again, so that they show
    // through the transparent picture.
    bitmap.fill(Qt::white);
    {
        TQtCanvas bitmapCanvas(&bitmap);
        FreeFigureRegions();
        local.InstallInto(engine);
        engine.SetCanvas(&bitmapCanvas);
        // Figures whose bounds come close (thick pens, arrow heads) may still reach into the box.
        const TDoubleRect reach = Widened(bounds, kReachMillimetres);
        for (TFigure* figure : below) {
            // Only figures whose bounds overlap the widened bounds of the picture are drawn again.
            if (!RectsOverlap(reach, figure->GetBoundsRect())) continue;
            const bool grayed = OnGrayedLayer(figure);
            DrawFigure(*figure, engine, grayed);
            figure->DrawExtras2(engine);
        }
        // The picture is drawn ungrayed, since grayed pictures never take this path.
        DrawFigure(picture, engine, false);
        picture.DrawExtras2(engine);
        // The engine lets go of the bitmap canvas before the canvas is destroyed at the end of the
        // block.
        engine.SetCanvas(nullptr);
    }
    // Back on the sheet; regions measured in the bitmap's pixels must not stay.
    FreeFigureRegions();
    mapping.InstallInto(engine);
    engine.SetCanvas(&canvas);
    canvas.SaveState();
    // In copy mode the bitmap replaces what the box held on the sheet, which is why the figures
    // below were drawn into it.
    canvas.SetPenMode(TPenMode::pmCopy);
    canvas.StretchBitmap(TDeviceRect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()},
                         bitmap);
    canvas.RestoreState();
}

void TDrawingDocument::PrintSheet(TPrintJob& job, const PrintLayout::TTileGrid& grid, const PrintLayout::TTile& tile) {
    const TPrinterMetrics& metrics = job.Metrics();
    // Printer dots per millimetre; 600 dpi gives about 23.6.
    const double scale = metrics.DpiX / 25.4;
    TOutputMapping mapping = OutputMapping(scale);
    // The tile's world origin chooses which part of the page falls on this sheet.
    mapping.WorldX = tile.WorldX;
    mapping.WorldY = tile.WorldY;
    const QRect sheet(QPoint(0, 0), metrics.Printable.size());
    // The printable size in millimetres; 4800 dots at 600 dpi gives 203.2 mm.
    const PrintMarks::TSheetPaper paper{metrics.Printable.width() / metrics.DpiX * 25.4,
                                        metrics.Printable.height() / metrics.DpiY * 25.4};
    TCanvas& canvas = job.Canvas();
    // Bands come before the page, so the drawing covers them; crop marks come after, so they lie
    // on top.
    if (FPrintCropMarks) PrintMarks::DrawBands(canvas, mapping, sheet, grid, tile, paper);
    PrintPage(canvas, mapping, sheet);
    if (FPrintCropMarks) PrintMarks::DrawCropMarks(canvas, mapping, sheet, grid, tile);
}

// --- whole prints ---

bool TDrawingDocument::ReportPrintFailure(const QString& title, const QString& reason) const {
    const QString name = title.isEmpty() ? QStringLiteral("Die Zeichnung") : QStringLiteral("\"%1\"").arg(title);
    UiServices().MessageBox(QStringLiteral("%1 wurde nicht gedruckt. %2").arg(name, reason),
                            QStringLiteral("Drucken"), TMessageKind::Error);
    return false;
}

bool TDrawingDocument::PrintSheets(const QString& title, const PrintLayout::TTileGrid& grid) {
    // Only one job may run, including one started by PrnStartJob.
    if (PrintJobActive()) return ReportPrintFailure(title, QStringLiteral("Es läuft bereits ein Druckauftrag."));
    const std::vector<PrintLayout::TTile> tiles = grid.Tiles();
    if (tiles.empty())
        return ReportPrintFailure(title, QStringLiteral("Das Papier ist zu klein, um die Seite darauf zu verteilen."));
    if (grid.Sheets() > PrintLayout::kMaxSheets)
        return ReportPrintFailure(
            title, QStringLiteral("Die Seite bräuchte mehr als %1 Blätter.").arg(PrintLayout::kMaxSheets));

    TPrintJob job(CurrentPrinter());
    if (!job.Begin(title)) return ReportPrintFailure(title, job.Error());
    const int sheets = static_cast<int>(tiles.size());
    for (int k = 0; k < sheets; ++k) {
        bool cancel = false;
        // A handler may set cancel; the check comes before each sheet, the first one included.
        Fire(OnPrintProgress, this, k + 1, sheets, cancel);
        if (cancel) {
            job.Abort();
            return ReportPrintFailure(
                title, QStringLiteral("Der Druck wurde vor Blatt %1 von %2 abgebrochen.").arg(k + 1).arg(sheets));
        }
        // The first sheet uses the page that Begin opened; each later sheet needs a new page.
        if (k > 0 && !job.NewPage()) return ReportPrintFailure(title, job.Error());
        try {
            PrintSheet(job, grid, tiles[static_cast<std::size_t>(k)]);
        } catch (const std::bad_alloc&) {
            job.Abort();
            return ReportPrintFailure(title, QStringLiteral("Für Blatt %1 reicht der Speicher nicht.").arg(k + 1));
        } catch (const std::exception& e) {
            job.Abort();
            return ReportPrintFailure(title, QString::fromUtf8(e.what()));
        }
    }
    if (!job.End()) return ReportPrintFailure(title, job.Error());
    return true;
}

bool TDrawingDocument::PrintDrawing(const QString& title) {
    if (FAutoTilePrint) {
        // Automatic tiling is used only with valid printer metrics and a page that needs it;
        // otherwise the page goes onto one sheet.
        const TPrinterMetrics metrics = PrinterMetrics(CurrentPrinter());
        if (metrics.Valid()) {
            const int paperWidth = PrintLayout::PaperMillimetres(metrics.Paper.width(), metrics.DpiX);
            const int paperHeight = PrintLayout::PaperMillimetres(metrics.Paper.height(), metrics.DpiY);
            // Height comes before width, in the order of PrintByTiling's parameters.
            if (PrintLayout::NeedsTiling(WorkWidth(), WorkHeight(), paperWidth, paperHeight))
                return PrintByTiling(title, paperHeight, paperWidth);
        }
    }
    return PrintSheets(title, PrintLayout::SingleSheet());
}

bool TDrawingDocument::PrintByTiling(const QString& title, double height, double width) {
    return PrintSheets(title, PrintLayout::TileGrid(WorkWidth(), WorkHeight(), width, height));
}

// --- job control for plug-ins ---

bool TDrawingDocument::PrintJobActive() const { return FPrintJob && FPrintJob->Active(); }

bool TDrawingDocument::PrnStartJob(const QString& title) {
    if (PrintJobActive()) return ReportPrintFailure(title, QStringLiteral("Es läuft bereits ein Druckauftrag."));
    // The job is kept in FPrintJob, so PrnDoJob and PrnEndJob can go on with it across calls.
    FPrintJob = std::make_unique<TPrintJob>(CurrentPrinter());
    if (FPrintJob->Begin(title)) return true;
    const QString reason = FPrintJob->Error();
    // A job that failed to begin is dropped, so PrintJobActive reports no job.
    FPrintJob.reset();
    return ReportPrintFailure(title, reason);
}

bool TDrawingDocument::PrnDoJob(bool newPage) {
    // Without a started job, nothing is printed and no message is shown.
    if (!PrintJobActive()) return false;
    if (newPage && !FPrintJob->NewPage()) {
        const QString reason = FPrintJob->Error();
        FPrintJob.reset();
        return ReportPrintFailure(QString(), reason);
    }
    try {
        // The whole page is printed on a single sheet with a default tile; with newPage false it
        // is drawn onto the current sheet again.
        PrintSheet(*FPrintJob, PrintLayout::SingleSheet(), PrintLayout::TTile{});
    } catch (const std::bad_alloc&) {
        FPrintJob.reset(); // aborts
        return ReportPrintFailure(QString(), QStringLiteral("Für das Blatt reicht der Speicher nicht."));
    } catch (const std::exception& e) {
        FPrintJob.reset();
        return ReportPrintFailure(QString(), QString::fromUtf8(e.what()));
    }
    return true;
}

bool TDrawingDocument::PrnEndJob() {
    if (!PrintJobActive()) return false;
    const bool ok = FPrintJob->End();
    // The error text is read before the job is destroyed.
    const QString reason = FPrintJob->Error();
    FPrintJob.reset();
    // True when End succeeded; otherwise the reason is shown and false is returned.
    return ok || ReportPrintFailure(QString(), reason);
}

void TDrawingDocument::PrnAbortJob() {
    // Abort is called even on a job that is not active, and the job is then released.
    if (FPrintJob) FPrintJob->Abort();
    FPrintJob.reset();
}
