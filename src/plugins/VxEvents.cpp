// Input from a plug-in's own surface window (vxDoSurfaceMove …
// vxDoKeyStroke) and the event callbacks (vxSetEventCustomCommand …
// vxSetEventBeforePaint) with the relays that call them.
//
// A relay is chained onto the bound control's event the first time a
// callback of that event is set: it calls the handler that was there, then
// the plug-in's callback, and only while the control firing is the bound,
// living control. Clearing the callback takes the relay off again when it
// is still the outermost handler (otherwise it stays and does nothing). Where
// the event asks for an answer, an int callback answers it: BeforeDelete 0
// keeps the figure; SurfaceDragOver gives the acceptance (non-zero accepts);
// UserDraw non-zero means the plug-in drew the figure; UserHitTest decides
// the hit (non-zero hit). GUIEvent is only stored: the state channels reach
// the program's own handler as before.
#include "document/Vexal.h"
#include "plugins/PluginEvents.h"
#include "plugins/PluginHost.h"

#include <functional>
#include <string>
#include <utility>

using namespace PluginHost;

namespace {

// --- input ---

// The shift state bits of a key or mouse event (Shift, Alt, Ctrl, the
// buttons and the double click).
constexpr TShiftState kEventShiftBits = 0x7F;

TShiftState EventShift(int32_t shift) { return static_cast<TShiftState>(shift) & kEventShiftBits; }

bool EventButton(int32_t button, TMouseButton& out) {
    if (button < 0 || button > static_cast<int32_t>(TMouseButton::mbMiddle)) return false;
    out = static_cast<TMouseButton>(button);
    return true;
}

// --- the callback slots ---

struct TEventCallbacks {
    VXEventCustomCommand CustomCommand = nullptr;
    VXEventPopMenuClicked PopMenuClicked = nullptr;
    VXEventFileNameChange FileNameChange = nullptr;
    VXEventStatusMessages StatusMessages = nullptr;
    VXEventSelectionChange SelectionChange = nullptr;
    VXEventObjectInserted ObjectInserted = nullptr;
    VXEventFigureMoved FigureMoved = nullptr;
    VXEventFigureModify FigureModify = nullptr;
    VXEventFigureSelect FigureSelect = nullptr;
    VXEventBeforeDelete BeforeDelete = nullptr;
    VXEventAfterDelete AfterDelete = nullptr;
    VXEventBeforeUndo BeforeUndo = nullptr;
    VXEventAfterUndo AfterUndo = nullptr;
    VXEventSurfacePaint SurfacePaint = nullptr;
    VXEventMapScaleChanged MapScaleChanged = nullptr;
    VXEventScaleChanged ScaleChanged = nullptr;
    VXEventCursorChange CursorChange = nullptr;
    VXEventSurfaceMove SurfaceMove = nullptr;
    VXEventSurfaceMouseDown SurfaceMouseDown = nullptr;
    VXEventSurfaceMouseUp SurfaceMouseUp = nullptr;
    VXEventSurfaceLeave SurfaceLeave = nullptr;
    VXEventSurfaceClick SurfaceClick = nullptr;
    VXEventSurfaceDblClick SurfaceDblClick = nullptr;
    VXEventSurfaceDragDrop SurfaceDragDrop = nullptr;
    VXEventSurfaceDragOver SurfaceDragOver = nullptr;
    VXEventUserDraw UserDraw = nullptr;
    VXEventUserHitTest UserHitTest = nullptr;
    VXEventGUIEvent GUIEvent = nullptr;
    VXEventBeforeClear BeforeClear = nullptr;
    VXEventBeforePaint BeforePaint = nullptr;
};

TEventCallbacks& EventCallbacks() {
    static TEventCallbacks callbacks;
    return callbacks;
}

// The callback of a slot when the control firing is the bound one and still
// alive (a control being destroyed is no longer live); null otherwise.
template <class Fn, class S> Fn EventTarget(Fn callback, const S* sender) {
    if (!callback || !sender) return nullptr;
    TVexal* bound = Bound();
    if (!bound || !TVexal::IsLiveControl(bound)) return nullptr;
    const S* boundAsSender = bound;
    return boundAsSender == sender ? callback : nullptr;
}

// --- what each event hands its callback ---

void DeliverCustomCommand(TVexal* sender, const QString& name) {
    if (auto callback = EventTarget(EventCallbacks().CustomCommand, sender)) {
        const std::string text = name.toStdString();
        callback(text.c_str());
    }
}

void DeliverPopMenuClicked(TVexal* sender, int index) {
    if (auto callback = EventTarget(EventCallbacks().PopMenuClicked, sender)) callback(index);
}

void DeliverFileNameChange(TVexal* sender) {
    if (auto callback = EventTarget(EventCallbacks().FileNameChange, sender)) {
        const std::string name = sender->ActiveFile().toStdString();
        callback(name.c_str());
    }
}

void DeliverStatusMessages(TVexal* sender, const QString& s1, const QString& s2, const QString& s3,
                           const QString& s4) {
    if (auto callback = EventTarget(EventCallbacks().StatusMessages, sender)) {
        const std::string t1 = s1.toStdString(), t2 = s2.toStdString(), t3 = s3.toStdString(),
                          t4 = s4.toStdString();
        callback(t1.c_str(), t2.c_str(), t3.c_str(), t4.c_str());
    }
}

// Events of the drawing or of the surface that hand over nothing.
template <auto Slot> void DeliverDrawingPlain(TDrawingDocument* sender) {
    if (auto callback = EventTarget(EventCallbacks().*Slot, sender)) callback();
}
template <auto Slot> void DeliverBoxPlain(TVXDrawBox* sender) {
    if (auto callback = EventTarget(EventCallbacks().*Slot, sender)) callback();
}

// The figure inserted last is the drawing's topmost one.
void DeliverObjectInserted(TDrawingDocument* sender, TInsertReason reason) {
    if (auto callback = EventTarget(EventCallbacks().ObjectInserted, sender))
        callback(HandleOf(sender->GetFigure(sender->FigureCount() - 1)), static_cast<int32_t>(reason));
}

void DeliverFigureMoved(TDrawingDocument* sender, TFigure* figure, double, double) {
    if (auto callback = EventTarget(EventCallbacks().FigureMoved, sender)) callback(HandleOf(figure));
}

template <auto Slot> void DeliverFigure(TDrawingDocument* sender, TFigure* figure) {
    if (auto callback = EventTarget(EventCallbacks().*Slot, sender)) callback(HandleOf(figure));
}

void DeliverBeforeDelete(TDrawingDocument* sender, TFigure* figure, bool& canDelete) {
    if (auto callback = EventTarget(EventCallbacks().BeforeDelete, sender))
        if (callback(HandleOf(figure)) == 0) canDelete = false;
}

void DeliverMapScaleChanged(TDrawingDocument* sender) {
    if (auto callback = EventTarget(EventCallbacks().MapScaleChanged, sender)) callback(sender->MapScale());
}

void DeliverScaleChanged(TVXDrawBox* sender) {
    if (auto callback = EventTarget(EventCallbacks().ScaleChanged, sender)) callback(sender->ZoomScale());
}

void DeliverCursorChange(TVXDrawBox* sender, int cursor) {
    if (auto callback = EventTarget(EventCallbacks().CursorChange, sender)) callback(cursor);
}

void DeliverSurfaceMove(TVXDrawBox* sender, TShiftState shift, double x, double y) {
    if (auto callback = EventTarget(EventCallbacks().SurfaceMove, sender))
        callback(static_cast<int32_t>(shift), x, y);
}

template <auto Slot>
void DeliverSurfaceButton(TVXDrawBox* sender, TMouseButton button, TShiftState shift, double x, double y) {
    if (auto callback = EventTarget(EventCallbacks().*Slot, sender))
        callback(static_cast<int32_t>(button), static_cast<int32_t>(shift), x, y);
}

void DeliverSurfaceDragDrop(TVXDrawBox* sender, int sourceKind, double x, double y) {
    if (auto callback = EventTarget(EventCallbacks().SurfaceDragDrop, sender)) callback(sourceKind, x, y);
}

void DeliverSurfaceDragOver(TVXDrawBox* sender, int sourceKind, double x, double y, TDragState state,
                            bool& accept) {
    if (auto callback = EventTarget(EventCallbacks().SurfaceDragOver, sender))
        accept = callback(sourceKind, x, y, static_cast<int32_t>(state)) != 0;
}

void DeliverUserDraw(TDrawingDocument* sender, const QString&, TFigureEngine&, TFigure* figure, bool, bool& drawed) {
    if (auto callback = EventTarget(EventCallbacks().UserDraw, sender))
        if (callback(HandleOf(figure)) != 0) drawed = true;
}

void DeliverUserHitTest(TDrawingDocument* sender, const QString&, TFigure* figure, double x, double y, bool& test,
                        bool& tested) {
    if (auto callback = EventTarget(EventCallbacks().UserHitTest, sender)) {
        test = callback(HandleOf(figure), x, y) != 0;
        tested = true;
    }
}

// --- the relays ---

// Calls the handler that was installed before, then hands the event on.
template <auto Deliver, class Handler> struct TEventRelay {
    Handler Previous;
    template <class... A> void operator()(A&&... args) const {
        if (Previous) Previous(args...);
        Deliver(args...);
    }
};

// Puts the relay on top of the event's handler, or takes it off again while
// it is still on top.
template <auto Deliver, class Handler> void SyncRelay(Handler& event, bool wanted) {
    using TRelay = TEventRelay<Deliver, Handler>;
    TRelay* relay = event.template target<TRelay>();
    if (wanted && !relay) {
        TRelay chained{event};
        event = std::move(chained);
    } else if (!wanted && relay) {
        Handler previous = std::move(relay->Previous);
        event = std::move(previous);
    }
}

// The file name event lives behind a setter that calls the handler at once:
// a plug-in setting the callback is told the current name.
void SyncFileNameRelay(TVexal& c, bool wanted) {
    using THandler = std::function<void(TVexal*)>;
    using TRelay = TEventRelay<&DeliverFileNameChange, THandler>;
    const TRelay* relay = c.OnFileNameChange().target<TRelay>();
    if (wanted && !relay) {
        c.SetOnFileNameChange(TRelay{c.OnFileNameChange()});
    } else if (!wanted && relay) {
        THandler previous = relay->Previous;
        c.SetOnFileNameChange(std::move(previous));
    }
}

void SyncRelays(TVexal& c) {
    const TEventCallbacks& k = EventCallbacks();
    using K = TEventCallbacks;
    SyncRelay<&DeliverCustomCommand>(c.OnCustomCommand, k.CustomCommand != nullptr);
    SyncRelay<&DeliverPopMenuClicked>(c.OnPopMenuClicked, k.PopMenuClicked != nullptr);
    SyncFileNameRelay(c, k.FileNameChange != nullptr);
    SyncRelay<&DeliverStatusMessages>(c.OnStatusMessages, k.StatusMessages != nullptr);
    SyncRelay<&DeliverDrawingPlain<&K::SelectionChange>>(c.OnSelectionChange, k.SelectionChange != nullptr);
    SyncRelay<&DeliverObjectInserted>(c.OnObjectInserted, k.ObjectInserted != nullptr);
    SyncRelay<&DeliverFigureMoved>(c.OnFigureMoved, k.FigureMoved != nullptr);
    SyncRelay<&DeliverFigure<&K::FigureModify>>(c.OnFigureModify, k.FigureModify != nullptr);
    SyncRelay<&DeliverFigure<&K::FigureSelect>>(c.OnFigureSelect, k.FigureSelect != nullptr);
    SyncRelay<&DeliverBeforeDelete>(c.OnBeforeDelete, k.BeforeDelete != nullptr);
    SyncRelay<&DeliverDrawingPlain<&K::AfterDelete>>(c.OnAfterDelete, k.AfterDelete != nullptr);
    SyncRelay<&DeliverDrawingPlain<&K::BeforeUndo>>(c.OnBeforeUndo, k.BeforeUndo != nullptr);
    SyncRelay<&DeliverDrawingPlain<&K::AfterUndo>>(c.OnAfterUndo, k.AfterUndo != nullptr);
    SyncRelay<&DeliverDrawingPlain<&K::SurfacePaint>>(c.OnSurfacePaint, k.SurfacePaint != nullptr);
    SyncRelay<&DeliverMapScaleChanged>(c.OnMapScaleChanged, k.MapScaleChanged != nullptr);
    SyncRelay<&DeliverScaleChanged>(c.OnScaleChanged, k.ScaleChanged != nullptr);
    SyncRelay<&DeliverCursorChange>(c.OnCursorChange, k.CursorChange != nullptr);
    SyncRelay<&DeliverSurfaceMove>(c.OnSurfaceMove, k.SurfaceMove != nullptr);
    SyncRelay<&DeliverSurfaceButton<&K::SurfaceMouseDown>>(c.OnSurfaceMouseDown, k.SurfaceMouseDown != nullptr);
    SyncRelay<&DeliverSurfaceButton<&K::SurfaceMouseUp>>(c.OnSurfaceMouseUp, k.SurfaceMouseUp != nullptr);
    SyncRelay<&DeliverBoxPlain<&K::SurfaceLeave>>(c.OnSurfaceLeave, k.SurfaceLeave != nullptr);
    SyncRelay<&DeliverBoxPlain<&K::SurfaceClick>>(c.OnSurfaceClick, k.SurfaceClick != nullptr);
    SyncRelay<&DeliverBoxPlain<&K::SurfaceDblClick>>(c.OnSurfaceDblClick, k.SurfaceDblClick != nullptr);
    SyncRelay<&DeliverSurfaceDragDrop>(c.OnSurfaceDragDrop, k.SurfaceDragDrop != nullptr);
    SyncRelay<&DeliverSurfaceDragOver>(c.OnSurfaceDragOver, k.SurfaceDragOver != nullptr);
    SyncRelay<&DeliverUserDraw>(c.OnUserDraw, k.UserDraw != nullptr);
    SyncRelay<&DeliverUserHitTest>(c.OnUserHitTest, k.UserHitTest != nullptr);
    SyncRelay<&DeliverDrawingPlain<&K::BeforeClear>>(c.OnBeforeClear, k.BeforeClear != nullptr);
    SyncRelay<&DeliverBoxPlain<&K::BeforePaint>>(c.OnBeforePaint, k.BeforePaint != nullptr);
}

// Stores a callback (with or without a bound control) and brings the bound
// control's relays up to date.
template <class Fn> void StoreCallback(Fn TEventCallbacks::*slot, Fn callback) noexcept {
    EventCallbacks().*slot = callback;
    PluginEvents::Attach(Bound());
}

} // namespace

namespace PluginEvents {

void ClearAll() {
    EventCallbacks() = TEventCallbacks{};
    Attach(Bound());
}

void Attach(TVexal* control) {
    if (!control || !TVexal::IsLiveControl(control)) return;
    try {
        SyncRelays(*control);
    } catch (...) {
    }
}

} // namespace PluginEvents

extern "C" {

// --- input from a plug-in's surface window (pixels of that window) ---

void vxDoSurfaceMove(int32_t shift, int32_t x, int32_t y) {
    Run([&](TVexal& c) { c.DoSurfaceMove(EventShift(shift), x, y); });
}

void vxDoSurfaceClick(void) {
    Run([](TVexal& c) { c.DoSurfaceClick(); });
}

void vxDoSurfaceDblClick(void) {
    Run([](TVexal& c) { c.DoSurfaceDblClick(); });
}

void vxDoSurfaceLeave(void) {
    Run([](TVexal& c) { c.DoSurfaceLeave(); });
}

void vxDoSurfaceDragDrop(int32_t sourceKind, int32_t x, int32_t y) {
    Run([&](TVexal& c) { c.DoSurfaceDragDrop(sourceKind, x, y); });
}

void vxDoSurfaceDragEnd(int32_t x, int32_t y) {
    Run([&](TVexal& c) { c.DoSurfaceDragEnd(x, y); });
}

// State: 0 entering, 1 leaving, 2 moving over the surface.
void vxDoSurfaceDragOver(int32_t sourceKind, int32_t x, int32_t y, int32_t state, int32_t *accept) {
    Run([&](TVexal& c) {
        if (!accept || state < 0 || state > static_cast<int32_t>(TDragState::dsDragMove)) return;
        bool answer = false;
        c.DoSurfaceDragOver(sourceKind, static_cast<TDragState>(state), answer, x, y);
        *accept = answer ? 1 : 0;
    });
}

// Button: 0 left, 1 right, 2 middle.
void vxDoSurfacePull(int32_t button, int32_t shift, int32_t x, int32_t y) {
    Run([&](TVexal& c) {
        TMouseButton b{};
        if (EventButton(button, b)) c.DoSurfacePull(b, EventShift(shift), x, y);
    });
}

void vxDoSurfacePush(int32_t button, int32_t shift, int32_t x, int32_t y) {
    Run([&](TVexal& c) {
        TMouseButton b{};
        if (EventButton(button, b)) c.DoSurfacePush(b, EventShift(shift), x, y);
    });
}

// True when the control's key table handled the key; with the key commands
// off only Esc still ends what is in progress, and no key counts as handled.
unsigned char vxDoKeyStroke(int32_t key, int32_t shift) {
    return Guard<unsigned char>(0, [&](TVexal& c) {
        if (c.KeyCommands()) return AsBool(c.HandleKeyStroke(key, EventShift(shift)));
        c.DoKeyStroke(key, EventShift(shift));
        return AsBool(false);
    });
}

// --- event callbacks ---

void vxSetEventCustomCommand(VXEventCustomCommand callback) {
    StoreCallback(&TEventCallbacks::CustomCommand, callback);
}

void vxSetEventPopMenuClicked(VXEventPopMenuClicked callback) {
    StoreCallback(&TEventCallbacks::PopMenuClicked, callback);
}

void vxSetEventFileNameChange(VXEventFileNameChange callback) {
    StoreCallback(&TEventCallbacks::FileNameChange, callback);
}

void vxSetEventStatusMessages(VXEventStatusMessages callback) {
    StoreCallback(&TEventCallbacks::StatusMessages, callback);
}

void vxSetEventSelectionChange(VXEventSelectionChange callback) {
    StoreCallback(&TEventCallbacks::SelectionChange, callback);
}

void vxSetEventObjectInserted(VXEventObjectInserted callback) {
    StoreCallback(&TEventCallbacks::ObjectInserted, callback);
}

void vxSetEventFigureMoved(VXEventFigureMoved callback) {
    StoreCallback(&TEventCallbacks::FigureMoved, callback);
}

void vxSetEventFigureModify(VXEventFigureModify callback) {
    StoreCallback(&TEventCallbacks::FigureModify, callback);
}

void vxSetEventFigureSelect(VXEventFigureSelect callback) {
    StoreCallback(&TEventCallbacks::FigureSelect, callback);
}

void vxSetEventBeforeDelete(VXEventBeforeDelete callback) {
    StoreCallback(&TEventCallbacks::BeforeDelete, callback);
}

void vxSetEventAfterDelete(VXEventAfterDelete callback) {
    StoreCallback(&TEventCallbacks::AfterDelete, callback);
}

void vxSetEventBeforeUndo(VXEventBeforeUndo callback) {
    StoreCallback(&TEventCallbacks::BeforeUndo, callback);
}

void vxSetEventAfterUndo(VXEventAfterUndo callback) {
    StoreCallback(&TEventCallbacks::AfterUndo, callback);
}

void vxSetEventSurfacePaint(VXEventSurfacePaint callback) {
    StoreCallback(&TEventCallbacks::SurfacePaint, callback);
}

void vxSetEventMapScaleChanged(VXEventMapScaleChanged callback) {
    StoreCallback(&TEventCallbacks::MapScaleChanged, callback);
}

void vxSetEventScaleChanged(VXEventScaleChanged callback) {
    StoreCallback(&TEventCallbacks::ScaleChanged, callback);
}

void vxSetEventCursorChange(VXEventCursorChange callback) {
    StoreCallback(&TEventCallbacks::CursorChange, callback);
}

void vxSetEventSurfaceMove(VXEventSurfaceMove callback) {
    StoreCallback(&TEventCallbacks::SurfaceMove, callback);
}

void vxSetEventSurfaceMouseDown(VXEventSurfaceMouseDown callback) {
    StoreCallback(&TEventCallbacks::SurfaceMouseDown, callback);
}

void vxSetEventSurfaceMouseUp(VXEventSurfaceMouseUp callback) {
    StoreCallback(&TEventCallbacks::SurfaceMouseUp, callback);
}

void vxSetEventSurfaceLeave(VXEventSurfaceLeave callback) {
    StoreCallback(&TEventCallbacks::SurfaceLeave, callback);
}

void vxSetEventSurfaceClick(VXEventSurfaceClick callback) {
    StoreCallback(&TEventCallbacks::SurfaceClick, callback);
}

void vxSetEventSurfaceDblClick(VXEventSurfaceDblClick callback) {
    StoreCallback(&TEventCallbacks::SurfaceDblClick, callback);
}

void vxSetEventSurfaceDragDrop(VXEventSurfaceDragDrop callback) {
    StoreCallback(&TEventCallbacks::SurfaceDragDrop, callback);
}

void vxSetEventSurfaceDragOver(VXEventSurfaceDragOver callback) {
    StoreCallback(&TEventCallbacks::SurfaceDragOver, callback);
}

void vxSetEventUserDraw(VXEventUserDraw callback) {
    StoreCallback(&TEventCallbacks::UserDraw, callback);
}

void vxSetEventUserHitTest(VXEventUserHitTest callback) {
    StoreCallback(&TEventCallbacks::UserHitTest, callback);
}

void vxSetEventGUIEvent(VXEventGUIEvent callback) {
    StoreCallback(&TEventCallbacks::GUIEvent, callback);
}

void vxSetEventBeforeClear(VXEventBeforeClear callback) {
    StoreCallback(&TEventCallbacks::BeforeClear, callback);
}

void vxSetEventBeforePaint(VXEventBeforePaint callback) {
    StoreCallback(&TEventCallbacks::BeforePaint, callback);
}

} // extern "C"
