// The forms table: what it registers, forms made by scripts (modal results,
// closing as OnCloseQuery says, the focused control, printing), Screen and
// Application.
#include "RtlTestCall.h"
#include "UiDialogsTestSupport.h"

#include "platform/Cp1252.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptDialogs.h"
#include "script/ui/ScriptForm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace {

// 'p' property, 'r' read-only property, 'x' read-only indexed property,
// 'f' function, 'm' procedure.
struct TFormsEntry {
    // Full name the runtime registers, as CLASS.MEMBER in upper case; the `_SET` setter is looked
    // up by appending that suffix to it.
    const char* Name;
    // One of the letters 'p', 'r', 'x', 'f' or 'm' explained above; only 'm' is expected to
    // register as a procedure, and every other letter as a function.
    char Mark;
};

// Sixty entries: 29 for TFORM, one for TDATAMODULE, ten for TSCREEN and twenty for TAPPLICATION;
// with the 25 constants below they make the 85 the first test counts.
const TFormsEntry kFormsEntries[] = {
    {"TFORM.CREATE", 'f'},
    {"TFORM.CREATENEW", 'f'},
    {"TFORM.CLOSE", 'm'},
    {"TFORM.RELEASE", 'm'},
    {"TFORM.SHOWMODAL", 'f'},
    {"TFORM.CLOSEQUERY", 'f'},
    {"TFORM.FOCUSCONTROL", 'm'},
    {"TFORM.PRINT", 'm'},
    {"TFORM.ACTIVE", 'r'},
    {"TFORM.ACTIVECONTROL", 'p'},
    {"TFORM.MODALRESULT", 'p'},
    {"TFORM.BORDERSTYLE", 'p'},
    {"TFORM.BORDERICONS", 'p'},
    {"TFORM.FORMSTYLE", 'p'},
    {"TFORM.POSITION", 'p'},
    {"TFORM.WINDOWSTATE", 'p'},
    {"TFORM.KEYPREVIEW", 'p'},
    {"TFORM.AUTOSCROLL", 'p'},
    {"TFORM.COLOR", 'p'},
    {"TFORM.FONT", 'p'},
    {"TFORM.CTL3D", 'p'},
    {"TFORM.HELPFILE", 'p'},
    {"TFORM.PIXELSPERINCH", 'p'},
    {"TFORM.PRINTSCALE", 'p'},
    {"TFORM.SCALED", 'p'},
    {"TFORM.VISIBLE", 'p'},
    {"TFORM.ENABLED", 'p'},
    {"TFORM.CAPTION", 'p'},
    {"TFORM.SHOWHINT", 'p'},
    {"TDATAMODULE.CREATE", 'f'},
    {"TSCREEN.ACTIVECONTROL", 'r'},
    {"TSCREEN.ACTIVEFORM", 'r'},
    {"TSCREEN.CURSOR", 'p'},
    {"TSCREEN.FORMCOUNT", 'r'},
    {"TSCREEN.FORMS", 'x'},
    {"TSCREEN.FONTS", 'r'},
    {"TSCREEN.HEIGHT", 'r'},
    {"TSCREEN.WIDTH", 'r'},
    {"TSCREEN.PIXELSPERINCH", 'r'},
    {"TSCREEN.DATAMODULECOUNT", 'r'},
    {"TAPPLICATION.PROCESSMESSAGES", 'm'},
    {"TAPPLICATION.TERMINATE", 'm'},
    {"TAPPLICATION.MESSAGEBOX", 'f'},
    {"TAPPLICATION.MINIMIZE", 'm'},
    {"TAPPLICATION.RESTORE", 'm'},
    {"TAPPLICATION.BRINGTOFRONT", 'm'},
    {"TAPPLICATION.HANDLEMESSAGE", 'm'},
    {"TAPPLICATION.HELPCONTEXT", 'f'},
    {"TAPPLICATION.CANCELHINT", 'm'},
    {"TAPPLICATION.ACTIVE", 'r'},
    {"TAPPLICATION.EXENAME", 'r'},
    {"TAPPLICATION.MAINFORM", 'r'},
    {"TAPPLICATION.TERMINATED", 'r'},
    {"TAPPLICATION.HINT", 'p'},
    {"TAPPLICATION.HINTCOLOR", 'p'},
    {"TAPPLICATION.HINTPAUSE", 'p'},
    {"TAPPLICATION.HINTHIDEPAUSE", 'p'},
    {"TAPPLICATION.SHOWHINT", 'p'},
    {"TAPPLICATION.TITLE", 'p'},
    {"TAPPLICATION.HELPFILE", 'p'},
};

// Script constants with the integer each must hold; five rows of five give 25 entries, and the
// modal results here (mrOk 1, mrAbort 3, mrYes 6) are the numbers the later tests print.
const std::pair<const char*, std::int32_t> kFormsConstants[] = {
    {"caNone", 0},     {"caHide", 1},       {"caFree", 2},        {"caMinimize", 3},   {"fsNormal", 0},
    {"fsMDIChild", 1}, {"fsMDIForm", 2},    {"fsStayOnTop", 3},   {"mrNone", 0},       {"mrOk", 1},
    {"mrCancel", 2},   {"mrAbort", 3},      {"mrRetry", 4},       {"mrIgnore", 5},     {"mrYes", 6},
    {"mrNo", 7},       {"mrAll", 8},        {"bsNone", 0},        {"bsSingle", 1},     {"bsSizeable", 2},
    {"bsDialog", 3},   {"bsToolWindow", 4}, {"bsSizeToolWin", 5}, {"sbHorizontal", 0}, {"sbVertical", 1},
};

using Lines = std::vector<std::string>;

// Fixture over TUiDialogsFixture, which supplies Run, CallNative, Printed and AnswerNextModal; its
// helpers make forms and controls directly, so a test can hand them to scripts by id.
class UiFormsTest : public TUiDialogsFixture {
protected:
    // A new form of no owner as scripts make it, and the form itself.
    std::pair<std::int32_t, TScriptForm*> NewForm() {
        // Passing object 0 as the owner is the script's nil; the new form's id comes back in the
        // result's integer field and is then looked up in the shared object table.
        const std::int32_t id = CallNative("TFORM.CREATE", {TScriptValue::FromObject(0)}).Result.IntField();
        return {id, TScriptObjectTable::Instance().FindAs<TScriptForm>(id)};
    }
    // A control on the form (an edit line), as form files make them.
    std::int32_t AddEdit(std::int32_t formId, const std::string& name) {
        // The form must already be in the object table, since its widget becomes the parent of the
        // new line edit.
        auto* form = TScriptObjectTable::Instance().FindAs<TScriptForm>(formId);
        // Parenting the QLineEdit to the form's widget is what puts the control on that form,
        // which the ActiveControl test relies on to tell its own controls from strangers.
        auto edit = std::make_unique<TScriptControl>("TEDIT", new QLineEdit(form->Widget()));
        edit->SetName(name);
        // Ownership of the control moves to the object table, with the form as its owner; the
        // returned id is what scripts and CallNative use.
        return ScriptUi::AdoptComponent(std::move(edit), formId);
    }
};

// A program window with unsaved work: it refuses to close until told.
class TUnsavedWindow : public QWidget {
public:
    // While false, every close request is ignored, so the window stays visible.
    bool MayClose = false;
    // Counts close requests, so a test can tell whether, and when, the window was asked.
    int Asked = 0;

protected:
    // Each close attempt goes through here whether it comes from close() or from
    // Application.Terminate; the count rises even when the close is refused.
    void closeEvent(QCloseEvent* event) override {
        ++Asked;
        if (MayClose)
            event->accept();
        else
            event->ignore();
    }
};

// Counts the tooltip events a widget gets.
class TToolTipCounter : public QObject {
public:
    // Number of QEvent::ToolTip events that reached the watched widget.
    int Count = 0;
    // Returning false never swallows the event; the filter only observes whether it got through.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) ++Count;
        return false;
    }
};

} // namespace

// Every entry must resolve, so an ASSERT failure stops before the count; the final 85 only holds
// if all 60 members and 25 constants were found.
TEST(UiFormsTable, RegistersItsEightyFiveEntries) {
    TScriptRuntime& rt = TScriptRuntime::Instance();
    std::size_t count = 0;
    for (const TFormsEntry& entry : kFormsEntries) {
        SCOPED_TRACE(entry.Name);
        const auto index = rt.FindNative(entry.Name);
        ASSERT_TRUE(index);
        // A setter entry must exist exactly for the writable 'p' members; read-only ones ('r',
        // 'x') and methods must have none.
        EXPECT_EQ(rt.FindNative(std::string(entry.Name) + "_SET").has_value(), entry.Mark == 'p');
        // No name may also be registered under the `_VET` suffix.
        EXPECT_FALSE(rt.FindNative(std::string(entry.Name) + "_VET").has_value());
        // Properties and read-only properties register as functions (their getters), so only the
        // 'm' procedures differ in kind.
        EXPECT_EQ(rt.Native(*index).Kind,
                  static_cast<std::uint8_t>(entry.Mark == 'm' ? ekProcedure : ekFunction));
        // Indexed read-only properties such as TSCREEN.FORMS take their index as the one
        // parameter.
        if (entry.Mark == 'x') {
            EXPECT_EQ(rt.Native(*index).ParamCount(), 1);
        }
        ++count;
    }
    for (const auto& [name, value] : kFormsConstants) {
        SCOPED_TRACE(name);
        const auto index = rt.FindConst(name);
        ASSERT_TRUE(index);
        EXPECT_EQ(rt.Const(*index).AsInt(), value);
        ++count;
    }
    EXPECT_EQ(count, 85u);

    const std::pair<const char*, const char*> parents[] = {
        {"TFORM", "TWINCONTROL"},       {"TDATAMODULE", "TCOMPONENT"}, {"TSCREEN", "TCOMPONENT"},
        {"TAPPLICATION", "TCOMPONENT"}, {"TSCROLLBOX", "TWINCONTROL"},
    };
    // Each class must report the expected parent class name from the runtime.
    for (const auto& [name, parent] : parents)
        EXPECT_EQ(rt.ParentClass(name), parent) << name;
    // Screen and Application are the program's: one each, never freed.
    EXPECT_EQ(ScriptUi::ScreenObject(), ScriptUi::ScreenObject());
    EXPECT_EQ(TScriptObjectTable::Instance().Get(ScriptUi::ApplicationObject()).ScriptClassName(),
              "TAPPLICATION");
    // Freeing the screen object from a script must fail with this message instead of removing it.
    EXPECT_EQ(ErrorOf([] { ScriptRtl::Free(ScriptUi::ScreenObject()); }),
              "Cannot free TSCREEN: the object belongs to the program");
}

TEST_F(UiFormsTest, ShowModalEndsWithTheModalResult) {
    // The callback returns false for any modal window that is not the form captioned "Eingabe", so
    // only that form is ended, with mrOk.
    AnswerNextModal([](QWidget* modal) {
        auto* form = dynamic_cast<TScriptForm*>(TScriptQtComponent::Of(modal));
        if (!form || form->Caption() != "Eingabe") return false;
        form->SetModalResult(mrOk);
        return true;
    });
    // ShowModal must return 1 (mrOk), ModalResult must still read 1 afterwards, and the form must
    // be hidden once the modal loop ends.
    ASSERT_EQ(Run("var f: TForm; begin f := TForm.Create(nil); f.Caption := 'Eingabe';\n"
                  "  Print(IntToStr(f.ShowModal)); Print(IntToStr(f.ModalResult));\n"
                  "  if not f.Visible then Print('verborgen'); f.Free; end."),
              "");
    EXPECT_EQ(Printed, (Lines{"1", "1", "verborgen"}));

    // CreateNew makes the same kind of form; a modal result set by the
    // script ends the answers of a list early.
    Printed.clear();
    // An empty list of answers is in force for the scope's lifetime, so no real dialog can appear
    // while the script runs.
    TAnswerPrompts none({});
    const MacroPrompts::TScope scope(none);
    // A ModalResult set from a script reads back unchanged: mrAbort prints 3.
    ASSERT_EQ(Run("var f: TForm; begin f := TForm.CreateNew(nil); f.ModalResult := mrAbort;\n"
                  "  Print(IntToStr(f.ModalResult)); f.Free; end."),
              "");
    EXPECT_EQ(Printed, Lines{"3"});
}

TEST_F(UiFormsTest, CloseAsksOnCloseQuery) {
    const std::int32_t id = NewForm().first;
    TScriptForm* const form = TScriptObjectTable::Instance().FindAs<TScriptForm>(id);
    ASSERT_NE(form, nullptr);
    bool allow = false;
    int asked = 0;
    // The handler writes `allow` into its first argument, the close flag, so the test decides
    // whether each close attempt succeeds; `asked` counts the calls.
    form->BindEvent("ONCLOSEQUERY", [&](std::vector<TScriptValue>& args) {
        ++asked;
        args[0] = TScriptValue::FromBool(allow);
        return true;
    });
    const std::vector<std::tuple<std::string, std::string, std::int32_t>> objects{{"f", "TFORM", id}};
    // With `allow` false, Close leaves the form visible and CloseQuery returns false; each of
    // these calls the handler once, hence two asks.
    ASSERT_EQ(Run("begin f.Visible := True; f.Close; if f.Visible then Print('offen');\n"
                  "  if not f.CloseQuery then Print('nein'); end.",
                  objects),
              "");
    EXPECT_EQ(Printed, (Lines{"offen", "nein"}));
    EXPECT_EQ(asked, 2);
    // The title bar's close button asks too.
    form->Widget()->close();
    EXPECT_TRUE(form->Widget()->isVisible());
    EXPECT_EQ(asked, 3);

    allow = true;
    Printed.clear();
    ASSERT_EQ(Run("begin f.Close; if not f.Visible then Print('zu'); end.", objects), "");
    EXPECT_EQ(Printed, Lines{"zu"});

    // A modal result the form may not close on yet keeps it open.
    allow = false;
    int ticks = 0;
    bool openAfterRefusal = false;
    // The callback runs more than once: on the first call it sets mrOk and returns false so it is
    // called again; by then the refused close must have left the form visible with ModalResult
    // reset to mrNone.
    AnswerNextModal([&](QWidget* modal) {
        if (TScriptQtComponent::Of(modal) != form) return false;
        if (++ticks == 1) {
            form->SetModalResult(mrOk);
            return false;
        }
        openAfterRefusal = modal->isVisible() && form->ModalResult() == mrNone;
        allow = true;
        // Allowing the close and setting mrYes ends the modal loop, so ShowModal prints 6.
        form->SetModalResult(mrYes);
        return true;
    });
    Printed.clear();
    ASSERT_EQ(Run("begin Print(IntToStr(f.ShowModal)); end.", objects), "");
    EXPECT_EQ(Printed, Lines{"6"});
    EXPECT_TRUE(openAfterRefusal);
}

TEST_F(UiFormsTest, PropertiesOfForms) {
    const struct {
        const char* Member;
        const char* Value;
        char Kind; // i integer, b boolean, s string
        const char* Expected;
    } cases[] = {
        {"BorderStyle", "bsDialog", 'i', "3"},
        {"BorderIcons", "3", 'i', "3"},
        {"FormStyle", "fsStayOnTop", 'i', "3"},
        {"Position", "4", 'i', "4"},
        {"WindowState", "2", 'i', "2"},
        {"KeyPreview", "True", 'b', "True"},
        {"AutoScroll", "False", 'b', "False"},
        {"HelpFile", "'plan.hlp'", 's', "plan.hlp"},
        {"PixelsPerInch", "120", 'i', "120"},
        {"PrintScale", "2", 'i', "2"},
        {"Scaled", "False", 'b', "False"},
        {"ModalResult", "mrAbort", 'i', "3"},
        {"Color", "clRed", 'i', "255"},
        {"Font", "'Courier,11,Bold,Color=255'", 's', "Courier,11,Bold,Color=255"},
        {"Ctl3D", "False", 'b', "False"},
        {"Visible", "True", 'b', "True"},
        {"Enabled", "False", 'b', "False"},
        {"Caption", "'Plan'", 's', "Plan"},
        {"ShowHint", "True", 'b', "True"},
    };
    // Each case builds one script; for BorderStyle it reads `f.BorderStyle := bsDialog;
    // Print(IntToStr(f.BorderStyle))` and must print "3". Boolean members are shown via an if,
    // since they are printed as words.
    for (const auto& c : cases) {
        const std::string read = std::string("f.") + c.Member;
        const std::string shown = c.Kind == 'i'   ? "Print(IntToStr(" + read + "))"
                                  : c.Kind == 'b' ? "if " + read + " then Print('True') else Print('False')"
                                                  : "Print(" + read + ")";
        const std::string script = "var f: TForm; begin f := TForm.Create(nil); " + read + " := " + c.Value +
                                   "; " + shown + "; f.Free; end.";
        SCOPED_TRACE(script);
        EXPECT_EQ(Run(script), "");
        EXPECT_EQ(Printed, Lines{c.Expected});
        Printed.clear();
    }
    // Border icons are a set: an array of ordinals as well as a mask.
    const std::int32_t id = NewForm().first;
    TScriptForm* const form = TScriptObjectTable::Instance().FindAs<TScriptForm>(id);
    // The setter also takes an array of ordinals: bits 0 and 3 give 1 + 8, the mask 9.
    CallNative("TFORM.BORDERICONS_SET", {ArrayArg({Int(0), Int(3)})}, id);
    EXPECT_EQ(form->BorderIcons(), 9);

    // Each value lies outside its property's range: BorderStyle 6 and FormStyle 4 exceed the
    // highest constants bsSizeToolWin (5) and fsStayOnTop (3), and PixelsPerInch may not be 0.
    for (const char* refused : {"f.BorderStyle := 6", "f.PrintScale := 3", "f.PixelsPerInch := 0",
                                "f.WindowState := 5", "f.FormStyle := 4"})
        EXPECT_EQ(Run(std::string("var f: TForm; begin f := TForm.Create(nil); ") + refused + "; end."),
                  "Invalid property value")
            << refused;
}

TEST_F(UiFormsTest, ActiveControlIsTheFocusedControlOfTheForm) {
    const std::int32_t id = NewForm().first;
    const std::int32_t first = AddEdit(id, "Breite");
    const std::int32_t second = AddEdit(id, "Hoehe");
    const std::int32_t otherId = NewForm().first;
    TScriptForm* const other = TScriptObjectTable::Instance().FindAs<TScriptForm>(otherId);
    const std::int32_t stranger = AddEdit(otherId, "Fremd");
    const std::vector<std::tuple<std::string, std::string, std::int32_t>> objects{
        {"f", "TFORM", id},
        {"a", "TWINCONTROL", first},
        {"b", "TWINCONTROL", second},
        {"x", "TWINCONTROL", stranger}};
    // The form is shown first so focus can move; assigning `x`, a control of the other form, ends
    // the run with the error after both names were printed.
    ASSERT_EQ(Run("var c: TComponent; begin f.Visible := True;\n"
                  "  f.ActiveControl := b; c := f.ActiveControl; Print(c.Name);\n"
                  "  f.FocusControl(a); c := f.ActiveControl; Print(c.Name);\n"
                  "  f.ActiveControl := x; end.",
                  objects),
              "The control is not on this form");
    EXPECT_EQ(Printed, (Lines{"Hoehe", "Breite"}));
    // The refused assignment left the active control unchanged, so it is still `a` from
    // FocusControl.
    EXPECT_EQ(CallNative("TFORM.ACTIVECONTROL", {}, id).Result.IntField(), first);
    // Setting the active control to object 0 (nil) clears it, and a form whose control was never
    // focused reports 0 too.
    CallNative("TFORM.ACTIVECONTROL_SET", {TScriptValue::FromObject(0)}, id);
    EXPECT_EQ(CallNative("TFORM.ACTIVECONTROL", {}, id).Result.IntField(), 0);
    EXPECT_EQ(CallNative("TFORM.ACTIVECONTROL", {}, otherId).Result.IntField(), 0);
    (void)other;
}

TEST_F(UiFormsTest, PrintNeedsAPrinterAndNoListOfAnswers) {
    const std::int32_t id = NewForm().first;
    TScriptForm* const form = TScriptObjectTable::Instance().FindAs<TScriptForm>(id);
    form->Widget()->resize(200, 100);
    const std::vector<std::tuple<std::string, std::string, std::int32_t>> objects{{"f", "TFORM", id}};
    {
        // Printing is refused outright while a list of answers drives the run, before any printer
        // is consulted.
        TAnswerPrompts answers({QStringLiteral("OK")});
        const MacroPrompts::TScope scope(answers);
        EXPECT_EQ(Run("begin f.Print; end.", objects), "Cannot print a form in a run from a list of answers");
    }
    // No file chosen by a print dialog before.
    QPrinter& printer = ScriptUi::Printer();
    // Clearing the file name and restoring the native format puts the shared printer back to
    // having no file chosen; the no-printer error is only checked on machines with no printer
    // installed.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(Run("begin f.Print; end.", objects), "Cannot print the form: no printer is installed");
    }

    // Printed to a file the print dialog chose: the form's picture.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("formular.pdf"));
    // A file name ending in .pdf makes QPrinter write PDF, so the form's picture goes to the file
    // instead of a device.
    printer.setOutputFileName(pdf);
    const std::string error = Run("begin f.PrintScale := 2; f.Print; end.", objects);
    // The shared printer's file name is cleared before any check, so later tests do not find this
    // file still chosen.
    printer.setOutputFileName(QString());
    EXPECT_EQ(error, "");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(UiFormsTest, ScreenKnowsTheFormsOfScripts) {
    // Counts are taken relative to `n`, the forms already open: `a` and `b` make 2, Forms[n + 1]
    // is `b` (zero-based after `a`), and freeing `a` also frees `b`, which it owns, giving 0. The
    // out-of-range index then ends the run.
    ASSERT_EQ(
        Run("var a, b, g: TForm; d: TDataModule; n: integer; begin n := Screen.FormCount;\n"
            "  a := TForm.Create(nil); a.Caption := 'A'; b := TForm.Create(a); b.Caption := 'B';\n"
            "  d := TDataModule.Create(nil);\n"
            "  Print(IntToStr(Screen.FormCount - n)); g := Screen.Forms[n + 1]; Print(g.Caption);\n"
            "  Print(IntToStr(Screen.DataModuleCount)); a.Free; Print(IntToStr(Screen.FormCount - n));\n"
            "  g := Screen.Forms[99]; end."),
        "List index out of bounds (99)");
    EXPECT_EQ(Printed, (Lines{"2", "B", "1", "0"}));

    Printed.clear();
    // Screen.Cursor -11 must turn into an application override cursor of Qt::WaitCursor, 0 must
    // remove the override again, and 99 is refused.
    ASSERT_EQ(Run("var l: TStrings; begin l := Screen.Fonts; if l.Count > 0 then Print('Schriften');\n"
                  "  if (Screen.Width > 0) and (Screen.Height > 0) then Print('Bildschirm');\n"
                  "  if Screen.PixelsPerInch > 0 then Print('Aufloesung');\n"
                  "  Screen.Cursor := -11; Print(IntToStr(Screen.Cursor)); end."),
              "");
    EXPECT_EQ(Printed, (Lines{"Schriften", "Bildschirm", "Aufloesung", "-11"}));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ASSERT_EQ(Run("begin Screen.Cursor := 0; end."), "");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Run("begin Screen.Cursor := 99; end."), "Invalid property value");

    // The form being shown is the active form; its focused control is the
    // screen's.
    const std::int32_t id = NewForm().first;
    TScriptForm* const form = TScriptObjectTable::Instance().FindAs<TScriptForm>(id);
    const std::int32_t edit = AddEdit(id, "Eingabe");
    // Showing, activating and focusing go through the window system; processEvents delivers the
    // resulting events before Screen is asked.
    form->Widget()->show();
    form->Widget()->activateWindow();
    QApplication::setActiveWindow(form->Widget());
    TScriptObjectTable::Instance().FindAs<TScriptControl>(edit)->Widget()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(CallNative("TSCREEN.ACTIVEFORM", {}, ScriptUi::ScreenObject()).Result.IntField(), id);
    EXPECT_EQ(CallNative("TSCREEN.ACTIVECONTROL", {}, ScriptUi::ScreenObject()).Result.IntField(), edit);
    form->Widget()->hide();
}

TEST_F(UiFormsTest, ApplicationMembers) {
    // ExeName is compared with the executable's path encoded as CP1252, the encoding of script
    // strings; HelpContext(5) must report false and Terminated must still be false.
    ASSERT_EQ(Run("begin Application.Title := 'Makro'; Print(Application.Title);\n"
                  "  Application.Hint := 'Tipp'; Print(Application.Hint);\n"
                  "  Application.HelpFile := 'keldra.hlp'; Print(Application.HelpFile);\n"
                  "  Application.HintPause := 800; Application.HintHidePause := 4000;\n"
                  "  Print(IntToStr(Application.HintPause) + ' ' + IntToStr(Application.HintHidePause));\n"
                  "  Application.HintColor := clRed; Print(IntToStr(Application.HintColor));\n"
                  "  Print(Application.ExeName);\n"
                  "  if not Application.HelpContext(5) then Print('keine Hilfe');\n"
                  "  if not Application.Terminated then Print('laeuft'); end."),
              "");
    EXPECT_EQ(Printed,
              (Lines{"Makro", "Tipp", "keldra.hlp", "800 4000", "255",
                     Cp1252::Encode(QCoreApplication::applicationFilePath()), "keine Hilfe", "laeuft"}));
    // No script form has been made the main form, so MAINFORM gives object 0.
    EXPECT_EQ(CallNative("TAPPLICATION.MAINFORM", {}, ScriptUi::ApplicationObject()).Result.IntField(), 0);
    EXPECT_EQ(Run("begin Application.HintPause := -1; end."), "Invalid property value");

    // ProcessMessages runs what waits in the event loop.
    bool ran = false;
    // A queued call only runs when the event loop is processed, so `ran` becoming true shows
    // ProcessMessages pumped it.
    QMetaObject::invokeMethod(
        qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    ASSERT_EQ(Run("begin Application.ProcessMessages; end."), "");
    EXPECT_TRUE(ran);

    // Without hints no tooltip reaches a window.
    QWidget window;
    TToolTipCounter counter;
    // The filter sits on the window itself, so a tooltip stopped by the application never reaches
    // the counter.
    window.installEventFilter(&counter);
    // The same tooltip event is sent twice: with ShowHint off it must not arrive, and with
    // ShowHint back on it must arrive once.
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    ASSERT_EQ(Run("begin Application.ShowHint := False; end."), "");
    QApplication::sendEvent(&window, &tip);
    EXPECT_EQ(counter.Count, 0);
    ASSERT_EQ(Run("begin Application.ShowHint := True; end."), "");
    QApplication::sendEvent(&window, &tip);
    EXPECT_EQ(counter.Count, 1);
}

TEST_F(UiFormsTest, ApplicationMessageBoxTakesWindowsFlags) {
    // The answers "No" and "Cancel" stand ready for the boxes in turn, so the script prints the
    // codes 7, 1 and 2; the flag value 6 is rejected and ends the run.
    TAnswerPrompts answers({QStringLiteral("No"), QStringLiteral("Cancel")});
    const MacroPrompts::TScope scope(answers);
    ASSERT_EQ(Run("begin Print(IntToStr(Application.MessageBox('Weiter?', 'Frage', 36)));\n"
                  "  Print(IntToStr(Application.MessageBox('Fertig', 'Info', 64)));\n"
                  "  Print(IntToStr(Application.MessageBox('Nochmal?', 'Frage', 5)));\n"
                  "  Application.MessageBox('x', 'y', 6); end."),
              "Invalid message box flags: 6");
    EXPECT_EQ(Printed, (Lines{"7", "1", "2"}));
}

TEST_F(UiFormsTest, ApplicationMessageBoxInTheWindow) {
    QString caption;
    QStringList texts;
    // With no list of answers, a real QMessageBox appears; the callback records its title and
    // every button text, clicks "Ja" if present, and otherwise rejects the box.
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        caption = box->windowTitle();
        QAbstractButton* yes = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            texts << button->text();
            if (button->text() == QLatin1String("Ja")) yes = button;
        }
        if (yes)
            yes->click();
        else
            box->reject();
        return true;
    });
    ASSERT_EQ(Run("begin Print(IntToStr(Application.MessageBox('Speichern?', 'Frage', 35))); end."), "");
    EXPECT_EQ(Printed, Lines{"6"});
    EXPECT_EQ(caption, QStringLiteral("Frage"));
    // In the order of the platform's message boxes.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Abbrechen", "Ja", "Nein"}));
}

TEST_F(UiFormsTest, TerminateClosesTheWindowsThatMayClose) {
    // Quitting on the last closed window is switched off so closing test windows cannot end the
    // test program; the old setting is restored at the end.
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TUnsavedWindow window;
    window.show();
    // Terminated reads true at once inside the script, but no window is asked until the event loop
    // runs.
    ASSERT_EQ(Run("begin Application.Terminate; if Application.Terminated then Print('beendet'); end."), "");
    EXPECT_EQ(Printed, Lines{"beendet"});
    // Not while the script runs: the windows are asked afterwards.
    EXPECT_EQ(window.Asked, 0);
    QCoreApplication::processEvents();
    // The refused close leaves the window shown and resets Terminated to false.
    EXPECT_EQ(window.Asked, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(ScriptUi::Application().Terminated());

    window.MayClose = true;
    // This time the window accepts, so it closes and Terminated stays true.
    ASSERT_EQ(Run("begin Application.Terminate; end."), "");
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(ScriptUi::Application().Terminated());

    // A window that keeps its work keeps the program running again.
    TUnsavedWindow keeps;
    keeps.show();
    // Terminated was still true, yet a new refusing window resets it to false again.
    ASSERT_EQ(Run("begin Application.Terminate; end."), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(keeps.Asked, 1);
    EXPECT_FALSE(ScriptUi::Application().Terminated());
    // Allowing the close first lets the window hide normally before it is destroyed at the end of
    // the test.
    keeps.MayClose = true;
    keeps.close();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
}

TEST_F(UiFormsTest, MinimizeAndRestoreTheProgramsWindows) {
    QWidget window;
    window.show();
    ASSERT_EQ(Run("begin Application.Minimize; end."), "");
    // WindowMinimized is one flag in the state mask, so it is tested with a bitwise and.
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    // Restore must clear the minimized flag; BringToFront and CancelHint must run without error.
    ASSERT_EQ(Run("begin Application.Restore; Application.BringToFront; Application.CancelHint; end."), "");
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    window.hide();
}
