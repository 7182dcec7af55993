/*
 * Runs one scan without a window. A receiver object with a local QEventLoop stands in for the
 * client's window, and the manager is opened with a post target to that receiver. The source is
 * then chosen, opened, set up and enabled, and the loop runs until the source closes or a timeout
 * fires. After that the transferred picture is taken into the drawing. Every exit before the
 * take-over goes through finish, which clears the callback and target and shuts the client down;
 * the result is an empty text or a one-line German message.
 */
#include "scan/ScanBatch.h"

#include "scan/ScanEvents.h"
#include "scan/ScanTakeOver.h"
#include "scan/Scanners.h"
#include "scan/Twain.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <exception>

namespace {

// The window of a scan without one: posted announcements are handed to the
// client; the loop ends once the source has closed (or an error came).
class TScanBatchReceiver : public QObject {
public:
    TScanBatchReceiver(TTwain& twain, QEventLoop& loop) : FTwain(twain), FLoop(loop) {}
    QString Error;

protected:
    // Any other event goes to QObject. A transfer error is kept in Error instead of escaping the
    // event loop. After each scan event the loop quits if the source is no longer open.
    bool event(QEvent* event) override {
        if (event->type() != TScanEvent::Kind()) return QObject::event(event);
        try {
            DeliverScanEvent(FTwain, static_cast<const TScanEvent&>(*event), this);
        } catch (const ETwainError& error) {
            Error = error.Message();
        }
        if (!FTwain.SourceOpen()) FLoop.quit();
        return true;
    }

private:
    TTwain& FTwain;
    QEventLoop& FLoop;
};

QString OneLine(QString text) {
    // CR and LF become spaces and simplified() collapses the runs: "a\r\n b" becomes "a b".
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

QString ScanFailed(const QString& why) { return QStringLiteral("Scannen fehlgeschlagen: %1").arg(OneLine(why)); }

} // namespace

QString ScanIntoDrawing(TDrawingDocument& drawing, const TScanRequest& request) {
    return ScanIntoDrawing(drawing, request, Twain());
}

QString ScanIntoDrawing(TDrawingDocument& drawing, const TScanRequest& request, TTwain& twain) {
    QEventLoop loop;
    TScanBatchReceiver receiver(twain, loop);
    TScanPostTarget target(&receiver);
    QImage picture;
    // The target is set before the manager opens, so a transfer writes into the local picture.
    twain.SetTarget(&picture);
    bool transferred = false;
    twain.OnTransferred = [&transferred] { transferred = true; };
    // OnTransferred captures the local flag by reference, so finish must clear it before this
    // function's locals go away.
    const auto finish = [&twain](const QString& message) {
        twain.OnTransferred = nullptr;
        twain.SetTarget(nullptr);
        twain.Shutdown();
        return message;
    };
    try {
        twain.OpenDSM(target.Handle());
        // An empty source name skips the check, and the manager's default source is used.
        if (!request.Source.isEmpty()) {
            const QStringList names = ScannerNames(twain);
            if (!names.contains(request.Source))
                return finish(names.isEmpty()
                                  ? QStringLiteral("Die Quelle \"%1\" gibt es nicht; es ist keine Quelle eingerichtet.")
                                        .arg(request.Source)
                                  : QStringLiteral("Die Quelle \"%1\" gibt es nicht; vorhanden: %2.")
                                        .arg(request.Source, names.join(QStringLiteral(", "))));
            twain.ChooseSource(request.Source);
        }
        twain.OpenDS();
        if (request.Dpi > 0) twain.SetResolution(request.Dpi);
        twain.SetXferMech(0);
        twain.EnableDS(false);
    } catch (const ETwainError& error) {
        return finish(ScanFailed(error.Message()));
    }
    bool timedOut = false;
    // The loop is the timer's context, so the timer is dropped once the loop leaves scope and
    // cannot fire afterwards.
    QTimer::singleShot(request.TimeoutMilliseconds, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // If the source has already closed after being enabled, there is nothing to wait for.
    if (twain.SourceOpen()) loop.exec();
    // A transfer error is reported ahead of a timeout.
    if (!receiver.Error.isEmpty()) return finish(ScanFailed(receiver.Error));
    if (timedOut)
        return finish(QStringLiteral("Scannen fehlgeschlagen: Die Quelle hat in %1 Sekunden kein Bild geliefert.")
                          .arg(request.TimeoutMilliseconds / 1000));
    if (!transferred || picture.isNull())
        return finish(QStringLiteral("Scannen fehlgeschlagen: Die Quelle hat kein Bild geliefert."));
    // The resolution is read before finish shuts the client down.
    const int dpi = twain.LastDpi();
    // The client is closed before the take-over, so a failing take-over leaves no open source
    // behind.
    finish(QString());
    try {
        if (!TakeScanIntoDrawing(drawing, picture, dpi, request.WorkFolder))
            return QStringLiteral("Das gescannte Bild konnte nicht in die Zeichnung eingefügt werden.");
    } catch (const ETwainError& error) {
        return OneLine(error.Message());
    }
    return {};
}
