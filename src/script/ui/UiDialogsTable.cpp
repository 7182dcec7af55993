// The "dialogs" table of scripts: the common dialogs as components, the
// message and input routines (answered by the current prompts: dialogs in
// the window, a list of answers in batch mode) and their constants.
#include "script/RtlObjects.h"
#include "script/Runtime.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptDialogs.h"

#include <utility>

using ScriptRtl::SelfAs;

namespace {

// Every text bound for a prompt goes through here: the value is read in its script string form and
// converted by ScriptUi::QtText. Answers come back the other way through ScriptUi::ScriptText, as
// InputBox and InputQuery show.
QString DialogText(const TScriptValue& value) {
    return ScriptUi::QtText(value.AsString());
}

// A set of buttons: an array of ordinals (element 0 the count) or a bit mask.
TMacroButtons DialogButtonSet(const TScriptValue& value) {
    // A value that is not an array is taken as a finished mask and cast as it stands, so a script
    // may pass 4 for OK alone (bit 2, from the mbOK ordinal).
    if (!value.IsArray()) return static_cast<TMacroButtons>(value.AsInt());
    TMacroButtons buttons = 0;
    // Element 0 holds the count, and the loop stops at that count or at HighBound, whichever comes
    // first. A count larger than the array reads nothing past its end, and a count of zero or less
    // gives an empty mask. Example: [2, 0, 1] gives ordinals 0 and 1, so the mask is 1 | 2 = 3.
    const std::int32_t count = value.Item(value.LowBound()).AsInt();
    for (std::int32_t k = 1; k <= count && value.LowBound() + k <= value.HighBound(); ++k) {
        const std::int32_t ordinal = value.Item(value.LowBound() + k).AsInt();
        // Ordinals outside 0..31 are skipped, so every shift of 1u stays within 32 bits. A
        // repeated ordinal only sets the same bit again, and mbHelp (10) sets 1024.
        if (ordinal >= 0 && ordinal < 32) buttons |= 1u << ordinal;
    }
    return buttons;
}

// This is the button mask ShowMessage and ShowMessagePos pass: the mbOK ordinal 2 from the
// constant table turned into its bit, value 4.
constexpr TMacroButtons kDialogOkOnly = 1u << 2; // mbOK
// This is the message type both ShowMessage routines pass. It equals the mtCustom entry registered
// with the constants below, so the two must be kept equal.
constexpr std::int32_t kDialogCustomType = 4;    // mtCustom

TScriptValue DialogString(const std::string& text) {
    return TScriptValue::FromString(text);
}
TScriptValue DialogInt(std::int32_t value) {
    return TScriptValue::FromInt(value);
}
TScriptValue DialogBool(bool value) {
    return TScriptValue::FromBool(value);
}

// Replaces a string list of a dialog by the lines of a TStrings argument
// (nil clears it).
void AssignDialogLines(TScriptStringList& lines, const TScriptValue& source) {
    TScriptStrings* strings = ScriptRtl::ObjectArg<TScriptStrings>(source, "TSTRINGS");
    // The identity check skips assigning a list to itself. That happens when a script sets a
    // dialog's list property to the very id it just read from that property.
    if (strings == nullptr)
        lines.Clear();
    else if (strings != &lines)
        lines.Assign(*strings);
}

// Every property and method entry in this file gets its Self through here, checked by SelfAs
// against className. The class name passed therefore decides which script objects an entry
// accepts.
template <typename T> T& DialogSelf(const TNativeCall& call, std::string_view className) {
    return SelfAs<T>(call, className);
}

// These shorthands fix the class name each dialog's own entries check Self against; shared members
// check against TCOMMONDIALOG instead.
TScriptOpenDialog& SelfOpenDialog(const TNativeCall& c) {
    return DialogSelf<TScriptOpenDialog>(c, "TOPENDIALOG");
}
TScriptColorDialog& SelfColorDialog(const TNativeCall& c) {
    return DialogSelf<TScriptColorDialog>(c, "TCOLORDIALOG");
}
TScriptFontDialog& SelfFontDialog(const TNativeCall& c) {
    return DialogSelf<TScriptFontDialog>(c, "TFONTDIALOG");
}
TScriptFindDialog& SelfFindDialog(const TNativeCall& c) {
    return DialogSelf<TScriptFindDialog>(c, "TFINDDIALOG");
}

// CLASS.CREATE(owner) for a dialog made by `make`.
template <typename Make> void RegisterDialogCreate(TScriptRuntime& rt, std::string_view name, Make make) {
    // The entry takes one value parameter, the owner. Each call runs make for a new dialog and
    // hands it, with the owner argument's IntField, to ScriptUi::AdoptComponent; what that returns
    // is wrapped as the object result.
    rt.RegisterFunc(name,
                    [make](TNativeCall& c) {
                        c.Result =
                            TScriptValue::FromObject(ScriptUi::AdoptComponent(make(), c.Args[0].IntField()));
                    },
                    {pkValue});
}

// A text property of a dialog class.
template <typename T>
void RegisterDialogText(TScriptRuntime& rt, std::string_view name, std::string_view className,
                        std::string (T::*get)() const, void (T::*set)(const std::string&)) {
    // The class name is copied into a std::string that both lambdas capture, because the
    // registered lambdas outlive this call and the string_view may refer to storage that does not.
    const std::string cls(className);
    rt.RegisterProp(
        name, [cls, get](TNativeCall& c) { c.Result = DialogString((DialogSelf<T>(c, cls).*get)()); },
        [cls, set](TNativeCall& c) { (DialogSelf<T>(c, cls).*set)(c.Args[0].AsString()); });
}

// An integer property of a dialog class.
template <typename T>
void RegisterDialogInt(TScriptRuntime& rt, std::string_view name, std::string_view className,
                       std::int32_t (T::*get)() const, void (T::*set)(std::int32_t)) {
    // This follows RegisterDialogText, with the value converted through AsInt and DialogInt. The
    // getter must be const and both members must use std::int32_t exactly, or the member pointers
    // will not bind.
    const std::string cls(className);
    rt.RegisterProp(
        name, [cls, get](TNativeCall& c) { c.Result = DialogInt((DialogSelf<T>(c, cls).*get)()); },
        [cls, set](TNativeCall& c) { (DialogSelf<T>(c, cls).*set)(c.Args[0].AsInt()); });
}

// A boolean property of a dialog class.
template <typename T>
void RegisterDialogBool(TScriptRuntime& rt, std::string_view name, std::string_view className,
                        bool (T::*get)() const, void (T::*set)(bool)) {
    const std::string cls(className);
    rt.RegisterProp(
        name, [cls, get](TNativeCall& c) { c.Result = DialogBool((DialogSelf<T>(c, cls).*get)()); },
        [cls, set](TNativeCall& c) { (DialogSelf<T>(c, cls).*set)(c.Args[0].AsBool()); });
}

void RegisterCommonDialog(TScriptRuntime& rt) {
    // These entries check Self against TCOMMONDIALOG. The dialog classes reach them through
    // RegisterAlias (the EXECUTE aliases, TCOLORDIALOG.CTL3D) instead of registering copies.
    RegisterDialogBool<TScriptDialog>(rt, "TCOMMONDIALOG.CTL3D", "TCOMMONDIALOG", &TScriptDialog::Ctl3D,
                                      &TScriptDialog::SetCtl3D);
    RegisterDialogInt<TScriptDialog>(rt, "TCOMMONDIALOG.HELPCONTEXT", "TCOMMONDIALOG",
                                     &TScriptDialog::HelpContext, &TScriptDialog::SetHelpContext);
    // Execute is the dialog object's own: the same entry for every class.
    rt.RegisterFunc("TCOMMONDIALOG.EXECUTE", [](TNativeCall& c) {
        c.Result = DialogBool(DialogSelf<TScriptDialog>(c, "TCOMMONDIALOG").Execute());
    });
}

void RegisterOpenDialogs(TScriptRuntime& rt) {
    // The open and save dialogs are one native class: this CREATE passes false and
    // TSAVEDIALOG.CREATE passes true. TSAVEDIALOG registers no members of its own in this table;
    // its class is placed under TOPENDIALOG at the end.
    RegisterDialogCreate(rt, "TOPENDIALOG.CREATE", [] { return std::make_unique<TScriptOpenDialog>(false); });
    rt.RegisterAlias("TOPENDIALOG.EXECUTE", "TCOMMONDIALOG.EXECUTE");
    // FILES has a getter only. It returns the script id of the dialog's own list, so scripts read
    // and change that list in place but cannot replace it.
    rt.RegisterProp("TOPENDIALOG.FILES", [](TNativeCall& c) {
        c.Result = TScriptValue::FromObject(SelfOpenDialog(c).Files().ScriptId());
    });
    // This local registrar handles string properties whose getter returns a const reference and
    // whose setter takes std::string by value, signatures RegisterDialogText's member pointers do
    // not match. It captures rt by reference, which holds because it is used only inside this
    // function.
    const auto text = [&rt](std::string_view name, const std::string& (TScriptOpenDialog::*get)() const,
                            void (TScriptOpenDialog::*set)(std::string)) {
        rt.RegisterProp(
            name, [get](TNativeCall& c) { c.Result = DialogString((SelfOpenDialog(c).*get)()); },
            [set](TNativeCall& c) { (SelfOpenDialog(c).*set)(c.Args[0].AsString()); });
    };
    text("TOPENDIALOG.DEFAULTEXT", &TScriptOpenDialog::DefaultExt, &TScriptOpenDialog::SetDefaultExt);
    RegisterDialogInt<TScriptOpenDialog>(rt, "TOPENDIALOG.FILEEDITSTYLE", "TOPENDIALOG",
                                         &TScriptOpenDialog::FileEditStyle,
                                         &TScriptOpenDialog::SetFileEditStyle);
    text("TOPENDIALOG.FILENAME", &TScriptOpenDialog::FileName, &TScriptOpenDialog::SetFileName);
    text("TOPENDIALOG.FILTER", &TScriptOpenDialog::Filter, &TScriptOpenDialog::SetFilter);
    RegisterDialogInt<TScriptOpenDialog>(rt, "TOPENDIALOG.FILTERINDEX", "TOPENDIALOG",
                                         &TScriptOpenDialog::FilterIndex, &TScriptOpenDialog::SetFilterIndex);
    // Unlike FILES, HISTORYLIST can be set. The setter copies lines into the dialog's existing
    // list through AssignDialogLines, so the id the getter returns is the same before and after,
    // and nil empties the list.
    rt.RegisterProp(
        "TOPENDIALOG.HISTORYLIST",
        [](TNativeCall& c) {
            c.Result = TScriptValue::FromObject(SelfOpenDialog(c).HistoryList().ScriptId());
        },
        [](TNativeCall& c) { AssignDialogLines(SelfOpenDialog(c).HistoryList(), c.Args[0]); });
    text("TOPENDIALOG.INITIALDIR", &TScriptOpenDialog::InitialDir, &TScriptOpenDialog::SetInitialDir);
    text("TOPENDIALOG.TITLE", &TScriptOpenDialog::Title, &TScriptOpenDialog::SetTitle);

    RegisterDialogCreate(rt, "TSAVEDIALOG.CREATE", [] { return std::make_unique<TScriptOpenDialog>(true); });
}

void RegisterColorAndFontDialogs(TScriptRuntime& rt) {
    RegisterDialogCreate(rt, "TCOLORDIALOG.CREATE", [] { return std::make_unique<TScriptColorDialog>(); });
    rt.RegisterAlias("TCOLORDIALOG.EXECUTE", "TCOMMONDIALOG.EXECUTE");
    RegisterDialogInt<TScriptColorDialog>(rt, "TCOLORDIALOG.COLOR", "TCOLORDIALOG",
                                          &TScriptColorDialog::Color, &TScriptColorDialog::SetColor);
    rt.RegisterAlias("TCOLORDIALOG.CTL3D", "TCOMMONDIALOG.CTL3D");
    // CUSTOMCOLORS works like HISTORYLIST: a getter returning the list's id and a setter that
    // copies or clears lines without replacing the object.
    rt.RegisterProp(
        "TCOLORDIALOG.CUSTOMCOLORS",
        [](TNativeCall& c) {
            c.Result = TScriptValue::FromObject(SelfColorDialog(c).CustomColors().ScriptId());
        },
        [](TNativeCall& c) { AssignDialogLines(SelfColorDialog(c).CustomColors(), c.Args[0]); });

    RegisterDialogCreate(rt, "TFONTDIALOG.CREATE", [] { return std::make_unique<TScriptFontDialog>(); });
    rt.RegisterAlias("TFONTDIALOG.EXECUTE", "TCOMMONDIALOG.EXECUTE");
    // FONT is carried as a single string through FontText and SetFontText rather than as a font
    // object, so scripts read and assign it as text.
    rt.RegisterProp(
        "TFONTDIALOG.FONT", [](TNativeCall& c) { c.Result = DialogString(SelfFontDialog(c).FontText()); },
        [](TNativeCall& c) { SelfFontDialog(c).SetFontText(c.Args[0].AsString()); });
    RegisterDialogInt<TScriptFontDialog>(rt, "TFONTDIALOG.DEVICE", "TFONTDIALOG", &TScriptFontDialog::Device,
                                         &TScriptFontDialog::SetDevice);
    RegisterDialogInt<TScriptFontDialog>(rt, "TFONTDIALOG.MINFONTSIZE", "TFONTDIALOG",
                                         &TScriptFontDialog::MinFontSize, &TScriptFontDialog::SetMinFontSize);
    RegisterDialogInt<TScriptFontDialog>(rt, "TFONTDIALOG.MAXFONTSIZE", "TFONTDIALOG",
                                         &TScriptFontDialog::MaxFontSize, &TScriptFontDialog::SetMaxFontSize);
}

void RegisterPrintDialogs(TScriptRuntime& rt) {
    // Printer setup and print dialogs share TScriptPrintDialog, told apart by the constructor
    // flag. The properties below check Self against TPRINTDIALOG only.
    RegisterDialogCreate(rt, "TPRINTERSETUPDIALOG.CREATE",
                         [] { return std::make_unique<TScriptPrintDialog>(true); });
    RegisterDialogCreate(rt, "TPRINTDIALOG.CREATE",
                         [] { return std::make_unique<TScriptPrintDialog>(false); });
    const char* const cls = "TPRINTDIALOG";
    RegisterDialogBool<TScriptPrintDialog>(rt, "TPRINTDIALOG.COLLATE", cls, &TScriptPrintDialog::Collate,
                                           &TScriptPrintDialog::SetCollate);
    RegisterDialogInt<TScriptPrintDialog>(rt, "TPRINTDIALOG.COPIES", cls, &TScriptPrintDialog::Copies,
                                          &TScriptPrintDialog::SetCopies);
    RegisterDialogInt<TScriptPrintDialog>(rt, "TPRINTDIALOG.FROMPAGE", cls, &TScriptPrintDialog::FromPage,
                                          &TScriptPrintDialog::SetFromPage);
    RegisterDialogInt<TScriptPrintDialog>(rt, "TPRINTDIALOG.MINPAGE", cls, &TScriptPrintDialog::MinPage,
                                          &TScriptPrintDialog::SetMinPage);
    RegisterDialogInt<TScriptPrintDialog>(rt, "TPRINTDIALOG.MAXPAGE", cls, &TScriptPrintDialog::MaxPage,
                                          &TScriptPrintDialog::SetMaxPage);
    RegisterDialogBool<TScriptPrintDialog>(rt, "TPRINTDIALOG.PRINTTOFILE", cls,
                                           &TScriptPrintDialog::PrintToFile,
                                           &TScriptPrintDialog::SetPrintToFile);
    RegisterDialogInt<TScriptPrintDialog>(rt, "TPRINTDIALOG.PRINTRANGE", cls, &TScriptPrintDialog::PrintRange,
                                          &TScriptPrintDialog::SetPrintRange);
    RegisterDialogInt<TScriptPrintDialog>(rt, "TPRINTDIALOG.TOPAGE", cls, &TScriptPrintDialog::ToPage,
                                          &TScriptPrintDialog::SetToPage);
}

void RegisterFindDialogs(TScriptRuntime& rt) {
    // The find and replace dialogs share TScriptFindDialog, built with false here and with true
    // for TREPLACEDIALOG.CREATE.
    RegisterDialogCreate(rt, "TFINDDIALOG.CREATE", [] { return std::make_unique<TScriptFindDialog>(false); });
    rt.RegisterAlias("TFINDDIALOG.EXECUTE", "TCOMMONDIALOG.EXECUTE");
    rt.RegisterProc("TFINDDIALOG.CLOSEDIALOG", [](TNativeCall& c) { SelfFindDialog(c).CloseDialog(); });
    rt.RegisterProp("TFINDDIALOG.HANDLE",
                    [](TNativeCall& c) { c.Result = DialogInt(SelfFindDialog(c).Handle()); });
    RegisterDialogInt<TScriptFindDialog>(rt, "TFINDDIALOG.LEFT", "TFINDDIALOG", &TScriptFindDialog::Left,
                                         &TScriptFindDialog::SetLeft);
    RegisterDialogInt<TScriptFindDialog>(rt, "TFINDDIALOG.TOP", "TFINDDIALOG", &TScriptFindDialog::Top,
                                         &TScriptFindDialog::SetTop);
    RegisterDialogText<TScriptFindDialog>(rt, "TFINDDIALOG.FINDTEXT", "TFINDDIALOG",
                                          &TScriptFindDialog::FindText, &TScriptFindDialog::SetFindText);

    RegisterDialogCreate(rt, "TREPLACEDIALOG.CREATE",
                         [] { return std::make_unique<TScriptFindDialog>(true); });
    // REPLACETEXT alone checks Self against TREPLACEDIALOG; the find members above check
    // TFINDDIALOG, which TREPLACEDIALOG is registered to descend from at the end.
    RegisterDialogText<TScriptFindDialog>(rt, "TREPLACEDIALOG.REPLACETEXT", "TREPLACEDIALOG",
                                          &TScriptFindDialog::ReplaceText,
                                          &TScriptFindDialog::SetReplaceText);
}

void RegisterMessageRoutines(TScriptRuntime& rt) {
    // This builds the message form through ScriptUi::CreateMessageForm without going through the
    // prompts, and returns it as an object. Text, type and buttons convert as in MessageDlg, the
    // buttons as either an array or a mask.
    rt.RegisterFunc("CreateMessageDialog",
                    [](TNativeCall& c) {
                        c.Result = TScriptValue::FromObject(ScriptUi::CreateMessageForm(
                            DialogText(c.Args[0]), c.Args[1].AsInt(), DialogButtonSet(c.Args[2])));
                    },
                    {pkValue, pkValue, pkArray});
    // MessageDlg and MessageDlgPos hand the integer the current prompts report straight back to
    // the script.
    rt.RegisterFunc("MessageDlg",
                    [](TNativeCall& c) {
                        c.Result = DialogInt(MacroPrompts::Current().Message(
                            DialogText(c.Args[0]), c.Args[1].AsInt(), DialogButtonSet(c.Args[2])));
                    },
                    {pkValue, pkValue, pkArray, pkValue});
    rt.RegisterFunc("MessageDlgPos",
                    [](TNativeCall& c) {
                        // MessageDlgPos calls CustomMessage with an empty QString in its fourth
                        // slot and a QPoint built from arguments 4 and 5 as x and y.
                        c.Result = DialogInt(MacroPrompts::Current().CustomMessage(
                            DialogText(c.Args[0]), c.Args[1].AsInt(), DialogButtonSet(c.Args[2]), QString(),
                            QPoint(c.Args[4].AsInt(), c.Args[5].AsInt())));
                    },
                    {pkValue, pkValue, pkArray, pkValue, pkValue, pkValue});
    rt.RegisterProc("ShowMessage",
                    [](TNativeCall& c) {
                        // ShowMessage discards the prompt's result and asks with the custom type
                        // and the OK-only mask every time.
                        MacroPrompts::Current().Message(DialogText(c.Args[0]), kDialogCustomType,
                                                        kDialogOkOnly);
                    },
                    {pkValue});
    rt.RegisterProc("ShowMessagePos",
                    [](TNativeCall& c) {
                        MacroPrompts::Current().CustomMessage(DialogText(c.Args[0]), kDialogCustomType,
                                                              kDialogOkOnly, QString(),
                                                              QPoint(c.Args[1].AsInt(), c.Args[2].AsInt()));
                    },
                    {pkValue, pkValue, pkValue});
    rt.RegisterFunc("InputBox",
                    [](TNativeCall& c) {
                        // The third argument is the default. It is offered to the prompt and is
                        // also returned when Input yields no answer, so InputBox('T', 'Name',
                        // 'Bob') with no answer returns 'Bob'.
                        const QString value = DialogText(c.Args[2]);
                        const auto answer = MacroPrompts::Current().Input(DialogText(c.Args[0]),
                                                                          DialogText(c.Args[1]), value);
                        c.Result = DialogString(ScriptUi::ScriptText(answer.value_or(value)));
                    },
                    {pkValue, pkValue, pkValue});
    rt.RegisterFunc("InputQuery",
                    [](TNativeCall& c) {
                        const auto answer = MacroPrompts::Current().Input(
                            DialogText(c.Args[0]), DialogText(c.Args[1]), DialogText(c.Args[2]));
                        // Only an answer overwrites the by-reference third argument. With none,
                        // the script's variable keeps its value and the result is false, so
                        // scripts should test the result before using the variable.
                        if (answer) c.Args[2] = DialogString(ScriptUi::ScriptText(*answer));
                        c.Result = DialogBool(answer.has_value());
                    },
                    {pkValue, pkValue, pkByRef});
}

} // namespace

void RegisterDialogsTable(TScriptRuntime& runtime) {
    // RegisterCommonDialog comes first, so the TCOMMONDIALOG entries that the later EXECUTE and
    // CTL3D aliases name already exist when those aliases are made.
    RegisterCommonDialog(runtime);
    RegisterOpenDialogs(runtime);
    RegisterColorAndFontDialogs(runtime);
    RegisterPrintDialogs(runtime);
    RegisterFindDialogs(runtime);
    RegisterMessageRoutines(runtime);

    // The mb values are ordinals, not masks; DialogButtonSet turns them into bits, so mbHelp 10
    // stands for bit 1024 in a hand-built mask. mtCustom and mbOK must agree with
    // kDialogCustomType and kDialogOkOnly above.
    static const std::pair<const char*, std::int32_t> constants[] = {
        {"mtWarning", 0},    {"mtError", 1},       {"mtInformation", 2},  {"mtConfirmation", 3},
        {"mtCustom", 4},     {"mbYes", 0},         {"mbNo", 1},           {"mbOK", 2},
        {"mbCancel", 3},     {"mbAbort", 4},       {"mbRetry", 5},        {"mbIgnore", 6},
        {"mbAll", 7},        {"mbHelp", 10},       {"fsEdit", 0},         {"fsComboBox", 1},
        {"clBlack", 0},      {"clMaroon", 128},    {"clRed", 255},        {"clGreen", 32768},
        {"clGray", 8421504}, {"clBlue", 16711680}, {"clWhite", 16777215}, {"fdScreen", 0},
        {"fdPrinter", 1},    {"fdBoth", 2},        {"prAllPages", 0},     {"prSelection", 1},
        {"prPageNums", 2},
    };
    for (const auto& [name, value] : constants)
        runtime.RegisterConst(name, TScriptValue::FromInt(value));

    // The chain places TSAVEDIALOG under TOPENDIALOG and TREPLACEDIALOG under TFINDDIALOG,
    // matching the shared native class each pair is created from.
    runtime.RegisterClass("TCOMMONDIALOG", "TCOMPONENT");
    runtime.RegisterClass("TOPENDIALOG", "TCOMMONDIALOG");
    runtime.RegisterClass("TSAVEDIALOG", "TOPENDIALOG");
    runtime.RegisterClass("TCOLORDIALOG", "TCOMMONDIALOG");
    runtime.RegisterClass("TFONTDIALOG", "TCOMMONDIALOG");
    runtime.RegisterClass("TPRINTERSETUPDIALOG", "TCOMMONDIALOG");
    runtime.RegisterClass("TPRINTDIALOG", "TCOMMONDIALOG");
    runtime.RegisterClass("TFINDDIALOG", "TCOMMONDIALOG");
    runtime.RegisterClass("TREPLACEDIALOG", "TFINDDIALOG");
}
