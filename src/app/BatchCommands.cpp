#include "app/BatchCommands.h"

#include "app/BatchUiServices.h"
#include "app/DocumentIO.h"
#include "app/NumberFormat.h"
#include "document/PageExport.h"
#include "document/DrawingDocument.h"
#include "model/figures/FigureClass.h"
#include "model/figures/Layer.h"
#include "model/figures/UnknownFigure.h"
#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/DimLine.h"
#include "model/dimensions/OwnedDimensions.h"
#include "model/pictures/MathGraph.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/RichText.h"
#include "model/pictures/WMFObject.h"
#include "platform/QtCanvas.h"
#include "render/DrawEngine.h"
#include "render/ScreenMapping.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace {

QString Quoted(const QString& text) {
    QString result = text;
    result.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

bool IsDimension(const TFigure& figure) {
    return dynamic_cast<const TDimLine*>(&figure) || dynamic_cast<const TArcDimLine*>(&figure);
}

QString LayerState(const TLayer& layer) {
    switch (layer.State) {
    case TLayerState::Hidden:
        return QStringLiteral("hidden");
    case TLayerState::Grayed:
        return QStringLiteral("grayed");
    case TLayerState::Visible:
        break;
    }
    return QStringLiteral("visible");
}

QString WritePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(path);
    // flush() before commit(): commit() alone misses a write error of the last buffered bytes.
    if (!image.save(&file, "PNG") || !file.flush() || !file.commit()) {
        file.cancelWriting();
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path);
    }
    return {};
}

// A rich text's content on one line, shortened to its first 40 characters.
QString ShortText(QString text) {
    constexpr qsizetype kShown = 40;
    for (QChar& ch : text)
        if (ch == QLatin1Char('\n') || ch == QChar::LineSeparator || ch == QLatin1Char('\t')) ch = QLatin1Char(' ');
    return text.size() > kShown ? text.left(kShown) + QChar(0x2026) : text;
}

// Puts the drawing's engine back on its own canvas and the page mapping.
int Fail(QTextStream& err, const QString& message) {
    err << message << Qt::endl;
    return 1;
}

} // namespace

void ListDrawing(const TDrawingDocument& drawing, QTextStream& out) {
    out << "page " << FormatNumber(drawing.WorkWidth()) << " x " << FormatNumber(drawing.WorkHeight())
        << " mm\n";
    for (int i = 0; i < drawing.LayerCount(); ++i) {
        const TLayer* layer = drawing.LayerAt(i);
        out << "layer " << i << ' ' << Quoted(layer->Name()) << ' ' << LayerState(*layer) << '\n';
    }
    for (int i = 0; i < drawing.FigureCount(); ++i) {
        const TFigure* figure = drawing.GetFigure(i);
        // A figure of a class this program does not know: its stored class.
        const auto* unknown = dynamic_cast<const TUnknownFigure*>(figure);
        out << "figure " << i << ' ' << (unknown ? unknown->StoredClassName() : figure->Class().Name) << ' '
            << Quoted(figure->FName) << " layer " << drawing.IndexOfLayer(figure->FLayer);
        if (unknown) {
            out << " unknown\n";
            continue;
        }
        out << " points";
        for (int p = 1; p <= figure->PointCount(); ++p) {
            const TDoublePoint pt = figure->GetPoint(p);
            out << " (" << FormatNumber(pt.X) << ',' << FormatNumber(pt.Y) << ')';
        }
        // A dimension: the text it draws, as drawn.
        if (IsDimension(*figure)) out << " text " << Quoted(DimensionTextOf(*figure));
        // A function plot: its formula.
        if (const auto* plot = dynamic_cast<const TMathGraph*>(figure)) out << " expression " << Quoted(plot->FExpression);
        // A picture: its pixel size and the file it came from.
        if (const auto* picture = dynamic_cast<const TBMPObject*>(figure))
            out << " picture " << picture->Bitmap().width() << 'x' << picture->Bitmap().height() << ' '
                << Quoted(picture->FileName());
        // A metafile picture: its frame size in millimetres and the file it came from.
        if (const auto* metafile = dynamic_cast<const TWMFObject*>(figure))
            out << " metafile " << QString::number(metafile->Metafile().MMWidth() / 100.0, 'f', 2) << 'x'
                << QString::number(metafile->Metafile().MMHeight() / 100.0, 'f', 2) << ' '
                << Quoted(metafile->FileName());
        if (const auto* rich = dynamic_cast<const TRichText*>(figure))
            out << " text " << Quoted(ShortText(rich->PlainText()));
        out << '\n';
        for (const auto& owned : figure->FDimensions)
            if (owned && IsDimension(*owned))
                out << "  dimension " << owned->Class().Name << " text " << Quoted(DimensionTextOf(*owned)) << '\n';
    }
    out.flush();
}

QImage RenderPage(TDrawingDocument& drawing) {
    return drawing.RenderPageImage(TScreenMapping::BaseFactor);
}

QString ExportDrawing(TDrawingDocument& drawing, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("qld")) return WriteDrawingFile(drawing, path);
    if (suffix == QLatin1String("qlb")) return WriteBlockFile(drawing, path);
    if (suffix == QLatin1String("png")) return WritePng(RenderPage(drawing), path);
    if (suffix == QLatin1String("bmp")) return PageExport::WriteBitmap(drawing, path);
    if (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf")) return PageExport::WriteMetafile(drawing, path);
    if (suffix == QLatin1String("dxf")) return WriteDxfFile(drawing, path);
    return QStringLiteral("Das Ausgabeformat \"%1\" wird nicht unterstützt "
                          "(erlaubt: .qld, .qlb, .png, .bmp, .emf, .wmf, .dxf).")
        .arg(suffix.isEmpty() ? path : QLatin1Char('.') + suffix);
}

int ListDrawingFile(const QString& path, QTextStream& out, QTextStream& err) {
    TDrawingDocument drawing;
    if (const QString error = ReadDrawingFile(drawing, path); !error.isEmpty()) return Fail(err, error);
    ListDrawing(drawing, out);
    return 0;
}

namespace {

// A new drawing made from a file of another program gets a page that holds
// it: the page grows (in whole centimetres, with a centimetre of margin all
// round) and the figures are moved together to its middle.
void FitPageToDrawing(TDrawingDocument& drawing) {
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    if (drawing.FigureCount() == 0 || !drawing.GetDrawingBounds(maxX, maxY, minX, minY)) return;
    const double width = maxX - minX, height = maxY - minY;
    const bool fits = minX >= 0 && minY >= 0 && maxX <= drawing.WorkWidth() && maxY <= drawing.WorkHeight();
    if (fits || !std::isfinite(width) || !std::isfinite(height)) return;
    const auto page = [](double size, double now) { return std::max(now, std::ceil((size + 20) / 10) * 10); };
    drawing.SetWorkWidth(page(width, drawing.WorkWidth()));
    drawing.SetWorkHeight(page(height, drawing.WorkHeight()));
    drawing.SelectAll(0);
    drawing.MoveSelection((drawing.WorkWidth() - width) / 2 - minX, (drawing.WorkHeight() - height) / 2 - minY);
    drawing.DeselectAll(0);
    drawing.ClearUndoList();
}

} // namespace

int ConvertDrawingFile(const QString& input, const QString& output, QTextStream& err,
                       const TConvertOptions& options) {
    TDrawingDocument drawing;
    const QString suffix = QFileInfo(output).suffix().toLower();
    static const QStringList kFormats{QStringLiteral("qld"), QStringLiteral("qlb"), QStringLiteral("png"),
                                      QStringLiteral("bmp"), QStringLiteral("emf"), QStringLiteral("wmf"),
                                      QStringLiteral("dxf")};
    if (!kFormats.contains(suffix)) return Fail(err, ExportDrawing(drawing, output));
    if (QFileInfo(input).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0) {
        // The import's notes and warnings are printed as they come.
        if (!QFileInfo(input).isFile())
            return Fail(err, QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(input));
        TBatchUiServices services(err, false);
        TUiServicesScope scope(services);
        if (!drawing.ImportDXF(input, options.DxfLayers, options.DxfPoints) || services.Failed()) {
            err << "quellin: " << QStringLiteral("Die DXF-Datei \"%1\" wurde nicht vollständig gelesen; "
                                                 "es wurde nichts geschrieben.").arg(input)
                << Qt::endl;
            return 1;
        }
        FitPageToDrawing(drawing);
    } else if (const QString error = ReadDrawingFile(drawing, input); !error.isEmpty()) {
        return Fail(err, error);
    }
    if (const QString error = ExportDrawing(drawing, output); !error.isEmpty()) return Fail(err, error);
    return 0;
}
