/*
 * Bridges the manager's post callback to Qt. PostScanEvent, stored as the target's Post, wraps
 * each message and block in a TScanEvent of a registered type and posts it to the receiver. The
 * receiver's event handler passes it to DeliverScanEvent, which hands the record to ProcessEvent,
 * or posts it again 20 ms later while a client call runs.
 */
#include "scan/ScanEvents.h"

#include "scan/Twain.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

namespace {

void PostScanEvent(void* context, std::uint32_t message, void* block) {
    QCoreApplication::postEvent(static_cast<QObject*>(context), new TScanEvent(message, block));
}

} // namespace

TScanEvent::TScanEvent(std::uint32_t message, void* block) : QEvent(Kind()), FMessage(message), FBlock(block) {}

QEvent::Type TScanEvent::Kind() {
    // The type is registered once, on the first call, and the same value is returned on every
    // later call.
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
}

TScanPostTarget::TScanPostTarget(QObject* receiver) {
    FTarget.Post = &PostScanEvent;
    FTarget.Context = receiver;
}

bool DeliverScanEvent(TTwain& twain, const TScanEvent& event, QObject* receiver) {
    if (twain.InCall()) {
        // A little later: a dialog's loop would otherwise get it back at once, again and again.
        const TW_APPEVENT record = event.Record();
        // With the receiver as context, the re-post is dropped if the receiver is destroyed; the
        // record is captured by value.
        QTimer::singleShot(20, receiver, [receiver, record] {
            QCoreApplication::postEvent(receiver, new TScanEvent(record.Message, record.Block));
        });
        return false;
    }
    return twain.ProcessEvent(event.Record());
}
