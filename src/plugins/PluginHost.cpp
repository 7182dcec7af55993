/*
 * Keeps the bound drawing control and the message sink in function-local statics, and checks each
 * handle a plug-in passes against them. A figure must be registered live, not deleted and in the
 * bound drawing. A layer must be one of the bound control's layers.
 */
#include "plugins/PluginHost.h"

#include "document/Vexal.h"
#include "model/figures/DrawObjects.h"
#include "model/figures/Layer.h"
#include "model/figures/LiveFigures.h"

#include <QPointer>

namespace {
QPointer<TVexal>& BoundControl() {
    // Held in a QPointer, so a destroyed control reads as null rather than as a dangling address.
    static QPointer<TVexal> control;
    return control;
}
} // namespace

namespace PluginHost {

TVexal* Bound() {
    // A control being destroyed is no longer live, before its QObject part
    // clears the pointer.
    TVexal* control = BoundControl().data();
    return control && TVexal::IsLiveControl(control) ? control : nullptr;
}

void Bind(TVexal* control) { BoundControl() = control; }

TFigure* Figure(VXFIGURE handle) {
    TVexal* control = Bound();
    // LiveFigures is asked before the cast, so a stale or foreign address is never read as a
    // figure.
    if (!control || !handle || !LiveFigures::Contains(handle)) return nullptr;
    auto* figure = static_cast<TFigure*>(handle);
    if (figure->FDeleted || figure->FDrawing != static_cast<TFigureDocument*>(control)) return nullptr;
    return figure;
}

TLayer* Layer(VXLAYER handle) {
    TVexal* control = Bound();
    if (!control || !handle) return nullptr;
    // The handle is only compared, never dereferenced, so an unknown pointer simply yields null.
    for (int i = 0; i < control->LayerCount(); ++i)
        if (control->LayerAt(i) == handle) return control->LayerAt(i);
    return nullptr;
}

QString FromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

namespace {
std::function<void(const QString&)>& MessageSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

void SetMessageSink(std::function<void(const QString& text)> sink) { MessageSink() = std::move(sink); }

void Message(const QString& text) {
    if (MessageSink()) MessageSink()(text);
}

// Each call overwrites the slot, so a pointer returned earlier from the same slot goes stale.
const char* Keep(std::string& slot, const QString& text) {
    slot = text.toStdString();
    return slot.c_str();
}

} // namespace PluginHost
