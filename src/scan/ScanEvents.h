#pragma once
// What stands for a window of the scanner client: a TW_POSTTARGET whose
// Post turns each announcement of a source into an event of a Qt object
// (Post may come on any thread; posting an event is safe on any).

#include <acqmgr.h>

#include <QEvent>
#include <cstdint>

class QObject;
class TTwain;

// One announcement of a source, to be handed back through ProcessEvent.
class TScanEvent : public QEvent {
public:
    TScanEvent(std::uint32_t message, void* block);
    static QEvent::Type Kind();
    TW_APPEVENT Record() const { return {FMessage, FBlock}; }

private:
    std::uint32_t FMessage;
    void* FBlock;
};

// A TW_POSTTARGET posting to `receiver`, which lives longer than the
// manager's connection made with it.
class TScanPostTarget {
public:
    explicit TScanPostTarget(QObject* receiver);
    TScanPostTarget(const TScanPostTarget&) = delete;
    TScanPostTarget& operator=(const TScanPostTarget&) = delete;
    TW_POSTTARGET* Handle() { return &FTarget; }

private:
    TW_POSTTARGET FTarget{};
};

// Hands a scan event to the client. While a call of the client runs (a
// source's dialog waiting inside it) the event is posted again to
// `receiver`, so that it comes back once the call has returned; returns
// false then, and when the event was not the source's. ETwainError from the
// transfer reaches the caller.
bool DeliverScanEvent(TTwain& twain, const TScanEvent& event, QObject* receiver);
