// The control's events: every state channel relayed to OnGUIEvent, the file
// name event and the refresh event.
#include "document/Vexal.h"

void TVexal::SetOnFileNameChange(std::function<void(TVexal* sender)> handler) {
    FOnFileNameChange = std::move(handler);
    FileNameChanged();
}

void TVexal::SetOnGUIEvent(TGUIEvent handler) {
    FOnGUIEvent = std::move(handler);
    if (!FOnGUIEvent) return;
    const TEventEngineList& channels = EventEngines();
    for (int i = 0; i < channels.Count(); ++i) {
        const TEventEngine* channel = channels.At(i);
        FOnGUIEvent(this, channel->EventId, channel->Numval, channel->StrVal, channel->DblVal, channel->CEnable);
    }
}

void TVexal::SubscribeChannels() {
    const TEventEngineList& channels = EventEngines();
    for (int i = 0; i < channels.Count(); ++i) {
        TEventEngine* channel = channels.At(i);
        TEventItem* item = channel->Subscribe(
            this, [this](QObject*, int eventId, int numVal, const QString& strVal, double dblVal, bool enabled) {
                if (FOnGUIEvent) FOnGUIEvent(this, eventId, numVal, strVal, dblVal, enabled);
            });
        if (item) FRelays.emplace_back(channel, item);
    }
}

void TVexal::UnsubscribeChannels() {
    for (const auto& [channel, item] : FRelays) channel->Unsubscribe(item);
    FRelays.clear();
}

void TVexal::Refresh() {
    TVXDrawing::Refresh();
    if (OnRefresh) OnRefresh(this);
}
