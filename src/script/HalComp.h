#pragma once
// Running scripts: THalRuner compiles a source once, keeps the loaded
// program (whose registers keep their values between runs) and runs it;
// THalComp is the component through which the program runs macros and
// expressions.

#include "script/BinProg.h"
#include "script/Compiler.h"
#include "script/RtlStrings.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class THalRuner {
public:
    explicit THalRuner(std::string source);

    // Host objects visible by name to the script.
    void AddObject(std::string_view name, std::string_view className, std::int32_t object);
    THostObjects& Objects() { return FObjects; }

    // Compiles on first use (ECompilerError), then runs from instruction 0
    // unless CompileOnly is set.
    void Execute();

    bool Compiled() const { return static_cast<bool>(FProgram); }
    TBinProg* Program() const { return FProgram.get(); }
    const TIdentList& Identifiers() const { return FIdentifiers; }
    const std::string& ParentClassName() const { return FParentClassName; }
    const std::vector<std::uint8_t>& ImageBytes() const { return FImageBytes; }

    const void* Owner = nullptr; // the THalComp whose scoped variables are visible
    bool KeepIdentifiers = false;
    bool CompileOnly = false;
    std::atomic<bool>* CancelFlag = nullptr;
    std::int64_t MaxSteps = 0;
    std::function<void()> OnPoll;

private:
    std::string FSource;
    THostObjects FObjects;
    std::vector<std::uint8_t> FImageBytes;
    std::unique_ptr<TBinProg> FProgram;
    TIdentList FIdentifiers;
    std::string FParentClassName;
    std::int32_t FControlLink = 0;
    std::string FEventLink;
    std::string FProviderName; // the registered dynamic variables, if any
};

// A component: it has a name and an owner (the form it sits on, whose
// components the script sees by their names) and is a class scripts know.
class THalComp : public TScriptComponent {
public:
    THalComp();
    ~THalComp() override;
    THalComp(const THalComp&) = delete;
    THalComp& operator=(const THalComp&) = delete;

    std::string ScriptClassName() const override { return "THALCOMP"; }

    // The script, one Windows-1252 line per entry. A new component holds
    // "begin" / "end.". Every change marks the script changed.
    const std::vector<std::string>& Script() const { return FScript; }
    void SetScript(std::vector<std::string> lines);
    void SetScriptText(std::string_view text);
    // A non-empty expression becomes the script begin / Result:=TEXT; / end.
    void SetExpression(std::string_view text);
    const std::string& Expression() const { return FExpression; }

    // The component (a control's id) whose notify event EventLink (ONCLICK)
    // runs this script, with the control as Sender; bound by Loaded. A link
    // whose control is freed is cleared.
    std::int32_t ControlLink() const;
    void SetControlLink(std::int32_t control);
    const std::string& EventLink() const { return FEventLink; }
    void SetEventLink(std::string_view event) { FEventLink = std::string(event); }

    // Dynamic variables the program offers to this component's scripts
    // only: name → id (−1: not mine), get, set. Registered by Loaded when
    // all three are set, under the component's name.
    std::function<std::int32_t(const std::string& name)> VarNameTOID;
    std::function<TScriptValue(std::int32_t id)> GetVar;
    std::function<void(std::int32_t id, const TScriptValue& value)> SetVar;

    // After the component was read from a form file (or set up by the
    // program): registers the dynamic variables and binds the event link.
    void Loaded();

    // Makes a runner for a changed script; `object` becomes visible under
    // objectName (id 0: none).
    void Prepare(std::string_view objectName = {}, std::int32_t object = 0);
    // Runs the prepared script ("Compile before run" without Prepare). The
    // script sees the components of the owner form by their names, the form
    // as Self, Screen, Application and the prepared object.
    void Run();
    // Prepare, Run, and the process-wide Result.
    TScriptValue Evaluate();

    THalRuner* Runner() const { return FRunner.get(); }
    const std::string& ParentClassName() const { return FParentClassName; }

    // Handed to the runner and its program for every run (see TBinProg):
    // a set flag ends the run with "Macro cancelled"; a limit above 0 stops
    // a run after that many steps; OnPoll is called at the engine's cancel
    // poll while the program runs, every 4 ms at most (also while a loop
    // calls natives), so a window stays responsive while a macro runs.
    std::atomic<bool>* CancelFlag = nullptr;
    std::int64_t MaxSteps = 0;
    std::function<void()> OnPoll;

private:
    std::vector<std::string> FScript;
    std::string FExpression;
    bool FScriptChanged = true;
    std::unique_ptr<THalRuner> FRunner;
    std::string FObjectName;
    std::int32_t FObject = 0;
    std::string FParentClassName;
    std::int32_t FControlLink = 0;
    std::string FEventLink;
    std::string FProviderName; // the registered dynamic variables, if any
};
