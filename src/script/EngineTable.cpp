// The engine's own natives: Print and PrintError, RunMacro and RunForm.
#include "script/HalComp.h"
#include "script/forms/FormLoader.h"
#include "script/MacroSource.h"
#include "script/Runtime.h"
#include "script/ScriptErrors.h"

#include "platform/Cp1252.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The array's elements 1 … count joined with the value rules' "+", starting
// from an empty text.
std::string JoinPrinted(const TScriptValue& array) {
    TScriptValue text = TScriptValue::FromString("");
    if (array.IsArray()) {
        const std::int32_t count = array.Item(array.LowBound()).AsInt();
        for (std::int32_t k = 1; k <= count && array.LowBound() + k <= array.HighBound(); ++k)
            text.Add(array.Item(array.LowBound() + k));
    } else {
        text.Add(array);
    }
    return text.AsString();
}

} // namespace

TScriptValue RunMacroFile(const std::string& fileName) {
    const QString path = MacroFolder::PathOf(fileName);
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        UiServices().MessageBox(QStringLiteral("File %1 not found").arg(path), QStringLiteral("Makro"),
                                TMessageKind::Error);
        return {};
    }
    THalComp component;
    component.SetScriptText(MacroSourceFromBytes(file.readAll()));
    // Its own relative names lie beside it.
    const MacroFolder::TScope folder(QFileInfo(path).absolutePath());
    // A macro run from a running program is bound as that program is: the
    // same cancel flag and poll, and what is left of its step limit.
    TBinProg* caller = TBinProg::Running();
    if (caller) {
        component.CancelFlag = caller->CancelFlag;
        component.OnPoll = caller->OnPoll;
        if (caller->MaxSteps > 0) component.MaxSteps = std::max<std::int64_t>(1, caller->MaxSteps - caller->StepsRun());
    }
    return component.Evaluate();
}

void RegisterEngineTable(TScriptRuntime& runtime) {
    // The compiler saves a routine's temporaries around a call that may
    // come back into the routine (recursion): $SAVETEMPS pushes its three
    // arguments on the running program's stack, $LOADTEMPS pops them back
    // in the other order. The names cannot be written in a script.
    runtime.RegisterProc("$SAVETEMPS",
                         [](TNativeCall& call) {
                             TBinProg* program = TBinProg::Running();
                             if (!program) throw EScriptError("$SAVETEMPS outside a running program");
                             for (std::size_t k = 0; k < call.Args.size(); ++k)
                                 program->PushSaved(call.Args[k]);
                         },
                         {pkValue, pkValue, pkValue});
    runtime.RegisterProc("$LOADTEMPS",
                         [](TNativeCall& call) {
                             TBinProg* program = TBinProg::Running();
                             if (!program) throw EScriptError("$LOADTEMPS outside a running program");
                             for (std::size_t k = call.Args.size(); k-- > 0;)
                                 call.Args[k] = program->PopSaved();
                         },
                         {pkByRef, pkByRef, pkByRef});
    runtime.RegisterFunc("RunMacro",
                         [](TNativeCall& call) { call.Result = RunMacroFile(call.Args[0].AsString()); },
                         {pkValue});
    runtime.RegisterProc(
        "RunForm",
        [](TNativeCall& call) { FormLoader::RunForm(call.Args[0].AsString()); },
        {pkValue});
    runtime.RegisterProc("Print",
                         [&runtime](TNativeCall& call) {
                             const std::string text = JoinPrinted(call.Args[0]);
                             if (runtime.PrintSink) runtime.PrintSink(text);
                         },
                         {pkArray});
    runtime.RegisterProc("PrintError",
                         [&runtime](TNativeCall& call) {
                             const std::string text = JoinPrinted(call.Args[0]);
                             runtime.ErrorFlag = true;
                             if (runtime.ErrorSink) runtime.ErrorSink(text);
                         },
                         {pkArray});
}
