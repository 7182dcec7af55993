// Fuzz target: macros made from the bytes call the drawing's entries in the
// order and with the arguments the bytes choose (ids of figures and layers,
// of nothing and made up, numbers at the limits, texts, the script's
// variables for var parameters), against a drawing with a few figures.
#include "FuzzApplication.h"
#include "document/Vexal.h"
#include "keldra_plugin.h"
#include "platform/UiServices.h"
#include "plugins/macros/MacroBindings.h"
#include "script/ui/MacroPrompts.h"
#include "script/HalComp.h"
#include "script/Runtime.h"
#include "script/ScriptErrors.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Entries that print, run numbered commands (some open dialogs) or end the
// program are left out.
bool Callable(std::string_view name) {
    return name.find("Print") == std::string_view::npos && name.find("Prn") == std::string_view::npos &&
           name != "ExecuteTBCommand" && name != "ExitApplication" && name != "ExecuteCustomCommand";
}

// What each script argument of an entry is (t text, f figure, l layer, n
// number), learnt from the calls the build made for the entries without
// calling anything: a text where a number belongs only ends the macro with
// a conversion error.
class TKindRecorder {
public:
    std::string Kinds;
    int Int(std::size_t k) { return Put(k, 'n'); }
    int Color(std::size_t k) { return Put(k, 'n'); }
    int Enum(std::size_t k) { return Put(k, 'n'); }
    int Dbl(std::size_t k) { return Put(k, 'n'); }
    int Bool(std::size_t k) { return Put(k, 'n'); }
    int Handle(std::size_t k) { return Put(k, 'n'); }
    int Str(std::size_t k) { return Put(k, 't'); }
    int Fig(std::size_t k) { return Put(k, 'f'); }
    int Lay(std::size_t k) { return Put(k, 'l'); }
    int Pt(std::size_t k) { return Put(k, 'n') + Put(k + 1, 'n'); }
    int P2(std::size_t k) { return Pt(k); }
    int RectIn(std::size_t k) { return Pt(k) + Pt(k + 2); }
    int DblOut(std::size_t k) { return Put(k, 'n'); }
    int DblInOut(std::size_t k) { return Put(k, 'n'); }
    int IntOut(std::size_t k) { return Put(k, 'n'); }

private:
    int Put(std::size_t k, char kind) {
        if (Kinds.size() <= k) Kinds.resize(k + 1, 'n');
        Kinds[k] = kind;
        return 0;
    }
};

template <class... T> void Discard(T&&...) {}

std::string HostKinds(const std::string& host) {
    static const std::map<std::string, std::string> kinds = [] {
        std::map<std::string, std::string> table;
#define VX_SCRIPT_FUNC(name, result, letters, args)                                                          \
    {                                                                                                        \
        [[maybe_unused]] TKindRecorder A;                                                                    \
        Discard args;                                                                                        \
        table[#name] = A.Kinds;                                                                              \
    }
#define VX_SCRIPT_PROC(name, letters, args) VX_SCRIPT_FUNC(name, void, letters, args)
#include "VxScriptCalls.inc"
#undef VX_SCRIPT_FUNC
#undef VX_SCRIPT_PROC
        table["vxFillPointArray"] = "t";
        return table;
    }();
    const auto found = kinds.find(host);
    return found == kinds.end() ? std::string() : found->second;
}

struct TEntry {
    std::string Name;
    const TFunListItem* Item;
    std::string Kinds; // one letter per script argument
};

const std::vector<TEntry>& Entries() {
    static const std::vector<TEntry> entries = [] {
        MacroBindings::Register();
        std::vector<TEntry> list;
        const TScriptRuntime& runtime = TScriptRuntime::Instance();
        const MacroBindings::TEntryNames& names = MacroBindings::EntryNames();
        for (const auto* group : {&names.Properties, &names.Procedures, &names.Functions})
            for (const std::string& name : *group)
                if (Callable(name))
                    list.push_back({name, &runtime.Native(*runtime.FindNative(name)), HostKinds("vx" + name)});
        return list;
    }();
    return entries;
}

class TMacroMaker {
public:
    TMacroMaker(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    std::string Macro() {
        std::string text = "var f1, f2, f3, l1, i1, i2: integer; d1, d2, d3, d4: double; s1: string; r: variant;\n"
                           "begin\n"
                           "  f1 := FigureGetHandle(0); f2 := FigureGetHandle(1); f3 := FigureGetHandle(7);\n"
                           "  l1 := GetLayerHandle(0); s1 := 'Zweite';\n";
        const std::vector<TEntry>& entries = Entries();
        for (int statement = 0; statement < 24 && FNext + 1 < FSize; ++statement) {
            const TEntry& entry = entries[(Byte() << 8 | Byte()) % entries.size()];
            const TFunListItem& item = *entry.Item;
            std::string call = entry.Name;
            if (item.ParamCount() > 0) {
                call += "(";
                for (int k = 0; k < item.ParamCount(); ++k) {
                    if (k > 0) call += ", ";
                    const auto at = static_cast<std::size_t>(k);
                    call += item.ParamKinds[at] == pkByRef ? Variable() : Value(at < entry.Kinds.size() ? entry.Kinds[at] : 'n');
                }
                call += ")";
            }
            const bool property = item.ParamCount() == 0 && item.Method;
            if (property && Byte() % 2 == 0 && TScriptRuntime::Instance().FindNative(entry.Name + "_SET"))
                text += "  " + entry.Name + " := " + Value(HostKinds("vxSetProp" + entry.Name).append("n")[0]) + ";\n";
            else if (item.Kind == ekFunction)
                text += "  r := " + call + ";\n";
            else
                text += "  " + call + ";\n";
        }
        return text + "end.\n";
    }

private:
    unsigned Byte() { return FNext < FSize ? FData[FNext++] : 0; }
    // Values of the argument's kind, now and then one of another kind.
    std::string Value(char kind) {
        static const char* const numbers[] = {"0", "1", "-1", "2", "2147483647", "-2147483648", "12.5", "-3.75",
                                              "1000000.5", "-0.001", "True", "False", "i1", "d1", "255", "65535"};
        static const char* const texts[] = {"'Zweite'", "''", "'Base Layer'", "s1", "'1 2 3 4'", "'K\xf6ln'"};
        static const char* const figures[] = {"f1", "f2", "f3", "l1", "0", "2000000000", "i1"};
        static const char* const layers[] = {"l1", "f1", "0", "-1", "i2"};
        const unsigned pick = Byte();
        if (pick < 8) kind = "ntfl"[pick % 4];
        switch (kind) {
        case 't': return texts[pick % std::size(texts)];
        case 'f': return figures[pick % std::size(figures)];
        case 'l': return layers[pick % std::size(layers)];
        default: return numbers[pick % std::size(numbers)];
        }
    }
    std::string Variable() {
        static const char* const variables[] = {"d1", "d2", "d3", "d4", "i1", "i2", "s1"};
        return variables[Byte() % std::size(variables)];
    }

    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FNext = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QApplication& app = FuzzApplication("fuzz_macro_bindings");
    (void)app;
    static TScriptedUiServices ui;
    static TUiServicesScope uiScope(ui);
    // Entries that write files write them into a folder of their own; the
    // fuzzer's own folder comes back after each input.
    static QTemporaryDir folder;
    const QString fuzzerFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ui.Reset();
    TVexal doc;
    doc.resize(320, 240);
    doc.PopupChooser = [](TVexal*) { return -1; }; // nobody would close a pop-up menu here
    doc.Line(0, 10, 10, 60, 40, 1, 0, 0, 0, true);
    doc.ExecuteVerbalCommand(QStringLiteral("circ 5,5,2"));
    doc.ExecuteVerbalCommand(QStringLiteral("polygon 0,0,3,0,3,3"));
    doc.TextOut(0, 20, 20, 0, 5, 0, QStringLiteral("7 Text"), QStringLiteral("Arial"), 0, 0, false);
    TAnswerPrompts answers({QStringLiteral("1"), QStringLiteral("yes")});
    const MacroPrompts::TScope prompts(answers);
    const MacroBindings::TScope drawing(&doc);
    THalComp component;
    component.MaxSteps = 200000;
    component.SetScriptText(TMacroMaker(data, size).Macro());
    try {
        component.Evaluate();
    } catch (const EScriptError&) {
        // Compile and run-time errors are what a wrong macro gets.
    }
    QDir::setCurrent(fuzzerFolder);
    return 0;
}
