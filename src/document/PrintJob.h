#pragma once
// One printer document: begun with a title, sheet after sheet, then ended
// or aborted. Whatever goes wrong is kept as a German reason; a job that
// failed never reports success.
//
// Output to a file goes to a temporary file beside it, which takes the
// file's name only when the document ended well: an aborted or failed job
// leaves no half-written file behind and an existing one untouched.

#include "document/PrinterDevice.h"

#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class TCanvas;
class TQtCanvas;

class TPrintJob {
public:
    explicit TPrintJob(QPrinter& printer);
    // Aborts a job still open.
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // Begins the document on its first sheet; false (see Error) when the
    // printer cannot be opened.
    bool Begin(const QString& title);
    // Ends the sheet and starts the next one.
    bool NewPage();
    // Ends the document; false when it could not be completed.
    bool End();
    // Drops the document: the printer is told to abort and the painter ends.
    void Abort();

    bool Active() const { return FPainter != nullptr; }
    // The sheet being printed, from 1 (0 before Begin).
    int Sheet() const { return FSheet; }
    // The canvas of the current sheet; device point (0, 0) is the printable
    // area's corner. Only while Active.
    TCanvas& Canvas();
    const TPrinterMetrics& Metrics() const { return FMetrics; }
    const QString& Error() const { return FError; }

private:
    void Fail(const QString& reason);
    // Ends the painter and puts the printer's file name back.
    bool Close(bool keepOutput);

    QPrinter& FPrinter;
    TPrinterMetrics FMetrics;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TQtCanvas> FCanvas;
    QString FTarget;    // the file the document goes to; empty for a printer
    QString FTemporary; // the file being written meanwhile
    QString FError;
    int FSheet = 0;
};
