// The "controls" table of scripts: TControl and TWinControl, the members
// every control has, on the Qt widget a control stands for.
#include "platform/InputCodes.h"
#include "script/ScriptErrors.h"
#include "script/ui/ControlAlign.h"
#include "script/ui/ScriptForm.h"
#include "script/ui/StdControlsBinding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cstdint>

using namespace StdControls;

namespace {

// Positions and sizes scripts may give a control.
constexpr std::int32_t kControlExtent = 1 << 20;

// Left, Top and scroll offsets must lie within ±2^20 (±1048576).
void CheckPosition(std::int32_t value) {
    if (value < -kControlExtent || value > kControlExtent) throw EScriptError("Invalid property value");
}

// Widths and heights must lie within 0..2^20; negative values raise.
void CheckSize(std::int32_t value) {
    if (value < 0 || value > kControlExtent) throw EScriptError("Invalid property value");
}

// Every member that needs the widget goes through this helper, so a control whose widget is gone
// raises a script error naming its class.
QWidget& ControlWidget(const TScriptControl& control) {
    QWidget* widget = control.Widget();
    if (!widget) throw EScriptError("The control " + control.ScriptClassName() + " has no window any more");
    return *widget;
}

// Moves and sizes the control; aligned controls and the aligned children of
// this one are laid out again.
void SetControlBounds(TScriptControl& control, std::int32_t left, std::int32_t top, std::int32_t width,
                      std::int32_t height) {
    // All four values are checked before anything moves, so one bad value leaves the control
    // untouched.
    CheckPosition(left);
    CheckPosition(top);
    CheckSize(width);
    CheckSize(height);
    QWidget& widget = ControlWidget(control);
    widget.setGeometry(left, top, width, height);
    // Layout runs in two steps: first the layout around the control reacts to its new geometry,
    // then the aligned children inside its client widget are laid out for the new size.
    ControlAlign::ControlChanged(control);
    ControlAlign::Realign(control.ClientWidget());
}

QRect Bounds(const TScriptControl& control) {
    return ControlWidget(control).geometry();
}

// The client size is the contents rect of the client widget, i.e. the inside of its frame and
// margins. Without a client widget the result is a default QSize.
QSize ClientSize(const TScriptControl& control) {
    QWidget* client = control.ClientWidget();
    return client ? client->contentsRect().size() : QSize();
}

// ClientWidth/ClientHeight: the control grows or shrinks by the difference.
void SetClientSize(TScriptControl& control, std::int32_t width, std::int32_t height) {
    CheckSize(width);
    CheckSize(height);
    const QRect bounds = Bounds(control);
    const QSize client = ClientSize(control);
    SetControlBounds(control, bounds.x(), bounds.y(),
                     std::clamp(bounds.width() + width - client.width(), 0, kControlExtent),
                     std::clamp(bounds.height() + height - client.height(), 0, kControlExtent));
}

// A control and all the controls up to its window are visible as the
// script set them, and it and they are enabled.
bool CanFocusControl(const TScriptControl& control) {
    // A widget that takes no focus at all, or is disabled, fails at once.
    const QWidget* widget = control.Widget();
    if (!widget || widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled()) return false;
    // The walk follows ParentControl and tests the script's Visible flag rather than Qt's
    // visibility. It stops with true at the first control that is a window.
    for (const TScriptControl* up = &control; up; up = up->ParentControl()) {
        if (!up->Visible()) return false;
        if (up->IsWindow()) return true;
    }
    // Without a window it cannot take the focus.
    return false;
}

// The script controls placed directly on the control.
std::vector<TScriptControl*> ChildControls(const TScriptControl& control) {
    std::vector<TScriptControl*> children;
    QWidget* client = control.ClientWidget();
    if (!client) return children;
    // Only direct children of the client widget are collected, and only those that are widgets
    // mapping back to a script control. Plain Qt widgets and non-widget objects are skipped, and
    // the order is that of children().
    for (QObject* child : client->children())
        if (child->isWidgetType())
            if (auto* found = dynamic_cast<TScriptControl*>(TScriptQtComponent::Of(child)))
                children.push_back(found);
    return children;
}

// The product is taken in 64 bits, since for example 1048576 * 1000 overflows 32 bits. Division
// truncates: 7 * 3 / 2 = 10. The result is clamped to ±2^20.
std::int32_t Scaled(std::int32_t value, std::int32_t m, std::int32_t d) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(value) * m / d, -kControlExtent, kControlExtent));
}

void ScaleFont(TScriptControl& control, std::int32_t m, std::int32_t d) {
    QWidget* widget = control.Widget();
    // A control that follows its parent's font is left alone. Only point-size fonts are scaled,
    // clamped to 1..1000; for example, 9 pt at 3/2 becomes 13.
    if (!widget || control.ParentFont()) return;
    QFont font = widget->font();
    if (font.pointSize() > 0) font.setPointSize(std::clamp(Scaled(font.pointSize(), m, d), 1, 1000));
    widget->setFont(font);
}

// The children move and grow by m/d, and so do theirs.
void ScaleChildren(TScriptControl& control, std::int32_t m, std::int32_t d) {
    // Each child's font and geometry are scaled first, then its own children, whose positions are
    // relative to it. Children get setGeometry directly without the checks or realignment; only
    // the top control goes through SetControlBounds.
    for (TScriptControl* child : ChildControls(control)) {
        const QRect r = Bounds(*child);
        ScaleFont(*child, m, d);
        child->Widget()->setGeometry(Scaled(r.x(), m, d), Scaled(r.y(), m, d),
                                     std::max(0, Scaled(r.width(), m, d)),
                                     std::max(0, Scaled(r.height(), m, d)));
        ScaleChildren(*child, m, d);
    }
}

void ScaleControl(TScriptControl& control, std::int32_t m, std::int32_t d) {
    // The zero check comes first, so ScaleBy(1, 0) reports a division by zero. After that, m must
    // be positive and d non-negative.
    if (d == 0) throw EScriptError("Division by zero");
    if (m <= 0 || d < 0) throw EScriptError("Invalid property value");
    // The order is children, then own font, then own size. The control keeps its position, and the
    // final SetControlBounds runs the realignment once for the whole tree.
    ScaleChildren(control, m, d);
    ScaleFont(control, m, d);
    const QRect r = Bounds(control);
    SetControlBounds(control, r.x(), r.y(), std::max(0, Scaled(r.width(), m, d)),
                     std::max(0, Scaled(r.height(), m, d)));
}

// ParentColor/ParentFont: the control takes its parent's background or
// font again.
void SetParentColorFlag(TScriptControl& control, bool on) {
    // The flag is stored first. Turning it off only stores the flag and leaves the palette as it
    // is.
    control.SetParentColor(on);
    QWidget* widget = control.Widget();
    if (!on || !widget) return;
    // Only the font colour stays the control's own.
    const QPalette own = widget->palette();
    QPalette inherited;
    for (QPalette::ColorRole role : {widget->foregroundRole(), QPalette::Text})
        if (own.isBrushSet(QPalette::Active, role)) inherited.setColor(role, own.color(role));
    widget->setPalette(inherited);
    widget->setAutoFillBackground(false);
}

void SetParentFontFlag(TScriptControl& control, bool on) {
    control.SetParentFont(on);
    // Setting a default QFont leaves no font attribute of the widget's own, so Qt resolves its
    // font from the parent's.
    if (QWidget* widget = control.Widget(); on && widget) widget->setFont(QFont());
}

void SetTabStop(TScriptControl& control, bool on) {
    QWidget& widget = ControlWidget(control);
    // Only the TabFocus bit changes and ClickFocus is kept; for example, StrongFocus without
    // TabFocus leaves ClickFocus.
    const int policy = widget.focusPolicy();
    widget.setFocusPolicy(static_cast<Qt::FocusPolicy>(on ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
}

void SetColorValue(TScriptControl& control, std::int32_t color) {
    // Only 0..0xFFFFFF is accepted; negative values raise.
    if (color < 0 || color > 0xFFFFFF) throw EScriptError("Invalid property value");
    control.SetColor(color);
}

void SetDragModeValue(TScriptControl& control, std::int32_t mode) {
    // Only dmManual 0 and dmAutomatic 1 are accepted.
    if (mode != 0 && mode != 1) throw EScriptError("Invalid property value");
    control.SetDragMode(mode);
}

// Windows messages a script may send with Perform; their parameters are
// numbers (a script has no pointers to give).
constexpr std::int32_t kWmSetFocus = 0x0007, kWmGetTextLength = 0x000E, kWmClose = 0x0010,
                       kWmKeyDown = 0x0100, kWmKeyUp = 0x0101, kWmChar = 0x0102;

// The Qt key of a Windows virtual key (0 when none).
int QtKeyOfVirtualKey(std::int32_t virtualKey) {
    // Upper-case letters and digits have the same codes as Qt keys. F1..F24 map by offset, so 0x71
    // gives Key_F2. Other codes are found by a reverse lookup over the table through
    // InputCodes::VirtualKeyOf, where the first match wins, and 0 means no key.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    if (virtualKey >= 0x70 && virtualKey <= 0x87) return Qt::Key_F1 + (virtualKey - 0x70);
    static const int keys[] = {Qt::Key_Backspace, Qt::Key_Tab,      Qt::Key_Return, Qt::Key_Shift,
                               Qt::Key_Control,   Qt::Key_Alt,      Qt::Key_Escape, Qt::Key_Space,
                               Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_End,    Qt::Key_Home,
                               Qt::Key_Left,      Qt::Key_Up,       Qt::Key_Right,  Qt::Key_Down,
                               Qt::Key_Insert,    Qt::Key_Delete,   Qt::Key_Plus,   Qt::Key_Minus};
    for (const int key : keys)
        if (InputCodes::VirtualKeyOf(key) == virtualKey) return key;
    return 0;
}

// The character a WM_CHAR carries, as Qt types it.
QKeyEvent CharEvent(std::int32_t code) {
    // Backspace, tab, return and escape get their Qt key and control text. Any other byte goes
    // through QtText and gets the upper-cased first character as its key, so 'a' gives key 'A'
    // with text "a". An empty conversion gives key 0.
    switch (code) {
    case 8:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    case 9:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    case 13:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case 27:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    default:
        break;
    }
    const QString text = ScriptUi::QtText(std::string(1, static_cast<char>(code)));
    const int key = text.isEmpty() ? 0 : static_cast<int>(text.at(0).toUpper().unicode());
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text);
}

std::int32_t Perform(TScriptControl& control, std::int32_t message, std::int32_t wparam,
                     std::int32_t /*lparam*/) {
    // The widget is required before the message is looked at, so a control without one raises for
    // every message. Unknown messages do nothing and return 0.
    QWidget& widget = ControlWidget(control);
    switch (message) {
    case kWmSetFocus:
        widget.setFocus(Qt::OtherFocusReason);
        return 0;
    case kWmGetTextLength:
        return static_cast<std::int32_t>(control.Text().size());
    case kWmClose:
        // WM_CLOSE acts only on forms; on other controls it does nothing.
        if (auto* form = dynamic_cast<TScriptForm*>(&control)) form->Close();
        return 0;
    case kWmKeyDown:
    case kWmKeyUp: {
        const int key = QtKeyOfVirtualKey(wparam);
        // Virtual keys with no Qt key are ignored. The event is delivered synchronously through
        // sendEvent and carries no modifiers.
        if (key == 0) return 0;
        QKeyEvent event(message == kWmKeyDown ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
        return 0;
    }
    case kWmChar: {
        // Only character codes 1..255 are sent; anything else returns 0.
        if (wparam <= 0 || wparam > 255) return 0;
        QKeyEvent event = CharEvent(wparam);
        QApplication::sendEvent(&widget, &event);
        return 0;
    }
    default:
        return 0;
    }
}

void SetParentValue(TScriptControl& control, const TScriptValue& value) {
    TScriptControl* parent = ControlArg(value);
    control.SetParentControl(parent);
}

void RegisterControl(TScriptRuntime& rt) {
    // Members are registered under upper-case "CLASS.MEMBER" names. Invalidate schedules a paint
    // with update(), while Refresh, Repaint and Update all paint at once with repaint().
    Proc<TScriptControl>(rt, "TCONTROL.BRINGTOFRONT",
                         [](TScriptControl& s, TNativeCall&) { ControlWidget(s).raise(); });
    Proc<TScriptControl>(rt, "TCONTROL.HIDE", [](TScriptControl& s, TNativeCall&) { s.SetVisible(false); });
    Proc<TScriptControl>(rt, "TCONTROL.INVALIDATE",
                         [](TScriptControl& s, TNativeCall&) { ControlWidget(s).update(); });
    Func<TScriptControl>(rt, "TCONTROL.PERFORM",
                         [](TScriptControl& s, TNativeCall& c) {
                             // All three arguments are read, but Perform ignores lparam.
                             return TScriptValue::FromInt(
                                 Perform(s, c.Args[0].AsInt(), c.Args[1].AsInt(), c.Args[2].AsInt()));
                         },
                         {pkValue, pkValue, pkValue});
    Proc<TScriptControl>(rt, "TCONTROL.REFRESH",
                         [](TScriptControl& s, TNativeCall&) { ControlWidget(s).repaint(); });
    Proc<TScriptControl>(rt, "TCONTROL.REPAINT",
                         [](TScriptControl& s, TNativeCall&) { ControlWidget(s).repaint(); });
    Proc<TScriptControl>(rt, "TCONTROL.SENDTOBACK",
                         [](TScriptControl& s, TNativeCall&) { ControlWidget(s).lower(); });
    Proc<TScriptControl>(rt, "TCONTROL.SETBOUNDS",
                         [](TScriptControl& s, TNativeCall& c) {
                             SetControlBounds(s, c.Args[0].AsInt(), c.Args[1].AsInt(), c.Args[2].AsInt(),
                                              c.Args[3].AsInt());
                         },
                         {pkValue, pkValue, pkValue, pkValue});
    Proc<TScriptControl>(rt, "TCONTROL.SHOW", [](TScriptControl& s, TNativeCall&) { s.SetVisible(true); });
    Proc<TScriptControl>(rt, "TCONTROL.UPDATE",
                         [](TScriptControl& s, TNativeCall&) { ControlWidget(s).repaint(); });

    IntProp<TScriptControl>(rt, "TCONTROL.ALIGN", &TScriptControl::Align, &TScriptControl::SetAlign);
    // Setting one client dimension passes the current value of the other, so only one side
    // changes.
    IntProp<TScriptControl>(
        rt, "TCONTROL.CLIENTHEIGHT", [](TScriptControl& s) { return ClientSize(s).height(); },
        [](TScriptControl& s, std::int32_t v) { SetClientSize(s, ClientSize(s).width(), v); });
    IntProp<TScriptControl>(
        rt, "TCONTROL.CLIENTWIDTH", [](TScriptControl& s) { return ClientSize(s).width(); },
        [](TScriptControl& s, std::int32_t v) { SetClientSize(s, v, ClientSize(s).height()); });
    ValueProp<TScriptControl>(
        rt, "TCONTROL.PARENT", [](TScriptControl& s) { return ObjectValue(s.ParentControl()); },
        SetParentValue);
    BoolProp<TScriptControl>(rt, "TCONTROL.SHOWHINT", &TScriptControl::ShowHint,
                             &TScriptControl::SetShowHint);
    BoolProp<TScriptControl>(rt, "TCONTROL.VISIBLE", &TScriptControl::Visible, &TScriptControl::SetVisible);
    // Enabled is read and written on the Qt widget itself, which is what CanFocusControl tests.
    BoolProp<TScriptControl>(
        rt, "TCONTROL.ENABLED", [](TScriptControl& s) { return ControlWidget(s).isEnabled(); },
        [](TScriptControl& s, bool on) { ControlWidget(s).setEnabled(on); });
    IntProp<TScriptControl>(
        rt, "TCONTROL.LEFT", [](TScriptControl& s) { return Bounds(s).x(); },
        [](TScriptControl& s, std::int32_t v) {
            // Left, Top, Width and Height each read the current geometry and change one value
            // through SetControlBounds. Every set therefore checks all four values and realigns.
            const QRect r = Bounds(s);
            SetControlBounds(s, v, r.y(), r.width(), r.height());
        });
    IntProp<TScriptControl>(
        rt, "TCONTROL.TOP", [](TScriptControl& s) { return Bounds(s).y(); },
        [](TScriptControl& s, std::int32_t v) {
            const QRect r = Bounds(s);
            SetControlBounds(s, r.x(), v, r.width(), r.height());
        });
    IntProp<TScriptControl>(
        rt, "TCONTROL.WIDTH", [](TScriptControl& s) { return Bounds(s).width(); },
        [](TScriptControl& s, std::int32_t v) {
            const QRect r = Bounds(s);
            SetControlBounds(s, r.x(), r.y(), v, r.height());
        });
    IntProp<TScriptControl>(
        rt, "TCONTROL.HEIGHT", [](TScriptControl& s) { return Bounds(s).height(); },
        [](TScriptControl& s, std::int32_t v) {
            const QRect r = Bounds(s);
            SetControlBounds(s, r.x(), r.y(), r.width(), v);
        });
    IntProp<TScriptControl>(rt, "TCONTROL.CURSOR", &TScriptControl::CursorNumber,
                            &TScriptControl::SetCursorNumber);
    TextProp<TScriptControl>(rt, "TCONTROL.HINT", &TScriptControl::Hint, &TScriptControl::SetHint);
    TextProp<TScriptControl>(rt, "TCONTROL.CAPTION", &TScriptControl::Caption, &TScriptControl::SetCaption);
}

void RegisterWinControl(TScriptRuntime& rt) {
    // Parameter kinds for members taking one or two value arguments.
    const std::vector<std::uint8_t> one{pkValue};
    const std::vector<std::uint8_t> two{pkValue, pkValue};
    Func<TScriptControl>(rt, "TWINCONTROL.CANFOCUS", [](TScriptControl& s, TNativeCall&) {
        return TScriptValue::FromBool(CanFocusControl(s));
    });
    Func<TScriptControl>(
        rt, "TWINCONTROL.CONTAINSCONTROL",
        [](TScriptControl& s, TNativeCall& c) {
            // The result is true for the control itself or any descendant widget, and false for
            // nil or a control without a widget.
            const TScriptControl* other = ControlArg(c.Args[0]);
            const QWidget* widget = other ? other->Widget() : nullptr;
            return TScriptValue::FromBool(other == &s || (widget && ControlWidget(s).isAncestorOf(widget)));
        },
        one);
    Func<TScriptControl>(rt, "TWINCONTROL.FOCUSED", [](TScriptControl& s, TNativeCall&) {
        return TScriptValue::FromBool(ControlWidget(s).hasFocus());
    });
    Proc<TScriptControl>(
        rt, "TWINCONTROL.INSERTCONTROL",
        [](TScriptControl& s, TNativeCall& c) {
            TScriptControl* child = ControlArg(c.Args[0]);
            // A nil child raises. Otherwise the child is reparented onto this control.
            if (!child) throw EScriptError("Invalid object reference");
            child->SetParentControl(&s);
        },
        one);
    Proc<TScriptControl>(
        rt, "TWINCONTROL.REMOVECONTROL",
        [](TScriptControl& s, TNativeCall& c) {
            TScriptControl* child = ControlArg(c.Args[0]);
            // The child is detached only if this control is its parent; otherwise nothing happens.
            if (child && child->ParentControl() == &s) child->SetParentControl(nullptr);
        },
        one);
    Proc<TScriptControl>(
        rt, "TWINCONTROL.SCALEBY",
        [](TScriptControl& s, TNativeCall& c) { ScaleControl(s, c.Args[0].AsInt(), c.Args[1].AsInt()); },
        two);
    Proc<TScriptControl>(
        rt, "TWINCONTROL.SCROLLBY",
        [](TScriptControl& s, TNativeCall& c) {
            const std::int32_t dx = c.Args[0].AsInt(), dy = c.Args[1].AsInt();
            CheckPosition(dx);
            CheckPosition(dy);
            // The children move; the control itself stays.
            QWidget* client = s.ClientWidget();
            if (!client) return;
            // Every direct widget child moves, script control or not, except top-level windows.
            // Alignment is not re-run and the control itself stays where it is.
            for (QObject* child : client->children())
                if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
                    static_cast<QWidget*>(child)->move(static_cast<QWidget*>(child)->pos() + QPoint(dx, dy));
            client->update();
        },
        two);
    Proc<TScriptControl>(rt, "TWINCONTROL.SETFOCUS", [](TScriptControl& s, TNativeCall&) {
        // This applies the same test as CanFocus, but raises instead of returning false.
        if (!CanFocusControl(s)) throw EScriptError("Cannot focus a disabled or invisible window");
        ControlWidget(s).setFocus(Qt::OtherFocusReason);
    });
    ReadOnlyProp<TScriptControl>(rt, "TWINCONTROL.CONTROLCOUNT", [](TScriptControl& s) {
        // Only direct script-control children are counted, as in ChildControls.
        return TScriptValue::FromInt(static_cast<std::int32_t>(ChildControls(s).size()));
    });
    ReadOnlyProp<TScriptControl>(rt, "TWINCONTROL.SHOWING", [](TScriptControl& s) {
        // Unlike Visible, this reports Qt's effective visibility, which also depends on the
        // ancestors being shown.
        return TScriptValue::FromBool(ControlWidget(s).isVisible());
    });

    IntProp<TScriptControl>(rt, "TWINCONTROL.HELPCONTEXT", &TScriptControl::HelpContext,
                            &TScriptControl::SetHelpContext);
    // An alias lets a TWINCONTROL name reach the TCONTROL entry registered above.
    rt.RegisterAlias("TWINCONTROL.ALIGN", "TCONTROL.ALIGN");
    TextProp<TScriptControl>(rt, "TWINCONTROL.TEXT", &TScriptControl::Text, &TScriptControl::SetText);
    IntProp<TScriptControl>(rt, "TWINCONTROL.COLOR", &TScriptControl::Color, SetColorValue);
    BoolProp<TScriptControl>(rt, "TWINCONTROL.CTL3D", &TScriptControl::Ctl3D, &TScriptControl::SetCtl3D);
    IntProp<TScriptControl>(rt, "TWINCONTROL.DRAGCURSOR", &TScriptControl::DragCursor,
                            &TScriptControl::SetDragCursor);
    IntProp<TScriptControl>(rt, "TWINCONTROL.DRAGMODE", &TScriptControl::DragMode, SetDragModeValue);
    rt.RegisterAlias("TWINCONTROL.ENABLED", "TCONTROL.ENABLED");
    TextProp<TScriptControl>(rt, "TWINCONTROL.FONT", &TScriptControl::FontText, &TScriptControl::SetFontText);
    BoolProp<TScriptControl>(rt, "TWINCONTROL.PARENTCOLOR", &TScriptControl::ParentColor, SetParentColorFlag);
    BoolProp<TScriptControl>(rt, "TWINCONTROL.PARENTCTL3D", &TScriptControl::ParentCtl3D,
                             &TScriptControl::SetParentCtl3D);
    BoolProp<TScriptControl>(rt, "TWINCONTROL.PARENTFONT", &TScriptControl::ParentFont, SetParentFontFlag);
    BoolProp<TScriptControl>(rt, "TWINCONTROL.PARENTSHOWHINT", &TScriptControl::ParentShowHint,
                             &TScriptControl::SetParentShowHint);
    ValueProp<TScriptControl>(
        rt, "TWINCONTROL.POPUPMENU",
        [](TScriptControl& s) { return TScriptValue::FromObject(s.PopupMenu()); },
        [](TScriptControl& s, const TScriptValue& v) {
            // Any live component or nil; the menu itself is the menu's business.
            ScriptRtl::ObjectArg<TScriptComponent>(v, "TPOPUPMENU");
            // ObjectArg is called only for its check, and its result is discarded. The value
            // stored is v's IntField.
            s.SetPopupMenu(v.IntField());
        });
    rt.RegisterAlias("TWINCONTROL.SHOWHINT", "TCONTROL.SHOWHINT");
    IntProp<TScriptControl>(rt, "TWINCONTROL.TABORDER", &TScriptControl::TabOrder,
                            &TScriptControl::SetTabOrder);
    BoolProp<TScriptControl>(
        rt, "TWINCONTROL.TABSTOP",
        [](TScriptControl& s) { return (ControlWidget(s).focusPolicy() & Qt::TabFocus) != 0; }, SetTabStop);
    rt.RegisterAlias("TWINCONTROL.VISIBLE", "TCONTROL.VISIBLE");
}

} // namespace

// The members of both classes are registered first, then the constants, then the class chain.
void RegisterControlsTable(TScriptRuntime& runtime) {
    RegisterControl(runtime);
    RegisterWinControl(runtime);

    // Each name is registered as an integer constant with the value given.
    const std::pair<const char*, std::int32_t> constants[] = {
        {"clNavy", 8388608}, {"crDefault", 0},     {"crArrow", -2}, {"crCross", -3},
        {"crIBeam", -4},     {"crHourglass", -11}, {"crDrag", -12}, {"crSize", -22},
        {"alNone", 0},       {"alTop", 1},         {"alBottom", 2}, {"alLeft", 3},
        {"alRight", 4},      {"alClient", 5},      {"dmManual", 0}, {"dmAutomatic", 1},
    };
    for (const auto& [name, value] : constants)
        runtime.RegisterConst(name, TScriptValue::FromInt(value));

    // In the runtime's class chain, TCONTROL derives from TCOMPONENT and TWINCONTROL from
    // TCONTROL.
    runtime.RegisterClass("TCONTROL", "TCOMPONENT");
    runtime.RegisterClass("TWINCONTROL", "TCONTROL");
}
