// The dialogs table: what it registers, the common dialogs answered from a
// list and by the user, their properties, the message routines and the
// message form of CreateMessageDialog.
#include "RtlTestCall.h"
#include "UiDialogsTestSupport.h"

#include "platform/Cp1252.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptDialogs.h"
#include "script/ui/ScriptForm.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// 'p' property, 'r' read-only property, 'f' function, 'm' procedure
// (members and global routines alike).
struct TDialogsEntry {
    // Upper-case runtime name of the native, as "CLASS.MEMBER" for members or the bare routine
    // name; the registry lookups below are made with these exact strings.
    const char* Name;
    // One of 'p', 'r', 'f' or 'm'; the registration test expects a "_SET" companion only for 'p',
    // and a procedure kind only for 'm'.
    char Mark;
};

// Fifty-two routines; with the twenty-nine constants below they make up the eighty-one entries
// that RegistersItsEightyOneEntries counts.
const TDialogsEntry kDialogsEntries[] = {
    {"TCOMMONDIALOG.CTL3D", 'p'},
    {"TCOMMONDIALOG.HELPCONTEXT", 'p'},
    {"TCOMMONDIALOG.EXECUTE", 'f'},
    {"TOPENDIALOG.CREATE", 'f'},
    {"TOPENDIALOG.EXECUTE", 'f'},
    {"TOPENDIALOG.FILES", 'r'},
    {"TOPENDIALOG.DEFAULTEXT", 'p'},
    {"TOPENDIALOG.FILEEDITSTYLE", 'p'},
    {"TOPENDIALOG.FILENAME", 'p'},
    {"TOPENDIALOG.FILTER", 'p'},
    {"TOPENDIALOG.FILTERINDEX", 'p'},
    {"TOPENDIALOG.HISTORYLIST", 'p'},
    {"TOPENDIALOG.INITIALDIR", 'p'},
    {"TOPENDIALOG.TITLE", 'p'},
    {"TSAVEDIALOG.CREATE", 'f'},
    {"TCOLORDIALOG.CREATE", 'f'},
    {"TCOLORDIALOG.EXECUTE", 'f'},
    {"TCOLORDIALOG.COLOR", 'p'},
    {"TCOLORDIALOG.CTL3D", 'p'},
    {"TCOLORDIALOG.CUSTOMCOLORS", 'p'},
    {"TFONTDIALOG.CREATE", 'f'},
    {"TFONTDIALOG.EXECUTE", 'f'},
    {"TFONTDIALOG.FONT", 'p'},
    {"TFONTDIALOG.DEVICE", 'p'},
    {"TFONTDIALOG.MINFONTSIZE", 'p'},
    {"TFONTDIALOG.MAXFONTSIZE", 'p'},
    {"TPRINTERSETUPDIALOG.CREATE", 'f'},
    {"TPRINTDIALOG.CREATE", 'f'},
    {"TPRINTDIALOG.COLLATE", 'p'},
    {"TPRINTDIALOG.COPIES", 'p'},
    {"TPRINTDIALOG.FROMPAGE", 'p'},
    {"TPRINTDIALOG.MINPAGE", 'p'},
    {"TPRINTDIALOG.MAXPAGE", 'p'},
    {"TPRINTDIALOG.PRINTTOFILE", 'p'},
    {"TPRINTDIALOG.PRINTRANGE", 'p'},
    {"TPRINTDIALOG.TOPAGE", 'p'},
    {"TFINDDIALOG.CREATE", 'f'},
    {"TFINDDIALOG.EXECUTE", 'f'},
    {"TFINDDIALOG.CLOSEDIALOG", 'm'},
    {"TFINDDIALOG.HANDLE", 'r'},
    {"TFINDDIALOG.LEFT", 'p'},
    {"TFINDDIALOG.TOP", 'p'},
    {"TFINDDIALOG.FINDTEXT", 'p'},
    {"TREPLACEDIALOG.CREATE", 'f'},
    {"TREPLACEDIALOG.REPLACETEXT", 'p'},
    {"CREATEMESSAGEDIALOG", 'f'},
    {"MESSAGEDLG", 'f'},
    {"MESSAGEDLGPOS", 'f'},
    {"SHOWMESSAGE", 'm'},
    {"SHOWMESSAGEPOS", 'm'},
    {"INPUTBOX", 'f'},
    {"INPUTQUERY", 'f'},
};

// Constant names and the integers the runtime must return for them. Colours put red in the low
// byte: clRed is 255, clBlue is 16711680 ($FF0000).
const std::pair<const char*, std::int32_t> kDialogsConstants[] = {
    {"mtWarning", 0},    {"mtError", 1},       {"mtInformation", 2},  {"mtConfirmation", 3},
    {"mtCustom", 4},     {"mbYes", 0},         {"mbNo", 1},           {"mbOK", 2},
    {"mbCancel", 3},     {"mbAbort", 4},       {"mbRetry", 5},        {"mbIgnore", 6},
    {"mbAll", 7},        {"mbHelp", 10},       {"fsEdit", 0},         {"fsComboBox", 1},
    {"clBlack", 0},      {"clMaroon", 128},    {"clRed", 255},        {"clGreen", 32768},
    {"clGray", 8421504}, {"clBlue", 16711680}, {"clWhite", 16777215}, {"fdScreen", 0},
    {"fdPrinter", 1},    {"fdBoth", 2},        {"prAllPages", 0},     {"prSelection", 1},
    {"prPageNums", 2},
};

// Fixture for script runs against the dialogs. Each test either answers dialogs from a list of
// answers or lets them open as real Qt windows, which an AnswerNextModal handler then operates.
class UiDialogsTest : public TUiDialogsFixture {
protected:
    // Runs the script with the answers; the printed lines, then the error
    // text if there was one.
    std::vector<std::string> RunAnswered(const std::string& source, QStringList answers) {
        // The sink lambda receives the texts the prompts show without asking, such as ShowMessage;
        // they collect in Shown for the test to check.
        TAnswerPrompts prompts(std::move(answers), [this](const QString& text) { Shown << text; });
        // The scope makes these answers the prompts for the duration of this call only, so the
        // answers cannot leak into a later Run.
        const MacroPrompts::TScope scope(prompts);
        const std::string error = Run(source);
        // Printed is copied and then cleared, so consecutive calls in one test each return only
        // their own output.
        std::vector<std::string> lines = Printed;
        // An error ends the list, after whatever was printed before the script stopped; an empty
        // error adds nothing.
        if (!error.empty()) lines.push_back(error);
        Printed.clear();
        return lines;
    }
    using Lines = std::vector<std::string>;
    // Texts that reached the answer list's message sink, in the order shown; RunAnswered appends
    // to it and never clears it.
    QStringList Shown;
};

// Calls a native constructor such as "TREPLACEDIALOG.CREATE" with a nil owner (object 0) and
// returns the object id found in the result's integer field; tests then hand that id to scripts as
// a variable.
std::int32_t NewScriptDialog(const char* createEntry) {
    return CallNative(createEntry, {TScriptValue::FromObject(0)}).Result.IntField();
}

} // namespace

// Checks every dialog routine and constant against the tables above, then the class parents and
// the parameter kinds of the two message routines.
TEST(UiDialogsTable, RegistersItsEightyOneEntries) {
    TScriptRuntime& rt = TScriptRuntime::Instance();
    std::size_t count = 0;
    for (const TDialogsEntry& entry : kDialogsEntries) {
        SCOPED_TRACE(entry.Name);
        // ASSERT stops the current entry when the name is missing, so the later checks never
        // dereference an empty index.
        const auto index = rt.FindNative(entry.Name);
        ASSERT_TRUE(index);
        // Only a read-write property ('p') has a setter registered under the name plus "_SET";
        // read-only properties, functions and procedures must not.
        EXPECT_EQ(rt.FindNative(std::string(entry.Name) + "_SET").has_value(), entry.Mark == 'p');
        // Properties, read-only properties and functions all register as functions (the getter
        // returns a value); only 'm' entries are procedures.
        EXPECT_EQ(rt.Native(*index).Kind,
                  static_cast<std::uint8_t>(entry.Mark == 'm' ? ekProcedure : ekFunction));
        ++count;
    }
    for (const auto& [name, value] : kDialogsConstants) {
        SCOPED_TRACE(name);
        const auto index = rt.FindConst(name);
        ASSERT_TRUE(index);
        EXPECT_EQ(rt.Const(*index).AsInt(), value);
        ++count;
    }
    // 52 routines + 29 constants = 81; this catches a table entry that was skipped or counted
    // twice.
    EXPECT_EQ(count, 81u);

    const std::pair<const char*, const char*> parents[] = {
        {"TCOMMONDIALOG", "TCOMPONENT"},   {"TOPENDIALOG", "TCOMMONDIALOG"},
        {"TSAVEDIALOG", "TOPENDIALOG"},    {"TCOLORDIALOG", "TCOMMONDIALOG"},
        {"TFONTDIALOG", "TCOMMONDIALOG"},  {"TPRINTERSETUPDIALOG", "TCOMMONDIALOG"},
        {"TPRINTDIALOG", "TCOMMONDIALOG"}, {"TFINDDIALOG", "TCOMMONDIALOG"},
        {"TREPLACEDIALOG", "TFINDDIALOG"},
    };
    // TSAVEDIALOG descends from TOPENDIALOG and TREPLACEDIALOG from TFINDDIALOG, so their
    // inherited members (Execute, FindText) need no entries of their own.
    for (const auto& [name, parent] : parents)
        EXPECT_EQ(rt.ParentClass(name), parent) << name;
    // The message routines' parameters: the buttons are a set, InputQuery's
    // value comes back.
    EXPECT_EQ(rt.Native(*rt.FindNative("MessageDlg")).ParamKinds,
              (std::vector<std::uint8_t>{pkValue, pkValue, pkArray, pkValue}));
    // The table holds only upper-case names, so the lookup of "MessageDlg" and "InputQuery"
    // expects names to match regardless of case. InputQuery's third parameter is by reference, so
    // the script sees the value typed.
    EXPECT_EQ(rt.Native(*rt.FindNative("InputQuery")).ParamKinds,
              (std::vector<std::uint8_t>{pkValue, pkValue, pkByRef}));
}

// Pairs of description and pattern separated by '|' become Qt name filters of the form
// "description (patterns)". A parenthesised part of the description is replaced by the patterns,
// ';' between patterns becomes a space, "*.*" becomes "*", an empty description takes the pattern
// as its name, and a description without a pattern yields no filter.
TEST(UiDialogsFilters, PascalFiltersBecomeQtNameFilters) {
    const struct {
        const char* Pascal;
        QStringList Qt;
    } cases[] = {
        {"Zeichnungen (*.qld)|*.qld|Alle Dateien|*.*", {"Zeichnungen (*.qld)", "Alle Dateien (*)"}},
        {"Bilder (BMP, PNG)|*.bmp;*.png", {"Bilder (*.bmp *.png)"}},
        {"|*.txt", {"*.txt (*.txt)"}},
        {"Nur eine Beschreibung", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TScriptOpenDialog::NameFilters(c.Pascal), c.Qt) << c.Pascal;
}

// Each case runs one script against a list of answers, consumed in order, one per Execute.
// "Abbrechen" or "cancel" in any case refuses the dialog, and an answer the dialog cannot use ends
// the script with an error.
TEST_F(UiDialogsTest, ExecuteTakesTheNextAnswer) {
    // Case 1: the open answer splits at ';' into two files, and the first, having no extension,
    // gets DefaultExt. A cancel keeps FileName. Case 2: a save answer is one name despite the ';',
    // and a DefaultExt with a leading dot is not doubled. Colours take "$" hex or decimal. Font
    // sizes are clamped to Min/MaxFontSize (12 to 10, 6 to 8). Find answers set FindText and keep
    // ReplaceText.
    const struct {
        const char* Script;
        QStringList Answers;
        Lines Expected;
    } cases[] = {
        {"var d: TOpenDialog; l: TStrings; begin d := TOpenDialog.Create(nil); d.DefaultExt := 'qld';\n"
         "  if d.Execute then begin l := d.Files; Print(d.FileName); Print(IntToStr(l.Count)); "
         "Print(l.Strings[1]); end;\n"
         "  if not d.Execute then Print('abgebrochen ' + d.FileName); d.Free; end.",
         {"/tmp/plan;/tmp/alt.dxf", "Abbrechen"},
         {"/tmp/plan.qld", "2", "/tmp/alt.dxf", "abgebrochen /tmp/plan.qld"}},
        {"var d: TSaveDialog; begin d := TSaveDialog.Create(nil); d.DefaultExt := '.qld';\n"
         "  if d.Execute then Print(d.FileName); if not d.Execute then Print('abgebrochen'); end.",
         {"Zeichnung; Kopie", "CANCEL"},
         {"Zeichnung; Kopie.qld", "abgebrochen"}},
        {"var d: TOpenDialog; begin d := TOpenDialog.Create(nil); d.Execute; end.",
         {""},
         {"The answer for \"\xD6"
          "ffnen\" names no file"}},
        {"var d: TColorDialog; begin d := TColorDialog.Create(nil);\n"
         "  if d.Execute then Print(IntToStr(d.Color)); if d.Execute then Print(IntToStr(d.Color));\n"
         "  if not d.Execute then Print('abgebrochen ' + IntToStr(d.Color)); d.Execute; end.",
         {"$0000FF", "32768", "cancel", "gruen"},
         {"255", "32768", "abgebrochen 32768", "The answer \"gruen\" is no colour (a number 0 to $FFFFFF)"}},
        {"var d: TFontDialog; begin d := TFontDialog.Create(nil); d.MinFontSize := 8; d.MaxFontSize := 10;\n"
         "  if d.Execute then Print(d.Font); if d.Execute then Print(d.Font);\n"
         "  if not d.Execute then Print('abgebrochen ' + d.Font); end.",
         {"Arial,12,Bold,Color=255", "Courier,6", "Abbrechen"},
         {"Arial,10,Bold,Color=255", "Courier,8", "abgebrochen Courier,8"}},
        {"var d: TPrintDialog; s: TPrinterSetupDialog; begin d := TPrintDialog.Create(nil);\n"
         "  s := TPrinterSetupDialog.Create(nil); if s.Execute then Print('eingerichtet');\n"
         "  if d.Execute then Print('drucken'); if not d.Execute then Print('nicht drucken'); d.Execute; "
         "end.",
         {"ok", "OK", "Abbrechen", "Vielleicht"},
         {"eingerichtet", "drucken", "nicht drucken",
          "The answer \"Vielleicht\" does not answer \"Drucken\" (OK or Abbrechen)"}},
        {"var d: TFindDialog; r: TReplaceDialog; begin d := TFindDialog.Create(nil);\n"
         "  if d.Execute then Print(d.FindText); if not d.Execute then Print('abgebrochen');\n"
         "  r := TReplaceDialog.Create(nil); r.ReplaceText := 'neu'; if r.Execute then Print(r.FindText + "
         "'>' + r.ReplaceText); end.",
         {"Suchwort", "Abbrechen", "alt"},
         {"Suchwort", "abgebrochen", "alt>neu"}},
    };
    // SCOPED_TRACE puts the script text in the message of any failing case, since all cases share
    // one EXPECT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        EXPECT_EQ(RunAnswered(c.Script, c.Answers), c.Expected);
    }
    // A missing answer names the dialog.
    EXPECT_EQ(
        RunAnswered(
            "var d: TColorDialog; begin d := TColorDialog.Create(nil); d.Name := 'Farbwahl'; d.Execute; end.",
            {}),
        Lines{
            "No answer is left for \"Farbe (Farbwahl)\" (answers are read from --answers FILE, one a line)"});
}

// Writes one property from a script and reads it back. Kind decides how the value is printed:
// integers through IntToStr, booleans as the words True or False, strings as they are.
TEST_F(UiDialogsTest, PropertiesKeepWhatTheScriptSets) {
    const struct {
        const char* Class;
        const char* Member;
        const char* Value;
        char Kind; // i integer, b boolean, s string
        const char* Expected;
    } cases[] = {
        {"TOpenDialog", "DefaultExt", "'qld'", 's', "qld"},
        {"TOpenDialog", "FileEditStyle", "fsComboBox", 'i', "1"},
        {"TOpenDialog", "FileName", "'/tmp/x.qld'", 's', "/tmp/x.qld"},
        {"TOpenDialog", "Filter", "'Zeichnungen|*.qld'", 's', "Zeichnungen|*.qld"},
        {"TOpenDialog", "FilterIndex", "2", 'i', "2"},
        {"TOpenDialog", "InitialDir", "'/tmp'", 's', "/tmp"},
        {"TOpenDialog", "Title", "'Plan laden'", 's', "Plan laden"},
        {"TOpenDialog", "Ctl3D", "False", 'b', "False"},
        {"TOpenDialog", "HelpContext", "17", 'i', "17"},
        {"TSaveDialog", "Title", "'Plan sichern'", 's', "Plan sichern"},
        {"TColorDialog", "Color", "clBlue", 'i', "16711680"},
        {"TColorDialog", "Ctl3D", "False", 'b', "False"},
        {"TFontDialog", "Font", "'Courier,9,Italic,Underline'", 's', "Courier,9,Italic,Underline"},
        {"TFontDialog", "Device", "fdBoth", 'i', "2"},
        {"TFontDialog", "MinFontSize", "6", 'i', "6"},
        {"TFontDialog", "MaxFontSize", "72", 'i', "72"},
        {"TPrintDialog", "Collate", "True", 'b', "True"},
        {"TPrintDialog", "Copies", "3", 'i', "3"},
        {"TPrintDialog", "FromPage", "2", 'i', "2"},
        {"TPrintDialog", "ToPage", "5", 'i', "5"},
        {"TPrintDialog", "MinPage", "1", 'i', "1"},
        {"TPrintDialog", "MaxPage", "9", 'i', "9"},
        {"TPrintDialog", "PrintToFile", "True", 'b', "True"},
        {"TPrintDialog", "PrintRange", "prPageNums", 'i', "2"},
        {"TFindDialog", "Left", "40", 'i', "40"},
        {"TFindDialog", "Top", "50", 'i', "50"},
        {"TFindDialog", "FindText", "'Wand'", 's', "Wand"},
        {"TReplaceDialog", "ReplaceText", "'Mauer'", 's', "Mauer"},
        {"TReplaceDialog", "FindText", "'Wand'", 's', "Wand"},
    };
    for (const auto& c : cases) {
        const std::string read = std::string("d.") + c.Member;
        // A boolean cannot be passed to Print directly, so an if statement turns it into text.
        const std::string shown = c.Kind == 'i'   ? "Print(IntToStr(" + read + "))"
                                  : c.Kind == 'b' ? "if " + read + " then Print('True') else Print('False')"
                                                  : "Print(" + read + ")";
        // Example: the Copies case builds "var d: TPrintDialog; begin d :=
        // TPrintDialog.Create(nil); d.Copies := 3; Print(IntToStr(d.Copies)); d.Free; end.".
        const std::string script = std::string("var d: ") + c.Class + "; begin d := " + c.Class +
                                   ".Create(nil); " + read + " := " + c.Value + "; " + shown +
                                   "; d.Free; end.";
        SCOPED_TRACE(script);
        EXPECT_EQ(Run(script), "");
        EXPECT_EQ(Printed, Lines{c.Expected});
        // Cleared per case so the next comparison sees only its own line.
        Printed.clear();
    }

    // Values outside the enumerations (fsComboBox is 1, fdBoth is 2, prPageNums is 2), a negative
    // Copies, or a font text with a size or style that cannot be read must stop the script with
    // these exact messages.
    const struct {
        const char* Script;
        const char* Error;
    } refused[] = {
        {"var d: TOpenDialog; begin d := TOpenDialog.Create(nil); d.FileEditStyle := 2; end.",
         "Invalid property value"},
        {"var d: TFontDialog; begin d := TFontDialog.Create(nil); d.Device := 3; end.",
         "Invalid property value"},
        {"var d: TFontDialog; begin d := TFontDialog.Create(nil); d.Font := 'Arial,gross'; end.",
         "Invalid font size: gross"},
        {"var d: TFontDialog; begin d := TFontDialog.Create(nil); d.Font := 'Arial,9,Fett'; end.",
         "Invalid font style: Fett"},
        {"var d: TPrintDialog; begin d := TPrintDialog.Create(nil); d.PrintRange := 3; end.",
         "Invalid property value"},
        {"var d: TPrintDialog; begin d := TPrintDialog.Create(nil); d.Copies := -1; end.",
         "Invalid property value"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(Run(r.Script), r.Error) << r.Script;
}

// Assigning HistoryList copies the lines into a list the dialog keeps, so freeing h afterwards
// leaves 2 lines. The getter returns that same list, so after assigning nil, x sees 0 lines. A
// CustomColors list likewise belongs to its dialog: freeing it from a script ends the run with the
// error after the three lines were printed.
TEST_F(UiDialogsTest, StringListsBelongToTheDialog) {
    ASSERT_EQ(
        Run("var d: TOpenDialog; c: TColorDialog; h: TStringList; x: TStrings; begin\n"
            "  d := TOpenDialog.Create(nil); h := TStringList.Create; h.Add('/tmp/a'); h.Add('/tmp/b');\n"
            "  d.HistoryList := h; h.Free; x := d.HistoryList; Print(IntToStr(x.Count) + ' ' + "
            "x.Strings[1]);\n"
            "  d.HistoryList := nil; Print(IntToStr(x.Count));\n"
            "  c := TColorDialog.Create(nil); x := c.CustomColors; x.Add('ColorA=808022'); "
            "Print(x.Values['ColorA']);\n"
            "  x.Free;\n"
            "end."),
        "Cannot free TSTRINGLIST: the object belongs to the program");
    EXPECT_EQ(Printed, (Lines{"2 /tmp/b", "0", "808022"}));
}

// Runs the file dialogs as real Qt windows inside a temporary folder holding one empty plan.qld.
// Script strings are CP1252, so the folder path is encoded before being pasted into the script
// text.
TEST_F(UiDialogsTest, FileDialogsInTheWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plan = dir.filePath(QStringLiteral("plan.qld"));
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::string folder = Cp1252::Encode(dir.path());

    QStringList filters;
    QString title;
    // A handler returns false for a window it does not handle. This one reads the filters and the
    // caption, then picks the second filter, which the script must see as FilterIndex 2, so the
    // index counts from 1.
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        filters = dialog->nameFilters();
        title = dialog->windowTitle();
        dialog->selectNameFilter(filters.value(1));
        // Typed as the user does: the dialog opened in the initial folder.
        // (selectFile leaves the name alone while its edit has the focus.)
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("plan.qld"));
        // accept() is called through QDialog so that it closes the dialog with the typed name
        // rather than going through the file dialog's own accept.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    ASSERT_EQ(Run("var d: TOpenDialog; begin d := TOpenDialog.Create(nil); d.InitialDir := '" + folder +
                  "';\n  d.Filter := 'Zeichnungen|*.qld|Alle Dateien|*.*';\n"
                  "  if d.Execute then Print(d.FileName + ' ' + IntToStr(d.FilterIndex)); end."),
              "");
    // The chosen file comes back as a full path in the initial folder, encoded in CP1252 like
    // every script string.
    EXPECT_EQ(Printed, Lines{Cp1252::Encode(plan) + " 2"});
    EXPECT_EQ(filters, (QStringList{"Zeichnungen (*.qld)", "Alle Dateien (*)"}));
    EXPECT_EQ(title, QStringLiteral("Öffnen"));

    // A name typed without extension gets the default one; cancelling
    // keeps the name.
    Printed.clear();
    // "neu" has no extension, so the save dialog must append DefaultExt and return neu.qld in the
    // initial folder.
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        title = dialog->windowTitle();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("neu"));
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    ASSERT_EQ(Run("var d: TSaveDialog; begin d := TSaveDialog.Create(nil); d.DefaultExt := 'qld'; "
                  "d.InitialDir := '" +
                  folder + "';\n  if d.Execute then Print(d.FileName); end."),
              "");
    EXPECT_EQ(Printed, Lines{Cp1252::Encode(dir.filePath(QStringLiteral("neu.qld")))});
    EXPECT_EQ(title, QStringLiteral("Speichern unter"));

    Printed.clear();
    // Rejecting the dialog makes Execute return false and leaves the FileName the script set
    // earlier.
    AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog) dialog->reject();
        return dialog != nullptr;
    });
    ASSERT_EQ(Run("var d: TOpenDialog; begin d := TOpenDialog.Create(nil); d.FileName := 'alt.qld';\n"
                  "  if not d.Execute then Print('abgebrochen ' + d.FileName); end."),
              "");
    EXPECT_EQ(Printed, Lines{"abgebrochen alt.qld"});
}

TEST_F(UiDialogsTest, ColorFontAndPrintDialogsInTheWindow) {
    // QColor(0, 128, 255) must come back as 16744448 ($FF8000): blue in the high byte, green 128
    // in the middle and red 0 in the low byte.
    AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog) return false;
        dialog->setCurrentColor(QColor(0, 128, 255));
        dialog->accept();

        return true;
    });
    ASSERT_EQ(Run("var d: TColorDialog; x: TStrings; begin d := TColorDialog.Create(nil); d.Color := clRed;\n"
                  "  x := d.CustomColors; x.Add('ColorB=808022');\n"
                  "  if d.Execute then Print(IntToStr(d.Color)); Print(IntToStr(x.Count) + ' ' + "
                  "x.Values['ColorB']); end."),
              "");
    // After the window's Execute the CustomColors list holds 16 entries, and the ColorB entry the
    // script added is still there.
    EXPECT_EQ(Printed, (Lines{"16744448", "16 808022"}));

    Printed.clear();
    // Only the point size is changed; 14 is inside the default size limits, so it is expected back
    // as it is.
    AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        if (!dialog) return false;
        QFont font = dialog->currentFont();
        font.setPointSize(14);
        dialog->setCurrentFont(font);
        dialog->accept();
        return true;
    });
    ASSERT_EQ(Run("var d: TFontDialog; begin d := TFontDialog.Create(nil); d.Font := 'Sans,9,Color=255';\n"
                  "  if d.Execute then Print(d.Font); end."),
              "");
    ASSERT_EQ(Printed.size(), 1u);
    // The family is whatever the font database offers; the size is the
    // chosen one, the colour (which the dialog does not show) is kept.
    EXPECT_TRUE(Printed[0].ends_with(",14,Color=255")) << Printed[0];

    Printed.clear();
    int copies = 0;
    // The print dialog's printer must already carry the script's Copies of 2 when it opens, and
    // accepting keeps the count.
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) return false;
        copies = dialog->printer()->copyCount();
        dialog->accept();
        return true;
    });
    // Both handlers are queued before the run; each answers only its own dialog kind, the print
    // dialog for TPrintDialog and the page setup dialog for TPrinterSetupDialog.
    AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QPageSetupDialog*>(modal);
        if (!dialog) return false;
        dialog->accept();
        return true;
    });
    ASSERT_EQ(Run("var d: TPrintDialog; s: TPrinterSetupDialog; begin d := TPrintDialog.Create(nil); "
                  "d.Copies := 2;\n"
                  "  if d.Execute then Print('drucken ' + IntToStr(d.Copies));\n"
                  "  s := TPrinterSetupDialog.Create(nil); if s.Execute then Print('eingerichtet'); end."),
              "");
    EXPECT_EQ(Printed, (Lines{"drucken 2", "eingerichtet"}));
    EXPECT_EQ(copies, 2);
}

// The find/replace dialog opens without blocking the script. Its buttons and CloseDialog fire the
// bound events, and each event records the texts at the moment it fires.
TEST_F(UiDialogsTest, FindDialogIsModelessAndFiresItsEvents) {
    // Created from native code so the test keeps the object and its id; scripts reach it through
    // the variable d bound to that id.
    const std::int32_t id = NewScriptDialog("TREPLACEDIALOG.CREATE");
    auto* dialog = TScriptObjectTable::Instance().FindAs<TScriptFindDialog>(id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->EventType("ONFIND"), "TNOTIFYEVENT");
    EXPECT_EQ(dialog->EventType("ONREPLACE"), "TNOTIFYEVENT");
    std::vector<std::string> fired;
    for (const char* event : {"ONFIND", "ONREPLACE", "ONSHOW", "ONCLOSE"})
        dialog->BindEvent(event, [&fired, dialog, event](std::vector<TScriptValue>&) {
            fired.push_back(std::string(event) + " " + dialog->FindText() + ">" + dialog->ReplaceText());
            return true;
        });
    // Execute returns True while the window stays open, and Handle is non-zero only while it is
    // shown; Left moves the window to x = 30.
    ASSERT_EQ(Run("begin d.FindText := 'alt'; d.Left := 30; if d.Execute then Print('offen'); if d.Handle <> "
                  "0 then Print('Fenster'); end.",
                  {{"d", "TREPLACEDIALOG", id}}),
              "");
    EXPECT_EQ(Printed, (Lines{"offen", "Fenster"}));
    QDialog* window = dialog->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->x(), 30);
    // ReplaceText is typed after ONSHOW fired, so ONSHOW reports an empty replace text and the
    // later events report "neu".
    window->findChild<QLineEdit*>(QStringLiteral("ReplaceText"))->setText(QStringLiteral("neu"));
    // Clicks the search button and then the replace button, firing ONFIND and then ONREPLACE.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Weitersuchen") || button->text() == QLatin1String("Ersetzen"))
            button->click();
    Printed.clear();
    // CloseDialog hides the window, fires ONCLOSE and brings Handle back to 0.
    ASSERT_EQ(
        Run("begin d.CloseDialog; if d.Handle = 0 then Print('zu'); end.", {{"d", "TREPLACEDIALOG", id}}),
        "");
    EXPECT_EQ(Printed, Lines{"zu"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(fired, (Lines{"ONSHOW alt>", "ONFIND alt>neu", "ONREPLACE alt>neu", "ONCLOSE alt>neu"}));

    // From a list of answers the answer is the text looked for, found once.
    fired.clear();
    // With an answer list, Execute opens no window: the answer becomes FindText and ONFIND fires
    // once. ReplaceText keeps the "neu" typed earlier. The script sees the answer in CP1252, \xFC
    // for the u with umlaut.
    TAnswerPrompts prompts({QStringLiteral("Tür")});
    const MacroPrompts::TScope scope(prompts);
    ASSERT_EQ(Run("begin d.Execute; end.", {{"d", "TREPLACEDIALOG", id}}), "");
    EXPECT_EQ(fired, Lines{"ONFIND T\xFCr>neu"});

    // Freed by a script, the dialog takes its window along.
    const QPointer<QDialog> gone(window);
    ASSERT_EQ(Run("begin d.Free; end.", {{"d", "TREPLACEDIALOG", id}}), "");
    // The window is freed through deferred deletion, so posted DeferredDelete events must be
    // processed before the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// The answers "Yes" and "no", matched regardless of case, return 6 and 7. These are modal results,
// unlike the button constants mbYes 0 and mbNo 1. An answer that names no offered button ends the
// script with an error.
TEST_F(UiDialogsTest, MessageDlgWithTwoButtonsGivesYesOrNo) {
    const std::string script =
        "begin Print(IntToStr(MessageDlg('Sicher?', mtConfirmation, [mbYes, mbNo], 0))); end.";
    EXPECT_EQ(RunAnswered(script, {"Yes"}), Lines{"6"});
    EXPECT_EQ(RunAnswered(script, {"no"}), Lines{"7"});
    EXPECT_EQ(RunAnswered(script, {"OK"}), Lines{"The answer \"OK\" names no button of \"Sicher?\""});

    // In the window: the box offers exactly "Ja" and "Nein".
    for (const auto& [wanted, result] : {std::pair{"Ja", "6"}, std::pair{"Nein", "7"}}) {
        QStringList texts;
        QString caption;
        // Clicks the button whose text is wanted, or rejects the box so the run cannot hang when
        // that button is missing.
        AnswerNextModal([&, click = QString::fromLatin1(wanted)](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            caption = box->windowTitle();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                texts << button->text();
                if (button->text() == click) chosen = button;
            }
            if (chosen)
                chosen->click();
            else
                box->reject();
            return true;
        });
        ASSERT_EQ(Run(script), "");
        EXPECT_EQ(Printed, Lines{result});
        EXPECT_EQ(texts, (QStringList{"Ja", "Nein"}));
        // mtConfirmation gives the caption "Bestätigen"; the box shows exactly the two buttons
        // asked for, with German texts.
        EXPECT_EQ(caption, QStringLiteral("Bestätigen"));
        Printed.clear();
    }
}

TEST_F(UiDialogsTest, MessagesAndInputInTheWindow) {
    QPoint at;
    // Clicks the only button and records where the box stood; MessageDlgPos must place it at the
    // given 40, 50, and [mbOK] returns 1.
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        at = box->pos();
        box->buttons().front()->click();
        return true;
    });
    ASSERT_EQ(Run("begin Print(IntToStr(MessageDlgPos('Achtung', mtWarning, [mbOK], 0, 40, 50))); end."), "");
    EXPECT_EQ(Printed, Lines{"1"});
    EXPECT_EQ(at, QPoint(40, 50));

    Printed.clear();
    QStringList cancelTexts;
    AnswerNextModal([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        if (!input) return false;
        // The typed text replaces the default '10', and InputBox returns it.
        input->setTextValue(QStringLiteral("17"));
        input->accept();
        return true;
    });
    ASSERT_EQ(Run("begin Print(InputBox('Breite', 'Breite in mm', '10')); end."), "");
    // InputQuery is cancelled: it returns False and the by-reference s keeps 'alt'. The handler
    // also collects the button texts to check the German cancel caption.
    AnswerNextModal([&](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        if (!input) return false;
        for (QPushButton* button : input->findChildren<QPushButton*>())
            cancelTexts << button->text();
        input->reject();
        return true;
    });
    ASSERT_EQ(Run("var s: string; begin s := 'alt'; if not InputQuery('Name', 'Neuer Name', s) then "
                  "Print('abgebrochen ' + s); end."),
              "");
    EXPECT_EQ(Printed, (Lines{"17", "abgebrochen alt"}));
    EXPECT_TRUE(cancelTexts.contains(QStringLiteral("Abbrechen")))
        << cancelTexts.join(QLatin1Char(',')).toStdString();

    // With a list of answers ShowMessage takes no answer; its text goes to
    // the list's message sink.
    Printed.clear();
    // ShowMessage and ShowMessagePos take no answer, so an empty answer list raises no
    // missing-answer error; their texts go to the sink in Shown instead.
    EXPECT_EQ(RunAnswered("begin ShowMessage('Fertig'); ShowMessagePos('Auch fertig', 10, 10); end.", {}),
              Lines{});
    EXPECT_EQ(Shown, (QStringList{"Fertig", "Auch fertig"}));
}

// CreateMessageDialog returns a form that the script shows modally and frees itself. From answers,
// "No" gives 7 and "Cancel" gives 2. In the window the Ja button gives 6, and after Free no
// adopted objects are left.
TEST_F(UiDialogsTest, CreateMessageDialogMakesAFormTheScriptShows) {
    const std::string script =
        "var f: TForm; r: integer; begin\n"
        "  f := CreateMessageDialog('Speichern?', mtConfirmation, [mbYes, mbNo, mbCancel]);\n"
        "  Print(f.Caption); r := f.ShowModal; f.Free; Print(IntToStr(r)); end.";
    EXPECT_EQ(RunAnswered(script, {"No"}), (Lines{"Best\xE4tigen", "7"}));
    EXPECT_EQ(RunAnswered(script, {"Cancel"}), (Lines{"Best\xE4tigen", "2"}));

    QStringList texts;
    QString message;
    AnswerNextModal([&](QWidget* modal) {
        // The modal widget is mapped back to its script component; a widget that is not a script
        // form is left to other handlers.
        auto* form = dynamic_cast<TScriptForm*>(TScriptQtComponent::Of(modal));
        if (!form) return false;
        // The message text is shown by a component named "Message" of the form, and its caption is
        // converted from script text for comparison.
        if (auto* label = dynamic_cast<TScriptControl*>(form->FindComponent("Message")))
            message = ScriptUi::QtText(label->Caption());
        QPushButton* yes = nullptr;
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            texts << button->text();
            if (button->text() == QLatin1String("Ja")) yes = button;
        }
        // Clicks Ja if present, otherwise closes the form so the run still ends.
        if (yes)
            yes->click();
        else
            modal->close();
        return true;
    });
    ASSERT_EQ(Run(script), "");
    EXPECT_EQ(Printed, (Lines{"Best\xE4tigen", "6"}));
    EXPECT_EQ(texts, (QStringList{"Ja", "Nein", "Abbrechen"}));
    EXPECT_EQ(message, QStringLiteral("Speichern?"));
    // The form and its components are gone with Free.
    EXPECT_EQ(ScriptRtl::AdoptedCount(), 0u);
}
