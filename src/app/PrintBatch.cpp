#include "app/PrintBatch.h"

#include "app/BatchOptions.h"
#include "app/DocumentIO.h"
#include "document/PrinterDevice.h"
#include "document/DrawingDocument.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QPrinter>
#include <QTextStream>
#include <memory>
#include <vector>

int PrintDrawingFile(const TBatchCall& call, QTextStream& out, QTextStream& err) {
    const QString input = call.Arguments.at(0);
    if (!call.Has(QStringLiteral("--pdf"))) {
        err << QStringLiteral("quellin: \"--print\" braucht \"--pdf AUSGABE.pdf\" (quellin --help zeigt alle Optionen).")
            << Qt::endl;
        return kUsageErrorStatus;
    }
    TPdfPrinterSettings settings;
    settings.FileName = QDir::current().absoluteFilePath(call.Value(QStringLiteral("--pdf")));
    settings.Landscape = call.Has(QStringLiteral("--landscape"));
    // The parser let only the names PaperSizeByName knows through.
    if (call.Has(QStringLiteral("--paper"))) PaperSizeByName(call.Value(QStringLiteral("--paper")), settings.Paper);

    TDrawingDocument drawing;
    if (const QString error = ReadDrawingFile(drawing, input); !error.isEmpty()) {
        err << error << Qt::endl;
        return 1;
    }
    drawing.SetAutoTilePrint(!call.Has(QStringLiteral("--no-tiling")));
    drawing.SetPrintCropMarks(call.Has(QStringLiteral("--crop-marks")));
    int sheets = 0;
    drawing.OnPrintProgress = [&sheets](TDrawingDocument*, int, int count, bool&) { sheets = count; };

    const std::unique_ptr<QPrinter> printer = MakePdfPrinter(settings);
    TPrinterScope printerScope(*printer);
    TScriptedUiServices messages;
    TUiServicesScope messageScope(messages);
    if (!drawing.PrintDrawing(input)) {
        const std::vector<QString> texts = messages.Messages();
        err << (texts.empty() ? QStringLiteral("Der Druck ist fehlgeschlagen.") : texts.front()) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("%1 %2 gedruckt: %3")
               .arg(sheets)
               .arg(sheets == 1 ? QStringLiteral("Blatt") : QStringLiteral("Blätter"), settings.FileName)
        << Qt::endl;
    return 0;
}
