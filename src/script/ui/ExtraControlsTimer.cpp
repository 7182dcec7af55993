#include "script/ui/ExtraControlsTimer.h"

#include "script/ScriptObjects.h"
#include "script/ui/ExtraControlsCommon.h"

#include <QTimer>

TScriptTimer::TScriptTimer(QObject* parent) : TScriptQtComponent("TTIMER", new QTimer(parent)) {
    // The connection finds the component by its id: a timeout that is
    // already queued when the component is freed finds nothing.
    QObject::connect(&Timer(), &QTimer::timeout, &Timer(), [id = ScriptId()] {
        if (auto* timer = TScriptObjectTable::Instance().FindAs<TScriptTimer>(id)) timer->Tick();
    });
    Restart();
}

TScriptTimer::~TScriptTimer() {
    // The QTimer is deleted later: it must not fire until then.
    if (auto* timer = dynamic_cast<QTimer*>(QtObject())) timer->stop();
}

std::string TScriptTimer::EventType(std::string_view name) const {
    if (name == "ONTIMER") return "TNOTIFYEVENT";
    return TScriptQtComponent::EventType(name);
}

QTimer& TScriptTimer::Timer() const {
    return ExtraControls::QtOf<QTimer>(*this);
}

void TScriptTimer::SetEnabled(bool on) {
    FEnabled = on;
    Restart();
}

void TScriptTimer::SetInterval(std::int32_t interval) {
    FInterval = ExtraControls::CheckRange(interval, 0, 0x7FFFFFFF);
    Restart();
}

void TScriptTimer::Restart() {
    QTimer& timer = Timer();
    timer.stop();
    if (FEnabled && FInterval > 0) timer.start(FInterval);
}

void TScriptTimer::Tick() {
    if (FRunning) return;
    FRunning = true;
    const std::int32_t id = ScriptId();
    // The handler may free the timer: nothing of it is touched then.
    try {
        FireEvent("ONTIMER");
    } catch (...) {
        if (ExtraControls::Alive(id)) FRunning = false;
        throw;
    }
    if (ExtraControls::Alive(id)) FRunning = false;
}
