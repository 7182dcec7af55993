#pragma once
// Components scripts see that stand for Qt objects: controls (widgets) and
// timers. The script object lives exactly as long as its Qt object: when the
// Qt object is destroyed (its window closed and freed, its parent deleted),
// the script object goes with it and its id becomes invalid; when a script
// frees the component, the Qt object is deleted once control is back in the
// event loop (it may be the one whose signal runs the script).

#include "script/RtlStrings.h"

#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// What a component calls when one of its events fires: the arguments after
// the sender, in the order of the event's type (see EventTypes()); the
// by-reference ones hold the handler's values afterwards. The result is the
// thunk's (True for help events).
using TEventSink = std::function<bool(std::vector<TScriptValue>& args)>;

class TScriptQtComponent : public TScriptComponent {
public:
    // `className` is the upper-cased class scripts see (TBUTTON, TTIMER).
    TScriptQtComponent(std::string className, QObject* object);
    ~TScriptQtComponent() override;

    std::string ScriptClassName() const override { return FClassName; }
    QObject* QtObject() const { return FObject.data(); }

    // The type (TNOTIFYEVENT, TKEYEVENT, …) of the event property `name`
    // (ONCLICK, upper-cased), or "" when the class has no such event.
    // Classes add their own events and fall back to their parent's.
    virtual std::string EventType(std::string_view name) const;

    // Binds a script handler to the event property (replacing one bound
    // before); an empty sink unbinds.
    void BindEvent(std::string_view name, TEventSink sink);
    bool HasHandler(std::string_view name) const;
    // Runs the handler bound to the event, if any; false when none is. The
    // handler may free this component: callers touch nothing of it after
    // the call unless a QPointer to the Qt object says it still lives.
    bool FireEvent(std::string_view name, std::vector<TScriptValue>& args);
    bool FireEvent(std::string_view name);

    // The component for a Qt object, or nullptr.
    static TScriptQtComponent* Of(const QObject* object);

private:
    std::string FClassName;
    QPointer<QObject> FObject;
    QMetaObject::Connection FWatch;
    std::map<std::string, TEventSink, std::less<>> FEvents;
};

class TScriptControl : public TScriptQtComponent {
public:
    TScriptControl(std::string className, QWidget* widget);
    ~TScriptControl() override;

    QWidget* Widget() const;

    // The caption: a window's title, a button's or label's text; for edits
    // and lists the text they hold. Windows-1252 bytes.
    virtual std::string Caption() const;
    virtual void SetCaption(const std::string& text);
    // TWinControl.Text: the caption unless a control holds other text.
    virtual std::string Text() const { return Caption(); }
    virtual void SetText(const std::string& text) { SetCaption(text); }

    // A value from a list of answers (runs without a window): edits take it
    // as their text; lists, check boxes, … say what theirs means.
    virtual void TakeAnswer(const std::string& value) { SetText(value); }
    // A click of the user (from a list of answers): buttons click
    // themselves, other controls run their OnClick.
    virtual void Click() { FireEvent("ONCLICK"); }

    // The control that holds this one on its surface (TControl.Parent).
    TScriptControl* ParentControl() const;
    // Puts the control onto the parent's surface (nullptr takes it off; a
    // control without parent is not shown, unless it is a window).
    virtual void SetParentControl(TScriptControl* parent);
    // The widget that holds the children of this control (a group box's or
    // panel's inside, a notebook's page).
    virtual QWidget* ClientWidget() const;
    // Windows (forms) are shown without a parent.
    virtual bool IsWindow() const { return false; }

    // Visible as the script set it; the widget shows only with a parent.
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);

    // Properties that Qt widgets do not hold, kept for scripts as set.
    std::int32_t Align() const { return FAlign; }
    // Setting an alignment other than alNone lays the control out in its
    // parent (see ControlAlign.h).
    void SetAlign(std::int32_t align);
    // Controls of one parent are aligned in the order their alignments were
    // set: a larger number came later.
    std::uint64_t AlignOrder() const { return FAlignOrder; }
    std::int32_t CursorNumber() const { return FCursor; }
    void SetCursorNumber(std::int32_t cursor);
    std::int32_t DragMode() const { return FDragMode; }
    void SetDragMode(std::int32_t mode) { FDragMode = mode; }
    std::int32_t DragCursor() const { return FDragCursor; }
    void SetDragCursor(std::int32_t cursor);
    std::int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(std::int32_t context) { FHelpContext = context; }
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool on) { FCtl3D = on; }
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool on) { FParentColor = on; }
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool on) { FParentCtl3D = on; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool on) { FParentFont = on; }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool on) { FParentShowHint = on; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool on);
    std::string Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    std::int32_t PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(std::int32_t menu) { FPopupMenu = menu; }

    // Colours as 0x00BBGGRR; the background of the control.
    std::int32_t Color() const;
    void SetColor(std::int32_t color);
    // The font as text: "Name,Size" followed by ",Bold", ",Italic",
    // ",Underline", ",StrikeOut" and ",Color=N" where they apply.
    std::string FontText() const;
    void SetFontText(const std::string& text);

    std::int32_t TabOrder() const;
    void SetTabOrder(std::int32_t order);

    // Mouse, key, focus and drag events every control has.
    std::string EventType(std::string_view name) const override;

    // Colours between scripts (0x00BBGGRR) and Qt.
    static QColor QtColor(std::int32_t color);
    static std::int32_t ScriptColor(const QColor& color);

private:
    class TInputFilter;
    friend class TInputFilter;

    QPointer<TInputFilter> FFilter;
    bool FVisible = true;
    std::int32_t FAlign = 0;
    std::uint64_t FAlignOrder = 0;
    std::int32_t FCursor = 0;
    std::int32_t FDragMode = 0;
    std::int32_t FDragCursor = -12;
    std::int32_t FHelpContext = 0;
    bool FCtl3D = true;
    bool FParentColor = true;
    bool FParentCtl3D = true;
    bool FParentFont = true;
    bool FParentShowHint = true;
    bool FShowHint = false;
    std::string FHint;
    std::int32_t FPopupMenu = 0;
    std::int32_t FTabOrder = -1;
};

namespace ScriptUi {

// Adopts a new component of the script (freed by Free or with its owner)
// and puts it into the owner's components.
std::int32_t AdoptComponent(std::unique_ptr<TScriptComponent> component, std::int32_t ownerId);

// Whether a component is still there after a script handler ran: the
// handler may have freed it (its Qt object goes later, in the event loop)
// or deleted its Qt object.
class TAliveCheck {
public:
    explicit TAliveCheck(const TScriptQtComponent& component)
        : FObject(component.QtObject()), FId(component.ScriptId()) {}
    explicit operator bool() const;

private:
    QPointer<QObject> FObject;
    std::int32_t FId;
};

// Text between scripts (Windows-1252 bytes) and Qt.
QString QtText(const std::string& bytes);
std::string ScriptText(const QString& text);

} // namespace ScriptUi
