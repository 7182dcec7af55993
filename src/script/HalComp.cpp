/*
 * Compiles and runs script components. THalRuner compiles its source on the first Execute, keeps
 * the image bytes, the parent class name and optionally the identifiers, and reuses the loaded
 * program afterwards, copying the cancel flag, step limit and poll before each run. THalComp keeps
 * its script as lines; any change marks it changed, so Prepare drops the runner and builds a new
 * one from the lines joined with CR LF, and the next Run recompiles. Run refills the runner's host
 * objects before executing. Loaded registers the component's dynamic variables and binds a
 * control's notify event to run the script.
 */
#include "script/HalComp.h"

#include "script/ScriptErrors.h"
#include "script/ScriptObjects.h"
#include "script/ui/HandlerRun.h"
#include "script/ui/ScriptControl.h"

THalRuner::THalRuner(std::string source) : FSource(std::move(source)) {}

void THalRuner::AddObject(std::string_view name, std::string_view className, std::int32_t object) {
    // The first registration of a name stays.
    FObjects.emplace(TScriptRuntime::UpperName(name),
                     THostObject{TScriptRuntime::UpperName(className), object});
}

// Compilation happens only while FProgram is empty. FirstTemporary tells the loaded program where
// the temporaries begin in its register file.
void THalRuner::Execute() {
    if (!FProgram) {
        THalCompiler compiler(FSource, Owner, &FObjects);
        TProgramImage image = compiler.Compile();
        FImageBytes = WriteImage(image);
        FParentClassName = compiler.ParentClassName();
        if (KeepIdentifiers) FIdentifiers = compiler.Identifiers();
        FProgram = TBinProg::FromBytes(FImageBytes, TScriptRuntime::Instance(), compiler.FirstTemporary());
    }
    // With CompileOnly set, the program is built and compile errors are raised, but nothing runs.
    // The run settings are copied on every call, so a change between runs takes effect.
    if (CompileOnly) return;
    FProgram->CancelFlag = CancelFlag;
    FProgram->MaxSteps = MaxSteps;
    FProgram->OnPoll = OnPoll;
    FProgram->Run();
}

// FScriptChanged starts true, so the first Prepare builds a runner.
THalComp::THalComp() : FScript{"begin", "end."} {}

// Undoes Loaded: it unregisters the provider if one was registered, and unbinds the event with an
// empty handler if the linked control still exists.
THalComp::~THalComp() {
    if (!FProviderName.empty()) TScriptRuntime::Instance().UnregisterDynaVars(FProviderName);
    if (auto* control = dynamic_cast<TScriptQtComponent*>(TScriptObjectTable::Instance().Find(FControlLink));
        control && !FEventLink.empty())
        control->BindEvent(TScriptRuntime::UpperName(FEventLink), {});
}

std::int32_t THalComp::ControlLink() const {
    // A freed control is no link.
    return TScriptObjectTable::Instance().Find(FControlLink) ? FControlLink : 0;
}

// Zero clears the link. Any other id must name a live TScriptQtComponent, otherwise EScriptError
// is thrown and the link stays unchanged.
void THalComp::SetControlLink(std::int32_t control) {
    if (control != 0 && !dynamic_cast<TScriptQtComponent*>(TScriptObjectTable::Instance().Find(control)))
        throw EScriptError("ControlLink must name a control");
    FControlLink = control;
}

// Registration happens only once (while FProviderName is empty) and only when all three callbacks
// are set. An unnamed component uses HALCOMP plus its script id, e.g. HALCOMP7 for id 7. Owner is
// this component, matching THalRuner::Owner.
void THalComp::Loaded() {
    TScriptRuntime& runtime = TScriptRuntime::Instance();
    if (VarNameTOID && GetVar && SetVar && FProviderName.empty()) {
        TDynaVarItem provider;
        provider.Name = TScriptRuntime::UpperName(Name().empty() ? "HALCOMP" + std::to_string(ScriptId()) : Name());
        provider.Scoped = true;
        provider.Owner = this;
        provider.NameToId = VarNameTOID;
        provider.Get = GetVar;
        provider.Set = SetVar;
        FProviderName = provider.Name;
        runtime.RegisterDynaVars(std::move(provider));
    }
    // Binding needs a live control and an event name. Only TNOTIFYEVENT events are bound; other
    // links are silently left unbound.
    auto* control = dynamic_cast<TScriptQtComponent*>(TScriptObjectTable::Instance().Find(ControlLink()));
    if (!control || FEventLink.empty()) return;
    const std::string event = TScriptRuntime::UpperName(FEventLink);
    if (control->EventType(event) != "TNOTIFYEVENT") return;
    // The event runs this component with the control as Sender; the scope
    // is the one of the macro that loaded the form.
    const THandlerScope scope = runtime.CaptureHandlerScope ? runtime.CaptureHandlerScope() : THandlerScope{};
    // The handler captures ids, not pointers, and looks the component up on every event. An event
    // that fires after the component is freed therefore does nothing.
    control->BindEvent(event, [self = ScriptId(), sender = control->ScriptId(), scope](std::vector<TScriptValue>&) {
        ScriptUi::RunHandler(scope, [self, sender] {
            auto* component = dynamic_cast<THalComp*>(TScriptObjectTable::Instance().Find(self));
            if (!component) return;
            // Each event prepares again with the control visible as Sender, recompiling only if
            // the script changed.
            component->Prepare("Sender", sender);
            component->Run();
        });
        return false;
    });
}

void THalComp::SetScript(std::vector<std::string> lines) {
    FScript = std::move(lines);
    FScriptChanged = true;
}

// Splits on LF and drops one CR before each break. For example, "a\r\nb\r\n" yields "a", "b", ""
// and then loses the final empty line, while an empty text yields one empty line.
void THalComp::SetScriptText(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // A final line break ends the last line instead of starting an empty one.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    SetScript(std::move(lines));
}

// The expression is stored even when it is empty, but an empty one leaves the script unchanged. A
// semicolon is added only if missing, e.g. "1+2" becomes "Result:=1+2;".
void THalComp::SetExpression(std::string_view text) {
    FExpression = std::string(text);
    if (text.empty()) return;
    std::string assignment = "Result:=" + FExpression;
    if (assignment.back() != ';') assignment += ';';
    SetScript({"begin", std::move(assignment), "end."});
}

// A changed script discards the runner together with its program and register values. The object
// name and id are kept for Run, which makes them visible.
void THalComp::Prepare(std::string_view objectName, std::int32_t object) {
    if (FScriptChanged) {
        FRunner.reset();
        FScriptChanged = false;
    }
    if (!FRunner) {
        std::string source;
        for (const std::string& line : FScript) {
            source += line;
            source += "\r\n";
        }
        FRunner = std::make_unique<THalRuner>(std::move(source));
        FRunner->Owner = this;
    }
    FObjectName = std::string(objectName);
    FObject = object;
}

// The objects are rebuilt on every run in this order: form components, Self, global objects, then
// the prepared object. Because the first registration of a name stays, an earlier name hides a
// later one. An id not found in the table gets class TOBJECT.
void THalComp::Run() {
    if (!FRunner) throw EScriptError("Compile before run");
    // Host objects: the owner form's components by name and the form as
    // Self, Screen and Application, the extra object; the first
    // registration of a name stays.
    FRunner->Objects().clear();
    auto add = [this](std::string_view name, std::int32_t id) {
        const TScriptObject* object = TScriptObjectTable::Instance().Find(id);
        FRunner->AddObject(name, object ? object->ScriptClassName() : "TOBJECT", id);
    };
    if (TScriptComponent* form = Owner()) {
        for (std::int32_t k = 0; k < form->ComponentCount(); ++k) {
            const TScriptComponent& component = form->Component(k);
            if (!component.Name().empty()) add(component.Name(), component.ScriptId());
        }
        add("Self", form->ScriptId());
    }
    // Each global object's function is called on every run to get its current id.
    for (const auto& [name, object] : TScriptRuntime::Instance().GlobalObjects()) add(name, object());
    if (!FObjectName.empty()) add(FObjectName, FObject);
    FRunner->CancelFlag = CancelFlag;
    FRunner->MaxSteps = MaxSteps;
    FRunner->OnPoll = OnPoll;
    FRunner->Execute();
    FParentClassName = FRunner->ParentClassName();
}

// Prepare with no object clears any object prepared before. The value comes from the runtime's
// process-wide result after the run, e.g. the one an expression's Result:= sets.
TScriptValue THalComp::Evaluate() {
    Prepare();
    Run();
    return TScriptRuntime::Instance().InternalResult();
}
