#include "app/MetafileImportBatch.h"

#include "app/BatchCommands.h"
#include "document/DrawingDocument.h"
#include "platform/UiServices.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

int FailInOneLine(QTextStream& err, QString message) {
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    err << message.trimmed() << Qt::endl;
    return 1;
}

} // namespace

int ImportMetafileFile(const QString& input, const QString& output, QTextStream& err) {
    TDrawingDocument drawing;
    static const QStringList kFormats{QStringLiteral("qld"), QStringLiteral("qlb"), QStringLiteral("png"),
                                      QStringLiteral("bmp"), QStringLiteral("dxf")};
    // An output format that cannot be written is told before anything is read.
    if (!kFormats.contains(QFileInfo(output).suffix().toLower()))
        return FailInOneLine(err, ExportDrawing(drawing, output));
    if (!QFileInfo(input).isFile()) return FailInOneLine(err, QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(input));
    TFigure* group = nullptr;
    {
        // The import's message boxes become the command's message.
        TScriptedUiServices capture;
        TUiServicesScope scope(capture);
        group = drawing.ImportWMF(0, input, false);
        if (!capture.Messages().empty()) return FailInOneLine(err, capture.Messages().front());
    }
    if (!group)
        return FailInOneLine(
            err, QStringLiteral("Das Metafile \"%1\" enthält nichts, woraus Figuren werden.").arg(input));
    if (const QString error = ExportDrawing(drawing, output); !error.isEmpty()) return FailInOneLine(err, error);
    return 0;
}
