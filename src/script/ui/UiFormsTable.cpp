// The "forms" table of scripts: TForm and TDataModule, the process's Screen
// and Application, and the constants of forms (close actions, form styles,
// modal results, border styles, scroll bar kinds).
#include "script/RtlObjects.h"
#include "script/Runtime.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptDialogs.h"
#include "script/ui/ScriptForm.h"
#include "script/ui/ScriptScreen.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolTip>
#include <cmath>

using ScriptRtl::ObjectArg;
using ScriptRtl::SelfAs;

namespace {

// Each of these three helpers passes SelfAs the script class name of the object it expects.
// Lambdas further down that discard the result still call them, so that SelfAs sees every call on
// a TScreen or TApplication.
TScriptForm& FormSelf(const TNativeCall& c) {
    return SelfAs<TScriptForm>(c, "TFORM");
}
TScriptScreen& ScreenSelf(const TNativeCall& c) {
    return SelfAs<TScriptScreen>(c, "TSCREEN");
}
TScriptApplication& ApplicationSelf(const TNativeCall& c) {
    return SelfAs<TScriptApplication>(c, "TAPPLICATION");
}

// A null object becomes the object id 0, which scripts read as nil.
TScriptValue FormObject(const TScriptObject* object) {
    return TScriptValue::FromObject(object ? object->ScriptId() : 0);
}
TScriptValue FormInt(std::int32_t value) {
    return TScriptValue::FromInt(value);
}
TScriptValue FormBool(bool value) {
    return TScriptValue::FromBool(value);
}
TScriptValue FormString(const std::string& text) {
    return TScriptValue::FromString(text);
}

// A set (BorderIcons): an array of ordinals (element 0 the count) or a bit
// mask.
std::int32_t FormSetMask(const TScriptValue& value) {
    // A value that is not an array is taken as the mask itself. For an array, element LowBound
    // holds the count and each following element sets bit 1 << ordinal. For example, the array [2,
    // 0, 3] gives 1 | 8 = 9. The loop stops at the count or at the array's high bound, whichever
    // comes first, so a count of zero or less gives 0. Ordinals are limited to 0..30 so that the
    // shift stays inside a positive int32.
    if (!value.IsArray()) return value.AsInt();
    std::int32_t mask = 0;
    const std::int32_t count = value.Item(value.LowBound()).AsInt();
    for (std::int32_t k = 1; k <= count && value.LowBound() + k <= value.HighBound(); ++k) {
        const std::int32_t ordinal = value.Item(value.LowBound() + k).AsInt();
        if (ordinal < 0 || ordinal > 30) throw EScriptError("Invalid property value");
        mask |= 1 << ordinal;
    }
    return mask;
}

// The control of a script that holds the widget (the widget itself or one of
// its parents up to `top`, exclusive).
TScriptControl* FormControlOfWidget(QWidget* widget, const QWidget* top) {
    // The walk starts at the widget itself and goes up through its parents, so the nearest widget
    // that maps to a script control wins. This way an inner widget of a control reports that
    // control. With top null, the walk goes up to the top-level widget.
    for (QWidget* up = widget; up && up != top; up = up->parentWidget())
        if (auto* control = dynamic_cast<TScriptControl*>(TScriptQtComponent::Of(up))) return control;
    return nullptr;
}

// The form's focused control, nil for none.
TScriptControl* FormActiveControl(TScriptForm& form) {
    // A form without a widget, or one whose focus is not inside any script control, gives nil.
    QWidget* focus = form.Widget() ? form.Widget()->focusWidget() : nullptr;
    return focus ? FormControlOfWidget(focus, form.Widget()) : nullptr;
}

void FocusFormControl(TScriptForm& form, const TScriptValue& value) {
    // A nil argument gives a null control, and that clears the form's focus instead of raising an
    // error.
    auto* control = ObjectArg<TScriptControl>(value, "TWINCONTROL");
    QWidget* window = form.Widget();
    // With no window, the call does nothing at all, even when a control was passed.
    if (!window) return;
    if (!control) {
        if (QWidget* focus = window->focusWidget()) focus->clearFocus();
        return;
    }
    QWidget* widget = control->Widget();
    // The control must lie inside this form's window. A control of another form raises an error
    // rather than moving focus across windows.
    if (!widget || !window->isAncestorOf(widget)) throw EScriptError("The control is not on this form");
    if (!widget->isEnabled() || !control->Visible())
        throw EScriptError("Cannot focus a disabled or invisible window");
    widget->setFocus(Qt::OtherFocusReason);
}

// TForm.Print: the form's picture on the printer print dialogs set up (no
// dialog, as the Pascal library prints forms).
void PrintFormPicture(TScriptForm& form) {
    // All refusals come before the widget is grabbed or the printer is opened, so a failed call
    // draws nothing.
    if (MacroPrompts::Current().Answering())
        throw EScriptError("Cannot print a form in a run from a list of answers");
    // Grabbing a widget needs a QApplication. A QCoreApplication or QGuiApplication instance alone
    // is refused here.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EScriptError("Printing a form needs the program window");
    QPrinter& printer = ScriptUi::Printer();
    // Output to a file, set through outputFileName, is allowed even when no printer is installed.
    if (printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty())
        throw EScriptError("Cannot print the form: no printer is installed");
    QWidget* window = form.Widget();
    const QPixmap picture = window->grab();
    QPainter painter;
    if (!painter.begin(&printer)) throw EScriptError("Cannot print the form: the printer does not start");
    // The page size and the scale are in printer device pixels. PrintScale 1 keeps the physical
    // size: at a printer DPI of 600 and a form DPI of 96 the scale is 6.25, so a 400-pixel-wide
    // form prints 2500 pixels wide. PrintScale 2 fits the page and keeps the aspect ratio: a page
    // of 4800x6600 and a picture of 800x600 give min(6, 11) = 6, so the picture prints at
    // 4800x3600. Any other value prints pixel for pixel.
    const double pageWidth = printer.width(), pageHeight = printer.height();
    double scale = 1.0;
    if (form.PrintScale() == 1)
        scale = static_cast<double>(printer.logicalDpiX()) / std::max(window->logicalDpiX(), 1);
    else if (form.PrintScale() == 2 && !picture.isNull())
        scale = std::min(pageWidth / picture.width(), pageHeight / picture.height());
    // The picture is always drawn from the top-left corner of the page.
    painter.drawPixmap(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture,
                       QRectF(picture.rect()));
    painter.end();
}

// "Alias or own": a member of TForm that TControl or TWinControl publish.
// With the controls table's entry it is an alias of it; without (a table
// built alone) the member is registered here on TScriptControl.
// Members TForm publishes that TControl or TWinControl have: their entries
// under TForm's name.
void RegisterInheritedFormMembers(TScriptRuntime& rt) {
    for (const char* member : {"COLOR", "FONT", "CTL3D"})
        rt.RegisterAlias(std::string("TFORM.") + member, std::string("TWINCONTROL.") + member);
    for (const char* member : {"VISIBLE", "ENABLED", "CAPTION", "SHOWHINT"})
        rt.RegisterAlias(std::string("TFORM.") + member, std::string("TCONTROL.") + member);
}

// An integer property of TForm.
void RegisterFormInt(TScriptRuntime& rt, std::string_view name, std::int32_t (TScriptForm::*get)() const,
                     void (TScriptForm::*set)(std::int32_t)) {
    // The setter reads the assigned value from Args[0]. Both accessors act through member pointers
    // on the form that FormSelf returns.
    rt.RegisterProp(
        name, [get](TNativeCall& c) { c.Result = FormInt((FormSelf(c).*get)()); },
        [set](TNativeCall& c) { (FormSelf(c).*set)(c.Args[0].AsInt()); });
}

void RegisterFormBool(TScriptRuntime& rt, std::string_view name, bool (TScriptForm::*get)() const,
                      void (TScriptForm::*set)(bool)) {
    rt.RegisterProp(
        name, [get](TNativeCall& c) { c.Result = FormBool((FormSelf(c).*get)()); },
        [set](TNativeCall& c) { (FormSelf(c).*set)(c.Args[0].AsBool()); });
}

void RegisterFormClass(TScriptRuntime& rt) {
    // CREATE and CREATENEW share this lambda, so they behave the same. The new form gets the
    // script class name TFORM and is passed to AdoptComponent together with the IntField of the
    // single argument. The result is the id that AdoptComponent returns.
    const auto create = [](TNativeCall& c) {
        c.Result = TScriptValue::FromObject(
            ScriptUi::AdoptComponent(std::make_unique<TScriptForm>("TFORM"), c.Args[0].IntField()));
    };
    rt.RegisterFunc("TFORM.CREATE", create, {pkValue});
    rt.RegisterFunc("TFORM.CREATENEW", create, {pkValue});
    rt.RegisterProc("TFORM.CLOSE", [](TNativeCall& c) { FormSelf(c).Close(); });
    rt.RegisterProc("TFORM.RELEASE", [](TNativeCall& c) { FormSelf(c).Release(); });
    rt.RegisterFunc("TFORM.SHOWMODAL", [](TNativeCall& c) { c.Result = FormInt(FormSelf(c).ShowModal()); });
    rt.RegisterFunc("TFORM.CLOSEQUERY",
                    [](TNativeCall& c) { c.Result = FormBool(FormSelf(c).CloseQuery()); });
    rt.RegisterProc("TFORM.FOCUSCONTROL", [](TNativeCall& c) { FocusFormControl(FormSelf(c), c.Args[0]); },
                    {pkValue});
    rt.RegisterProc("TFORM.PRINT", [](TNativeCall& c) { PrintFormPicture(FormSelf(c)); });
    // This property is read only. It is false when the form has no widget or its window is not the
    // active one.
    rt.RegisterProp("TFORM.ACTIVE", [](TNativeCall& c) {
        QWidget* window = FormSelf(c).Widget();
        c.Result = FormBool(window && window->isActiveWindow());
    });
    // The setter goes through FocusFormControl, the same as FOCUSCONTROL. So assigning nil clears
    // the focus, and assigning a control of another form raises the same error.
    rt.RegisterProp(
        "TFORM.ACTIVECONTROL", [](TNativeCall& c) { c.Result = FormObject(FormActiveControl(FormSelf(c))); },
        [](TNativeCall& c) { FocusFormControl(FormSelf(c), c.Args[0]); });
    RegisterFormInt(rt, "TFORM.MODALRESULT", &TScriptForm::ModalResult, &TScriptForm::SetModalResult);
    RegisterFormInt(rt, "TFORM.BORDERSTYLE", &TScriptForm::BorderStyle, &TScriptForm::SetBorderStyle);
    // The value is read back as a plain bit mask. A write takes either a set array or an integer,
    // through FormSetMask.
    rt.RegisterProp(
        "TFORM.BORDERICONS", [](TNativeCall& c) { c.Result = FormInt(FormSelf(c).BorderIcons()); },
        [](TNativeCall& c) { FormSelf(c).SetBorderIcons(FormSetMask(c.Args[0])); });
    RegisterFormInt(rt, "TFORM.FORMSTYLE", &TScriptForm::FormStyle, &TScriptForm::SetFormStyle);
    RegisterFormInt(rt, "TFORM.POSITION", &TScriptForm::Position, &TScriptForm::SetPosition);
    RegisterFormInt(rt, "TFORM.WINDOWSTATE", &TScriptForm::WindowState, &TScriptForm::SetWindowState);
    RegisterFormBool(rt, "TFORM.KEYPREVIEW", &TScriptForm::KeyPreview, &TScriptForm::SetKeyPreview);
    RegisterFormBool(rt, "TFORM.AUTOSCROLL", &TScriptForm::AutoScroll, &TScriptForm::SetAutoScroll);
    rt.RegisterProp(
        "TFORM.HELPFILE", [](TNativeCall& c) { c.Result = FormString(FormSelf(c).HelpFile()); },
        [](TNativeCall& c) { FormSelf(c).SetHelpFile(c.Args[0].AsString()); });
    RegisterFormInt(rt, "TFORM.PIXELSPERINCH", &TScriptForm::PixelsPerInch, &TScriptForm::SetPixelsPerInch);
    RegisterFormInt(rt, "TFORM.PRINTSCALE", &TScriptForm::PrintScale, &TScriptForm::SetPrintScale);
    RegisterFormBool(rt, "TFORM.SCALED", &TScriptForm::Scaled, &TScriptForm::SetScaled);
    // These aliases are added after TForm's own members, for the members TForm shares with
    // TControl and TWinControl.
    RegisterInheritedFormMembers(rt);

    // A data module is the same C++ class with the script class name TDATAMODULE. Only CREATE is
    // registered for it, not CREATENEW.
    rt.RegisterFunc("TDATAMODULE.CREATE",
                    [](TNativeCall& c) {
                        c.Result = TScriptValue::FromObject(ScriptUi::AdoptComponent(
                            std::make_unique<TScriptForm>("TDATAMODULE"), c.Args[0].IntField()));
                    },
                    {pkValue});
}

// A QGuiApplication, including a QApplication, has screens. A bare QCoreApplication gives null,
// and the screen properties then fall back to fixed values.
QScreen* FormsPrimaryScreen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                        : nullptr;
}

void RegisterScreenClass(TScriptRuntime& rt) {
    // The focus is searched across the whole application, with no top widget. Focus in a widget
    // that belongs to no script control gives nil, as does the absence of a QApplication.
    rt.RegisterProp("TSCREEN.ACTIVECONTROL", [](TNativeCall& c) {
        ScreenSelf(c);
        QWidget* focus =
            qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::focusWidget() : nullptr;
        c.Result = FormObject(focus ? FormControlOfWidget(focus, nullptr) : nullptr);
    });
    // Only an active window that maps to a script form is reported. Any other active window gives
    // nil.
    rt.RegisterProp("TSCREEN.ACTIVEFORM", [](TNativeCall& c) {
        ScreenSelf(c);
        QWidget* window = qobject_cast<QApplication*>(QCoreApplication::instance())
                              ? QApplication::activeWindow()
                              : nullptr;
        c.Result = FormObject(window ? dynamic_cast<TScriptForm*>(TScriptQtComponent::Of(window)) : nullptr);
    });
    rt.RegisterProp(
        "TSCREEN.CURSOR", [](TNativeCall& c) { c.Result = FormInt(ScreenSelf(c).Cursor()); },
        [](TNativeCall& c) { ScreenSelf(c).SetCursor(c.Args[0].AsInt()); });
    // FORMCOUNT and FORMS each read TScriptScreen::Forms() anew on every call, so the two agree
    // only as long as no form is created or freed in between.
    rt.RegisterProp("TSCREEN.FORMCOUNT", [](TNativeCall& c) {
        ScreenSelf(c);
        c.Result = FormInt(static_cast<std::int32_t>(TScriptScreen::Forms().size()));
    });
    // The index is zero based. With three forms, index 3 raises "List index out of bounds (3)".
    rt.RegisterIndexedProp("TSCREEN.FORMS", 1, [](TNativeCall& c) {
        ScreenSelf(c);
        const std::vector<TScriptForm*> forms = TScriptScreen::Forms();
        const std::int32_t index = c.Args[0].AsInt();
        if (index < 0 || index >= static_cast<std::int32_t>(forms.size()))
            throw EScriptError(ScriptRtl::Message("List index out of bounds (%d)", index));
        c.Result = FormObject(forms[static_cast<std::size_t>(index)]);
    });
    rt.RegisterProp("TSCREEN.FONTS", [](TNativeCall& c) { c.Result = FormObject(&ScreenSelf(c).Fonts()); });
    // HEIGHT and WIDTH are the full geometry of the primary screen in logical pixels, taken from
    // the primary screen only. They are 0 when there is no GUI application.
    rt.RegisterProp("TSCREEN.HEIGHT", [](TNativeCall& c) {
        ScreenSelf(c);
        const QScreen* screen = FormsPrimaryScreen();
        c.Result = FormInt(screen ? screen->geometry().height() : 0);
    });
    rt.RegisterProp("TSCREEN.WIDTH", [](TNativeCall& c) {
        ScreenSelf(c);
        const QScreen* screen = FormsPrimaryScreen();
        c.Result = FormInt(screen ? screen->geometry().width() : 0);
    });
    // The logical DPI is rounded to the nearest integer, so 143.6 gives 144. With no screen the
    // value is 96.
    rt.RegisterProp("TSCREEN.PIXELSPERINCH", [](TNativeCall& c) {
        ScreenSelf(c);
        const QScreen* screen = FormsPrimaryScreen();
        c.Result =
            FormInt(screen ? static_cast<std::int32_t>(std::lround(screen->logicalDotsPerInch())) : 96);
    });
    rt.RegisterProp("TSCREEN.DATAMODULECOUNT", [](TNativeCall& c) {
        ScreenSelf(c);
        c.Result = FormInt(TScriptScreen::DataModuleCount());
    });
}

// A text property of Application.
void RegisterApplicationText(TScriptRuntime& rt, std::string_view name,
                             std::string (TScriptApplication::*get)() const,
                             void (TScriptApplication::*set)(const std::string&)) {
    rt.RegisterProp(
        name, [get](TNativeCall& c) { c.Result = FormString((ApplicationSelf(c).*get)()); },
        [set](TNativeCall& c) { (ApplicationSelf(c).*set)(c.Args[0].AsString()); });
}

void RegisterApplicationClass(TScriptRuntime& rt) {
    // QCoreApplication::processEvents handles the events already pending and returns. It does not
    // wait for new ones.
    rt.RegisterProc("TAPPLICATION.PROCESSMESSAGES", [](TNativeCall& c) {
        ApplicationSelf(c);
        QCoreApplication::processEvents();
    });
    rt.RegisterProc("TAPPLICATION.TERMINATE", [](TNativeCall& c) { ApplicationSelf(c).Terminate(); });
    // MessageBox is static, so the receiver is only passed through ApplicationSelf. The first two
    // arguments are converted with ScriptUi::QtText, the third is passed as an integer, and the
    // integer that MessageBox returns becomes the result.
    rt.RegisterFunc("TAPPLICATION.MESSAGEBOX",
                    [](TNativeCall& c) {
                        ApplicationSelf(c);
                        c.Result = FormInt(TScriptApplication::MessageBox(
                            ScriptUi::QtText(c.Args[0].AsString()), ScriptUi::QtText(c.Args[1].AsString()),
                            c.Args[2].AsInt()));
                    },
                    {pkValue, pkValue, pkValue});
    rt.RegisterProc("TAPPLICATION.MINIMIZE", [](TNativeCall& c) { ApplicationSelf(c).Minimize(); });
    rt.RegisterProc("TAPPLICATION.RESTORE", [](TNativeCall& c) { ApplicationSelf(c).Restore(); });
    rt.RegisterProc("TAPPLICATION.BRINGTOFRONT", [](TNativeCall& c) { ApplicationSelf(c).BringToFront(); });
    rt.RegisterProc("TAPPLICATION.HANDLEMESSAGE", [](TNativeCall& c) { ApplicationSelf(c).HandleMessage(); });
    // The program has no help system: no help is shown.
    rt.RegisterFunc("TAPPLICATION.HELPCONTEXT",
                    [](TNativeCall& c) {
                        ApplicationSelf(c);
                        c.Result = FormBool(false);
                    },
                    {pkValue});
    // Without a QApplication there is no tool tip to hide, so the call does nothing.
    rt.RegisterProc("TAPPLICATION.CANCELHINT", [](TNativeCall& c) {
        ApplicationSelf(c);
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QToolTip::hideText();
    });
    // The value is true only when a GUI application exists and Qt reports it as ApplicationActive.
    // Inactive, hidden and suspended states all give false.
    rt.RegisterProp("TAPPLICATION.ACTIVE", [](TNativeCall& c) {
        ApplicationSelf(c);
        c.Result = FormBool(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                            QGuiApplication::applicationState() == Qt::ApplicationActive);
    });
    // This is the full path of the running executable, converted to script text with
    // ScriptUi::ScriptText.
    rt.RegisterProp("TAPPLICATION.EXENAME", [](TNativeCall& c) {
        ApplicationSelf(c);
        c.Result = FormString(ScriptUi::ScriptText(QCoreApplication::applicationFilePath()));
    });
    // The program's window is no form of a script.
    rt.RegisterProp("TAPPLICATION.MAINFORM", [](TNativeCall& c) {
        ApplicationSelf(c);
        c.Result = TScriptValue::FromObject(0);
    });
    // This reads the flag kept by the TScriptApplication object, the same object that TERMINATE
    // acts on.
    rt.RegisterProp("TAPPLICATION.TERMINATED",
                    [](TNativeCall& c) { c.Result = FormBool(ApplicationSelf(c).Terminated()); });
    RegisterApplicationText(rt, "TAPPLICATION.HINT", &TScriptApplication::Hint, &TScriptApplication::SetHint);
    // The hint color is the ToolTipBase role of the process-wide QToolTip palette. The setter
    // copies the palette, changes that one role and sets the palette back, so the other roles stay
    // as they were. The change applies to every tool tip in the program.
    rt.RegisterProp(
        "TAPPLICATION.HINTCOLOR",
        [](TNativeCall& c) {
            ApplicationSelf(c);
            c.Result = FormInt(TScriptControl::ScriptColor(QToolTip::palette().color(QPalette::ToolTipBase)));
        },
        [](TNativeCall& c) {
            ApplicationSelf(c);
            QPalette palette = QToolTip::palette();
            palette.setColor(QPalette::ToolTipBase, TScriptControl::QtColor(c.Args[0].AsInt()));
            QToolTip::setPalette(palette);
        });
    rt.RegisterProp(
        "TAPPLICATION.HINTPAUSE", [](TNativeCall& c) { c.Result = FormInt(ApplicationSelf(c).HintPause()); },
        [](TNativeCall& c) { ApplicationSelf(c).SetHintPause(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TAPPLICATION.HINTHIDEPAUSE",
        [](TNativeCall& c) { c.Result = FormInt(ApplicationSelf(c).HintHidePause()); },
        [](TNativeCall& c) { ApplicationSelf(c).SetHintHidePause(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TAPPLICATION.SHOWHINT", [](TNativeCall& c) { c.Result = FormBool(ApplicationSelf(c).ShowHint()); },
        [](TNativeCall& c) { ApplicationSelf(c).SetShowHint(c.Args[0].AsBool()); });
    RegisterApplicationText(rt, "TAPPLICATION.TITLE", &TScriptApplication::Title,
                            &TScriptApplication::SetTitle);
    RegisterApplicationText(rt, "TAPPLICATION.HELPFILE", &TScriptApplication::HelpFile,
                            &TScriptApplication::SetHelpFile);
}

} // namespace

void RegisterFormsTable(TScriptRuntime& runtime) {
    RegisterFormClass(runtime);
    RegisterScreenClass(runtime);
    RegisterApplicationClass(runtime);

    // The modal results take their values from the mr constants in code, so they match what
    // ShowModal and MessageBox return. The other groups are plain ordinals starting at 0.
    static const std::pair<const char*, std::int32_t> constants[] = {
        {"caNone", 0},        {"caHide", 1},          {"caFree", 2},          {"caMinimize", 3},
        {"fsNormal", 0},      {"fsMDIChild", 1},      {"fsMDIForm", 2},       {"fsStayOnTop", 3},
        {"mrNone", mrNone},   {"mrOk", mrOk},         {"mrCancel", mrCancel}, {"mrAbort", mrAbort},
        {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes},       {"mrNo", mrNo},
        {"mrAll", mrAll},     {"bsNone", 0},          {"bsSingle", 1},        {"bsSizeable", 2},
        {"bsDialog", 3},      {"bsToolWindow", 4},    {"bsSizeToolWin", 5},   {"sbHorizontal", 0},
        {"sbVertical", 1},
    };
    for (const auto& [name, value] : constants)
        runtime.RegisterConst(name, TScriptValue::FromInt(value));

    // TForm and TScrollBox derive from TWinControl, while TDataModule, TScreen and TApplication
    // derive from TComponent. TScrollBox gets no members of its own in this table.
    runtime.RegisterClass("TFORM", "TWINCONTROL");
    runtime.RegisterClass("TDATAMODULE", "TCOMPONENT");
    runtime.RegisterClass("TSCREEN", "TCOMPONENT");
    runtime.RegisterClass("TAPPLICATION", "TCOMPONENT");
    runtime.RegisterClass("TSCROLLBOX", "TWINCONTROL");

    // Every run sees the screen and the application by these names.
    runtime.RegisterGlobalObject("Screen", ScriptUi::ScreenObject);
    // Each name is bound to the object that ScriptUi::ScreenObject or ScriptUi::ApplicationObject
    // gives.
    runtime.RegisterGlobalObject("Application", ScriptUi::ApplicationObject);
}
