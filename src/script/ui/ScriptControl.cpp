/*
 * Links script components to Qt objects and turns widget input into script events. A global map
 * from QObject to component lets Of find the component of any widget. TScriptQtComponent keeps
 * handlers by upper-case event name, fires them, and frees itself through the object table when
 * its Qt object is destroyed. TScriptControl installs TInputFilter on its widget and on a scroll
 * area's viewport, turning mouse, key, focus and drag events into OnMouseDown, OnKeyPress,
 * OnDragOver and the rest, and maps caption, colour, font, cursor, hint, visibility, parent and
 * tab order onto the widget. Handlers may free the control mid-event, so code after each FireEvent
 * checks that it is still alive.
 */
#include "script/ui/ScriptControl.h"

#include "platform/Cp1252.h"
#include "platform/InputCodes.h"
#include "script/RtlObjects.h"
#include "script/ui/FontText.h"
#include "script/ui/ControlAlign.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace {

// The Qt object → component map; a property on the object would need a
// QVariant of a pointer.
std::map<const QObject*, TScriptQtComponent*>& ComponentsOfObjects() {
    // Entries are added in the component's constructor and removed when the Qt object is destroyed
    // or when the component is destroyed, whichever comes first.
    static std::map<const QObject*, TScriptQtComponent*> components;
    return components;
}

// Event types by event property, the same for every control.
const std::pair<const char*, const char*> kControlEvents[] = {
    {"ONCLICK", "TNOTIFYEVENT"},        {"ONDBLCLICK", "TNOTIFYEVENT"},
    {"ONMOUSEDOWN", "TMOUSEEVENT"},     {"ONMOUSEUP", "TMOUSEEVENT"},
    {"ONMOUSEMOVE", "TMOUSEMOVEEVENT"}, {"ONKEYDOWN", "TKEYEVENT"},
    {"ONKEYUP", "TKEYEVENT"},           {"ONKEYPRESS", "TKEYPRESSEVENT"},
    {"ONENTER", "TNOTIFYEVENT"},        {"ONEXIT", "TNOTIFYEVENT"},
    {"ONDRAGDROP", "TDRAGDROPEVENT"},   {"ONDRAGOVER", "TDRAGOVEREVENT"},
    {"ONENDDRAG", "TENDDRAGEVENT"},     {"ONSTARTDRAG", "TSTARTDRAGEVENT"},
};

// Drags between controls of scripts carry the source's id.
constexpr const char* kDragMime = "application/x-keldra-script-control";
// The drag state passed to OnDragOver: 0 entering, 1 leaving, 2 moving over.
constexpr std::int32_t kDragEnter = 0, kDragLeave = 1, kDragMove = 2;

// Script mouse-button numbers: right 1, middle 2, and left 0; any other button also counts as 0.
std::int32_t MouseButtonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton: return 1;
    case Qt::MiddleButton: return 2;
    default: return 0;
    }
}

TScriptValue IntValue(std::int32_t value) { return TScriptValue::FromInt(value); }

} // namespace

// Turns the widget's input into the control's events.
class TScriptControl::TInputFilter : public QObject {
public:
    // FControl is the filter's only link to the control; once Forget nulls it, events are passed
    // on to the widget untouched.
    TInputFilter(TScriptControl& control, QObject* parent) : QObject(parent), FControl(&control) {}
    // The control is gone; the filter stays with the widget until it goes.
    void Forget() { FControl = nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only events of the widget or its viewport are handled; FWatched records which one, so
        // the click test uses that widget's rectangle.
        if (!FControl || (watched != FControl->Widget() && watched != Viewport())) return false;
        FWatched = static_cast<QWidget*>(watched);
        // A handler may free the control: nothing of it is touched once it
        // is found gone (the widget and this filter go later).
        const QPointer<QObject> alive(this);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: return Mouse(static_cast<QMouseEvent*>(event), alive);
        case QEvent::MouseMove: return MouseMove(static_cast<QMouseEvent*>(event), alive);
        case QEvent::KeyPress: return Key(static_cast<QKeyEvent*>(event), true, alive);
        case QEvent::KeyRelease: return Key(static_cast<QKeyEvent*>(event), false, alive);
        // Focus events fire OnEnter and OnExit but return false, so the widget still receives
        // them.
        case QEvent::FocusIn: FControl->FireEvent("ONENTER"); return false;
        case QEvent::FocusOut: FControl->FireEvent("ONEXIT"); return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: return DragOver(static_cast<QDragMoveEvent*>(event));
        case QEvent::DragLeave: {
            // On leaving, OnDragOver gets no source (object 0), position 0,0, state 1 and Accept
            // false; the handler's answer is not read.
            std::vector<TScriptValue> args{TScriptValue::FromObject(0), IntValue(0), IntValue(0),
                                           IntValue(kDragLeave), TScriptValue::FromBool(false)};
            FControl->FireEvent("ONDRAGOVER", args);
            return false;
        }
        case QEvent::Drop: return Drop(static_cast<QDropEvent*>(event));
        default: return false;
        }
    }

private:
    // Lists, memos and headers take the mouse in their viewport, the
    // control's client area: positions are the viewport's there.
    QWidget* Viewport() const {
        auto* area = qobject_cast<QAbstractScrollArea*>(FControl->Widget());
        return area ? area->viewport() : nullptr;
    }
    // Rounds the floating-point position to whole pixels.
    static QPoint ControlPos(const QPointF& position) { return position.toPoint(); }

    bool Mouse(QMouseEvent* event, const QPointer<QObject>& alive) {
        const bool press = event->type() != QEvent::MouseButtonRelease;
        // The buttons held after the event: a released button is no longer.
        const Qt::MouseButtons held = press ? event->buttons() | event->button() : event->buttons() & ~event->button();
        unsigned shift = InputCodes::ShiftStateOf(event->modifiers(), held);
        // A double click adds ssDouble to the shift state passed to OnMouseDown.
        if (event->type() == QEvent::MouseButtonDblClick) shift |= InputCodes::ssDouble;
        const QPoint at = ControlPos(event->position());
        std::vector<TScriptValue> args{IntValue(MouseButtonNumber(event->button())),
                                       IntValue(static_cast<std::int32_t>(shift)), IntValue(at.x()),
                                       IntValue(at.y())};
        // Only a left press arms a click and a possible drag, and it records where the press
        // began.
        if (press && event->button() == Qt::LeftButton) {
            FPressAt = at;
            FPressed = true;
        }
        FControl->FireEvent(press ? "ONMOUSEDOWN" : "ONMOUSEUP", args);
        // When the control or the filter is gone, the event is consumed so that Qt delivers it no
        // further.
        if (!alive || !FControl) return true;
        if (event->type() == QEvent::MouseButtonDblClick) {
            FControl->FireEvent("ONDBLCLICK");
        } else if (!press && event->button() == Qt::LeftButton && FPressed) {
            FPressed = false;
            // Buttons report their clicks themselves (also from the keyboard).
            if (!qobject_cast<QAbstractButton*>(FControl->Widget()) && FWatched->rect().contains(at))
                FControl->FireEvent("ONCLICK");
        }
        // Returning false lets the widget handle the mouse event as usual.
        return false;
    }

    bool MouseMove(QMouseEvent* event, const QPointer<QObject>& alive) {
        const QPoint at = ControlPos(event->position());
        std::vector<TScriptValue> args{
            IntValue(static_cast<std::int32_t>(InputCodes::ShiftStateOf(event->modifiers(), event->buttons()))),
            IntValue(at.x()), IntValue(at.y())};
        FControl->FireEvent("ONMOUSEMOVE", args);
        if (!alive || !FControl) return true;
        // A drag starts only with DragMode 1, the left button still down after an armed press, and
        // a move of at least the start-drag distance in Manhattan length; with a distance of 10, a
        // move of (6,5) starts it and (4,4) does not.
        if (FPressed && (event->buttons() & Qt::LeftButton) && FControl->DragMode() == 1 &&
            (at - FPressAt).manhattanLength() >= QApplication::startDragDistance()) {
            FPressed = false;
            StartDrag(alive);
            return true;
        }
        return false;
    }

    // dmAutomatic: the control is dragged onto another control of a script.
    void StartDrag(const QPointer<QObject>& alive) {
        // OnStartDrag gets object 0 as its drag object; the handler's answer is not read.
        std::vector<TScriptValue> start{TScriptValue::FromObject(0)};
        FControl->FireEvent("ONSTARTDRAG", start);
        if (!alive || !FControl) return;
        auto* mime = new QMimeData;
        // The source's script id travels as decimal text under the custom MIME type; SourceOf
        // reads it back.
        mime->setData(kDragMime, QByteArray::number(FControl->ScriptId()));
        auto* drag = new QDrag(FControl->Widget());
        drag->setMimeData(mime);
        // Cleared before the drag so that a drag ending on no script control reports target 0 at
        // (0,0).
        LastDropTarget() = 0;
        LastDropAt() = QPoint();
        // exec runs a nested loop until the drop; meanwhile Drop on the target fills
        // LastDropTarget and LastDropAt.
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        if (!alive || !FControl) return;
        std::vector<TScriptValue> end{TScriptValue::FromObject(LastDropTarget()), IntValue(LastDropAt().x()),
                                      IntValue(LastDropAt().y())};
        // OnEndDrag gets the target's id (0 for none) and the drop position in the target's
        // coordinates.
        FControl->FireEvent("ONENDDRAG", end);
    }

    static std::int32_t SourceOf(const QMimeData* mime) {
        if (!mime || !mime->hasFormat(kDragMime)) return 0;
        // A drag from outside script controls gives 0, and non-numeric data also reads as 0; both
        // count as no script drag.
        return mime->data(kDragMime).toInt();
    }

    bool DragOver(QDragMoveEvent* event) {
        const std::int32_t source = SourceOf(event->mimeData());
        // Drags that are not script drags, and controls without OnDragOver, are left to the
        // widget.
        if (source == 0 || !FControl->HasHandler("ONDRAGOVER")) return false;
        const QPoint at = ControlPos(event->position());
        std::vector<TScriptValue> args{TScriptValue::FromObject(source), IntValue(at.x()), IntValue(at.y()),
                                       IntValue(event->type() == QEvent::DragEnter ? kDragEnter : kDragMove),
                                       TScriptValue::FromBool(true)};
        FControl->FireEvent("ONDRAGOVER", args);
        if (args[4].AsBool())
            event->acceptProposedAction();
        else
            event->ignore();
        // A script drag over a control with a handler is always consumed here.
        return true;
    }

    bool Drop(QDropEvent* event) {
        const std::int32_t source = SourceOf(event->mimeData());
        if (source == 0) return false;
        const QPoint at = ControlPos(event->position());
        // The target and position are recorded for the source's StartDrag, which reads them after
        // exec returns; the drop is accepted whether or not OnDragDrop is bound.
        LastDropTarget() = FControl->ScriptId();
        LastDropAt() = at;
        event->acceptProposedAction();
        std::vector<TScriptValue> args{TScriptValue::FromObject(source), IntValue(at.x()), IntValue(at.y())};
        FControl->FireEvent("ONDRAGDROP", args);
        return true;
    }

    bool Key(QKeyEvent* event, bool down, const QPointer<QObject>& alive) {
        // While a replacement key is being sent to the widget, the filter steps aside so the
        // replacement does not fire events again.
        if (FReplaying) return false;
        const std::int32_t shift =
            static_cast<std::int32_t>(InputCodes::ShiftStateOf(event->modifiers(), QApplication::mouseButtons()));
        // F1 goes to OnHelp only when the control knows that event type; when a handler is bound,
        // the key is consumed.
        if (down && event->key() == Qt::Key_F1 && !FControl->EventType("ONHELP").empty()) {
            // Help: command 1 (a help context), the control's context, call help.
            std::vector<TScriptValue> help{IntValue(1), IntValue(FControl->HelpContext()), TScriptValue::FromBool(true)};
            if (FControl->FireEvent("ONHELP", help)) return true;
            if (!alive || !FControl) return true;
        }
        const int virtualKey = InputCodes::VirtualKeyOf(event->key());
        std::vector<TScriptValue> args{IntValue(virtualKey), IntValue(shift)};
        // After OnKeyDown or OnKeyUp, a handler that set the low 16 bits of Key to 0 takes the
        // key; for example Key 13 changed to 0 keeps Enter from the widget. A key whose virtual
        // code is 0 is always passed on.
        if (FControl->FireEvent(down ? "ONKEYDOWN" : "ONKEYUP", args)) {
            if (!alive || !FControl) return true;
            // The handler took the key (a key without a code of its own
            // stays the control's).
            if (virtualKey != 0 && (args[0].AsInt() & 0xFFFF) == 0) return true;
        }
        // OnKeyPress runs only for presses that type text, and only when it is bound.
        if (!down || event->text().isEmpty() || !FControl->HasHandler("ONKEYPRESS")) return false;
        // Only the first typed character is passed, as one CP-1252 byte.
        const std::string typed = Cp1252::Encode(event->text().left(1));
        std::vector<TScriptValue> press{TScriptValue::FromString(typed)};
        FControl->FireEvent("ONKEYPRESS", press);
        if (!alive || !FControl) return true;
        // The first character of what the handler left is the key typed.
        const std::string key = press[0].AsString();
        // An empty key or a NUL character swallows the keystroke.
        if (key.empty() || key[0] == '\0') return true;
        // When the key is unchanged, the original event goes on to the widget.
        if (key.substr(0, 1) == typed) return false;
        const QString text = Cp1252::Decode(key.substr(0, 1));
        // Otherwise a new key press carrying the replacement character is sent to the widget at
        // once and the original is swallowed; for example a handler that turns 'a' into 'A' makes
        // the widget receive 'A'.
        QKeyEvent replaced(QEvent::KeyPress, text.isEmpty() ? 0 : text.at(0).toUpper().unicode(),
                           event->modifiers(), text);
        FReplaying = true;
        QApplication::sendEvent(FControl->Widget(), &replaced);
        // The flag is cleared only if the filter still exists after the send.
        if (alive) FReplaying = false;
        return true;
    }

    // Shared by all filters: the drop side writes these values and the drag side reads them after
    // exec.
    static std::int32_t& LastDropTarget() {
        static std::int32_t target = 0;
        return target;
    }
    static QPoint& LastDropAt() {
        static QPoint at;
        return at;
    }

    TScriptControl* FControl;
    QWidget* FWatched = nullptr;
    QPoint FPressAt;
    bool FPressed = false;
    bool FReplaying = false;
};

// --- TScriptQtComponent ---

TScriptQtComponent::TScriptQtComponent(std::string className, QObject* object)
    : FClassName(std::move(className)), FObject(object) {
    // The component is registered first, so lookups find it at once; the destroyed handler
    // captures the id and the object rather than this, so it stays valid after the component is
    // gone.
    ComponentsOfObjects()[object] = this;
    // The script object goes with the Qt object.
    FWatch = QObject::connect(object, &QObject::destroyed, [id = ScriptId(), object] {
        // When Qt deletes the object first (with its parent, say), the map entry is removed and
        // the script object is freed if the table adopted it.
        ComponentsOfObjects().erase(object);
        // A component the program made itself stays; its QPointer is null.
        ScriptRtl::FreeIfAdopted(id);
    });
}

TScriptQtComponent::~TScriptQtComponent() {
    // Disconnecting first stops the destroyed handler from freeing this component again when
    // deleteLater runs.
    QObject::disconnect(FWatch);
    if (QObject* object = FObject.data()) {
        ComponentsOfObjects().erase(object);
        // The object may be sending the signal that runs the script freeing
        // it: it is hidden now and deleted in the event loop.
        if (object->isWidgetType()) static_cast<QWidget*>(object)->hide();
        object->deleteLater();
    }
}

// The base class knows no events; subclasses answer with their own types and fall back to this
// empty one.
std::string TScriptQtComponent::EventType(std::string_view) const { return {}; }

void TScriptQtComponent::BindEvent(std::string_view name, TEventSink sink) {
    // Names are stored in upper case, so "OnClick" and "ONCLICK" bind the same event; an empty
    // sink unbinds it.
    const std::string key = TScriptRuntime::UpperName(name);
    if (sink)
        FEvents[key] = std::move(sink);
    else
        FEvents.erase(key);
    auto* widget = qobject_cast<QWidget*>(FObject.data());
    if (!widget) return;
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    // Both the widget and a scroll area's viewport are set up, because the viewport gets the mouse
    // and the drops there; drops and mouse tracking stay switched on after unbinding.
    for (QWidget* target : {widget, area ? area->viewport() : nullptr}) {
        if (!target) continue;
        if (key == "ONDRAGOVER" || key == "ONDRAGDROP") target->setAcceptDrops(true);
        if (key == "ONMOUSEMOVE") target->setMouseTracking(true);
    }
}

// The lookup is by exact key, so callers pass upper-case names.
bool TScriptQtComponent::HasHandler(std::string_view name) const { return FEvents.find(name) != FEvents.end(); }

bool TScriptQtComponent::FireEvent(std::string_view name, std::vector<TScriptValue>& args) {
    const auto it = FEvents.find(name);
    // Returns false when nothing is bound, which callers read as "not handled"; arguments the
    // handler changed come back in args.
    if (it == FEvents.end()) return false;
    // A copy: the handler may unbind the event or free the component.
    const TEventSink sink = it->second;
    sink(args);
    return true;
}

bool TScriptQtComponent::FireEvent(std::string_view name) {
    std::vector<TScriptValue> none;
    return FireEvent(name, none);
}

// Gives nullptr for an object without a component, including one whose component has already been
// destroyed.
TScriptQtComponent* TScriptQtComponent::Of(const QObject* object) {
    const auto it = ComponentsOfObjects().find(object);
    return it == ComponentsOfObjects().end() ? nullptr : it->second;
}

// --- TScriptControl ---

TScriptControl::TScriptControl(std::string className, QWidget* widget)
    : TScriptQtComponent(std::move(className), widget), FFilter(new TInputFilter(*this, widget)) {
    // The filter is a child of the widget, so it lives as long as the widget rather than the
    // control; FFilter is checked in the destructor for that reason.
    widget->installEventFilter(FFilter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->installEventFilter(FFilter);
        // What the viewport leaves unhandled would reach the filter twice.
        area->viewport()->setAttribute(Qt::WA_NoMousePropagation);
    }
}

TScriptControl::~TScriptControl() {
    // The filter belongs to the widget, which may still be delivering the
    // event whose handler freed this control.
    if (TInputFilter* const filter = FFilter.data()) filter->Forget();
}

// Every method below checks for a null widget before using it.
QWidget* TScriptControl::Widget() const { return static_cast<QWidget*>(QtObject()); }

std::string TScriptControl::Caption() const {
    QWidget* widget = Widget();
    if (!widget) return {};
    // Buttons keep their caption as their text; other widgets keep it as their window title.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return ScriptUi::ScriptText(button->text());
    return ScriptUi::ScriptText(widget->windowTitle());
}

void TScriptControl::SetCaption(const std::string& text) {
    QWidget* widget = Widget();
    if (!widget) return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(ScriptUi::QtText(text));
    else
        widget->setWindowTitle(ScriptUi::QtText(text));
}

TScriptControl* TScriptControl::ParentControl() const {
    QWidget* widget = Widget();
    // Walks up the Qt parents to the nearest widget that has a script control, skipping plain
    // widgets in between, such as a client area.
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* control = dynamic_cast<TScriptControl*>(TScriptQtComponent::Of(up))) return control;
    return nullptr;
}

QWidget* TScriptControl::ClientWidget() const { return Widget(); }

void TScriptControl::SetParentControl(TScriptControl* parent) {
    QWidget* widget = Widget();
    if (!widget) return;
    // Rejects cycles: if this control is the new parent or one of its ancestors, for example a
    // panel given a button inside it as parent, an error is raised before anything changes.
    for (const TScriptControl* up = parent; up; up = up->ParentControl())
        if (up == this) throw EScriptError("Control cannot have itself as parent");
    const QPoint at = widget->pos();
    const QPointer<QWidget> oldClient = widget->parentWidget();
    // The window flag is removed so the widget becomes a child, and a null parent detaches it; its
    // position is kept across the move.
    widget->setParent(parent ? parent->ClientWidget() : nullptr, widget->windowFlags() & ~Qt::Window);
    widget->move(at);
    // Qt hides a widget that changes parent, so visibility is applied again from FVisible.
    SetVisible(FVisible);
    // An aligned control leaves a gap in its old parent.
    if (FAlign != 0 && oldClient) ControlAlign::Realign(oldClient);
}

void TScriptControl::SetVisible(bool visible) {
    FVisible = visible;
    QWidget* widget = Widget();
    if (!widget) return;
    // The widget shows only when it is wanted and is either a window or has a parent; FVisible
    // keeps the wish until it gets one.
    widget->setVisible(visible && (IsWindow() || widget->parentWidget() != nullptr));
    if (FAlign != 0) ControlAlign::ControlChanged(*this);
}

void TScriptControl::SetAlign(std::int32_t align) {
    // Alignment ranges from 0 (none) to 5; any other value raises an error.
    if (align < 0 || align > 5) throw EScriptError("Invalid property value");
    static std::uint64_t alignments = 0;
    const std::int32_t was = FAlign;
    FAlign = align;
    // Each change to a non-zero alignment takes the next number from a counter shared by all
    // controls, which records the order of aligning; aligning A and then B gives 1 and 2. Layout
    // is updated when the control is aligned now or was before.
    if (align != 0 && align != was) FAlignOrder = ++alignments;
    if (align != 0 || was != 0) ControlAlign::ControlChanged(*this);
}

// The cursors scripts name: crSize (−22) … crDefault (0).
static void CheckCursorNumber(std::int32_t cursor) {
    if (cursor < -22 || cursor > 0) throw EScriptError("Invalid property value");
}

void TScriptControl::SetDragCursor(std::int32_t cursor) {
    CheckCursorNumber(cursor);
    FDragCursor = cursor;
}

void TScriptControl::SetCursorNumber(std::int32_t cursor) {
    CheckCursorNumber(cursor);
    FCursor = cursor;
    QWidget* widget = Widget();
    if (!widget) return;
    switch (cursor) {
    // Only some cursor numbers have a Qt cursor; other numbers in range use the widget's default.
    case -2: widget->setCursor(Qt::ArrowCursor); break;
    case -3: widget->setCursor(Qt::CrossCursor); break;
    case -4: widget->setCursor(Qt::IBeamCursor); break;
    case -11: widget->setCursor(Qt::WaitCursor); break;
    case -12: widget->setCursor(Qt::DragMoveCursor); break;
    case -22: widget->setCursor(Qt::SizeAllCursor); break;
    default: widget->unsetCursor(); break;
    }
}

void TScriptControl::SetShowHint(bool on) {
    FShowHint = on;
    // The tooltip shows the hint only while ShowHint is on; SetHint stores the text and applies it
    // through this method.
    if (QWidget* widget = Widget()) widget->setToolTip(on ? ScriptUi::QtText(FHint) : QString());
}

void TScriptControl::SetHint(const std::string& hint) {
    FHint = hint;
    SetShowHint(FShowHint);
}

QColor TScriptControl::QtColor(std::int32_t color) {
    // Script colours are 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue; the top byte is
    // dropped. ScriptColor packs the colour back the same way.
    const auto bgr = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

std::int32_t TScriptControl::ScriptColor(const QColor& color) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                     (static_cast<std::uint32_t>(color.green()) << 8) |
                                     (static_cast<std::uint32_t>(color.blue()) << 16));
}

std::int32_t TScriptControl::Color() const {
    QWidget* widget = Widget();
    return widget ? ScriptColor(widget->palette().color(widget->backgroundRole())) : 0;
}

void TScriptControl::SetColor(std::int32_t color) {
    QWidget* widget = Widget();
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), QtColor(color));
    // Base is set as well, so widgets that paint their field with Base take the colour too;
    // FParentColor false marks the colour as the control's own.
    palette.setColor(QPalette::Base, QtColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    FParentColor = false;
}

std::string TScriptControl::FontText() const {
    QWidget* widget = Widget();
    if (!widget) return {};
    // The font text's colour is the widget's foreground colour.
    return TScriptFontSpec{widget->font(), widget->palette().color(widget->foregroundRole())}.Text();
}

void TScriptControl::SetFontText(const std::string& text) {
    QWidget* widget = Widget();
    if (!widget) return;
    // Parsed over the widget's current font and colour, so a text without a size keeps the current
    // size.
    const TScriptFontSpec spec = TScriptFontSpec::Parse(
        text, TScriptFontSpec{widget->font(), widget->palette().color(widget->foregroundRole())});
    // The text's colour, when it names one.
    if (ScriptUi::QtText(text).contains(QLatin1String("Color="), Qt::CaseInsensitive)) {
        QPalette palette = widget->palette();
        palette.setColor(widget->foregroundRole(), spec.Color);
        palette.setColor(QPalette::Text, spec.Color);
        widget->setPalette(palette);
    }
    widget->setFont(spec.Font);
    FParentFont = false;
}

std::int32_t TScriptControl::TabOrder() const {
    if (FTabOrder >= 0) return FTabOrder;
    const TScriptControl* parent = ParentControl();
    if (!parent) return -1;
    // Without an explicit order: the position among the parent's children.
    std::int32_t position = 0;
    // Only widget children that have a component count; for children button, plain label and edit,
    // the edit is at position 1.
    for (QObject* child : parent->ClientWidget()->children()) {
        if (child == Widget()) return position;
        if (child->isWidgetType() && TScriptQtComponent::Of(child)) ++position;
    }
    return -1;
}

void TScriptControl::SetTabOrder(std::int32_t order) {
    if (order < -1) throw EScriptError("Invalid property value");
    FTabOrder = order;
    // Qt's focus chain follows the orders of the siblings.
    TScriptControl* parent = ParentControl();
    if (!parent) return;
    std::vector<std::pair<std::int32_t, QWidget*>> siblings;
    for (QObject* child : parent->ClientWidget()->children())
        if (auto* control = dynamic_cast<TScriptControl*>(TScriptQtComponent::Of(child)); control && child->isWidgetType())
            siblings.emplace_back(control->FTabOrder < 0 ? 1 << 30 : control->FTabOrder, static_cast<QWidget*>(child));
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Chaining each neighbour to the next sets Qt's focus order to the sorted sequence.
    for (std::size_t k = 1; k < siblings.size(); ++k) QWidget::setTabOrder(siblings[k - 1].second, siblings[k].second);
}

std::string TScriptControl::EventType(std::string_view name) const {
    // Matched by exact upper-case name; unknown names fall through to the base, which gives an
    // empty type.
    for (const auto& [event, type] : kControlEvents)
        if (name == event) return type;
    return TScriptQtComponent::EventType(name);
}

namespace ScriptUi {

std::int32_t AdoptComponent(std::unique_ptr<TScriptComponent> component, std::int32_t ownerId) {
    TScriptComponent* owner = ScriptRtl::ObjectArg<TScriptComponent>(TScriptValue::FromObject(ownerId), "TCOMPONENT");
    // The reference is taken before the move, because component is empty afterwards; when no owner
    // is found, the component is only adopted.
    TScriptComponent& added = *component;
    const std::int32_t id = ScriptRtl::Adopt(std::move(component));
    if (owner) owner->InsertComponent(added);
    return id;
}

TAliveCheck::operator bool() const {
    // True only while the guarded object exists and its id is still in the object table.
    return FObject && TScriptObjectTable::Instance().Find(FId) != nullptr;
}

// Script strings are CP-1252 bytes; these two functions convert them to and from Qt text.
QString QtText(const std::string& bytes) { return Cp1252::Decode(bytes); }

std::string ScriptText(const QString& text) { return Cp1252::Encode(text); }

} // namespace ScriptUi
