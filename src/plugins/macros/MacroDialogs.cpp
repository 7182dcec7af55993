// The message and input dialogs of macros: ShowMessage, MessageDlg,
// InputBox and InputQuery with their constants, answered by the current
// prompts (dialogs in the window, a list of answers in batch mode).
#include "platform/Cp1252.h"
#include "script/ui/MacroPrompts.h"
#include "plugins/macros/MacroTables.h"
#include "script/Runtime.h"

#include <utility>

namespace {

// Every text argument of the dialogs is decoded from the script's CP1252 bytes here. Answers go
// back through Cp1252::Encode, so a script reads and writes the same code page.
QString DialogText(const TScriptValue& value) { return Cp1252::Decode(value.AsString()); }

// A set of buttons: an array of ordinals (element 0 the count) or a bit mask.
TMacroButtons ButtonSet(const TScriptValue& value) {
    // A non-array value is taken as the bit mask itself; 4, for example, sets only bit 2, which is
    // mbOK.
    if (!value.IsArray()) return static_cast<TMacroButtons>(value.AsInt());
    TMacroButtons buttons = 0;
    // The element at the low bound holds the count of ordinals that follow; a count of 0 or less
    // gives an empty set.
    const std::int32_t count = value.Item(value.LowBound()).AsInt();
    // The loop stops at the count or at the array's end, whichever comes first. For the array [2,
    // 0, 1] with low bound 0, the count is 2 and ordinals 0 and 1 give the mask 3 (mbYes and
    // mbNo).
    for (std::int32_t k = 1; k <= count && value.LowBound() + k <= value.HighBound(); ++k) {
        const std::int32_t ordinal = value.Item(value.LowBound() + k).AsInt();
        // Ordinals outside 0..31 are dropped, because shifting 1u by 32 or more is undefined.
        if (ordinal >= 0 && ordinal < 32) buttons |= 1u << ordinal;
    }
    return buttons;
}

// Bit 2 is the ordinal of mbOK in the table below, so ShowMessage offers only an OK button.
constexpr TMacroButtons kOkOnly = 1u << 2; // mbOK

} // namespace

namespace MacroBindings {

void RegisterMacroDialogs(TScriptRuntime& runtime) {
    // The mb values are ordinals that ButtonSet turns into bit positions; the mr values are the
    // results MacroPrompts returns.
    static const std::pair<const char*, int> constants[] = {
        {"mtWarning", 0}, {"mtError", 1}, {"mtInformation", 2}, {"mtConfirmation", 3}, {"mtCustom", 4},
        {"mbYes", 0},     {"mbNo", 1},    {"mbOK", 2},          {"mbCancel", 3},       {"mbAbort", 4},
        {"mbRetry", 5},   {"mbIgnore", 6}, {"mbAll", 7},        {"mbHelp", 10},        {"mrNone", mrNone},
        {"mrOk", mrOk},   {"mrCancel", mrCancel}, {"mrAbort", mrAbort}, {"mrRetry", mrRetry},
        {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo}, {"mrAll", mrAll},
        // colours (0x00BBGGRR)
        {"clBlack", 0}, {"clMaroon", 128}, {"clRed", 255}, {"clGreen", 32768}, {"clGray", 8421504},
        {"clBlue", 16711680}, {"clWhite", 16777215}, {"clNavy", 8388608},
    };
    for (const auto& [name, value] : constants)
        runtime.RegisterConst(name, TScriptValue::FromInt(value));

    // Both procedures pass kind 2 (mtInformation) with only OK; the two further arguments of
    // ShowMessagePos are not read.
    const auto showMessage = [](TNativeCall& c) {
        MacroPrompts::Current().Message(DialogText(c.Args[0]), 2, kOkOnly);
    };
    runtime.RegisterProc("ShowMessage", showMessage, {pkValue});
    runtime.RegisterProc("ShowMessagePos", showMessage, {pkValue, pkValue, pkValue});
    const auto messageDlg = [](TNativeCall& c) {
        // The script gets back whatever Message returns, for example mrOk. The fourth argument is
        // not read.
        c.Result = TScriptValue::FromInt(
            MacroPrompts::Current().Message(DialogText(c.Args[0]), c.Args[1].AsInt(), ButtonSet(c.Args[2])));
    };
    runtime.RegisterFunc("MessageDlg", messageDlg, {pkValue, pkValue, pkArray, pkValue});
    runtime.RegisterFunc("MessageDlgPos", messageDlg, {pkValue, pkValue, pkArray, pkValue, pkValue, pkValue});
    runtime.RegisterFunc(
        "InputBox",
        [](TNativeCall& c) {
            // When the prompt gives no answer, the default text in the third argument is returned.
            const QString value = DialogText(c.Args[2]);
            const auto answer = MacroPrompts::Current().Input(DialogText(c.Args[0]), DialogText(c.Args[1]), value);
            c.Result = TScriptValue::FromString(Cp1252::Encode(answer.value_or(value)));
        },
        {pkValue, pkValue, pkValue});
    runtime.RegisterFunc(
        "InputQuery",
        [](TNativeCall& c) {
            // The third argument is by reference and is written only when an answer comes back, so
            // after a cancel the script's variable keeps its value and the result is false.
            const auto answer = MacroPrompts::Current().Input(DialogText(c.Args[0]), DialogText(c.Args[1]),
                                                              DialogText(c.Args[2]));
            if (answer) c.Args[2] = TScriptValue::FromString(Cp1252::Encode(*answer));
            c.Result = TScriptValue::FromBool(answer.has_value());
        },
        {pkValue, pkValue, pkByRef});
}

} // namespace MacroBindings
