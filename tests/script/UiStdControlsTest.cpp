// The standard controls table: each control's members act on its widget,
// the lists of list boxes, combo boxes and memos are the widgets' own, the
// events come from the widgets' signals (and stop where a handler would
// start itself again), buttons give their form a modal result and take the
// form's Return and Escape, and every control takes its answers.
#include "UiScriptFixture.h"

#include "script/ui/StdControlsButtons.h"
#include "script/ui/StdControlsEdits.h"
#include "script/ui/StdControlsLists.h"
#include "script/ui/StdControlsStatic.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

#include <functional>

namespace {

// Every entry of the table: methods (no mark), properties, read-only and
// indexed ones.
enum TStdEntryKind { seMethod, seProp, seReadOnly, seIndexed };
// Each row names a native as class and member, and its kind decides which companion natives must
// exist: only seProp rows have a "_SET" setter, only seIndexed rows have a "_VET" native, and
// seMethod and seReadOnly rows have neither. The table's 76 rows and the 21 constants below add up
// to the 97 entries that the table test counts.
const std::pair<const char*, TStdEntryKind> kStdControlMembers[] = {
    {"TGROUPBOX.CREATE", seMethod},
    {"TCUSTOMLABEL.CREATE", seMethod},
    {"TLABEL.CREATE", seMethod},
    {"TLABEL.ALIGNMENT", seProp},
    {"TLABEL.AUTOSIZE", seProp},
    {"TLABEL.FOCUSCONTROL", seProp},
    {"TLABEL.TRANSPARENT", seProp},
    {"TLABEL.WORDWRAP", seProp},
    {"TCUSTOMEDIT.CLEAR", seMethod},
    {"TCUSTOMEDIT.CLEARSELECTION", seMethod},
    {"TCUSTOMEDIT.COPYTOCLIPBOARD", seMethod},
    {"TCUSTOMEDIT.CUTTOCLIPBOARD", seMethod},
    {"TCUSTOMEDIT.PASTEFROMCLIPBOARD", seMethod},
    {"TCUSTOMEDIT.SELECTALL", seMethod},
    {"TCUSTOMEDIT.MODIFIED", seProp},
    {"TCUSTOMEDIT.SELLENGTH", seProp},
    {"TCUSTOMEDIT.SELSTART", seProp},
    {"TCUSTOMEDIT.SELTEXT", seProp},
    {"TCUSTOMEDIT.READONLY", seProp},
    {"TEDIT.CREATE", seMethod},
    {"TEDIT.AUTOSELECT", seProp},
    {"TEDIT.AUTOSIZE", seProp},
    {"TEDIT.CHARCASE", seProp},
    {"TEDIT.MAXLENGTH", seProp},
    {"TEDIT.PASSWORDCHAR", seProp},
    {"TEDIT.HIDESELECTION", seProp},
    {"TEDIT.BORDERSTYLE", seProp},
    {"TCUSTOMMEMO.LINES", seReadOnly},
    {"TCUSTOMMEMO.ALIGNMENT", seProp},
    {"TMEMO.CREATE", seMethod},
    {"TMEMO.SCROLLBARS", seProp},
    {"TMEMO.WANTRETURNS", seProp},
    {"TMEMO.WANTTABS", seProp},
    {"TMEMO.WORDWRAP", seProp},
    {"TCUSTOMCOMBOBOX.CLEAR", seMethod},
    {"TCUSTOMCOMBOBOX.ITEMINDEX", seProp},
    {"TCUSTOMCOMBOBOX.DROPPEDDOWN", seProp},
    {"TCUSTOMCOMBOBOX.SELLENGTH", seProp},
    {"TCUSTOMCOMBOBOX.SELSTART", seProp},
    {"TCUSTOMCOMBOBOX.SELTEXT", seProp},
    {"TCUSTOMCOMBOBOX.ITEMS", seReadOnly},
    {"TCOMBOBOX.CREATE", seMethod},
    {"TCOMBOBOX.STYLE", seProp},
    {"TCOMBOBOX.SORTED", seProp},
    {"TCOMBOBOX.DROPDOWNCOUNT", seProp},
    {"TBUTTON.CREATE", seMethod},
    {"TBUTTON.CLICK", seMethod},
    {"TBUTTON.CANCEL", seProp},
    {"TBUTTON.DEFAULT", seProp},
    {"TBUTTON.MODALRESULT", seProp},
    {"TCHECKBOX.CREATE", seMethod},
    {"TCHECKBOX.CHECKED", seProp},
    {"TCHECKBOX.STATE", seProp},
    {"TCHECKBOX.ALLOWGRAYED", seProp},
    {"TRADIOBUTTON.CREATE", seMethod},
    {"TRADIOBUTTON.CHECKED", seProp},
    {"TCUSTOMLISTBOX.CLEAR", seMethod},
    {"TCUSTOMLISTBOX.ITEMATPOS", seMethod},
    {"TCUSTOMLISTBOX.ITEMS", seReadOnly},
    {"TCUSTOMLISTBOX.ITEMINDEX", seProp},
    {"TCUSTOMLISTBOX.SELECTED", seIndexed},
    {"TLISTBOX.CREATE", seMethod},
    {"TLISTBOX.COLUMNS", seProp},
    {"TLISTBOX.EXTENDEDSELECT", seProp},
    {"TLISTBOX.ITEMHEIGHT", seProp},
    {"TLISTBOX.MULTISELECT", seProp},
    {"TLISTBOX.SORTED", seProp},
    {"TLISTBOX.STYLE", seProp},
    {"TLISTBOX.SELCOUNT", seReadOnly},
    {"TSCROLLBAR.CREATE", seMethod},
    {"TSCROLLBAR.KIND", seProp},
    {"TSCROLLBAR.LARGECHANGE", seProp},
    {"TSCROLLBAR.MAX", seProp},
    {"TSCROLLBAR.MIN", seProp},
    {"TSCROLLBAR.POSITION", seProp},
    {"TSCROLLBAR.SMALLCHANGE", seProp},
};

// The values start again at 0 for each enumeration, so the same number means different things by
// family: 2 is taCenter for Alignment, ssVertical for ScrollBars and cbGrayed for State. The
// scripts below use both the names and bare numbers such as c.BorderStyle := 0 or s.Kind := 1.
const std::pair<const char*, std::int32_t> kStdControlConstants[] = {
    {"taLeftJustify", 0},  {"taRightJustify", 1},   {"taCenter", 2},
    {"ecNormal", 0},       {"ecUpperCase", 1},      {"ecLowerCase", 2},
    {"ssNone", 0},         {"ssHorizontal", 1},     {"ssVertical", 2},
    {"ssBoth", 3},         {"csDropDown", 0},       {"csSimple", 1},
    {"csDropDownList", 2}, {"csOwnerDrawFixed", 3}, {"csOwnerDrawVariable", 4},
    {"cbUnchecked", 0},    {"cbChecked", 1},        {"cbGrayed", 2},
    {"lbStandard", 0},     {"lbOwnerDrawFixed", 1}, {"lbOwnerDrawVariable", 2}};

// A member's value, with the widget check of a table row.
struct TStdPropertyCase {
    // The script text run after c is created, named C and parented to Form1. It may be empty,
    // which checks a default value.
    const char* Statements;
    // The native getter read back after the program, such as "TEDIT.MAXLENGTH". The member can
    // belong to an ancestor class, such as "TWINCONTROL.TEXT".
    const char* Member;
    // The getter's result as AsString gives it. Booleans read as "True" or "False", enumerations
    // as their numbers, so ecUpperCase reads as "1".
    const char* Expected;
    // Checks the Qt widget directly, so the setting must have reached the widget and not only the
    // script's view of it. Some rows return true without looking, where the widget has nothing to
    // show.
    std::function<bool(QWidget&)> Shows;
};

// Adds a per-row property runner, a getter shortcut and a way to show the form to the shared
// fixture. Every TEST_F here gets a fresh Form1 and fresh script state.
class UiStdControls : public TUiScriptFixture {
protected:
    // Runs the statements on a new control of the class named C (its
    // variable c) and checks each row.
    void CheckProperties(const std::string& cls, const std::vector<TStdPropertyCase>& cases) {
        // Each row runs as a program of its own on a new control, so one row's settings never leak
        // into the next. The clipboard is shared, though, and the memo rows rely on that.
        for (const TStdPropertyCase& c : cases) {
            SCOPED_TRACE(cls + ": " + c.Statements);
            // For "TEdit" and the row "c.Text := 'Hallo';" the program becomes: var c: TEdit;
            // begin c := TEdit.Create(Form1); c.Name := 'C'; c.Parent := Form1; followed by the
            // row's statements and end. Naming it C lets the test find it on the form afterwards.
            Run("var c: " + cls + ";\nbegin c := " + cls +
                ".Create(Form1); c.Name := 'C'; c.Parent := Form1;\n" + c.Statements + "\nend.");
            // Looked up by name on the form, not through the program's variable. This also
            // confirms that Create(Form1) made the form its owner.
            auto& control = Component<TScriptControl>("C");
            EXPECT_EQ(Get(control, c.Member).AsString(), c.Expected);
            EXPECT_TRUE(c.Shows(*control.Widget()));
            // The control is freed before the next row, so the next row's new control is the only
            // component named C when FindComponent looks it up.
            ScriptRtl::Free(control.ScriptId());
        }
    }
    // Calls the member's getter with no arguments on the object's script id and returns only its
    // result value. This reads a property the way a script would, without running a program.
    static TScriptValue Get(const TScriptObject& object, const std::string& member) {
        return CallNative(member, {}, object.ScriptId()).Result;
    }
    // Makes the form visible and active, then handles pending events, so the shown window is in
    // place before the test sends keys or clicks or asks for item rectangles. The tests that use
    // the default button, focus or visualItemRect call this first.
    void ShowForm() {
        Form->SetVisible(true);
        Form->Widget()->activateWindow();
        QCoreApplication::processEvents();
    }
};

// Unchecked static_cast: the caller must know which Qt class the control's widget is, such as
// QLineEdit for TEdit or QPlainTextEdit for TMemo.
template <typename W> W& As(QWidget& widget) {
    return static_cast<W&>(widget);
}

} // namespace

// Needs no fixture: it checks only the runtime's registry of natives, constants and class parents.
TEST(UiStdControlsTable, RegistersNinetySevenEntries) {
    TScriptRuntime& rt = TScriptRuntime::Instance();
    std::size_t entries = 0;
    for (const auto& [name, kind] : kStdControlMembers) {
        SCOPED_TRACE(name);
        // ASSERT rather than EXPECT, because the CREATE check below dereferences the found index.
        ASSERT_TRUE(rt.FindNative(name).has_value());
        // For seMethod, seReadOnly and seIndexed the setter must be absent, so a script cannot
        // assign to a method, to Lines or Items, or to Selected without an index.
        EXPECT_EQ(rt.FindNative(std::string(name) + "_SET").has_value(), kind == seProp);
        EXPECT_EQ(rt.FindNative(std::string(name) + "_VET").has_value(), kind == seIndexed);
        // Every constructor takes exactly one parameter, the owner, which the scripts pass as
        // Form1 or nil.
        if (std::string_view(name).ends_with(".CREATE")) {
            EXPECT_EQ(rt.Native(*rt.FindNative(name)).ParamCount(), 1);
        }
        ++entries;
    }
    for (const auto& [name, value] : kStdControlConstants) {
        SCOPED_TRACE(name);
        const auto index = rt.FindConst(name);
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(rt.Const(*index).AsInt(), value);
        ++entries;
    }
    // 76 member rows plus 21 constants give 97. A row added to either table without updating this
    // number fails here.
    EXPECT_EQ(entries, 97u);
    // Each class's direct parent, which lets members registered on an ancestor, such as
    // TCUSTOMEDIT.SELTEXT or TWINCONTROL.TEXT, apply to TEdit and TMemo.
    const std::pair<const char*, const char*> parents[] = {
        {"TGROUPBOX", "TWINCONTROL"},      {"TCUSTOMLABEL", "TCONTROL"},
        {"TLABEL", "TCUSTOMLABEL"},        {"TCUSTOMEDIT", "TWINCONTROL"},
        {"TEDIT", "TCUSTOMEDIT"},          {"TCUSTOMMEMO", "TCUSTOMEDIT"},
        {"TMEMO", "TCUSTOMMEMO"},          {"TCUSTOMCOMBOBOX", "TWINCONTROL"},
        {"TCOMBOBOX", "TCUSTOMCOMBOBOX"},  {"TBUTTON", "TWINCONTROL"},
        {"TCHECKBOX", "TWINCONTROL"},      {"TRADIOBUTTON", "TWINCONTROL"},
        {"TCUSTOMLISTBOX", "TWINCONTROL"}, {"TLISTBOX", "TCUSTOMLISTBOX"},
        {"TSCROLLBAR", "TWINCONTROL"}};
    for (const auto& [cls, parent] : parents)
        EXPECT_EQ(rt.ParentClass(cls), parent) << cls;
}

// Each row checks both the value the script reads back and the QLineEdit underneath.
TEST_F(UiStdControls, EditPropertiesReachTheLineEdit) {
    // Builds a check that the line edit holds exactly the given Latin-1 text.
    auto text = [](const char* expected) {
        return [expected](QWidget& w) { return As<QLineEdit>(w).text() == QString::fromLatin1(expected); };
    };
    // The row order of the statements matters: CharCase set before Text upper-cases the new text,
    // and CharCase set after Text converts the existing "AbC" to "abc". An empty PasswordChar and
    // #0 both turn the echo mode back to Normal and read back as "". With "abcdef", SelLength 30
    // from SelStart 2 is clamped to the 4 characters left, "cdef", and SelStart 99 is clamped to
    // the length 6. SelText 'X' over "cde" gives "abXf". Text set by a script leaves Modified
    // False.
    CheckProperties(
        "TEdit",
        {
            {"c.Text := 'Hallo';", "TWINCONTROL.TEXT", "Hallo", text("Hallo")},
            {"c.Caption := 'Zwei';", "TCONTROL.CAPTION", "Zwei", text("Zwei")},
            {"c.MaxLength := 5; c.Text := 'abcdefgh';", "TEDIT.MAXLENGTH", "5",
             [](QWidget& w) {
                 // MaxLength 5 cuts text assigned later, so 'abcdefgh' ends as "abcde". The next
                 // row shows that MaxLength 0 reads back as 0 but gives the widget 32767,
                 // QLineEdit's default maximum. With AutoSize off, Height 50 holds under a
                 // 20-point font. With AutoSize on, the height follows the widget's size hint and
                 // not the 50 asked for.
                 return As<QLineEdit>(w).maxLength() == 5 && As<QLineEdit>(w).text() == "abcde";
             }},
            {"c.MaxLength := 5; c.MaxLength := 0;", "TEDIT.MAXLENGTH", "0",
             [](QWidget& w) { return As<QLineEdit>(w).maxLength() == 32767; }},
            {"c.CharCase := ecUpperCase; c.Text := 'abc';", "TEDIT.CHARCASE", "1", text("ABC")},
            {"c.Text := 'AbC'; c.CharCase := ecLowerCase;", "TWINCONTROL.TEXT", "abc", text("abc")},
            {"c.PasswordChar := '*';", "TEDIT.PASSWORDCHAR", "*",
             [](QWidget& w) { return As<QLineEdit>(w).echoMode() == QLineEdit::Password; }},
            {"c.PasswordChar := '*'; c.PasswordChar := '';", "TEDIT.PASSWORDCHAR", "",
             [](QWidget& w) { return As<QLineEdit>(w).echoMode() == QLineEdit::Normal; }},
            {"c.PasswordChar := '*'; c.PasswordChar := #0;", "TEDIT.PASSWORDCHAR", "",
             [](QWidget& w) { return As<QLineEdit>(w).echoMode() == QLineEdit::Normal; }},
            {"c.ReadOnly := True;", "TCUSTOMEDIT.READONLY", "True",
             [](QWidget& w) { return As<QLineEdit>(w).isReadOnly(); }},
            {"c.BorderStyle := 0;", "TEDIT.BORDERSTYLE", "0",
             [](QWidget& w) { return !As<QLineEdit>(w).hasFrame(); }},
            {"c.AutoSelect := False;", "TEDIT.AUTOSELECT", "False", [](QWidget&) { return true; }},
            {"c.HideSelection := False;", "TEDIT.HIDESELECTION", "False", [](QWidget&) { return true; }},
            {"c.AutoSize := False; c.Height := 50; c.Font := 'Arial,20';", "TEDIT.AUTOSIZE", "False",
             [](QWidget& w) { return w.height() == 50; }},
            {"c.Height := 50; c.Font := 'Arial,8';", "TEDIT.AUTOSIZE", "True",
             [](QWidget& w) { return w.height() == w.sizeHint().height(); }},
            {"c.Text := 'abcdef'; c.SelStart := 2; c.SelLength := 3;", "TCUSTOMEDIT.SELTEXT", "cde",
             [](QWidget& w) { return As<QLineEdit>(w).selectionStart() == 2; }},
            {"c.Text := 'abcdef'; c.SelStart := 2; c.SelLength := 30;", "TCUSTOMEDIT.SELLENGTH", "4",
             [](QWidget& w) { return As<QLineEdit>(w).selectedText() == "cdef"; }},
            {"c.Text := 'abcdef'; c.SelStart := 2; c.SelLength := 3; c.SelText := 'X';", "TWINCONTROL.TEXT",
             "abXf", text("abXf")},
            {"c.Text := 'abcdef'; c.SelStart := 99;", "TCUSTOMEDIT.SELSTART", "6",
             [](QWidget& w) { return As<QLineEdit>(w).cursorPosition() == 6; }},
            {"c.Text := 'abcdef'; c.SelectAll; c.ClearSelection;", "TWINCONTROL.TEXT", "", text("")},
            {"c.Text := 'abc'; c.Clear;", "TWINCONTROL.TEXT", "", text("")},
            {"c.Text := 'abc';", "TCUSTOMEDIT.MODIFIED", "False",
             [](QWidget& w) { return !As<QLineEdit>(w).isModified(); }},
            {"c.Modified := True;", "TCUSTOMEDIT.MODIFIED", "True",
             [](QWidget& w) { return As<QLineEdit>(w).isModified(); }},
        });
}

// Goes through the application's real clipboard, so it also checks that the widgets' cut, copy and
// paste reach QGuiApplication::clipboard().
TEST_F(UiStdControls, EditsCutCopyAndPasteThroughTheClipboard) {
    Run("var e: TEdit; after: string;\n"
        "begin e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1;\n"
        "  e.Text := 'abcdef'; e.SelStart := 1; e.SelLength := 2; e.CutToClipboard; after := e.Text;\n"
        "  e.SelStart := 4; e.PasteFromClipboard;\n"
        "end.");
    // Cutting 2 characters from offset 1 of "abcdef" removes "bc", leaving "adef".
    EXPECT_EQ(Var("after").AsString(), "adef");
    // SelStart 4 is the end of "adef", so pasting "bc" there gives "adefbc".
    EXPECT_EQ(Component<TScriptEdit>("E").Caption(), "adefbc");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
    // A second program, which finds E by name because the first program's variable e belongs to
    // that program. SelectAll and CopyToClipboard copy the whole text and leave it in the edit.
    Run("var e: TEdit;\nbegin e := Form1.FindComponent('E'); e.SelectAll; e.CopyToClipboard; end.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("adefbc"));
}

// Covers three sources of text change: a script assignment, a typed key, and an assignment of the
// same text, which must not count.
TEST_F(UiStdControls, OnChangeFiresForScriptsAndUsersButNeverRestartsItself) {
    Run("var e: TEdit; n: integer;\n"
        "procedure TForm1.EChange(Sender: TObject);\n"
        "begin n := n + 1; e.Text := e.Text + '!'; end;\n"
        "begin n := 0; e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1;\n"
        "  UiTestBind(e, 'OnChange', 'EChange');\n"
        "  e.Text := 'a';\n"
        "end.");
    // The handler appends '!' from inside its own OnChange, and that inner change does not fire
    // the handler again. So e.Text := 'a' runs it once and leaves "a!".
    EXPECT_EQ(Var("n").AsInt(), 1);
    auto& edit = Component<TScriptEdit>("E");
    EXPECT_EQ(edit.Caption(), "a!");
    // A typed "b" makes "a!b", which fires OnChange once. The handler appends '!' again, giving
    // "a!b!" and a count of 2.
    Key(edit.Widget(), Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(Var("n").AsInt(), 2);
    EXPECT_EQ(edit.Caption(), "a!b!");
    // Setting the text it has changes nothing.
    CallNative("TWINCONTROL.TEXT_SET", {Str("a!b!")}, edit.ScriptId());
    // The text set equals the current text, so no change is reported and the count stays 2.
    EXPECT_EQ(Var("n").AsInt(), 2);
}

// The handler's error must surface at the script statement that changed the text, e.Text := 'x'.
// Execution stops there: nothing after it runs, neither in the handler nor in the main program.
TEST_F(UiStdControls, AnErrorOfAHandlerComesOutOfTheStatementThatStartedIt) {
    EXPECT_EQ(
        RunError("var e: TEdit; m: TMemo; reached: boolean;\n"
                 "procedure TForm1.Bad(Sender: TObject);\n"
                 "begin e.Width := -1; reached := True; end;\n"
                 "begin e := TEdit.Create(Form1); e.Parent := Form1; UiTestBind(e, 'OnChange', 'Bad');\n"
                 "  e.Text := 'x'; Print('not here'); end."),
        "Invalid property value");
    // reached comes after the failing assignment in the handler, so it stays at its default False.
    EXPECT_FALSE(Var("reached").AsBool());
    // The Print after e.Text := 'x' is never reached, so nothing is printed.
    EXPECT_TRUE(Printed.empty());
    // Nested: the inner member call fails inside the outer one's handler.
    EXPECT_EQ(RunError("var a, b: TEdit; after: boolean;\n"
                       "procedure TForm1.AChange(Sender: TObject);\n"
                       "begin b.Text := 'y'; after := True; end;\n"
                       "procedure TForm1.BChange(Sender: TObject);\n"
                       "begin b.MaxLength := -3; end;\n"
                       "begin a := TEdit.Create(Form1); b := TEdit.Create(Form1);\n"
                       "  UiTestBind(a, 'OnChange', 'AChange'); UiTestBind(b, 'OnChange', 'BChange');\n"
                       "  a.Text := 'x'; end."),
              "Invalid property value");
    // a.Text fires AChange, whose b.Text fires BChange, where MaxLength -3 fails. The error passes
    // out through both handlers, so AChange's after := True never runs.
    EXPECT_FALSE(Var("after").AsBool());
}

// Lines is the memo's own text seen as a list: editing through s changes the widget, and setting
// m.Text changes s.Count.
TEST_F(UiStdControls, MemoLinesAreTheMemosText) {
    Run("var m: TMemo; s: TStrings; n1, n2: integer; t, lt, first: string;\n"
        "begin m := TMemo.Create(Form1); m.Name := 'M'; m.Parent := Form1; s := m.Lines;\n"
        "  s.Add('eins'); s.Add('zwei'); s.Insert(1, 'x'); s.Delete(0); s.Strings[0] := 'X';\n"
        "  n1 := s.Count; t := m.Text; lt := s.Text; first := s.Strings[0];\n"
        "  m.Text := 'a'#13#10'b'; n2 := s.Count; s.Add('c'); s.Delete(1);\n"
        "end.");
    // Add eins and zwei, Insert x at 1, Delete 0 and set item 0 to 'X', which leaves [X, zwei],
    // two lines.
    EXPECT_EQ(Var("n1").AsInt(), 2);
    // The memo's Text is the lines joined with CR LF, each line ending in a break, the same as the
    // list's Text.
    EXPECT_EQ(Var("t").AsString(), "X\r\nzwei\r\n");
    EXPECT_EQ(Var("lt").AsString(), "X\r\nzwei\r\n");
    EXPECT_EQ(Var("first").AsString(), "X");
    // m.Text := 'a' CR LF 'b' gives two lines. After Add 'c' and Delete 1 they are [a, c].
    EXPECT_EQ(Var("n2").AsInt(), 2);
    auto& memo = Component<TScriptMemo>("M");
    // The widget stores its breaks as single newlines and has no trailing break, while
    // Lines().Text still uses CR LF after every line.
    EXPECT_EQ(memo.Memo()->toPlainText(), QStringLiteral("a\nc"));
    EXPECT_EQ(memo.Lines().Text(), "a\r\nc\r\n");

    // Each statement runs against the memo's two lines. Index 2 is one past the end for writing,
    // and Insert at 3 is beyond the end. The message carries the index. Free on the list is
    // refused because the memo owns it.
    const struct {
        const char* Statement;
        const char* Error;
    } errors[] = {
        {"s.Strings[2] := 'x';", "List index out of bounds (2)"},
        {"s.Delete(-1);", "List index out of bounds (-1)"},
        {"s.Insert(3, 'x');", "List index out of bounds (3)"},
        {"s.Free;", "Cannot free TSTRINGS: the object belongs to the program"},
    };
    // Each statement runs as a new program that finds M by name. The failed programs leave the
    // memo's two lines as they were.
    for (const auto& e : errors)
        EXPECT_EQ(
            RunError(std::string(
                         "var m: TMemo; s: TStrings;\nbegin m := Form1.FindComponent('M'); s := m.Lines;\n") +
                     e.Statement + "\nend."),
            e.Error)
            << e.Statement;

    // The lines go with the memo.
    const std::int32_t lines = memo.Lines().ScriptId();
    // Freeing the memo must also remove its Lines object from the object table. The id was taken
    // beforehand because the memo reference is gone after this.
    Run("var m: TMemo;\nbegin m := Form1.FindComponent('M'); m.Free; end.");
    EXPECT_EQ(TScriptObjectTable::Instance().Find(lines), nullptr);
}

// In the script, "ab" CR LF "cd" has 6 characters, while the widget holds a single newline. Script
// offsets count the CR and LF separately.
TEST_F(UiStdControls, MemoSelectionCountsLineBreaksAsTwoCharacters) {
    Run("var m: TMemo; a, b: string; s1, l1: integer;\n"
        "begin m := TMemo.Create(Form1); m.Name := 'M'; m.Parent := Form1; m.Text := 'ab'#13#10'cd';\n"
        "  m.SelStart := 4; m.SelLength := 1; a := m.SelText;\n"
        "  m.SelStart := 1; m.SelLength := 3; b := m.SelText; s1 := m.SelStart; l1 := m.SelLength;\n"
        "  m.SelText := '-';\n"
        "end.");
    // Offset 4 comes after a, b, CR and LF, so one character from there is "c".
    EXPECT_EQ(Var("a").AsString(), "c");
    // From offset 1, 3 characters are b, CR and LF. Reading SelStart and SelLength back gives the
    // same 1 and 3.
    EXPECT_EQ(Var("b").AsString(), "b\r\n");
    EXPECT_EQ(Var("s1").AsInt(), 1);
    EXPECT_EQ(Var("l1").AsInt(), 3);
    // Replacing "b" and the line break with '-' joins the two lines into "a-cd".
    EXPECT_EQ(Component<TScriptMemo>("M").Memo()->toPlainText(), QStringLiteral("a-cd"));
}

TEST_F(UiStdControls, MemoPropertiesReachThePlainTextEdit) {
    // Shorthand for the widget as the QPlainTextEdit that TMemo uses.
    auto memo = [](QWidget& w) -> QPlainTextEdit& { return As<QPlainTextEdit>(w); };
    // The empty-statement row checks the default WantTabs False, under which Tab moves focus. The
    // two clipboard rows depend on their order: the cut of "l1" CR LF "l2" leaves "l1\nl2" on the
    // clipboard, and the next row pastes it into "xy" at 1, which reads back as "xl1" CR LF "l2y".
    // Inserting text through SelText marks the memo modified, and Modified False clears the
    // document's flag.
    CheckProperties(
        "TMemo",
        {
            {"c.Alignment := taCenter;", "TCUSTOMMEMO.ALIGNMENT", "2",
             [&](QWidget& w) {
                 // taCenter (2) reaches the widget as the document's default horizontal alignment,
                 // not as a widget property.
                 return memo(w).document()->defaultTextOption().alignment() == Qt::AlignHCenter;
             }},
            {"c.ScrollBars := ssVertical;", "TMEMO.SCROLLBARS", "2",
             [&](QWidget& w) {
                 // ssVertical (2) means the vertical bar always shown and the horizontal one
                 // always hidden. ssBoth (3) shows both.
                 return memo(w).verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn &&
                        memo(w).horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
             }},
            {"c.ScrollBars := ssBoth;", "TMEMO.SCROLLBARS", "3",
             [&](QWidget& w) { return memo(w).horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }},
            {"c.WordWrap := False;", "TMEMO.WORDWRAP", "False",
             [&](QWidget& w) { return memo(w).lineWrapMode() == QPlainTextEdit::NoWrap; }},
            {"", "TMEMO.WANTTABS", "False", [&](QWidget& w) { return memo(w).tabChangesFocus(); }},
            {"c.WantTabs := True;", "TMEMO.WANTTABS", "True",
             [&](QWidget& w) { return !memo(w).tabChangesFocus(); }},
            {"c.WantReturns := False;", "TMEMO.WANTRETURNS", "False", [](QWidget&) { return true; }},
            {"c.ReadOnly := True;", "TCUSTOMEDIT.READONLY", "True",
             [&](QWidget& w) { return memo(w).isReadOnly(); }},
            {"c.SelText := 'x';", "TCUSTOMEDIT.MODIFIED", "True",
             [&](QWidget& w) { return memo(w).document()->isModified(); }},
            {"c.SelText := 'x'; c.Modified := False;", "TCUSTOMEDIT.MODIFIED", "False",
             [&](QWidget& w) { return !memo(w).document()->isModified(); }},
            {"c.Text := 'abc'; c.SelectAll; c.ClearSelection;", "TWINCONTROL.TEXT", "",
             [&](QWidget& w) { return memo(w).toPlainText().isEmpty(); }},
            // The clipboard rows follow each other: the second pastes what
            // the first cut.
            {"c.Text := 'l1'#13#10'l2'; c.SelectAll; c.CutToClipboard;", "TWINCONTROL.TEXT", "",
             [](QWidget&) { return QGuiApplication::clipboard()->text() == QStringLiteral("l1\nl2"); }},
            {"c.Text := 'xy'; c.SelStart := 1; c.PasteFromClipboard;", "TWINCONTROL.TEXT", "xl1\r\nl2y",
             [&](QWidget& w) { return memo(w).toPlainText() == QStringLiteral("xl1\nl2y"); }},
            {"c.Text := 'abc'; c.SelStart := 1; c.SelLength := 1; c.CopyToClipboard;", "TWINCONTROL.TEXT",
             "abc", [](QWidget&) { return QGuiApplication::clipboard()->text() == QStringLiteral("b"); }},
        });
}

// Return in a control that does not take it goes to the form's Default button, and Escape goes to
// the Cancel button. A memo with WantReturns keeps Return for itself.
TEST_F(UiStdControls, ReturnGoesToTheDefaultButtonUnlessTheMemoWantsIt) {
    Run("var m: TMemo; e: TEdit; ok, no: TButton;\n"
        "procedure TForm1.OkClick(Sender: TObject); begin Print('ok'); end;\n"
        "procedure TForm1.NoClick(Sender: TObject); begin Print('no'); end;\n"
        "begin m := TMemo.Create(Form1); m.Name := 'M'; m.Parent := Form1; m.WantReturns := False;\n"
        "  e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := Form1;\n"
        "  ok := TButton.Create(Form1); ok.Name := 'Ok'; ok.Parent := Form1; UiTestBind(ok, 'OnClick', "
        "'OkClick');\n"
        "  no := TButton.Create(Form1); no.Parent := Form1; no.Cancel := True; UiTestBind(no, 'OnClick', "
        "'NoClick');\n"
        "end.");
    // Default is a word of the language: a script cannot name the property.
    CallNative("TBUTTON.DEFAULT_SET", {TScriptValue::FromBool(true)},
               Component<TScriptButton>("Ok").ScriptId());
    // The keys below only reach the form's default and cancel buttons once the form is shown and
    // active.
    ShowForm();
    QWidget* memo = Component<TScriptMemo>("M").Widget();
    QWidget* edit = Component<TScriptEdit>("E").Widget();
    // With WantReturns False the memo passes Return on, and the default button Ok prints "ok".
    Key(memo, Qt::Key_Return, QStringLiteral("\r"));
    Key(edit, Qt::Key_Return, QStringLiteral("\r"));
    // Escape goes to the button with Cancel set, which prints "no".
    Key(edit, Qt::Key_Escape, QString(QChar(27)));
    // Ctrl+Return enters a line break even with WantReturns off and clicks no button. That is why
    // the list stays at three prints and the memo holds one CR LF.
    Key(memo, Qt::Key_Return, QStringLiteral("\r"), Qt::ControlModifier); // breaks the line
    EXPECT_EQ(Printed, (std::vector<std::string>{"ok", "ok", "no"}));
    EXPECT_EQ(Component<TScriptMemo>("M").Caption(), "\r\n");
    // After WantReturns is turned on, plain Return stays in the memo: nothing more is printed and
    // a second line break appears.
    CallNative("TMEMO.WANTRETURNS_SET", {TScriptValue::FromBool(true)},
               Component<TScriptMemo>("M").ScriptId());
    Key(memo, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Printed.size(), 3u);
    EXPECT_EQ(Component<TScriptMemo>("M").Caption(), "\r\n\r\n");
}

// Start [Birne, Apfel, apfel] with Form1 attached to Apfel. ItemIndex 1 selects Apfel. Sorted
// gives [Apfel, apfel, Birne], and Add 'Banane' returns its sorted position 2. IndexOf('BIRNE')
// finds Birne at 3 regardless of case. With MultiSelect, items 0 and 3 are selected.
TEST_F(UiStdControls, ListBoxItemsAreTheListsItems) {
    Run("var l: TListBox; s: TStrings; i1, i2, idx, before, after, single, multi: integer; sel: boolean;\n"
        "begin l := TListBox.Create(Form1); l.Name := 'L'; l.Parent := Form1; s := l.Items;\n"
        "  s.Add('Birne'); s.AddObject('Apfel', Form1); s.Add('apfel');\n"
        "  l.ItemIndex := 1; idx := l.ItemIndex; sel := l.Selected[1]; single := l.SelCount;\n"
        "  l.Sorted := True; i1 := s.Add('Banane'); i2 := s.IndexOf('BIRNE');\n"
        "  l.ItemIndex := -1; l.MultiSelect := True; l.Selected[0] := True; l.Selected[3] := True; multi := "
        "l.SelCount;\n"
        "end.");
    auto& box = Component<TScriptListBox>("L");
    QListWidget* list = box.List();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Apfel"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("apfel"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Banane"));
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Birne"));
    // Sorting moved Apfel from index 1 to 0, and its object, Form1's id, stayed attached to it.
    EXPECT_EQ(box.Items().GetObject(0), FormId) << "the object moves with its item";
    EXPECT_EQ(Var("idx").AsInt(), 1);
    EXPECT_TRUE(Var("sel").AsBool());
    // SelCount only counts selections with MultiSelect on. Without it the script gets -1 even
    // though one item was selected.
    EXPECT_EQ(Var("single").AsInt(), -1) << "no selection count without MultiSelect";
    EXPECT_EQ(Var("i1").AsInt(), 2);
    EXPECT_EQ(Var("i2").AsInt(), 3);
    EXPECT_EQ(Var("multi").AsInt(), 2);
    // MultiSelect with the default ExtendedSelect gives Qt's extended mode. Turning ExtendedSelect
    // off further down gives MultiSelection.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    // The list has 4 items here, so 4 is one past the end. -1 (no selection) is allowed but -2 is
    // not. ItemHeight 0, a Style beyond lbOwnerDrawVariable (2) and negative Columns are refused
    // as values.
    const struct {
        const char* Statement;
        const char* Error;
    } errors[] = {
        {"l.ItemIndex := 4;", "List index out of bounds (4)"},
        {"l.ItemIndex := -2;", "List index out of bounds (-2)"},
        {"l.Selected[9] := True;", "List index out of bounds (9)"},
        {"l.ItemHeight := 0;", "Invalid property value"},
        {"l.Style := 3;", "Invalid property value"},
        {"l.Columns := -1;", "Invalid property value"},
    };
    // Each statement runs as a new program, and the failures leave the list box as it was for the
    // next step.
    for (const auto& e : errors)
        EXPECT_EQ(RunError(std::string("var l: TListBox;\nbegin l := Form1.FindComponent('L');\n") +
                           e.Statement + "\nend."),
                  e.Error)
            << e.Statement;

    // Clear and then Add 'neu' leaves one item. That item still has the height 30 set earlier, so
    // ItemHeight applies to items added later too. Columns 2 makes the view wrap, and Style
    // lbOwnerDrawFixed reads back as 1.
    Run("var l: TListBox; s: TStrings;\nbegin l := Form1.FindComponent('L'); l.ItemHeight := 30; l.Columns "
        ":= 2;\n"
        "  l.ExtendedSelect := False; l.Style := lbOwnerDrawFixed; l.Clear; s := l.Items; s.Add('neu'); "
        "end.");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->sizeHint().height(), 30);
    EXPECT_TRUE(list->isWrapping());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(Get(box, "TLISTBOX.ITEMHEIGHT").AsInt(), 30);
    EXPECT_EQ(Get(box, "TLISTBOX.COLUMNS").AsInt(), 2);
    EXPECT_EQ(Get(box, "TLISTBOX.STYLE").AsInt(), 1);
}

// The script's own l.ItemIndex := 1 runs after OnClick is bound but prints nothing. Only mouse and
// key input from the user reach OnClick.
TEST_F(UiStdControls, ListBoxClicksComeFromTheUserNotFromScripts) {
    Run("var l: TListBox; s: TStrings; i: integer;\n"
        "procedure TForm1.LClick(Sender: TObject); begin Print('click ', IntToStr(l.ItemIndex)); end;\n"
        "procedure TForm1.LDouble(Sender: TObject); begin Print('double'); end;\n"
        "begin l := TListBox.Create(Form1); l.Name := 'L'; l.Parent := Form1; l.SetBounds(0, 0, 120, 200);\n"
        "  s := l.Items; for i := 0 to 4 do s.Add('Zeile ' + IntToStr(i));\n"
        "  UiTestBind(l, 'OnClick', 'LClick'); UiTestBind(l, 'OnDblClick', 'LDouble');\n"
        "  l.ItemIndex := 1;\n"
        "end.");
    ShowForm();
    auto& box = Component<TScriptListBox>("L");
    QListWidget* list = box.List();
    // The third item's rectangle in viewport coordinates, used both for ItemAtPos and as the click
    // point.
    const QRect third = list->visualItemRect(list->item(2));
    ASSERT_TRUE(third.isValid());
    // A point inside an item gives that item's index.
    EXPECT_EQ(box.ItemAtPos(third.center().x(), third.center().y(), true), 2);
    // The point (5, 190) lies below the five items. When the third argument is true it gives -1.
    // When it is false it gives 5, the count, one past the last item.
    EXPECT_EQ(box.ItemAtPos(5, 190, true), -1);
    EXPECT_EQ(box.ItemAtPos(5, 190, false), 5);
    // The press and release on item 2 print "click 2". The double-click event prints "double"
    // without a second click line.
    Click(list->viewport(), third.center());
    Mouse(list->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, third.center());
    // Down moves the current item from 2 to 3, and a keyboard move counts as a click, so it prints
    // "click 3".
    Key(list, Qt::Key_Down);
    EXPECT_EQ(Printed, (std::vector<std::string>{"click 2", "double", "click 3"}));
}

// Adding items leaves the text empty and ItemIndex -1. ItemIndex 2 shows "blau". Text 'lila'
// matches no item, so ItemIndex becomes -1. Under csDropDownList, Text 'ROT' selects the item rot
// with the item's spelling.
TEST_F(UiStdControls, ComboBoxItemsLeaveTheTextAlone) {
    Run("var c: TComboBox; s: TStrings; n: integer; t1, t2, t3: string; i1, i2: integer;\n"
        "procedure TForm1.CChange(Sender: TObject); begin n := n + 1; end;\n"
        "begin n := 0; c := TComboBox.Create(Form1); c.Name := 'C'; c.Parent := Form1;\n"
        "  UiTestBind(c, 'OnChange', 'CChange'); s := c.Items;\n"
        "  s.Add('rot'); s.Add('gr' + #252 + 'n'); s.Add('blau');\n"
        "  t1 := c.Text; i1 := c.ItemIndex;\n"
        "  c.ItemIndex := 2; t2 := c.Text;\n"
        "  c.Text := 'lila'; i2 := c.ItemIndex;\n"
        "  c.Style := csDropDownList; c.Text := 'ROT'; t3 := c.Text;\n"
        "end.");
    EXPECT_EQ(Var("t1").AsString(), "");
    EXPECT_EQ(Var("i1").AsInt(), -1);
    EXPECT_EQ(Var("t2").AsString(), "blau");
    EXPECT_EQ(Var("i2").AsInt(), -1);
    EXPECT_EQ(Var("t3").AsString(), "rot");
    // The three changes are ItemIndex to "blau", Text to "lila", and the switch to "rot". Adding
    // items fired no change.
    EXPECT_EQ(Var("n").AsInt(), 3) << "ItemIndex, Text and the choice of an item change the text";
    auto& combo = Component<TScriptComboBox>("C");
    EXPECT_FALSE(combo.Combo()->isEditable());
    // The script character #252 arrives in Qt as the Latin-1 character ü.
    EXPECT_EQ(combo.Combo()->itemText(1), QStringLiteral("grün"));

    // Back to csDropDown, which makes the combo editable again. Sorted reorders the items
    // alphabetically, and DropDownCount sets how many show at once. In "abcdef", SelStart 1 and
    // SelLength 2 select "bc", which SelText 'X' replaces.
    Run("var c: TComboBox; s: TStrings;\n"
        "begin c := Form1.FindComponent('C'); c.Style := csDropDown; c.Sorted := True; c.DropDownCount := "
        "3;\n"
        "  s := c.Items; s.Add('gelb'); c.Text := 'abcdef'; c.SelStart := 1; c.SelLength := 2; c.SelText := "
        "'X';\n"
        "end.");
    QComboBox* box = combo.Combo();
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->maxVisibleItems(), 3);
    EXPECT_EQ(box->itemText(0), QStringLiteral("blau"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("gelb"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("grün"));
    EXPECT_EQ(box->currentText(), QStringLiteral("aXdef"));
    // The form is shown before the script opens and closes the drop-down list, and each read of
    // DroppedDown is checked right after it is set.
    ShowForm();
    Run("var c: TComboBox; open, closed: boolean;\nbegin c := Form1.FindComponent('C');\n"
        "  c.DroppedDown := True; open := c.DroppedDown; c.DroppedDown := False; closed := c.DroppedDown; "
        "end.");
    EXPECT_TRUE(Var("open").AsBool());
    EXPECT_FALSE(Var("closed").AsBool());
    // Clear removes the items and also empties the text, as the two checks after it expect.
    Run("var c: TComboBox; s: TStrings;\nbegin c := Form1.FindComponent('C'); c.Clear; end.");
    EXPECT_EQ(box->count(), 0);
    EXPECT_TRUE(box->currentText().isEmpty());
    // After Clear there is no item 0, so even index 0 is out of bounds. Style 5 is past
    // csOwnerDrawVariable (4).
    EXPECT_EQ(RunError("var c: TComboBox;\nbegin c := Form1.FindComponent('C'); c.ItemIndex := 0; end."),
              "List index out of bounds (0)");
    EXPECT_EQ(RunError("var c: TComboBox;\nbegin c := Form1.FindComponent('C'); c.Style := 5; end."),
              "Invalid property value");
}

// b.Click runs the OnClick handler and copies the button's ModalResult 1 to the form.
TEST_F(UiStdControls, ButtonsClickAndGiveTheirFormAModalResult) {
    Run("var b: TButton; n: integer;\n"
        "procedure TForm1.BClick(Sender: TObject); begin n := n + 1; end;\n"
        "begin b := TButton.Create(Form1); b.Name := 'B'; b.Parent := Form1; b.Caption := 'OK';\n"
        "  b.ModalResult := 1; UiTestBind(b, 'OnClick', 'BClick'); b.Click;\n"
        "end.");
    EXPECT_EQ(Var("n").AsInt(), 1);
    EXPECT_EQ(Form->ModalResult(), 1);
    auto& button = Component<TScriptButton>("B");
    EXPECT_EQ(Get(button, "TBUTTON.MODALRESULT").AsInt(), 1);

    // In a modal form the click closes the form with that result.
    Form->SetModalResult(0);
    // The click is queued with a zero timer so it runs inside ShowModal's event loop. The button's
    // widget is the timer's context, so the call is dropped if that widget is gone first.
    QTimer::singleShot(0, button.Widget(), [&button] { Click(button.Widget(), {5, 5}); });
    // The click sets the form's ModalResult 1, which ends ShowModal with that value and hides the
    // form. The handler runs too, so n reaches 2.
    EXPECT_EQ(Form->ShowModal(), 1);
    EXPECT_EQ(Var("n").AsInt(), 2);
    EXPECT_FALSE(Form->Widget()->isVisible());

    // A button without modal result leaves the form's alone.
    Form->SetModalResult(0);
    // ModalResult 0 on the button leaves the form's result at the 0 set before the click.
    Run("var b: TButton;\nbegin b := Form1.FindComponent('B'); b.ModalResult := 0; b.Click; end.");
    EXPECT_EQ(Form->ModalResult(), 0);
    Run("var b: TButton; c: boolean;\nbegin b := Form1.FindComponent('B'); b.Cancel := True; c := b.Cancel; "
        "end.");
    // Default is set through the native because the script cannot name it. It must reach the
    // QPushButton's default flag.
    CallNative("TBUTTON.DEFAULT_SET", {TScriptValue::FromBool(true)}, button.ScriptId());
    EXPECT_TRUE(Get(button, "TBUTTON.DEFAULT").AsBool());
    EXPECT_TRUE(Var("c").AsBool());
    EXPECT_TRUE(static_cast<QPushButton*>(button.Widget())->isDefault());
}

// Setting Checked or State from the script fires no OnClick. The handler counts only Click calls.
TEST_F(UiStdControls, CheckBoxesAndRadioButtons) {
    Run("var c: TCheckBox; r1, r2: TRadioButton; n: integer; s1, s2, s3: integer; c1, c2: boolean;\n"
        "procedure TForm1.CClick(Sender: TObject); begin n := n + 1; end;\n"
        "begin n := 0; c := TCheckBox.Create(Form1); c.Name := 'C'; c.Parent := Form1;\n"
        "  UiTestBind(c, 'OnClick', 'CClick');\n"
        "  c.Checked := True; s1 := c.State; c.State := cbGrayed; s2 := c.State; c1 := c.Checked;\n"
        "  r1 := TRadioButton.Create(Form1); r1.Name := 'R1'; r1.Parent := Form1;\n"
        "  r2 := TRadioButton.Create(Form1); r2.Name := 'R2'; r2.Parent := Form1;\n"
        "  r1.Checked := True; r2.Checked := True; c2 := r1.Checked;\n"
        "end.");
    EXPECT_EQ(Var("n").AsInt(), 0) << "setting Checked is no click";
    // Checked True reads back as cbChecked (1). Setting cbGrayed reads as 2, and in that state
    // Checked is False.
    EXPECT_EQ(Var("s1").AsInt(), 1);
    EXPECT_EQ(Var("s2").AsInt(), 2);
    EXPECT_FALSE(Var("c1").AsBool());
    // Checking r2 unchecks r1 because both have the form as parent.
    EXPECT_FALSE(Var("c2").AsBool()) << "one radio button of a parent is checked";
    auto& check = Component<TScriptCheckBox>("C");
    auto* box = static_cast<QCheckBox*>(check.Widget());
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // Without AllowGrayed a click leads out of the grayed state, not back.
    check.Click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    check.Click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    check.Click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(Var("n").AsInt(), 3);
    // With AllowGrayed the cycle includes grayed. From checked, two clicks give unchecked and then
    // grayed.
    CallNative("TCHECKBOX.ALLOWGRAYED_SET", {TScriptValue::FromBool(true)}, check.ScriptId());
    check.Click();
    check.Click();
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked) << "checked, unchecked, grayed";
    EXPECT_TRUE(Get(check, "TCHECKBOX.ALLOWGRAYED").AsBool());
    // State takes only cbUnchecked, cbChecked and cbGrayed (0 to 2).
    EXPECT_EQ(RunError("var c: TCheckBox;\nbegin c := Form1.FindComponent('C'); c.State := 3; end."),
              "Invalid property value");

    // A checked radio button can be unchecked by the script.
    Run("var r: TRadioButton; c: boolean;\nbegin r := Form1.FindComponent('R2'); r.Checked := False; c := "
        "r.Checked; end.");
    // The script can uncheck the only checked radio button, which leaves neither R1 nor R2
    // checked.
    EXPECT_FALSE(Var("c").AsBool());
    EXPECT_FALSE(static_cast<QRadioButton*>(Component<TScriptControl>("R1").Widget())->isChecked());
    EXPECT_FALSE(static_cast<QRadioButton*>(Component<TScriptControl>("R2").Widget())->isChecked());
}

// With AutoSize on by default, a label is exactly as wide as its text's size hint. With AutoSize
// off it keeps Width 10. Transparent is the inverse of the widget filling its background.
TEST_F(UiStdControls, LabelsAndGroupBoxes) {
    CheckProperties("TLabel",
                    {
                        {"c.Caption := 'Ein langer Text';", "TCONTROL.CAPTION", "Ein langer Text",
                         [](QWidget& w) {
                             return As<QLabel>(w).text() == "Ein langer Text" &&
                                    w.width() == w.sizeHint().width();
                         }},
                        {"c.AutoSize := False; c.Width := 10; c.Caption := 'Ein langer Text';",
                         "TLABEL.AUTOSIZE", "False", [](QWidget& w) { return w.width() == 10; }},
                        {"c.Alignment := taRightJustify;", "TLABEL.ALIGNMENT", "1",
                         [](QWidget& w) { return (As<QLabel>(w).alignment() & Qt::AlignRight) != 0; }},
                        {"c.WordWrap := True;", "TLABEL.WORDWRAP", "True",
                         [](QWidget& w) { return As<QLabel>(w).wordWrap(); }},
                        {"c.Transparent := True;", "TLABEL.TRANSPARENT", "True",
                         [](QWidget& w) { return !w.autoFillBackground(); }},
                        {"c.Transparent := False;", "TLABEL.TRANSPARENT", "False",
                         [](QWidget& w) { return w.autoFillBackground(); }},
                    });
    // The edit and the label sit on the group box. FocusControl links the label to the edit, and a
    // TCustomLabel is created without a parent.
    Run("var l: TLabel; c: TCustomLabel; e: TEdit; g: TGroupBox; f: TWinControl;\n"
        "begin g := TGroupBox.Create(Form1); g.Name := 'G'; g.Parent := Form1; g.Caption := 'Rahmen';\n"
        "  e := TEdit.Create(Form1); e.Name := 'E'; e.Parent := g;\n"
        "  l := TLabel.Create(Form1); l.Name := 'L'; l.Parent := g; l.Caption := '&Name'; l.FocusControl := "
        "e;\n"
        "  f := l.FocusControl;\n"
        "  c := TCustomLabel.Create(Form1); c.Name := 'CL'; c.Caption := 'x';\n"
        "end.");
    auto& label = Component<TScriptLabel>("L");
    // FocusControl becomes the QLabel's buddy, so the '&' in '&Name' moves focus to the edit.
    EXPECT_EQ(static_cast<QLabel*>(label.Widget())->buddy(), Component<TScriptControl>("E").Widget());
    // Reading FocusControl gives back an object whose id is the edit's script id.
    EXPECT_EQ(Var("f").IntField(), Component<TScriptControl>("E").ScriptId());
    EXPECT_EQ(static_cast<QGroupBox*>(Component<TScriptControl>("G").Widget())->title(),
              QStringLiteral("Rahmen"));
    EXPECT_EQ(Component<TScriptControl>("E").Widget()->parentWidget(),
              Component<TScriptControl>("G").Widget());
    // TCustomLabel can be created on its own and keeps its own class name instead of becoming a
    // TLabel.
    EXPECT_EQ(Component<TScriptControl>("CL").ScriptClassName(), "TCUSTOMLABEL");
    // The focus control goes: the label forgets it.
    Run("var e: TEdit; l: TLabel; f: TWinControl;\nbegin e := Form1.FindComponent('E'); e.Free;\n"
        "  l := Form1.FindComponent('L'); f := l.FocusControl; end.");
    // f was already read as nil inside the program that freed the edit, so the label drops its
    // reference at Free. The flush deletes the freed widget before the native getter is checked
    // again.
    FlushDeletes();
    EXPECT_EQ(Var("f").IntField(), 0);
    EXPECT_EQ(CallNative("TLABEL.FOCUSCONTROL", {}, label.ScriptId()).Result.IntField(), 0);
}

// Min 10 pushes the position from 0 to 10, the first change. Position 80 is clamped to Max 50, the
// second, and Position 20 is the third. Kind 1 turns the bar vertical and keeps position 20.
TEST_F(UiStdControls, ScrollBarsKeepTheirPositionInRange) {
    Run("var s: TScrollBar; n, p1, p2: integer;\n"
        "procedure TForm1.SChange(Sender: TObject); begin n := n + 1; end;\n"
        "begin n := 0; s := TScrollBar.Create(Form1); s.Name := 'S'; s.Parent := Form1;\n"
        "  UiTestBind(s, 'OnChange', 'SChange');\n"
        "  s.Min := 10; s.Max := 50; s.Position := 80; p1 := s.Position; s.Position := 20;\n"
        "  s.LargeChange := 10; s.SmallChange := 2; s.Kind := 1; p2 := s.Position;\n"
        "end.");
    EXPECT_EQ(Var("p1").AsInt(), 50);
    EXPECT_EQ(Var("p2").AsInt(), 20);
    EXPECT_EQ(Var("n").AsInt(), 3) << "to 10 by Min, to 50, to 20";
    auto& bar = Component<TScriptScrollBar>("S");
    QScrollBar* widget = bar.Bar();
    EXPECT_EQ(widget->orientation(), Qt::Vertical);
    // The horizontal bar's width and height are swapped when it turns, which gives a 16 by 121
    // vertical bar.
    EXPECT_EQ(widget->size(), QSize(16, 121)) << "turned, the bar swaps width and height";
    EXPECT_EQ(widget->pageStep(), 10);
    EXPECT_EQ(widget->singleStep(), 2);
    EXPECT_EQ(widget->minimum(), 10);
    EXPECT_EQ(widget->maximum(), 50);
    // The range is 10 to 50: Max 5 would fall below Min and Min 51 above Max. Kind takes only 0
    // and 1. LargeChange 0 and SmallChange 40000 are refused as values.
    const struct {
        const char* Statement;
        const char* Error;
    } errors[] = {
        {"s.Max := 5;", "Scrollbar property out of range"},
        {"s.Min := 51;", "Scrollbar property out of range"},
        {"s.Kind := 2;", "Invalid property value"},
        {"s.LargeChange := 0;", "Invalid property value"},
        {"s.SmallChange := 40000;", "Invalid property value"},
    };
    for (const auto& e : errors)
        EXPECT_EQ(RunError(std::string("var s: TScrollBar;\nbegin s := Form1.FindComponent('S');\n") +
                           e.Statement + "\nend."),
                  e.Error)
            << e.Statement;
}

// The controls are made directly, with the form as owner and parent, and no script runs. Their
// events are bound to C++ recorders so that each answer can be traced to exactly one event.
TEST_F(UiStdControls, ControlsTakeTheirAnswers) {
    // The controls a form's answers reach, made as a form file makes them.
    auto make = [this](std::unique_ptr<TScriptControl> control, const char* name) -> TScriptControl& {
        // The reference is taken before the unique_ptr is moved into the form's ownership.
        TScriptControl& made = *control;
        made.SetName(name);
        ScriptUi::AdoptComponent(std::move(control), FormId);
        made.SetParentControl(Form);
        return made;
    };
    auto& edit = make(std::make_unique<TScriptEdit>(), "E");
    auto& memo = make(std::make_unique<TScriptMemo>(), "M");
    auto& check = make(std::make_unique<TScriptCheckBox>(), "C");
    auto& radio = make(std::make_unique<TScriptRadioButton>(), "R");
    auto& list = static_cast<TScriptListBox&>(make(std::make_unique<TScriptListBox>(), "L"));
    auto& combo = static_cast<TScriptComboBox&>(make(std::make_unique<TScriptComboBox>(), "CB"));
    auto& bar = make(std::make_unique<TScriptScrollBar>(), "S");
    auto& button = make(std::make_unique<TScriptButton>(), "B");
    // Both lists get Apfel, Birne and Kiwi, at indexes 0 to 2, as the answers below expect.
    for (const char* item : {"Apfel", "Birne", "Kiwi"}) {
        list.Items().Add(item);
        combo.Items().Add(item);
    }
    std::vector<std::string> events;
    const std::vector<TScriptControl*> all{&edit, &memo, &check, &radio, &list, &combo, &bar, &button};
    // Only events the control has are bound: EventType is empty for an event the class does not
    // know. Each record names the control and the event.
    for (TScriptControl* control : all)
        for (const char* event : {"ONCLICK", "ONCHANGE"})
            if (!control->EventType(event).empty())
                control->BindEvent(event, [&events, control, event](std::vector<TScriptValue>&) {
                    events.push_back(control->Name() + " " + event);
                    return true;
                });

    // An answer of "#n" picks item n, and other text picks an item by name regardless of case, so
    // "birne" gives 1. The memo answer's backslash-n becomes a CR LF break. The checkbox takes Ja,
    // false and 1. The editable combo accepts free text "frei" with ItemIndex -1. Each answer
    // fires exactly one OnClick or OnChange.
    const struct {
        TScriptControl* Control;
        const char* Answer;
        std::function<bool()> Took;
        const char* Event;
    } cases[] = {
        {&edit, "Hallo", [&] { return edit.Caption() == "Hallo"; }, "E ONCHANGE"},
        {&memo, "eins\\nzwei", [&] { return memo.Caption() == "eins\r\nzwei"; }, "M ONCHANGE"},
        {&check, "Ja", [&] { return static_cast<TScriptCheckBox&>(check).Checked(); }, "C ONCLICK"},
        {&check, "false", [&] { return !static_cast<TScriptCheckBox&>(check).Checked(); }, "C ONCLICK"},
        {&check, "1", [&] { return static_cast<TScriptCheckBox&>(check).Checked(); }, "C ONCLICK"},
        {&radio, "True", [&] { return static_cast<TScriptRadioButton&>(radio).Checked(); }, "R ONCLICK"},
        {&list, "#2", [&] { return list.ItemIndex() == 2; }, "L ONCLICK"},
        {&list, "birne", [&] { return list.ItemIndex() == 1; }, "L ONCLICK"},
        {&combo, "frei", [&] { return combo.Caption() == "frei" && combo.ItemIndex() == -1; }, "CB ONCHANGE"},
        {&combo, "#0", [&] { return combo.ItemIndex() == 0 && combo.Caption() == "Apfel"; }, "CB ONCHANGE"},
        {&bar, "42", [&] { return static_cast<TScriptScrollBar&>(bar).Position() == 42; }, "S ONCHANGE"},
    };
    // The recorder is cleared before each answer, so the comparison proves that exactly one event
    // fired for it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Control->Name() + " " + c.Answer);
        events.clear();
        c.Control->TakeAnswer(c.Answer);
        EXPECT_TRUE(c.Took());
        EXPECT_EQ(events, std::vector<std::string>{c.Event});
    }
    events.clear();
    // The button takes no answer and is checked through Click, which fires its OnClick.
    button.Click();
    EXPECT_EQ(events, std::vector<std::string>{"B ONCLICK"});

    // Style 2 is csDropDownList. The combo then accepts only its items, which is why "frei" is
    // refused below.
    CallNative("TCOMBOBOX.STYLE_SET", {Int(2)}, combo.ScriptId());
    const struct {
        TScriptControl* Control;
        const char* Answer;
        const char* Error;
    } refused[] = {
        {&check, "vielleicht", "Invalid answer \"vielleicht\": expected 1, 0, True, False, Ja or Nein"},
        {&list, "Mango", "Invalid answer \"Mango\": no such item"},
        {&list, "#9", "List index out of bounds (9)"},
        {&combo, "frei", "Invalid answer \"frei\": no such item"},
        {&bar, "weit", "Invalid answer \"weit\": expected a position"},
    };
    // Each refused answer must raise an error with exactly the message shown.
    for (const auto& r : refused)
        EXPECT_EQ(ErrorOf([&] { r.Control->TakeAnswer(r.Answer); }), r.Error) << r.Answer;
}

// The four controls have no owner, only Form1 as parent. The form's widget is deleted directly,
// not freed through the script.
TEST_F(UiStdControls, NoHandlerRunsWhileADeletedWindowTakesItsControlsAlong) {
    // Controls without owner on the form go when its window is deleted; the
    // widgets empty themselves on the way, which is no change of a script's.
    Run("var c: TComboBox; e: TEdit; m: TMemo; b: TScrollBar; s: TStrings;\n"
        "procedure TForm1.Changed(Sender: TObject); begin Print('changed'); end;\n"
        "begin c := TComboBox.Create(nil); c.Parent := Form1; s := c.Items; s.Add('a'); s.Add('b');\n"
        "  c.ItemIndex := 1; c.Style := csDropDownList;\n"
        "  e := TEdit.Create(nil); e.Parent := Form1; e.Text := 'x';\n"
        "  m := TMemo.Create(nil); m.Parent := Form1; m.Text := 'y';\n"
        "  b := TScrollBar.Create(nil); b.Parent := Form1; b.Position := 5;\n"
        "  UiTestBind(c, 'OnChange', 'Changed'); UiTestBind(e, 'OnChange', 'Changed');\n"
        "  UiTestBind(m, 'OnChange', 'Changed'); UiTestBind(b, 'OnChange', 'Changed');\n"
        "end.");
    // The controls' script ids, read from the program's variables before the deletion, so they can
    // be looked up afterwards.
    std::vector<std::int32_t> ids;
    for (const char* name : {"c", "e", "m", "b"})
        ids.push_back(Var(name).IntField());
    // Deleting the form's widget deletes the child widgets, and the controls with them. The
    // emptying of items and text along the way must not reach the bound Changed handler. The
    // fixture's destructor frees the form only while it is still adopted, so it does not free it
    // again.
    delete Form->Widget();
    EXPECT_TRUE(Printed.empty());
    for (const std::int32_t id : ids)
        EXPECT_EQ(TScriptObjectTable::Instance().Find(id), nullptr);
    // The form itself is also gone from the object table after its widget is deleted.
    EXPECT_EQ(TScriptObjectTable::Instance().Find(FormId), nullptr);
}

// The KeyPress handler takes Key by reference and turns 'a' into 'Z'. The combo must pass the
// changed key on to its text.
TEST_F(UiStdControls, KeysTypedIntoAComboBoxReachItsHandlers) {
    Run("var c: TComboBox;\n"
        "procedure TForm1.CKeyPress(Sender: TObject; var Key: string); begin if Key = 'a' then Key := 'Z'; end;\n"
        "begin c := TComboBox.Create(Form1); c.Name := 'C'; c.Parent := Form1;\n"
        "  UiTestBind(c, 'OnKeyPress', 'CKeyPress'); end.");
    ShowForm();
    auto& combo = Component<TScriptComboBox>("C");
    // Focus is only taken inside the active, shown form, which ShowForm arranged.
    combo.Combo()->setFocus();
    // The keys go to whichever widget holds focus after setFocus, not necessarily the QComboBox
    // object itself.
    Key(QApplication::focusWidget(), Qt::Key_A, QStringLiteral("a"));
    Key(QApplication::focusWidget(), Qt::Key_B, QStringLiteral("b"));
    // 'a' was replaced by the handler and 'b' passed through unchanged, giving "Zb".
    EXPECT_EQ(combo.Caption(), "Zb");
}
