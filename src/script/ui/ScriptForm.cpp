/*
 * Runs the script's forms: each TScriptForm owns a top-level QWidget and sits in a process-wide
 * list while it lives. An event filter turns the window's close request into Close and passes
 * showing, hiding, activation, resizing and painting on as script events. Close asks OnCloseQuery,
 * then OnClose, and hides, minimises or frees the form as the close action says. ShowModal waits
 * in a local event loop, or plays answers in runs from a list of answers, until a modal result is
 * set or the form hides. Any handler may free the form, so after each event these methods check by
 * id through the object table that it still exists.
 */
#include "script/ui/ScriptForm.h"

#include "script/HalComp.h"
#include "script/RtlObjects.h"
#include "script/ui/HandlerRun.h"
#include "script/ui/MacroPrompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <algorithm>

namespace {

// A function-local static, so the list exists before the first form. The constructor adds the form
// and the destructor removes it.
std::vector<TScriptForm*>& LiveForms() {
    static std::vector<TScriptForm*> forms;
    return forms;
}

// Event names of forms and their types; names missing here go to TScriptControl.
const std::pair<const char*, const char*> kFormEvents[] = {
    {"ONCREATE", "TNOTIFYEVENT"},   {"ONDESTROY", "TNOTIFYEVENT"},  {"ONSHOW", "TNOTIFYEVENT"},
    {"ONHIDE", "TNOTIFYEVENT"},     {"ONACTIVATE", "TNOTIFYEVENT"}, {"ONDEACTIVATE", "TNOTIFYEVENT"},
    {"ONRESIZE", "TNOTIFYEVENT"},   {"ONPAINT", "TNOTIFYEVENT"},    {"ONCLOSE", "TCLOSEEVENT"},
    {"ONCLOSEQUERY", "TCLOSEQUERYEVENT"}, {"ONHELP", "THELPEVENT"},
};

constexpr std::int32_t kModalCancel = 2; // mrCancel

} // namespace

// The window's own events: closing by the title bar goes through Close,
// showing, hiding, activation and resizing reach the script.
class TScriptForm::TCloseFilter : public QObject {
public:
    // The filter belongs to the widget, which can outlive the form until a deferred delete. Forget
    // makes the filter ignore every later event.
    TCloseFilter(TScriptForm& form, QObject* parent) : QObject(parent), FForm(&form) {}
    void Forget() { FForm = nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!FForm || watched != FForm->Widget()) return false;
        switch (event->type()) {
        case QEvent::Close:
            // FClosing is held while the form hides itself (Close, Release), so that close goes
            // through without reentering Close.
            if (FForm->FClosing) return false;
            // The form decides itself whether and how it closes.
            event->ignore();
            FForm->Close();
            return true;
        case QEvent::Show:
            // bsSingle, bsDialog, bsToolWindow: the user cannot resize it.
            if (const std::int32_t style = FForm->FBorderStyle; style == 1 || style == 3 || style == 4)
                FForm->Widget()->setFixedSize(FForm->Widget()->size());
            FForm->FireEvent("ONSHOW");
            return false;
        case QEvent::Hide:
            if (FForm) {
                FForm->Widget()->setMinimumSize(0, 0);
                FForm->Widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                FForm->FireEvent("ONHIDE");
            }
            return false;
        case QEvent::WindowActivate: FForm->FireEvent("ONACTIVATE"); return false;
        case QEvent::WindowDeactivate: FForm->FireEvent("ONDEACTIVATE"); return false;
        case QEvent::Resize: FForm->FireEvent("ONRESIZE"); return false;
        case QEvent::Paint: FForm->FireEvent("ONPAINT"); return false;
        default: return false;
        }
    }

private:
    TScriptForm* FForm;
};

// The window has no parent and starts hidden at 320×240. The filter is a child of the widget, so
// the widget deletes it.
TScriptForm::TScriptForm(std::string className)
    : TScriptControl(std::move(className), new QWidget(nullptr, Qt::Window)),
      FCloseFilter(new TCloseFilter(*this, Widget())) {
    Widget()->installEventFilter(FCloseFilter);
    Widget()->resize(320, 240);
    TScriptControl::SetVisible(false);
    LiveForms().push_back(this);
}

TScriptForm::~TScriptForm() {
    auto& forms = LiveForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // The QPointer is null when the widget, and with it the filter, was already deleted.
    if (TCloseFilter* const filter = FCloseFilter.data()) filter->Forget();
}

const std::vector<TScriptForm*>& TScriptForm::Forms() { return LiveForms(); }

std::string TScriptForm::EventType(std::string_view name) const {
    for (const auto& [event, type] : kFormEvents)
        if (name == event) return type;
    return TScriptControl::EventType(name);
}

void TScriptForm::SetVisible(bool visible) {
    TScriptControl::SetVisible(visible);
    if (visible && Widget()) {
        Widget()->raise();
        Widget()->activateWindow();
    }
}

bool TScriptForm::CloseQuery() {
    std::vector<TScriptValue> args{TScriptValue::FromBool(true)};
    // Without a handler the form may close. The handler's CanClose starts true, and whatever it
    // leaves decides.
    if (!FireEvent("ONCLOSEQUERY", args)) return true;
    return args[0].AsBool();
}

bool TScriptForm::Close() {
    // A Close reached again while this form is hiding does nothing.
    if (FClosing) return false;
    // A handler may free the form.
    const auto alive = [id = ScriptId()] { return TScriptObjectTable::Instance().Find(id) != nullptr; };
    if (!CloseQuery() || !alive()) return false;
    // The action starts as caFree when FreeOnClose is set, else caHide; the handler may change it.
    std::vector<TScriptValue> args{TScriptValue::FromInt(FFreeOnClose ? CloseAction::caFree : CloseAction::caHide)};
    const bool handled = FireEvent("ONCLOSE", args);
    if (!alive()) return true;
    std::int32_t action = args[0].AsInt();
    // Without a handler FreeOnClose always frees, whatever the default was.
    if (!handled && FFreeOnClose) action = CloseAction::caFree;
    // A modal form closed without a result ends with mrCancel, so ShowModal's loop stops. caNone
    // keeps the result at 0 and the form stays open.
    if (FModal && FModalResult == 0 && action != CloseAction::caNone) FModalResult = kModalCancel;
    switch (action) {
    case CloseAction::caNone: return false;
    case CloseAction::caMinimize: Widget()->showMinimized(); return true;
    case CloseAction::caFree:
        // Freeing now would destroy the form while ShowModal still runs on it; ShowModal calls
        // Release after its loop instead.
        if (FModal) {
            // The modal loop ends first; the form is freed after it.
            FFreeOnClose = true;
            TScriptControl::SetVisible(false);
            return true;
        }
        Release();
        return true;
    default:
        // While FClosing is held, Close returns at once and the filter lets Close events through,
        // so the hide cannot recurse.
        FClosing = true;
        TScriptControl::SetVisible(false);
        FClosing = false;
        return true;
    }
}

void TScriptForm::Release() {
    // Release runs once, however many paths reach it.
    if (FReleased) return;
    FReleased = true;
    // The script's last word before the form goes.
    const auto alive = [id = ScriptId()] { return TScriptObjectTable::Instance().Find(id) != nullptr; };
    FireEvent("ONDESTROY");
    // An OnDestroy handler that freed the form already ended it.
    if (!alive()) return;
    FClosing = true;
    TScriptControl::SetVisible(false);
    // Freeing the component deletes the window once control is back in the
    // event loop.
    if (!ScriptRtl::FreeIfAdopted(ScriptId())) Widget()->deleteLater();
}

void TScriptForm::SetModalResult(std::int32_t result) {
    FModalResult = result;
}

std::int32_t TScriptForm::ShowModal() {
    // A second ShowModal while one runs raises.
    if (FModal) throw EScriptError("Cannot make a visible window modal");
    FModal = true;
    FModalResult = 0;
    // A handler may free the form.
    const auto alive = [id = ScriptId()] { return TScriptObjectTable::Instance().Find(id) != nullptr; };
    Widget()->setWindowModality(Qt::ApplicationModal);
    SetVisible(true);
    TMacroPrompts& prompts = MacroPrompts::Current();
    if (!prompts.Answering()) {
        QEventLoop loop;
        // The loop ends when the form is freed, a result is set or the form is hidden. A result
        // set by a button still goes through Close, so OnCloseQuery can refuse; a refusal sets the
        // result back to 0 and the wait goes on.
        while (alive() && FModalResult == 0 && Visible()) {
            loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
            if (alive() && FModalResult != 0 && Visible() && !Close()) FModalResult = 0;
        }
    } else {
        PlayAnswers(prompts);
    }
    // A freed form gives mrCancel without touching `this`.
    if (!alive()) return kModalCancel;
    // A form hidden without a result gives mrCancel.
    const std::int32_t result = FModalResult == 0 ? kModalCancel : FModalResult;
    FModal = false;
    Widget()->setWindowModality(Qt::NonModal);
    // The caFree that Close put off during the modal loop happens now.
    if (FFreeOnClose && !Visible()) {
        Release();
        return result;
    }
    TScriptControl::SetVisible(false);
    return result;
}

void TScriptForm::PlayAnswers(TMacroPrompts& prompts) {
    // A handler may free the form.
    const auto alive = [id = ScriptId()] { return TScriptObjectTable::Instance().Find(id) != nullptr; };
    const QString question = QStringLiteral("Formular %1").arg(ScriptUi::QtText(Name()));
    // A modeless form takes answers while it is visible, a modal one until it has a result. When
    // the answers run out the form is left as it is.
    while (alive() && Visible() && (!FModal || FModalResult == 0)) {
        const std::optional<QString> answer = prompts.Answer(question);
        if (!answer) return;
        // An empty line closes the form as its window's close button does.
        if (answer->trimmed().isEmpty()) {
            Close();
            ScriptUi::RethrowHandlerError();
            continue;
        }
        // "Name=value" hands the value to the named control, and "Name" alone clicks it; e.g.
        // "Edit1=abc" sets the edit and "OK" presses the button.
        const qsizetype equals = answer->indexOf(QLatin1Char('='));
        const std::string name = ScriptUi::ScriptText(answer->left(equals < 0 ? answer->size() : equals).trimmed());
        auto* control = dynamic_cast<TScriptControl*>(FindComponent(name));
        if (!control)
            throw EScriptError(ScriptUi::ScriptText(
                QStringLiteral("The answer \"%1\" names no control of the form %2").arg(*answer, ScriptUi::QtText(Name()))));
        if (equals < 0)
            control->Click();
        else
            control->TakeAnswer(ScriptUi::ScriptText(answer->mid(equals + 1)));
        // Posted events are delivered and handler errors rethrown before the next answer, so each
        // answer sees the effects of the one before.
        QCoreApplication::sendPostedEvents();
        ScriptUi::RethrowHandlerError();
        if (alive() && FModal && FModalResult != 0 && Visible() && !Close()) FModalResult = 0;
    }
}

void TScriptForm::SetBorderStyle(std::int32_t style) {
    // 0 is frameless, 3 a dialog, 4 and 5 a tool window; other styles are a plain window.
    if (style < 0 || style > 5) throw EScriptError("Invalid property value");
    FBorderStyle = style;
    QWidget* widget = Widget();
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
    case 0: flags |= Qt::FramelessWindowHint; break;
    case 3: flags = Qt::Dialog; break;
    case 4:
    case 5: flags = Qt::Tool; break;
    default: break;
    }
    const bool shown = widget->isVisible();
    // Qt hides a shown widget when its flags change, hence `shown` and the show below.
    widget->setWindowFlags(flags);
    // A border that cannot be dragged keeps the size the script gives the
    // form while it is hidden (see TCloseFilter).
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (shown) widget->show();
}

void TScriptForm::SetFormStyle(std::int32_t style) {
    if (style < 0 || style > 3) throw EScriptError("Invalid property value");
    FFormStyle = style;
    QWidget* widget = Widget();
    const bool shown = widget->isVisible();
    // Only style 3 keeps the window above others.
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, style == 3);
    if (shown) widget->show();
}

void TScriptForm::SetPosition(std::int32_t position) {
    if (position < 0 || position > 6) throw EScriptError("Invalid property value");
    FPosition = position;
    // poScreenCenter (4) and poDesktopCenter (6) centre the window.
    if (position == 4 || position == 6) {
        QWidget* widget = Widget();
        // The window's centre goes to the centre of the available screen area, e.g. an area
        // 1920×1040 and a form 320×240 move it to (800, 400).
        if (QScreen* screen = widget->screen()) widget->move(screen->availableGeometry().center() - widget->rect().center());
    }
}

std::int32_t TScriptForm::WindowState() const {
    const Qt::WindowStates state = Widget()->windowState();
    // Minimised is checked first, so a window both minimised and maximised reports 1.
    if (state & Qt::WindowMinimized) return 1;
    if (state & Qt::WindowMaximized) return 2;
    return 0;
}

void TScriptForm::SetWindowState(std::int32_t state) {
    static const Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    if (state < 0 || state > 2) throw EScriptError("Invalid property value");
    Widget()->setWindowState(states[state]);
}

void TScriptForm::SetBorderIcons(std::int32_t icons) {
    if (icons < 0 || icons > 15) throw EScriptError("Invalid property value");
    FBorderIcons = icons;
    QWidget* widget = Widget();
    const bool shown = widget->isVisible();
    // Bit 1 is the system menu, 2 minimise, 4 maximise, 8 help; e.g. 3 gives the system menu and a
    // minimise button.
    widget->setWindowFlag(Qt::WindowSystemMenuHint, icons & 1);
    widget->setWindowFlag(Qt::WindowMinimizeButtonHint, icons & 2);
    widget->setWindowFlag(Qt::WindowMaximizeButtonHint, icons & 4);
    widget->setWindowFlag(Qt::WindowContextHelpButtonHint, icons & 8);
    if (shown) widget->show();
}

void TScriptForm::SetPixelsPerInch(std::int32_t dpi) {
    // Only the value is stored; zero and negative values raise.
    if (dpi <= 0) throw EScriptError("Invalid property value");
    FPixelsPerInch = dpi;
}

void TScriptForm::SetPrintScale(std::int32_t scale) {
    // Only the value is checked against 0 to 2 and stored.
    if (scale < 0 || scale > 2) throw EScriptError("Invalid property value");
    FPrintScale = scale;
}
