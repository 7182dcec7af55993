// The controls table: what TControl and TWinControl members do to the
// widgets of the controls, alignment in the parent, the mouse and key
// events that reach handlers of the script, Perform, and controls freed
// while their own events run.
#include "UiScriptFixture.h"

#include "script/ui/StdControlsButtons.h"
#include "script/ui/StdControlsEdits.h"
#include "script/ui/StdControlsStatic.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <functional>

namespace {

// Every native entry name the table must register for TControl and TWinControl, methods and
// properties alike. There are 52 names, and with the 16 constants below they make the 68 entries
// counted in RegistersSixtyEightEntries. ALIGN, ENABLED, SHOWHINT and VISIBLE appear under both
// classes, each as its own entry.
const char* const kUiControlMembers[] = {
    // TControl: methods, then properties.
    "TCONTROL.BRINGTOFRONT", "TCONTROL.HIDE", "TCONTROL.INVALIDATE", "TCONTROL.PERFORM", "TCONTROL.REFRESH",
    "TCONTROL.REPAINT", "TCONTROL.SENDTOBACK", "TCONTROL.SETBOUNDS", "TCONTROL.SHOW", "TCONTROL.UPDATE",
    "TCONTROL.ALIGN", "TCONTROL.CLIENTHEIGHT", "TCONTROL.CLIENTWIDTH", "TCONTROL.PARENT", "TCONTROL.SHOWHINT",
    "TCONTROL.VISIBLE", "TCONTROL.ENABLED", "TCONTROL.LEFT", "TCONTROL.TOP", "TCONTROL.WIDTH",
    "TCONTROL.HEIGHT", "TCONTROL.CURSOR", "TCONTROL.HINT", "TCONTROL.CAPTION",
    // TWinControl.
    "TWINCONTROL.CANFOCUS", "TWINCONTROL.CONTAINSCONTROL", "TWINCONTROL.FOCUSED", "TWINCONTROL.INSERTCONTROL",
    "TWINCONTROL.REMOVECONTROL", "TWINCONTROL.SCALEBY", "TWINCONTROL.SCROLLBY", "TWINCONTROL.SETFOCUS",
    "TWINCONTROL.CONTROLCOUNT", "TWINCONTROL.SHOWING", "TWINCONTROL.HELPCONTEXT", "TWINCONTROL.ALIGN",
    "TWINCONTROL.TEXT", "TWINCONTROL.COLOR", "TWINCONTROL.CTL3D", "TWINCONTROL.DRAGCURSOR",
    "TWINCONTROL.DRAGMODE", "TWINCONTROL.ENABLED", "TWINCONTROL.FONT", "TWINCONTROL.PARENTCOLOR",
    "TWINCONTROL.PARENTCTL3D", "TWINCONTROL.PARENTFONT", "TWINCONTROL.PARENTSHOWHINT",
    "TWINCONTROL.POPUPMENU", "TWINCONTROL.SHOWHINT", "TWINCONTROL.TABORDER", "TWINCONTROL.TABSTOP",
    "TWINCONTROL.VISIBLE"};

// Properties without setter.
const char* const kUiControlReadOnly[] = {"TWINCONTROL.CONTROLCOUNT", "TWINCONTROL.SHOWING"};
// The 18 names that are methods. Any name in kUiControlMembers that is not listed here is treated
// as a property. A method added to the table but not here would therefore make the test expect a
// _SET entry for it.
const char* const kUiControlMethods[] = {"TCONTROL.BRINGTOFRONT",
                                         "TCONTROL.HIDE",
                                         "TCONTROL.INVALIDATE",
                                         "TCONTROL.PERFORM",
                                         "TCONTROL.REFRESH",
                                         "TCONTROL.REPAINT",
                                         "TCONTROL.SENDTOBACK",
                                         "TCONTROL.SETBOUNDS",
                                         "TCONTROL.SHOW",
                                         "TCONTROL.UPDATE",
                                         "TWINCONTROL.CANFOCUS",
                                         "TWINCONTROL.CONTAINSCONTROL",
                                         "TWINCONTROL.FOCUSED",
                                         "TWINCONTROL.INSERTCONTROL",
                                         "TWINCONTROL.REMOVECONTROL",
                                         "TWINCONTROL.SCALEBY",
                                         "TWINCONTROL.SCROLLBY",
                                         "TWINCONTROL.SETFOCUS"};

// The 16 constants the table must register, each with the integer it must hold. The Cursor, Align
// and DragMode cases below set properties by these names and expect these numbers back, and clNavy
// is expected to paint as QColor(0, 0, 128).
const std::pair<const char*, std::int32_t> kUiControlConstants[] = {
    {"clNavy", 8388608}, {"crDefault", 0},     {"crArrow", -2}, {"crCross", -3},
    {"crIBeam", -4},     {"crHourglass", -11}, {"crDrag", -12}, {"crSize", -22},
    {"alNone", 0},       {"alTop", 1},         {"alBottom", 2}, {"alLeft", 3},
    {"alRight", 4},      {"alClient", 5},      {"dmManual", 0}, {"dmAutomatic", 1}};

// A linear search that compares text, not pointers, so a name matches an entry in another array
// with the same characters. The auto parameter lets any array or range of C strings be passed.
bool ListedIn(const char* name, const auto& list) {
    for (const char* entry : list)
        if (std::string_view(entry) == name) return true;
    return false;
}

// A fixture over TUiScriptFixture with shortcuts for building one button and for reading a member
// through the native table instead of through a script.
class UiControls : public TUiScriptFixture {
protected:
    // A button named C on the form, after the statements ran on it.
    TScriptButton& Button(const std::string& statements) {
        // Each call runs a whole new program. The button is owned by Form1, named C and given
        // Form1 as parent before the given statements run, so they see it already placed on the
        // form.
        Run("var c: TButton;\nbegin c := TButton.Create(Form1); c.Name := 'C'; c.Parent := Form1;\n" +
            statements + "\nend.");
        // Found by the name C that the program gave it.
        return Component<TScriptButton>("C");
    }
    // Calls a native entry with no arguments and the object's script id as receiver, and keeps
    // only its Result. It serves both property getters and parameterless methods such as CANFOCUS.
    static TScriptValue Get(const TScriptObject& object, const std::string& member) {
        return CallNative(member, {}, object.ScriptId()).Result;
    }
};

} // namespace

// Checks the registration itself, not the behaviour. Each member and constant must exist, setters
// must exist exactly for writable properties, methods must have the expected parameter counts, and
// the class chain must run TWINCONTROL, TCONTROL, TCOMPONENT.
TEST(UiControlsTable, RegistersSixtyEightEntries) {
    TScriptRuntime& rt = TScriptRuntime::Instance();
    std::size_t entries = 0;
    for (const char* name : kUiControlMembers) {
        SCOPED_TRACE(name);
        // ASSERT, not EXPECT, ends the test when a name is missing, before FindNative's result is
        // dereferenced below.
        ASSERT_TRUE(rt.FindNative(name).has_value());
        // For example, TCONTROL.LEFT is a writable property and needs TCONTROL.LEFT_SET.
        // TWINCONTROL.SHOWING is a property without a setter, and TCONTROL.HIDE is a method, so
        // neither of those two may have a _SET entry.
        const bool property = !ListedIn(name, kUiControlMethods);
        const bool writable = property && !ListedIn(name, kUiControlReadOnly);
        EXPECT_EQ(rt.FindNative(std::string(name) + "_SET").has_value(), writable);
        // Parameter counts exclude the receiver. Perform takes 3, SetBounds 4, ScaleBy and
        // ScrollBy 2 each, the methods ending in CONTROL (ContainsControl, InsertControl,
        // RemoveControl) 1, and everything else 0. The !property check keeps any property whose
        // name ends in CONTROL at 0.
        EXPECT_EQ(rt.Native(*rt.FindNative(name)).ParamCount(),
                  std::string_view(name) == "TCONTROL.PERFORM"               ? 3
                  : std::string_view(name) == "TCONTROL.SETBOUNDS"           ? 4
                  : std::string_view(name) == "TWINCONTROL.SCALEBY"          ? 2
                  : std::string_view(name) == "TWINCONTROL.SCROLLBY"         ? 2
                  : std::string_view(name).ends_with("CONTROL") && !property ? 1
                                                                             : 0);
        // Each member is counted once; the _SET entries are checked but not counted.
        ++entries;
    }
    for (const auto& [name, value] : kUiControlConstants) {
        SCOPED_TRACE(name);
        const auto index = rt.FindConst(name);
        // ASSERT so that the index is never dereferenced when the constant is missing.
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(rt.Const(*index).AsInt(), value);
        ++entries;
    }
    // 52 members plus 16 constants.
    EXPECT_EQ(entries, 68u);
    EXPECT_EQ(rt.ParentClass("TCONTROL"), "TCOMPONENT");
    EXPECT_EQ(rt.ParentClass("TWINCONTROL"), "TCONTROL");
}

// Each case runs its statements on a fresh button, reads one member back through its getter, and
// checks the Qt widget with a predicate. Properties with no widget counterpart (TabOrder,
// HelpContext, DragMode, Ctl3D and the like) accept any widget and test only the stored value.
TEST_F(UiControls, PropertiesReachTheWidget) {
    // A Hint gives a tooltip only once ShowHint is True. crDefault must unset the widget's cursor
    // rather than set one. Caption and Text both write the button text. TabStop False drops tab
    // focus but keeps click focus. A Latin-1 caption byte must arrive as the matching Unicode
    // character.
    const struct {
        const char* Statements;
        const char* Member;
        const char* Expected;
        // For Align := alTop the predicate expects the button stretched to 400 wide at the origin,
        // keeping a height of 25.
        std::function<bool(QWidget&)> Shows;
    } cases[] = {
        {"c.Left := 17;", "TCONTROL.LEFT", "17", [](QWidget& w) { return w.x() == 17; }},
        {"c.Top := 23;", "TCONTROL.TOP", "23", [](QWidget& w) { return w.y() == 23; }},
        {"c.Width := 140;", "TCONTROL.WIDTH", "140", [](QWidget& w) { return w.width() == 140; }},
        {"c.Height := 33;", "TCONTROL.HEIGHT", "33", [](QWidget& w) { return w.height() == 33; }},
        {"c.SetBounds(5, 6, 70, 20);", "TCONTROL.WIDTH", "70",
         [](QWidget& w) { return w.geometry() == QRect(5, 6, 70, 20); }},
        {"c.ClientWidth := 200;", "TCONTROL.CLIENTWIDTH", "200", [](QWidget& w) { return w.width() == 200; }},
        {"c.ClientHeight := 50;", "TCONTROL.CLIENTHEIGHT", "50", [](QWidget& w) { return w.height() == 50; }},
        {"c.Visible := False;", "TCONTROL.VISIBLE", "False", [](QWidget& w) { return w.isHidden(); }},
        {"c.Hide; c.Show;", "TCONTROL.VISIBLE", "True", [](QWidget& w) { return !w.isHidden(); }},
        {"c.Enabled := False;", "TWINCONTROL.ENABLED", "False", [](QWidget& w) { return !w.isEnabled(); }},
        {"c.Caption := 'Kn\xF6pfchen';", "TCONTROL.CAPTION", "Kn\xF6pfchen",
         [](QWidget& w) { return static_cast<QAbstractButton&>(w).text() == QStringLiteral("Knöpfchen"); }},
        {"c.Text := 'Weiter';", "TWINCONTROL.TEXT", "Weiter",
         [](QWidget& w) { return static_cast<QAbstractButton&>(w).text() == QStringLiteral("Weiter"); }},
        {"c.Hint := 'Hilfe'; c.ShowHint := True;", "TCONTROL.HINT", "Hilfe",
         [](QWidget& w) { return w.toolTip() == QStringLiteral("Hilfe"); }},
        {"c.Hint := 'Hilfe';", "TCONTROL.SHOWHINT", "False",
         [](QWidget& w) { return w.toolTip().isEmpty(); }},
        {"c.Cursor := crHourglass;", "TCONTROL.CURSOR", "-11",
         [](QWidget& w) { return w.cursor().shape() == Qt::WaitCursor; }},
        {"c.Cursor := crIBeam; c.Cursor := crDefault;", "TCONTROL.CURSOR", "0",
         [](QWidget& w) { return !w.testAttribute(Qt::WA_SetCursor); }},
        {"c.Color := clNavy;", "TWINCONTROL.COLOR", "8388608",
         [](QWidget& w) { return w.palette().color(w.backgroundRole()) == QColor(0, 0, 128); }},
        {"c.Font := 'Arial,14,Bold';", "TWINCONTROL.FONT", "Arial,14,Bold",
         [](QWidget& w) { return w.font().pointSize() == 14 && w.font().bold(); }},
        {"c.Font := 'Arial,14,Bold';", "TWINCONTROL.PARENTFONT", "False", [](QWidget&) { return true; }},
        {"c.TabStop := False;", "TWINCONTROL.TABSTOP", "False",
         [](QWidget& w) { return !(w.focusPolicy() & Qt::TabFocus) && (w.focusPolicy() & Qt::ClickFocus); }},
        {"c.TabStop := False; c.TabStop := True;", "TWINCONTROL.TABSTOP", "True",
         [](QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) != 0; }},
        {"c.TabOrder := 3;", "TWINCONTROL.TABORDER", "3", [](QWidget&) { return true; }},
        {"c.HelpContext := 12;", "TWINCONTROL.HELPCONTEXT", "12", [](QWidget&) { return true; }},
        {"c.DragMode := dmAutomatic;", "TWINCONTROL.DRAGMODE", "1", [](QWidget&) { return true; }},
        {"c.DragCursor := crCross;", "TWINCONTROL.DRAGCURSOR", "-3", [](QWidget&) { return true; }},
        {"c.Ctl3D := False;", "TWINCONTROL.CTL3D", "False", [](QWidget&) { return true; }},
        {"c.ParentCtl3D := False;", "TWINCONTROL.PARENTCTL3D", "False", [](QWidget&) { return true; }},
        {"c.ParentShowHint := False;", "TWINCONTROL.PARENTSHOWHINT", "False", [](QWidget&) { return true; }},
        {"c.PopupMenu := Form1;", "TWINCONTROL.POPUPMENU", "", [](QWidget&) { return true; }},
        {"c.Align := alTop;", "TWINCONTROL.ALIGN", "1",
         [](QWidget& w) { return w.geometry() == QRect(0, 0, 400, 25); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Statements);
        TScriptButton& button = Button(c.Statements);
        const TScriptValue value = Get(button, c.Member);
        // PopupMenu was given Form1, so its getter returns an object reference. That reference is
        // compared by script id against FormId rather than as text.
        if (std::string_view(c.Member) == "TWINCONTROL.POPUPMENU")
            EXPECT_EQ(value.IntField(), FormId);
        else
            EXPECT_EQ(value.AsString(), c.Expected);
        EXPECT_TRUE(c.Shows(*button.Widget()));
        // Freed before the next case creates another button with the same name C.
        ScriptRtl::Free(button.ScriptId());
    }
}

// Each setter or method checks its input and raises the named script error, whose message RunError
// returns. Align outside 0..5 and DragMode outside 0..1 are refused. Color is refused when
// negative or at $1000000, one above $FFFFFF. ScaleBy with a divisor of 0 is a Division by zero,
// while a negative factor is an invalid value. SetFocus fails because the fixture's form is not
// shown.
TEST_F(UiControls, OutOfRangeValuesAreRefused) {
    const struct {
        const char* Statement;
        const char* Error;
    } cases[] = {
        {"c.Align := 6;", "Invalid property value"},
        {"c.Align := -1;", "Invalid property value"},
        {"c.Width := -1;", "Invalid property value"},
        {"c.Height := 2000000;", "Invalid property value"},
        {"c.SetBounds(0, 0, 10, -5);", "Invalid property value"},
        {"c.Left := -2000000;", "Invalid property value"},
        {"c.Color := -5;", "Invalid property value"},
        {"c.Color := $1000000;", "Invalid property value"},
        {"c.DragMode := 2;", "Invalid property value"},
        {"c.TabOrder := -2;", "Invalid property value"},
        {"c.Font := 'Arial,0';", "Invalid font size: 0"},
        {"c.ScaleBy(1, 0);", "Division by zero"},
        {"c.ScaleBy(-1, 2);", "Invalid property value"},
        {"c.Parent := c;", "Control cannot have itself as parent"},
        {"c.SetFocus;", "Cannot focus a disabled or invisible window"},
        {"c.InsertControl(nil);", "Invalid object reference"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Statement);
        // The button is given a parent but no name, since no case looks it up.
        EXPECT_EQ(
            RunError(std::string("var c: TButton;\nbegin c := TButton.Create(Form1); c.Parent := Form1;\n") +
                     c.Statement + "\nend."),
            c.Error);
    }
}

// InsertControl(e) and l.Parent := g both make a child of g, so n is 2. ContainsControl is true
// for g itself. RemoveControl and Parent := nil each take one child away, so m is 1 and k is 0.
TEST_F(UiControls, ParentsChildrenAndDeadReferences) {
    Run("var g: TGroupBox; e: TEdit; l: TLabel; n, m, k: integer; inside, outside, self: boolean;\n"
        "begin\n"
        "  g := TGroupBox.Create(Form1); g.Name := 'G'; g.Parent := Form1;\n"
        "  e := TEdit.Create(Form1); e.Name := 'E'; g.InsertControl(e);\n"
        "  l := TLabel.Create(Form1); l.Name := 'L'; l.Parent := g;\n"
        "  n := g.ControlCount; inside := g.ContainsControl(e); self := g.ContainsControl(g);\n"
        "  g.RemoveControl(e); m := g.ControlCount; outside := g.ContainsControl(e);\n"
        "  l.Parent := nil; k := g.ControlCount;\n"
        "end.");
    EXPECT_EQ(Var("n").AsInt(), 2);
    EXPECT_TRUE(Var("inside").AsBool());
    EXPECT_TRUE(Var("self").AsBool());
    EXPECT_EQ(Var("m").AsInt(), 1);
    EXPECT_FALSE(Var("outside").AsBool());
    EXPECT_EQ(Var("k").AsInt(), 0);
    auto& edit = Component<TScriptEdit>("E");
    // After RemoveControl the edit has neither a parent control nor a parent widget and is hidden,
    // yet it is still found by its name.
    EXPECT_EQ(edit.ParentControl(), nullptr);
    EXPECT_EQ(edit.Widget()->parentWidget(), nullptr);
    EXPECT_TRUE(edit.Widget()->isHidden()) << "a control without parent is not shown";
    // g's Parent getter returns an object reference whose id is the form's.
    EXPECT_EQ(Get(Component<TScriptGroupBox>("G"), "TCONTROL.PARENT").IntField(), FormId);

    // A freed control is no parent and no child any more.
    EXPECT_EQ(RunError("var g, e: TWinControl;\n"
                       "begin g := TGroupBox.Create(Form1); e := TEdit.Create(Form1);\n"
                       "  g.Free; e.Parent := g; end."),
              "Invalid object reference");
    // A freed child passed to InsertControl fails the same way as a freed parent assigned to
    // Parent.
    EXPECT_EQ(RunError("var g, e: TWinControl;\n"
                       "begin g := TGroupBox.Create(Form1); e := TEdit.Create(Form1);\n"
                       "  e.Free; g.InsertControl(e); end."),
              "Invalid object reference");
    // An owner given as an integer that no live object has is refused at creation.
    EXPECT_EQ(RunError("var e: TEdit;\nbegin e := TEdit.Create(12345678); end."), "Invalid object reference");
}

// The form's client area is 400 by 300 here. T1 takes rows 0..30, T2 rows 30..40 and B rows
// 280..300, leaving a band from 40 to 280, 240 high. L takes 50 on the left and R 60 on the right,
// so C gets x 50..340, 290 wide. The size 5 given to C is ignored, and T2, made after B, C and L,
// still sits directly below T1.
TEST_F(UiControls, AlignedControlsShareTheClientArea) {
    Run("var t1, t2, b, l, r, c: TButton;\n"
        "function Make(n: string; a, size: integer): TButton;\n"
        "var x: TButton;\n"
        "begin x := TButton.Create(Form1); x.Name := n; x.Parent := Form1; x.Width := size; x.Height := "
        "size;\n"
        "  x.Align := a; Result := x; end;\n"
        "begin\n"
        "  t1 := Make('T1', alTop, 30); b := Make('B', alBottom, 20); c := Make('C', alClient, 5);\n"
        "  l := Make('L', alLeft, 50); t2 := Make('T2', alTop, 10); r := Make('R', alRight, 60);\n"
        "end.");
    // QWidget::geometry is relative to the parent widget, here the form.
    auto geometry = [this](const char* name) { return Component<TScriptControl>(name).Widget()->geometry(); };
    // Top ones first in the order they were aligned, then bottom, left,
    // right, and the rest to the client-aligned one.
    EXPECT_EQ(geometry("T1"), QRect(0, 0, 400, 30));
    EXPECT_EQ(geometry("T2"), QRect(0, 30, 400, 10));
    EXPECT_EQ(geometry("B"), QRect(0, 280, 400, 20));
    EXPECT_EQ(geometry("L"), QRect(0, 40, 50, 240));
    EXPECT_EQ(geometry("R"), QRect(340, 40, 60, 240));
    EXPECT_EQ(geometry("C"), QRect(50, 40, 290, 240));

    // The parent grows: the layout follows.
    Form->Widget()->show();
    // At 500 by 400, B moves to y 380, and C grows to 500 - 50 - 60 = 390 wide and 380 - 40 = 340
    // high. The layout reruns on the resize with no script call.
    Form->Widget()->resize(500, 400);
    EXPECT_EQ(geometry("B"), QRect(0, 380, 500, 20));
    EXPECT_EQ(geometry("C"), QRect(50, 40, 390, 340));

    // A hidden top control leaves its place; a taller one takes more.
    Run("var x: TControl;\nbegin x := Form1.FindComponent('T1'); x.Visible := False; end.");
    // With T1 hidden, T2 moves to y 0, and C starts at y 10 with 380 - 10 = 370 rows.
    EXPECT_EQ(geometry("T2"), QRect(0, 0, 500, 10));
    EXPECT_EQ(geometry("C"), QRect(50, 10, 390, 370));
    Run("var x: TControl;\nbegin x := Form1.FindComponent('T2'); x.Height := 25; end.");
    // T2 at 25 high pushes C down to y 25, leaving it 380 - 25 = 355 high.
    EXPECT_EQ(geometry("C"), QRect(50, 25, 390, 355));
    // alNone: the control stays where it was and the others close up.
    Run("var x: TControl;\nbegin x := Form1.FindComponent('L'); x.Align := alNone; end.");
    // L keeps its last aligned rectangle. C, no longer placed beside it, spreads from x 0 up to R:
    // 500 - 60 = 440.
    EXPECT_EQ(geometry("L"), QRect(0, 25, 50, 355));
    EXPECT_EQ(geometry("C"), QRect(0, 25, 440, 355));
    // Freed, the right one gives its room to the client.
    Run("var x: TControl;\nbegin x := Form1.FindComponent('R'); x.Parent := nil; end.");
    // Taking R off the form with Parent := nil removes it from the layout, and C takes the whole
    // width.
    EXPECT_EQ(geometry("C"), QRect(0, 25, 500, 355));
}

// Buttons reach handlers as 0 for left, 1 for right and 2 for middle. From these numbers Shift is
// 1, Ctrl 4, Left 8, Right 16 and Double 64, so a left double press gives 8 + 64 = 72 and a right
// press with Shift gives 1 + 16 = 17. A release reports its button but leaves it out of Shift. The
// click handler prints only when Sender is the edit itself.
TEST_F(UiControls, MouseEventsPassButtonShiftAndPosition) {
    Run("var e: TEdit;\n"
        "procedure TForm1.EDown(Sender: TObject; Button, Shift, X, Y: integer);\n"
        "begin Print('down ', IntToStr(Button), ' ', IntToStr(Shift), ' ', IntToStr(X), ',', IntToStr(Y)); "
        "end;\n"
        "procedure TForm1.EUp(Sender: TObject; Button, Shift, X, Y: integer);\n"
        "begin Print('up ', IntToStr(Button), ' ', IntToStr(Shift), ' ', IntToStr(X), ',', IntToStr(Y)); "
        "end;\n"
        "procedure TForm1.EClick(Sender: TObject);\n"
        "begin if Sender = e then Print('click'); end;\n"
        "procedure TForm1.EDouble(Sender: TObject);\n"
        "begin Print('double'); end;\n"
        "procedure TForm1.EMove(Sender: TObject; Shift, X, Y: integer);\n"
        "begin Print('move ', IntToStr(Shift), ' ', IntToStr(X), ',', IntToStr(Y)); end;\n"
        "begin e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1; end.");
    auto& edit = Component<TScriptEdit>("E");
    Bind(edit, "OnMouseDown", "EDown");
    Bind(edit, "OnMouseUp", "EUp");
    Bind(edit, "OnClick", "EClick");
    Bind(edit, "OnDblClick", "EDouble");
    Bind(edit, "OnMouseMove", "EMove");
    QWidget* w = edit.Widget();
    Mouse(w, QEvent::MouseButtonPress, Qt::RightButton, {4, 5}, Qt::ShiftModifier);
    Mouse(w, QEvent::MouseButtonRelease, Qt::RightButton, {4, 5}, Qt::ShiftModifier);
    Mouse(w, QEvent::MouseButtonPress, Qt::MiddleButton, {6, 7}, Qt::ControlModifier | Qt::AltModifier);
    // Click gives a press and a release with no modifiers, hence down, up and click in that order.
    Click(w, {9, 3});
    // The double-click event gives a further down carrying ssDouble, then the OnDblClick handler,
    // with no up after it.
    Mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, {9, 3});
    Mouse(w, QEvent::MouseMove, Qt::NoButton, {11, 12}, Qt::ShiftModifier);
    const std::vector<std::string> expected{
        "down 1 17 4,5", // right, ssShift | ssRight
        "up 1 1 4,5",    // the button is up: ssShift only
        "down 2 38 6,7", // middle, ssAlt | ssCtrl | ssMiddle
        "down 0 8 9,3",  "up 0 0 9,3",   "click",
        "down 0 72 9,3", // ssLeft | ssDouble
        "double",        "move 1 11,12",
    };
    // Printed collects every Print of the script in order, so the sequence is checked as well as
    // the values.
    EXPECT_EQ(Printed, expected);
}

// Key codes are virtual keys: 'a' and Shift+'A' both arrive as 65 and Return as 13, with Shift 1
// for Shift and 4 for Ctrl. Setting Key to 0 in OnKeyDown drops the key before it is typed.
// Changing Key in OnKeyPress types the new character instead. The edit ends as AZ: Return adds
// nothing, x is swallowed, a becomes Z and Ctrl+B types nothing.
TEST_F(UiControls, KeyHandlersSeeVirtualKeysAndMaySwallowOrReplaceThem) {
    Run("var e: TEdit;\n"
        "procedure TForm1.EKeyDown(Sender: TObject; var Key: integer; Shift: integer);\n"
        "begin Print('key ', IntToStr(Key), ' ', IntToStr(Shift)); if Key = 88 then Key := 0; end;\n"
        "procedure TForm1.EKeyPress(Sender: TObject; var Key: string);\n"
        "begin if Key = 'a' then Key := 'Z'; end;\n"
        "begin e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1; end.");
    auto& edit = Component<TScriptEdit>("E");
    Bind(edit, "OnKeyDown", "EKeyDown");
    Bind(edit, "OnKeyPress", "EKeyPress");
    QWidget* w = edit.Widget();
    Key(w, Qt::Key_Return, QStringLiteral("\r"));
    Key(w, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    Key(w, Qt::Key_X, QStringLiteral("x")); // swallowed by OnKeyDown
    Key(w, Qt::Key_A, QStringLiteral("a")); // typed as Z
    Key(w, Qt::Key_B, QStringLiteral("b"), Qt::ControlModifier);
    EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), QStringLiteral("AZ"));
    // ASSERT keeps the indexing below inside Printed. More than five lines may be printed without
    // failing.
    ASSERT_GE(Printed.size(), 5u);
    EXPECT_EQ(Printed[0], "key 13 0");
    EXPECT_EQ(Printed[1], "key 65 1");
    EXPECT_EQ(Printed[2], "key 88 0");
    EXPECT_EQ(Printed[3], "key 65 0");
    EXPECT_EQ(Printed[4], "key 66 4");
}

// Each $0102 message types one character, and 8 erases the one before the caret. $0100 with 36
// moves the caret home, so 65 lands in front. n is 3, the length of the three-character text, and
// a message the control does not handle returns 0.
TEST_F(UiControls, PerformSendsTheMessagesScriptsCanGive) {
    Run("var e: TEdit; n, other: integer;\n"
        "begin e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1;\n"
        "  e.Perform($0102, 104, 0); e.Perform($0102, 105, 0); e.Perform($0102, 8, 0); e.Perform($0102, 252, "
        "0);\n"
        "  e.Perform($0100, 36, 0); e.Perform($0102, 65, 0);\n"
        "  n := e.Perform($000E, 0, 0); other := e.Perform($1234, 1, 2);\n"
        "end.");
    EXPECT_EQ(Component<TScriptEdit>("E").Caption(), "Ah\xFC"); // Home, then 'A' before "hü"
    EXPECT_EQ(Var("n").AsInt(), 3);
    EXPECT_EQ(Var("other").AsInt(), 0);

    // WM_CLOSE closes a form.
    Form->Widget()->show();
    // Called straight through TCONTROL.PERFORM with FormId as receiver and three integer
    // arguments.
    CallNative("TCONTROL.PERFORM", {Int(0x0010), Int(0), Int(0)}, FormId);
    EXPECT_FALSE(Form->Widget()->isVisible());
}

// Freeing a control drops it from the object table at once. Its widget is only hidden, and its
// deletion waits until FlushDeletes; the QPointer shows when the widget is really gone. A later
// call with the stale id raises Invalid object reference.
TEST_F(UiControls, FreedControlsTakeTheirWidgetsAlong) {
    Run("var e: TEdit; l: TLabel;\n"
        "begin e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1;\n"
        "  l := TLabel.Create(nil); l.Parent := Form1; end.");
    const std::int32_t id = Component<TScriptEdit>("E").ScriptId();
    // l has no owner, so only its widget parent ties it to the form. The second half checks that
    // deleting the form's window frees it too.
    const std::int32_t label = Var("l").IntField();
    QPointer<QWidget> widget = Component<TScriptEdit>("E").Widget();
    Run("var e: TEdit;\nbegin e := Form1.FindComponent('E'); e.Free; end.");
    EXPECT_EQ(TScriptObjectTable::Instance().Find(id), nullptr);
    // The widget still exists at this point but is no longer visible within the form.
    EXPECT_TRUE(widget && !widget->isVisibleTo(Form->Widget()));
    FlushDeletes();
    EXPECT_FALSE(widget);
    EXPECT_EQ(ErrorOf([&] { CallNative("TCONTROL.LEFT", {}, id); }), "Invalid object reference");

    // A control whose widget goes (its parent's window is deleted) goes too,
    // also without owner.
    ASSERT_NE(TScriptObjectTable::Instance().Find(label), nullptr);
    // Freeing the form deletes its window, and after the deferred deletions the ownerless label's
    // script object must be gone with it.
    ScriptRtl::Free(FormId);
    FlushDeletes();
    EXPECT_EQ(TScriptObjectTable::Instance().Find(label), nullptr);
}

// Each handler frees its own Sender while the event that called it is still running. Afterwards
// the object must be gone from the table and from the form's components, and after FlushDeletes
// its widget too. E4's OnChange fires from typing, so Gone runs inside the key event.
TEST_F(UiControls, AControlFreedByItsOwnHandlerDoesNotCrash) {
    Run("var i: integer; e: TEdit; b: TButton;\n"
        "procedure TForm1.Gone(Sender: TObject); begin Print('gone'); Sender.Free; end;\n"
        "procedure TForm1.GoneDown(Sender: TObject; Button, Shift, X, Y: integer); begin Sender.Free; end;\n"
        "procedure TForm1.GoneKey(Sender: TObject; var Key: integer; Shift: integer); begin Sender.Free; "
        "end;\n"
        "begin for i := 1 to 4 do begin\n"
        "    e := TEdit.Create(Form1); e.Name := 'E' + IntToStr(i); e.Parent := Form1; end;\n"
        "  b := TButton.Create(Form1); b.Name := 'B'; b.Parent := Form1; end.");
    // Act delivers the input that fires Event on the widget.
    struct TCase {
        const char* Name;
        const char* Event;
        const char* Handler;
        std::function<void(QWidget*)> Act;
    } const cases[] = {
        {"E1", "OnClick", "Gone",
         [](QWidget* w) {
             Click(w, {3, 3});
         }},
        {"E2", "OnMouseDown", "GoneDown",
         [](QWidget* w) {
             Click(w, {3, 3});
         }},
        {"E3", "OnKeyDown", "GoneKey", [](QWidget* w) { Key(w, Qt::Key_A, QStringLiteral("a")); }},
        {"E4", "OnChange", "Gone", [](QWidget* w) { Key(w, Qt::Key_A, QStringLiteral("a")); }},
        {"B", "OnClick", "Gone",
         [](QWidget* w) {
             Click(w, {3, 3});
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Event);
        auto& control = Component<TScriptControl>(c.Name);
        const std::int32_t id = control.ScriptId();
        // A QPointer lets the test check for deletion without touching a destroyed widget.
        QPointer<QWidget> widget = control.Widget();
        Bind(control, c.Event, c.Handler);
        // The QPointer converts to the raw widget pointer, which is still valid at this point.
        c.Act(widget);
        EXPECT_EQ(TScriptObjectTable::Instance().Find(id), nullptr);
        EXPECT_EQ(Form->FindComponent(c.Name), nullptr);
        // Deleting the widget is left to FlushDeletes, after which the QPointer must be null.
        FlushDeletes();
        EXPECT_FALSE(widget);
    }
}

// CanFocus needs a shown, enabled control. With the form hidden, e cannot take focus. Once the
// form is visible and active, e can and the disabled f cannot, and SetFocus on e makes Focused
// true. SetFocus on f then raises the same error seen in OutOfRangeValuesAreRefused.
TEST_F(UiControls, FocusNeedsAShownEnabledControl) {
    Run("var e, f: TEdit; l: TLabel;\n"
        "begin e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1;\n"
        "  f := TEdit.Create(Form1); f.Name := 'F'; f.Parent := Form1; f.Enabled := False; end.");
    EXPECT_EQ(Get(Component<TScriptEdit>("E"), "TWINCONTROL.CANFOCUS").AsBool(), false)
        << "the form is hidden";
    Form->SetVisible(true);
    Form->Widget()->activateWindow();
    // Handles the pending show and activation events before the script asks about focus.
    QCoreApplication::processEvents();
    Run("var e, f: TEdit; can, cannot, has: boolean;\n"
        "begin e := Form1.FindComponent('E'); f := Form1.FindComponent('F');\n"
        "  can := e.CanFocus; cannot := f.CanFocus; e.SetFocus; has := e.Focused; end.");
    EXPECT_TRUE(Var("can").AsBool());
    EXPECT_FALSE(Var("cannot").AsBool());
    EXPECT_TRUE(Var("has").AsBool());
    EXPECT_TRUE(Get(Component<TScriptEdit>("E"), "TWINCONTROL.SHOWING").AsBool());
    EXPECT_EQ(RunError("var f: TEdit;\nbegin f := Form1.FindComponent('F'); f.SetFocus; end."),
              "Cannot focus a disabled or invisible window");
}

// ScaleBy(3, 2) multiplies by 3/2. G's size of 200 by 100 becomes 300 by 150 at the same place
// (10, 10). Its child E has position and size scaled, from (20, 30, 80, 20) to (30, 45, 120, 30),
// and its font grows from 10 to 15. ScrollBy(-5, 7) then moves E from (30, 45) to (25, 52).
TEST_F(UiControls, ScaleByAndScrollByMoveTheChildren) {
    Run("var g: TGroupBox; e: TButton;\n"
        "begin g := TGroupBox.Create(Form1); g.Name := 'G'; g.Parent := Form1; g.SetBounds(10, 10, 200, "
        "100);\n"
        "  e := TButton.Create(Form1); e.Name := 'E'; e.Parent := g; e.SetBounds(20, 30, 80, 20);\n"
        "  e.Font := 'Arial,10';\n"
        "  g.ScaleBy(3, 2);\n"
        "end.");
    EXPECT_EQ(Component<TScriptControl>("G").Widget()->geometry(), QRect(10, 10, 300, 150));
    EXPECT_EQ(Component<TScriptControl>("E").Widget()->geometry(), QRect(30, 45, 120, 30));
    EXPECT_EQ(Component<TScriptControl>("E").Widget()->font().pointSize(), 15);
    Run("var g: TGroupBox;\nbegin g := Form1.FindComponent('G'); g.ScrollBy(-5, 7); end.");
    EXPECT_EQ(Component<TScriptControl>("E").Widget()->pos(), QPoint(25, 52));
}

// Setting Color clears ParentColor, so before is False. Setting ParentColor and ParentFont back to
// True drops the navy background and the italic 20-point font, and the edit takes the form's font
// again.
TEST_F(UiControls, ParentColorAndParentFontTakeTheParentsAgain) {
    Run("var e: TEdit; before, after: boolean;\n"
        "begin e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1;\n"
        "  e.Color := clNavy; e.Font := 'Arial,20,Italic'; before := e.ParentColor;\n"
        "  e.ParentColor := True; e.ParentFont := True; after := e.ParentColor; end.");
    EXPECT_FALSE(Var("before").AsBool());
    EXPECT_TRUE(Var("after").AsBool());
    QWidget* w = Component<TScriptControl>("E").Widget();
    EXPECT_NE(w->palette().color(w->backgroundRole()), QColor(0, 0, 128));
    EXPECT_EQ(w->font(), Form->Widget()->font());
    EXPECT_TRUE(Get(Component<TScriptControl>("E"), "TWINCONTROL.PARENTFONT").AsBool());
}
