#include "script/HalEvent.h"

#include "platform/Cp1252.h"
#include "platform/UiServices.h"
#include "script/ScriptErrors.h"

#include <algorithm>
#include <cctype>

namespace {

std::vector<TEventType> MakeEventTypes() {
    auto type = [](const char* name, std::vector<TEventArgSpec> args, bool sender = true) {
        return TEventType{TScriptRuntime::UpperName(name), sender, std::move(args)};
    };
    std::vector<TEventType> types = {
        type("TNotifyEvent", {}),
        type("TRepAfterPrintEvent", {}),
        type("TRepAfterPreviewEvent", {}),
        type("TRepNotifyEvent", {}),
        type("TCloseEvent", {{"Action", true}}),
        type("TCloseQueryEvent", {{"CanClose", true}}),
        type("TKeyPressEvent", {{"Key", true}}),
        type("TKeyEvent", {{"Key", true}, {"Shift", false}}),
        type("TMouseEvent", {{"Button", false}, {"Shift", false}, {"X", false}, {"Y", false}}),
        type("TMouseMoveEvent", {{"Shift", false}, {"X", false}, {"Y", false}}),
        type("TDragDropEvent", {{"Source", false}, {"X", false}, {"Y", false}}),
        type("TDragOverEvent",
             {{"Source", false}, {"X", false}, {"Y", false}, {"State", false}, {"Accept", true}}),
        type("TEndDragEvent", {{"Target", false}, {"X", false}, {"Y", false}}),
        type("TStartDragEvent", {{"DragObject", true}}),
        type("THelpEvent", {{"Command", false}, {"Data", false}, {"CallHelp", true}}, false),
    };
    // The report events pass their own arguments, one value each.
    for (const char* name : {"TRepOnNeedDataEvent", "TRepNotifyOperationEvent", "TRepBandBeforePrintEvent",
                             "TRepBandAfterPrintEvent", "TRepReportBeforePrintEvent", "TRepFilterEvent",
                             "TRepLabelOnPrintEvent", "TRepProgressUpdateEvent", "TRepPageAvailableEvent"})
        types.push_back(type(name, {}));
    return types;
}

// Form1_2 counts as Form1: a trailing underscore and digits go.
std::string ShortFormName(const std::string& name) {
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos || underscore + 1 >= name.size()) return name;
    const bool digits = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, name.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    return digits ? name.substr(0, underscore) : name;
}

} // namespace

const std::vector<TEventType>& EventTypes() {
    static const std::vector<TEventType> types = MakeEventTypes();
    return types;
}

const TEventType* FindEventType(std::string_view name) {
    const std::string upper = TScriptRuntime::UpperName(name);
    for (const TEventType& type : EventTypes())
        if (type.Name == upper) return &type;
    return nullptr;
}

THalEvent::THalEvent(THalRuner& runner, std::string formName, std::string handler)
    : FRunner(runner), FFormName(std::move(formName)), FHandler(std::move(handler)) {}

const TIdentListItem& THalEvent::Procedure() {
    if (FProcedure) return *FProcedure;
    const TIdentList& identifiers = FRunner.Identifiers();
    const std::string handler = TScriptRuntime::UpperName(FHandler);
    // T + form name + . + handler, built by appending (GCC 12 warns wrongly
    // about overlapping copies in the chained operator+ form).
    auto procedureName = [&handler](const std::string& form) {
        std::string name(1, 'T');
        name.append(TScriptRuntime::UpperName(form)).append(1, '.').append(handler);
        return name;
    };
    const std::string shortName = procedureName(ShortFormName(FFormName));
    const std::string fullName = procedureName(FFormName);
    for (const std::string& name : {shortName, fullName}) {
        const auto it = identifiers.find(name);
        if (it != identifiers.end() && it->second.Routine == 1) {
            FProcedureName = name;
            FProcedure = &it->second;
            return *FProcedure;
        }
    }
    throw EScriptError("Procedure " + fullName + " not found");
}

std::int32_t THalEvent::ParameterRegister(const std::string& name) const {
    const std::string qualified = FProcedureName + "." + TScriptRuntime::UpperName(name);
    const auto it = FRunner.Identifiers().find(qualified);
    if (it != FRunner.Identifiers().end() && it->second.Routine == 0) return it->second.Number;
    UiServices().MessageBox(QStringLiteral("Parameter %1 not found").arg(Cp1252::Decode(qualified)),
                            QStringLiteral("Makro"), TMessageKind::Error);
    return -1;
}

void THalEvent::Fire(std::int32_t sender, std::vector<TScriptValue>& args, const std::vector<bool>& byRef) {
    TBinProg* program = FRunner.Program();
    if (!program) throw EScriptError("Compile before run");
    const TIdentListItem& procedure = Procedure();
    const std::vector<std::string>& params = procedure.ParamNames;
    if (sender != 0) {
        if (const std::int32_t reg = ParameterRegister("SENDER"); reg >= 0)
            program->Register(reg) = TScriptValue::FromObject(sender);
    }
    // The first declared parameter is the sender's, also for events without one.
    std::vector<std::int32_t> registers(args.size(), -1);
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string name = k + 1 < params.size() ? params[k + 1] : "PARAM" + std::to_string(k + 2);
        registers[k] = ParameterRegister(name);
        if (registers[k] >= 0) program->Register(registers[k]) = args[k];
    }
    const auto label = static_cast<std::size_t>(procedure.Number);
    const std::vector<std::int32_t>& labels = program->Image().Labels;
    if (label >= labels.size()) throw EScriptError("Procedure " + FProcedureName + " not found");
    program->RunFrom(labels[label]);
    for (std::size_t k = 0; k < args.size(); ++k)
        if (k < byRef.size() && byRef[k] && registers[k] >= 0) args[k] = program->Register(registers[k]);
}

namespace {

std::vector<bool> ByRefFlags(const TEventType& type) {
    std::vector<bool> flags;
    for (const TEventArgSpec& arg : type.Args) flags.push_back(arg.ByRef);
    return flags;
}

// The arguments the control passed, fitted to the type's list.
void FireAsDeclared(THalEvent& event, std::string_view typeName, std::int32_t sender,
                    std::vector<TScriptValue>& args) {
    const TEventType* type = FindEventType(typeName);
    if (args.size() < type->Args.size()) args.resize(type->Args.size());
    event.Fire(type->HasSender ? sender : 0, args, ByRefFlags(*type));
}

bool NotifyThunk(THalEvent& event, std::int32_t sender, std::vector<TScriptValue>& args) {
    event.Fire(sender, args);
    return false;
}

bool CloseThunk(THalEvent& event, std::int32_t sender, std::vector<TScriptValue>& args) {
    FireAsDeclared(event, "TCLOSEEVENT", sender, args);
    args[0] = TScriptValue::FromInt(args[0].AsInt() & 0xFF);
    return false;
}

bool CloseQueryThunk(THalEvent& event, std::int32_t sender, std::vector<TScriptValue>& args) {
    FireAsDeclared(event, "TCLOSEQUERYEVENT", sender, args);
    args[0] = TScriptValue::FromBool(args[0].AsBool());
    return false;
}

// The key typed is the first character the handler left (none: #0).
bool KeyPressThunk(THalEvent& event, std::int32_t sender, std::vector<TScriptValue>& args) {
    FireAsDeclared(event, "TKEYPRESSEVENT", sender, args);
    const std::string key = args[0].AsString();
    args[0] = TScriptValue::FromString(key.empty() ? std::string(1, '\0') : key.substr(0, 1));
    return false;
}

// Key codes are 16 bits.
bool KeyThunk(THalEvent& event, std::int32_t sender, std::vector<TScriptValue>& args) {
    FireAsDeclared(event, "TKEYEVENT", sender, args);
    args[0] = TScriptValue::FromInt(args[0].AsInt() & 0xFFFF);
    return false;
}

template <const char* TypeName> bool DeclaredThunk(THalEvent& event, std::int32_t sender, std::vector<TScriptValue>& args) {
    FireAsDeclared(event, TypeName, sender, args);
    return false;
}

// Help events have no sender and report that they were handled.
bool HelpThunk(THalEvent& event, std::int32_t, std::vector<TScriptValue>& args) {
    FireAsDeclared(event, "THELPEVENT", 0, args);
    args[0] = TScriptValue::FromInt(args[0].AsInt() & 0xFFFF);
    return true;
}

// The report events pass their own arguments, one value each, all of them
// written back.
bool ReportThunk(THalEvent& event, std::int32_t sender, std::vector<TScriptValue>& args) {
    event.Fire(sender, args, std::vector<bool>(args.size(), true));
    return false;
}

constexpr char kMouseEventName[] = "TMOUSEEVENT";
constexpr char kMouseMoveEventName[] = "TMOUSEMOVEEVENT";
constexpr char kDragDropEventName[] = "TDRAGDROPEVENT";
constexpr char kDragOverEventName[] = "TDRAGOVEREVENT";
constexpr char kEndDragEventName[] = "TENDDRAGEVENT";
constexpr char kStartDragEventName[] = "TSTARTDRAGEVENT";

} // namespace

void RegisterEventTypes(TScriptRuntime& runtime) {
    constexpr const char* kEventClass = "THALEVENT";
    const std::pair<const char*, TEventThunk> thunks[] = {
        {"TNotifyEvent", NotifyThunk},
        {"TRepAfterPrintEvent", NotifyThunk},
        {"TRepAfterPreviewEvent", NotifyThunk},
        {"TRepNotifyEvent", NotifyThunk},
        {"TCloseEvent", CloseThunk},
        {"TCloseQueryEvent", CloseQueryThunk},
        {"TKeyPressEvent", KeyPressThunk},
        {"TKeyEvent", KeyThunk},
        {"TMouseEvent", DeclaredThunk<kMouseEventName>},
        {"TMouseMoveEvent", DeclaredThunk<kMouseMoveEventName>},
        {"TDragDropEvent", DeclaredThunk<kDragDropEventName>},
        {"TDragOverEvent", DeclaredThunk<kDragOverEventName>},
        {"TEndDragEvent", DeclaredThunk<kEndDragEventName>},
        {"TStartDragEvent", DeclaredThunk<kStartDragEventName>},
        {"THelpEvent", HelpThunk},
        {"TRepOnNeedDataEvent", ReportThunk},
        {"TRepNotifyOperationEvent", ReportThunk},
        {"TRepBandBeforePrintEvent", ReportThunk},
        {"TRepBandAfterPrintEvent", ReportThunk},
        {"TRepReportBeforePrintEvent", ReportThunk},
        {"TRepFilterEvent", ReportThunk},
        {"TRepLabelOnPrintEvent", ReportThunk},
        {"TRepProgressUpdateEvent", ReportThunk},
        {"TRepPageAvailableEvent", ReportThunk},
    };
    for (const auto& [name, thunk] : thunks) runtime.RegisterEventType(name, thunk, kEventClass);
}
