#include "document/PrintJob.h"

#include "platform/QtCanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// A name beside `target` that no file has yet; it ends in ".pdf" so that the
// printer keeps writing PDF.
QString TemporaryBeside(const QString& target) {
    const QFileInfo info(target);
    const QDir dir = info.absoluteDir();
    for (;;) {
        const QString name = QStringLiteral(".%1.%2.part.pdf")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path)) return path;
    }
}

} // namespace

TPrintJob::TPrintJob(QPrinter& printer) : FPrinter(printer) {}

TPrintJob::~TPrintJob() { Abort(); }

void TPrintJob::Fail(const QString& reason) {
    if (FError.isEmpty()) FError = reason;
}

TCanvas& TPrintJob::Canvas() { return *FCanvas; }

bool TPrintJob::Begin(const QString& title) {
    if (Active()) {
        Fail(QStringLiteral("Es läuft bereits ein Druckauftrag."));
        return false;
    }
    FError.clear();
    FSheet = 0;
    FMetrics = PrinterMetrics(FPrinter);
    if (!FMetrics.Valid()) {
        Fail(QStringLiteral("Der Drucker \"%1\" meldet kein gültiges Papierformat.").arg(FMetrics.Name));
        return false;
    }
    FPrinter.setDocName(title);
    FTarget.clear();
    FTemporary.clear();
    if (FPrinter.outputFormat() == QPrinter::PdfFormat && !FPrinter.outputFileName().isEmpty()) {
        FTarget = FPrinter.outputFileName();
        FTemporary = TemporaryBeside(FTarget);
        FPrinter.setOutputFileName(FTemporary);
    }
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(&FPrinter)) {
        FPainter.reset();
        Close(false);
        Fail(FTarget.isEmpty()
                 ? QStringLiteral("Der Drucker \"%1\" kann nicht geöffnet werden.").arg(FMetrics.Name)
                 : QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FTarget));
        return false;
    }
    FCanvas = std::make_unique<TQtCanvas>(FPainter.get());
    FSheet = 1;
    return true;
}

bool TPrintJob::NewPage() {
    if (!Active()) return false;
    FCanvas.reset();
    if (!FPrinter.newPage() || FPrinter.printerState() == QPrinter::Error) {
        Fail(QStringLiteral("Blatt %1 konnte nicht an den Drucker gegeben werden.").arg(FSheet + 1));
        Abort();
        return false;
    }
    ++FSheet;
    FCanvas = std::make_unique<TQtCanvas>(FPainter.get());
    return true;
}

bool TPrintJob::End() {
    if (!Active()) return false;
    FCanvas.reset();
    const bool ended = FPainter->end();
    FPainter.reset();
    const bool ok = ended && FPrinter.printerState() != QPrinter::Error &&
                    FPrinter.printerState() != QPrinter::Aborted;
    if (!ok) {
        Fail(FTarget.isEmpty() ? QStringLiteral("Der Drucker \"%1\" hat den Auftrag nicht angenommen.").arg(FMetrics.Name)
                               : QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FTarget));
    }
    return Close(ok) && ok;
}

void TPrintJob::Abort() {
    if (!Active()) return;
    FCanvas.reset();
    FPrinter.abort();
    FPainter->end();
    FPainter.reset();
    Close(false);
}

bool TPrintJob::Close(bool keepOutput) {
    if (FTemporary.isEmpty()) return true;
    const QString temporary = FTemporary;
    FTemporary.clear();
    FPrinter.setOutputFileName(FTarget);
    bool ok = true;
    if (keepOutput) {
        // rename replaces an existing file in one step.
        ok = QFileInfo(temporary).isFile() &&
             std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(FTarget).constData()) == 0;
        if (!ok) Fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FTarget));
    }
    if (!ok || !keepOutput) QFile::remove(temporary);
    return ok;
}
