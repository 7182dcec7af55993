/*
 * Implements the panel's setters and its state channels. The constructor uses the caller's
 * settings or makes its own, then registers the ruler channel with the current ruler switch. The
 * zero setters write into those shared settings and call ZeroChanged only on a real change.
 * Subscribing and unsubscribing go through FindEventEngine, so an event id that was never added
 * gives null or does nothing.
 */
#include "render/VXPanel.h"

#include <atomic>

namespace {
// The counter is atomic, so panels made on different threads still get distinct ids; the first
// call returns 1, so no panel has id 0.
int NextControlId() {
    static std::atomic<int> counter{0};
    return ++counter;
}
} // namespace

// FOwnSettings is declared before FSettings, so it is already built when FSettings takes
// FOwnSettings.get(); reordering those members would leave FSettings null.
TVXPanel::TVXPanel(QWidget* parent, TSurfaceSettings* settings)
    : QWidget(parent), FOwnSettings(settings ? nullptr : std::make_unique<TSurfaceSettings>()),
      FSettings(settings ? settings : FOwnSettings.get()), FControlId(NextControlId()) {
    // FRulerVisible is already true from its default here, so the channel starts with value 1.
    AddEventEngine(kRulerChannel, FRulerVisible ? 1 : 0, 0, QString());
}

TVXPanel::~TVXPanel() = default;

void TVXPanel::SetVerticalZero(TVertZero value) {
    // An unchanged value returns early, so setting the same zero corner again causes no repaint.
    if (value == FSettings->VerticalZero) return;
    FSettings->VerticalZero = value;
    ZeroChanged();
}

void TVXPanel::SetHorizontalZero(THorzZero value) {
    if (value == FSettings->HorizontalZero) return;
    FSettings->HorizontalZero = value;
    ZeroChanged();
}

void TVXPanel::SetRulerVisible(bool value) {
    if (value == FRulerVisible) return;
    FRulerVisible = value;
    // Keeps the channel's checked state in step with the flag; without the channel only the flag
    // changes and the panel repaints.
    if (TEventEngine* channel = FindEventEngine(kRulerChannel)) channel->SetChecked(value);
    Refresh();
}

void TVXPanel::SetCustomSurface(QWidget* window) {
    // FCustomSurface is a QPointer, so once that window is destroyed CustomSurface() gives null;
    // CustomSurfaceChanged runs even when the same window is set again.
    FCustomSurface = window;
    CustomSurfaceChanged();
}

TEventEngine* TVXPanel::AddEventEngine(int eventId, int numVal, double dblVal, const QString& strVal) {
    return FEventEngines.Add(eventId, numVal, dblVal, strVal);
}

TEventEngine* TVXPanel::FindEventEngine(int eventId) const {
    return FEventEngines.Find(eventId);
}

TEventItem* TVXPanel::Subscribe(int eventId, QObject* target, TEventCallback callback) {
    TEventEngine* channel = FindEventEngine(eventId);
    // Null when no channel has this id; the callback is then not stored.
    return channel ? channel->Subscribe(target, std::move(callback)) : nullptr;
}

void TVXPanel::Unsubscribe(int eventId, TEventItem* subscriber) {
    if (TEventEngine* channel = FindEventEngine(eventId)) channel->Unsubscribe(subscriber);
}
