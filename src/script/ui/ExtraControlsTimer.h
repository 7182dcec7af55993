#pragma once
// Timers of scripts: a component (no control) whose OnTimer runs every
// Interval milliseconds while it is enabled.

#include "script/ui/ScriptControl.h"

#include <cstdint>

class QTimer;

class TScriptTimer : public TScriptQtComponent {
public:
    // `parent` is the Qt object of the owner (the timer goes with it), or
    // nullptr.
    explicit TScriptTimer(QObject* parent = nullptr);
    ~TScriptTimer() override;

    std::string EventType(std::string_view name) const override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool on);
    std::int32_t Interval() const { return FInterval; }
    // Milliseconds, 0 stops the timer; a negative interval raises
    // "Invalid property value".
    void SetInterval(std::int32_t interval);

private:
    QTimer& Timer() const;
    void Restart();
    // Runs OnTimer; a timeout while the handler still runs (it waits in a
    // dialog) is dropped instead of running the handler inside itself.
    void Tick();

    bool FEnabled = true;
    std::int32_t FInterval = 1000;
    bool FRunning = false;
};
