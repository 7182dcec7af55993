// Script-driven forms end to end: a form file and the script beside it become
// a window whose controls run the script's procedures (RunForm), the form
// file's faults named with their line, THalComp on a form, events with their
// arguments, and forms worked from a list of answers.
#include "script/HalComp.h"
#include "script/MacroSource.h"
#include "script/RtlObjects.h"
#include "script/Runtime.h"
#include "script/ScriptErrors.h"
#include "script/forms/FormLoader.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptForm.h"
#include "script/ui/ScriptScreen.h"

#include "platform/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder for its form and script files, a sink that collects the
// script's Print output in Printed, and the scripted UI services installed by UiScope. Ui is
// declared before UiScope, so the scope is built after the services it is given and destroyed
// before them.
class FormRunTest : public ::testing::Test {
protected:
    FormRunTest() {
        // The runtime is a single shared instance and the sink captures this, so the destructor
        // must clear it before the fixture goes away.
        TScriptRuntime::Instance().PrintSink = [this](const std::string& text) { Printed.push_back(text); };
    }
    ~FormRunTest() override {
        TScriptRuntime::Instance().PrintSink = nullptr;
        // Forms a test left open go with it.
        for (TScriptForm* form : std::vector<TScriptForm*>(TScriptForm::Forms())) ScriptRtl::FreeIfAdopted(form->ScriptId());
        // Freeing posts deferred deletions; flushing them here keeps one test's widgets from
        // outliving it into the next.
        FlushDeletes();
    }

    // Delivers the posted DeferredDelete events of every object without an event loop, so objects
    // scheduled with deleteLater are really deleted before a test checks that Forms() is empty.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // ASSERT_TRUE in a void helper only returns from Write, so the test goes on after a failed
    // open unless it checks for fatal failures.
    void Write(const QString& name, const QByteArray& text) {
        QFile file(Folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // RunForm with the answers given (none: the form stays open).
    void RunForm(const QString& formFile, const QStringList& answers = {}) {
        // Prompt messages shown while the answers are played are collected in Messages.
        TAnswerPrompts prompts(answers, [this](const QString& text) { Messages << text; });
        std::optional<MacroPrompts::TScope> scope;
        // The answer scope is installed only for a non-empty list and, like the folder scope,
        // lasts until RunForm returns.
        if (!answers.isEmpty()) scope.emplace(prompts);
        // Relative names such as "liste.frm", and files the form refers to, are looked up in the
        // test's folder.
        const MacroFolder::TScope folder(Folder.path());
        FormLoader::RunForm(formFile.toStdString());
    }

    // Returns the message of an EScriptError, or an empty string when RunForm succeeds; any other
    // exception passes through.
    std::string ErrorOfRunForm(const QString& formFile) {
        try {
            RunForm(formFile);
        } catch (const EScriptError& error) {
            return error.what();
        }
        return {};
    }

    // Null unless exactly one form is open, so a missing form or a stray extra one both show up as
    // a failed check.
    TScriptForm* OnlyForm() const {
        return TScriptForm::Forms().size() == 1 ? TScriptForm::Forms().front() : nullptr;
    }
    TScriptControl* Control(const char* name) const {
        TScriptForm* form = OnlyForm();
        // Null when there is no single form, no component of that name, or the component is not a
        // TScriptControl.
        return form ? dynamic_cast<TScriptControl*>(form->FindComponent(name)) : nullptr;
    }

    QTemporaryDir Folder;
    std::vector<std::string> Printed;
    QStringList Messages;
    TScriptedUiServices Ui;
    TUiServicesScope UiScope{Ui};
};

// Each On... entry names a TForm1 method that kListScript defines; Button2 has no position, so it
// keeps its defaults.
const QByteArray kListForm = R"(object Form1: TForm1
  Caption = 'Liste'
  OnCreate = FormCreate
  OnClose = FormClose
  object Edit1: TEdit
    Left = 8
    Top = 8
    Text = 'anfangs'
  end
  object Button1: TButton
    Left = 8
    Top = 40
    Caption = 'Hinzu'
    OnClick = Button1Click
  end
  object ListBox1: TListBox
    Left = 8
    Top = 72
  end
  object Button2: TButton
    Caption = 'Zu'
    OnClick = Button2Click
  end
end
)";

// clicks is global to the script, so it counts across every click of Button1; FormClose sets
// Action to caFree, so closing frees the form.
const QByteArray kListScript = R"(var clicks: integer;
procedure TForm1.FormCreate(Sender: TObject);
begin Print('erzeugt ' + Edit1.Text); end;
procedure TForm1.Button1Click(Sender: TObject);
var l: TStrings;
begin
  clicks := clicks + 1;
  l := ListBox1.Items;
  l.Add(Edit1.Text);
  Print(IntToStr(clicks) + ' ' + Edit1.Text + ' ' + IntToStr(l.Count));
end;
procedure TForm1.Button2Click(Sender: TObject);
begin Self.Close; end;
procedure TForm1.FormClose(Sender: TObject; var Action: Integer);
begin Print('zu'); Action := caFree; end;
begin end.
)";

} // namespace

TEST_F(FormRunTest, AFormFromItsFileRunsItsHandlersAndIsFreedOnClose) {
    Write("liste.frm", kListForm);
    // The script is found beside liste.frm even though its name differs in case.
    Write("LISTE.PAS", kListScript); // found in any case
    // "Edit1=Hallo" sets the edit's text and "Button1" clicks the button. The first click gives
    // clicks 1 and a list of one item ("1 Hallo 1"), the second gives "2 Welt 2", and Button2
    // closes the form.
    RunForm("liste.frm", {"Edit1=Hallo", "Button1", "Edit1=Welt", "Button1", "Button2"});
    EXPECT_EQ(Printed, (std::vector<std::string>{"erzeugt anfangs", "1 Hallo 1", "2 Welt 2", "zu"}));
    FlushDeletes();
    EXPECT_TRUE(TScriptForm::Forms().empty());
}

TEST_F(FormRunTest, AShownFormAnswersRealClicksAndKeys) {
    Write("liste.frm", kListForm);
    Write("liste.pas", kListScript);
    RunForm("liste.frm");
    TScriptForm* form = OnlyForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());
    auto* button = Control("Button1");
    ASSERT_NE(button, nullptr);
    // A real click runs Button1Click with the edit's initial text: clicks becomes 1 and the list
    // holds one item.
    static_cast<QAbstractButton*>(button->Widget())->click();
    EXPECT_EQ(Printed.back(), "1 anfangs 1");
    // The title bar's close runs OnClose, whose caFree frees the form.
    form->Widget()->close();
    EXPECT_EQ(Printed.back(), "zu");
    FlushDeletes();
    EXPECT_TRUE(TScriptForm::Forms().empty());
}

TEST_F(FormRunTest, FormFileFaultsNameTheirLineAndLeaveNothing) {
    struct TCase {
        QByteArray Form;
        std::string Message;
    };
    // Each case is written to the same bad.frm. Only the start of each message is compared, so
    // text after it is free.
    const TCase cases[] = {
        {"object Form1: TForm1\n  object X: TNichtDa\n  end\nend\n",
         "Form file bad.frm, line 2: Unknown class TNichtDa"},
        {"object Form1: TForm1\n  Caption = 'a'\n  Farbe = 3\nend\n",
         "Form file bad.frm, line 3: Unknown property Farbe of class TFORM"},
        {"object Form1: TForm1\n  object B: TButton\n    Width = 'breit'\n  end\nend\n",
         "Form file bad.frm, line 3: Could not convert variant of type (String) into type (Integer)"},
        {"object Form1: TForm1\n  Align = alGanzOben\nend\n", "Form file bad.frm, line 2: Unknown value alGanzOben"},
        {"object Form1: TForm1\n  OnKlick = Form1Click\nend\n",
         "Form file bad.frm, line 2: Unknown event OnKlick of class TFORM"},
        {"object Form1: TForm1\n  object B: TButton\n  end\n  object B: TEdit\n  end\nend\n",
         "Form file bad.frm, line 4: A component named B already exists"},
        {"object Form1: TForm1\n  object B: TButton\n    Caption = 'x\nend\n",
         "Form file bad.frm, line 3: Unterminated string"},
        {"object Form1: TButton\nend\n", "Form file bad.frm, line 1: The root of a form file must be a form, not TButton"},
        {"object Form1: TForm1\n  object L: TStringList\n  end\nend\n",
         "Form file bad.frm, line 2: Class TStringList cannot be created"},
    };
    // The screen and application objects are made once, on first use.
    (void)ScriptUi::ScreenObject();
    (void)ScriptUi::ApplicationObject();
    // Taken after the screen and application objects exist, so the final check counts only what
    // the refused files made.
    const std::size_t objectsBefore = TScriptObjectTable::Instance().Count();
    for (const TCase& test : cases) {
        Write("bad.frm", test.Form);
        const std::string message = ErrorOfRunForm("bad.frm");
        // The form text is printed on failure to tell which case broke.
        EXPECT_EQ(message.substr(0, test.Message.size()), test.Message) << test.Form.constData();
        FlushDeletes();
        EXPECT_TRUE(TScriptForm::Forms().empty()) << test.Form.constData();
    }
    // A missing file is named as it was given, without a line.
    EXPECT_EQ(ErrorOfRunForm("fehlt.frm"), "File fehlt.frm not found");
    // Nothing a refused file made is left.
    EXPECT_EQ(TScriptObjectTable::Instance().Count(), objectsBefore);
}

TEST_F(FormRunTest, AHandlerWithoutSenderIsReportedAndStillRuns) {
    // Button1Click is declared without the Sender parameter the OnClick event passes.
    Write("f.frm", "object Form1: TForm1\n  object Button1: TButton\n    OnClick = Button1Click\n  end\nend\n");
    Write("f.pas", "procedure TForm1.Button1Click;\nbegin Print('lief'); end;\nbegin end.\n");
    RunForm("f.frm");
    static_cast<QAbstractButton*>(Control("Button1")->Widget())->click();
    // The missing parameter is reported once through the UI services, and the handler body still
    // runs.
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0], QStringLiteral("Parameter TFORM1.BUTTON1CLICK.SENDER not found"));
    EXPECT_EQ(Printed, (std::vector<std::string>{"lief"}));
}

TEST_F(FormRunTest, ACopiedFormFindsTheHandlersOfItsClass) {
    // The form object is Form1_2, but its class is TForm1, so its handlers are found as TForm1
    // methods.
    Write("f.frm", "object Form1_2: TForm1\n  object Button1: TButton\n    OnClick = Button1Click\n  end\nend\n");
    Write("f.pas", "procedure TForm1.Button1Click(Sender: TButton);\nbegin Print(Sender.Caption + '!'); end;\nbegin end.\n");
    // "Button1=Knopf" sets the button's caption, which the handler reads through Sender.
    RunForm("f.frm", {"Button1=Knopf", "Button1", ""});
    EXPECT_EQ(Printed, (std::vector<std::string>{"Knopf!"}));
    // A second form of the same file while the first is open: Form1_2_1.
    RunForm("f.frm");
    // Both calls leave their form open; the second gets "_1" appended to the file's form name.
    RunForm("f.frm");
    // The form played from answers is not among the open forms.
    ASSERT_EQ(TScriptForm::Forms().size(), 2u);
    EXPECT_EQ(TScriptForm::Forms()[0]->Name(), "Form1_2");
    EXPECT_EQ(TScriptForm::Forms()[1]->Name(), "Form1_2_1");
}

TEST_F(FormRunTest, KeyAndMouseEventsDeliverTheirArguments) {
    Write("k.frm", "object Form1: TForm1\n  object Edit1: TEdit\n    OnKeyPress = Edit1KeyPress\n"
                   "    OnKeyDown = Edit1KeyDown\n    OnMouseDown = Edit1MouseDown\n  end\nend\n");
    Write("k.pas", "procedure TForm1.Edit1KeyPress(Sender: TObject; var Key: string);\n"
                   "begin if Key = 'a' then Key := 'b'; if Key = 'x' then Key := #0; end;\n"
                   "procedure TForm1.Edit1KeyDown(Sender: TObject; var Key: Integer; Shift: Integer);\n"
                   "begin Print('down ' + IntToStr(Key) + ' ' + IntToStr(Shift)); if Key = 113 then Key := 0; end;\n"
                   "procedure TForm1.Edit1MouseDown(Sender: TObject; Button, Shift, X, Y: Integer);\n"
                   "begin Print('maus ' + IntToStr(Button) + ' ' + IntToStr(Shift) + ' ' + IntToStr(X) + ' ' + IntToStr(Y)); end;\n"
                   "begin end.\n");
    RunForm("k.frm");
    TScriptControl* edit = Control("Edit1");
    ASSERT_NE(edit, nullptr);
    auto* line = qobject_cast<QLineEdit*>(edit->Widget());
    ASSERT_NE(line, nullptr);
    line->clear();
    // Qt's letter keys are consecutive, so Key_A plus the offset gives Key_X for 'x' and Key_C for
    // 'c', each sent with its character as text.
    for (const char c : std::string("axc")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(line, &press);
    }
    // 'a' became 'b', 'x' was swallowed.
    EXPECT_EQ(line->text(), QStringLiteral("bc"));
    // Return reaches OnKeyDown as 13 with Shift value 5, that is Shift 1 plus Ctrl 4.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(line, &shifted);
    // F2 (virtual key 113) is taken by the handler: nothing reaches the edit.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(line, &f2);
    // The right button arrives as Button 1, and Shift as 18: Alt 2 plus the right button 16; X and
    // Y are the press position 5 and 7.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 7), QPointF(5, 7), Qt::RightButton, Qt::RightButton,
                      Qt::AltModifier);
    QApplication::sendEvent(line, &right);
    const std::vector<std::string> expected{"down 65 0", "down 88 0", "down 67 0", "down 13 5", "down 113 0",
                                            "maus 1 18 5 7"};
    EXPECT_EQ(Printed, expected);
}

TEST_F(FormRunTest, CloseHandlersDecideWhatBecomesOfTheForm) {
    Write("c.frm", "object Form1: TForm1\n  OnClose = FormClose\n  OnCloseQuery = FormCloseQuery\n"
                   "  OnDestroy = FormDestroy\nend\n");
    // mayClose starts False, so the first close is refused and every later one allowed. The first
    // OnClose hides the form (caHide) and the second frees it (caFree).
    Write("c.pas", "var mayClose: boolean; closes: integer;\n"
                   "procedure TForm1.FormCloseQuery(Sender: TObject; var CanClose: Boolean);\n"
                   "begin CanClose := mayClose; mayClose := True; end;\n"
                   "procedure TForm1.FormClose(Sender: TObject; var Action: Integer);\n"
                   "begin Print('close ' + IntToStr(Action)); closes := closes + 1; if closes = 1 then Action := caHide else Action := caFree; end;\n"
                   "procedure TForm1.FormDestroy(Sender: TObject);\nbegin Print('weg'); end;\n"
                   "begin end.\n");
    RunForm("c.frm");
    TScriptForm* form = OnlyForm();
    ASSERT_NE(form, nullptr);
    // OnCloseQuery refuses, so OnClose does not run and nothing is printed.
    EXPECT_FALSE(form->Close()); // refused by OnCloseQuery
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->Close()); // hidden
    EXPECT_FALSE(form->Visible());
    // A hidden form stays in the list of forms.
    ASSERT_EQ(OnlyForm(), form);
    form->SetVisible(true);
    EXPECT_TRUE(form->Close()); // freed
    FlushDeletes();
    EXPECT_TRUE(TScriptForm::Forms().empty());
    // Action arrives as 1 on both runs of OnClose; "weg" comes from OnDestroy when the form is
    // freed.
    EXPECT_EQ(Printed, (std::vector<std::string>{"close 1", "close 1", "weg"}));
}

TEST_F(FormRunTest, AHandlerFailingWhileAnswersArePlayedEndsTheRun) {
    Write("e.frm", "object Form1: TForm1\n  object Button1: TButton\n    OnClick = Button1Click\n  end\nend\n");
    Write("e.pas", "procedure TForm1.Button1Click(Sender: TObject);\nbegin Print(1 div 0); end;\nbegin end.\n");
    std::string message;
    try {
        // The handler's error leaves RunForm as an EScriptError instead of a message shown to the
        // user, and the form is freed.
        RunForm("e.frm", {"Button1"});
    } catch (const EScriptError& error) {
        message = error.what();
    }
    EXPECT_EQ(message, "Division by zero");
    EXPECT_TRUE(Ui.Messages().empty());
    FlushDeletes();
    EXPECT_TRUE(TScriptForm::Forms().empty());
    // An answer that names nothing of the form.
    Write("n.frm", "object Form1: TForm1\nend\n");
    try {
        // An answer matching no component name of the form is an error of the run itself.
        RunForm("n.frm", {"Knopf"});
    } catch (const EScriptError& error) {
        message = error.what();
    }
    EXPECT_EQ(message, "The answer \"Knopf\" names no control of the form Form1");
}

TEST_F(FormRunTest, AControlFreedInItsOwnHandlerLeavesNoDanglingObject) {
    Write("g.frm", "object Form1: TForm1\n  object Button1: TButton\n    OnClick = Button1Click\n  end\n"
                   "  object Button2: TButton\n    OnClick = Button2Click\n  end\nend\n");
    Write("g.pas", "procedure TForm1.Button1Click(Sender: TObject);\nbegin Button1.Free; Print('frei'); end;\n"
                   "procedure TForm1.Button2Click(Sender: TObject);\nbegin Self.Free; end;\nbegin end.\n");
    RunForm("g.frm");
    TScriptControl* button = Control("Button1");
    ASSERT_NE(button, nullptr);
    const std::int32_t id = button->ScriptId();
    // QPointer becomes null when the widget is deleted, so it can be checked after the deferred
    // deletion without dangling.
    QPointer<QWidget> widget = button->Widget();
    // Button1Click frees its own button and then goes on to print "frei".
    static_cast<QAbstractButton*>(widget.data())->click();
    // The script object leaves the table at once, but its widget is only deleted with the deferred
    // deletions.
    EXPECT_EQ(TScriptObjectTable::Instance().Find(id), nullptr);
    FlushDeletes();
    EXPECT_TRUE(widget.isNull());
    // The form freeing itself from a click of one of its buttons.
    static_cast<QAbstractButton*>(Control("Button2")->Widget())->click();
    FlushDeletes();
    EXPECT_TRUE(TScriptForm::Forms().empty());
    EXPECT_EQ(Printed, (std::vector<std::string>{"frei"}));
}

TEST_F(FormRunTest, AHalCompOnAFormRunsWhenItsControlsEventFires) {
    // The THalComp's script runs when Button1's OnClick fires. Each #39 in the form's string is a
    // quote, so the script line reads Print(Sender.Caption + ' ' + Edit1.Text).
    Write("h.frm", R"(object Form1: TForm1
  object Edit1: TEdit
    Text = 'drin'
  end
  object Button1: TButton
    Caption = 'Los'
  end
  object HalComp1: THalComp
    ControlLink = Button1
    EventLink = 'OnClick'
    Script.Strings = (
      'begin'
      '  Print(Sender.Caption + '#39' '#39' + Edit1.Text);'
      'end.')
  end
end
)");
    // Sender is the linked button, so the answer's click prints the caption "Los", a space and the
    // edit text "drin".
    RunForm("h.frm", {"Button1", ""});
    EXPECT_EQ(Printed, (std::vector<std::string>{"Los drin"}));
}

TEST_F(FormRunTest, HandlersRunInsideTheScopeTheProgramGives) {
    int entered = 0;
    TScriptRuntime& runtime = TScriptRuntime::Instance();
    // The wrapper counts each handler run and then runs it, so every OnClick must pass through it.
    runtime.CaptureHandlerScope = [&entered] {
        return THandlerScope([&entered](const std::function<void()>& run) {
            ++entered;
            run();
        });
    };
    Write("s.frm", "object Form1: TForm1\n  object Button1: TButton\n    OnClick = Button1Click\n  end\nend\n");
    Write("s.pas", "procedure TForm1.Button1Click(Sender: TObject);\nbegin Print('x'); end;\nbegin end.\n");
    RunForm("s.frm", {"Button1", "Button1", ""});
    // The runtime is shared and the hook captures a local, so it is cleared before the test ends.
    runtime.CaptureHandlerScope = nullptr;
    // Two clicks gave two runs through the scope and two prints.
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(Printed.size(), 2u);
}

TEST(HalCompTest, ScopedDynamicVariablesBelongToTheirComponent) {
    const std::string runs = "begin Result := Antwort; Antwort := Antwort + 1; end.";
    int stored = 41;
    {
        THalComp owner;
        owner.SetName("Rechner");
        // The script's Antwort arrives upper-cased as "ANTWORT" and maps to id 0; -1 marks any
        // other name as unknown. GetVar and SetVar then read and write stored.
        owner.VarNameTOID = [](const std::string& name) { return name == "ANTWORT" ? 0 : -1; };
        owner.GetVar = [&stored](std::int32_t) { return TScriptValue::FromInt(stored); };
        owner.SetVar = [&stored](std::int32_t, const TScriptValue& value) { stored = value.AsInt(); };
        owner.Loaded();
        owner.SetScriptText(runs);
        // Result takes the value 41 before the assignment raises stored to 42.
        EXPECT_EQ(owner.Evaluate().AsInt(), 41);
        EXPECT_EQ(stored, 42);
        // Another component does not see them.
        THalComp other;
        other.SetScriptText(runs);
        // Without these hooks, Antwort is an unknown identifier and compiling fails.
        EXPECT_THROW(other.Evaluate(), ECompilerError);
    }
    // Gone with their component.
    THalComp later;
    later.SetScriptText(runs);
    EXPECT_THROW(later.Evaluate(), ECompilerError);
}

TEST_F(FormRunTest, PicturesOfAFormFileLieBesideIt) {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Folder.filePath(QStringLiteral("bild.png"))));
    // The picture is named relative to the form file's folder.
    Write("p.frm", "object Form1: TForm1\n  object Image1: TImage\n    Picture = 'bild.png'\n  end\nend\n");
    // Run from another working folder.
    RunForm("p.frm");
    TScriptControl* image = Control("Image1");
    ASSERT_NE(image, nullptr);
    // Natives are found by the upper-cased CLASS.NAME and called with the object's script id and
    // no arguments; the saved image is 4 pixels wide.
    const auto width = TScriptRuntime::Instance().FindNative("TIMAGE.PICTUREWIDTH");
    ASSERT_TRUE(width.has_value());
    EXPECT_EQ(TScriptRuntime::Instance().CallNative(*width, image->ScriptId(), {}).AsInt(), 4);
}

TEST_F(FormRunTest, ANotebookOfAFormFileHasTheFilesPagesOnly) {
    Write("n.frm", "object Form1: TForm1\n  object Notebook1: TNotebook\n"
                   "    object Page1: TPage\n      Caption = 'Eins'\n      object Edit1: TEdit\n      end\n    end\n"
                   "    object Page2: TPage\n      Caption = 'Zwei'\n    end\n  end\nend\n");
    RunForm("n.frm");
    TScriptControl* notebook = Control("Notebook1");
    ASSERT_NE(notebook, nullptr);
    const auto pages = TScriptRuntime::Instance().FindNative("TNOTEBOOK.PAGES");
    ASSERT_TRUE(pages.has_value());
    const TScriptValue list = TScriptRuntime::Instance().CallNative(*pages, notebook->ScriptId(), {});
    // ObjectArg yields the TScriptStrings only when the value is an object of class TSTRINGS, and
    // null otherwise.
    auto* strings = ScriptRtl::ObjectArg<TScriptStrings>(list, "TSTRINGS");
    ASSERT_NE(strings, nullptr);
    // Exactly the two pages of the file, in file order.
    ASSERT_EQ(strings->Count(), 2);
    EXPECT_EQ(strings->Get(0), "Eins");
    EXPECT_EQ(strings->Get(1), "Zwei");
    // The first page is shown, with its edit.
    EXPECT_TRUE(Control("Edit1")->Widget()->isVisibleTo(OnlyForm()->Widget()));
}
