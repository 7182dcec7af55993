#include "app/MacroBatch.h"

#include "app/BatchOptions.h"
#include "app/CommandBatch.h"
#include "document/Vexal.h"
#include "platform/Cp1252.h"
#include "plugins/macros/MacroBindings.h"
#include "script/HalComp.h"
#include "script/MacroSource.h"
#include "script/Runtime.h"
#include "script/ScriptErrors.h"
#include "script/ui/MacroPrompts.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

int FailMacro(QTextStream& err, const QString& message) {
    err << message << '\n';
    err.flush();
    return 1;
}

// A value as the run-time library writes it; arrays as their elements.
std::string ValueText(const TScriptValue& value) {
    if (!value.IsArray()) return value.AsString();
    std::string text = "[";
    for (std::int32_t k = value.LowBound(); k <= value.HighBound(); ++k) {
        if (k > value.LowBound()) text += ", ";
        text += ValueText(value.Item(k));
    }
    return text + "]";
}

// Print and PrintError go to the streams while the command runs.
class TPrintSinks {
public:
    TPrintSinks(QTextStream& out, QTextStream& err) {
        TScriptRuntime& runtime = TScriptRuntime::Instance();
        runtime.PrintSink = [&out](const std::string& text) {
            out << Cp1252::Decode(text) << '\n';
            out.flush();
        };
        runtime.ErrorSink = [&err](const std::string& text) {
            err << Cp1252::Decode(text) << '\n';
            err.flush();
        };
    }
    ~TPrintSinks() {
        TScriptRuntime::Instance().PrintSink = nullptr;
        TScriptRuntime::Instance().ErrorSink = nullptr;
    }
    TPrintSinks(const TPrintSinks&) = delete;
    TPrintSinks& operator=(const TPrintSinks&) = delete;
};

} // namespace

namespace {
// Runs the component with Print and PrintError on the streams; the value
// is printed when asked for.
int Run(THalComp& component, bool printValue, QTextStream& out, QTextStream& err) {
    TPrintSinks sinks(out, err);
    try {
        const TScriptValue result = component.Evaluate();
        if (printValue) {
            out << Cp1252::Decode(ValueText(result)) << '\n';
            out.flush();
        }
    } catch (const EScriptError& error) {
        return FailMacro(err, Cp1252::Decode(error.what()));
    }
    return 0;
}
} // namespace

int RunMacroCommand(const TBatchCall& call, QTextStream& out, QTextStream& err) {
    return RunDrawingSteps(call, QString(), out, err);
}

bool RunMacroOnDrawing(TVexal& control, const QString& path, const TBatchCall& call, QTextStream& out,
                       QTextStream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FailMacro(err, QStringLiteral("quellin: Die Makrodatei %1 kann nicht gelesen werden.").arg(path));
        return false;
    }
    THalComp component;
    component.MaxSteps = call.Count(QStringLiteral("--max-steps"));
    component.SetScriptText(MacroSourceFromBytes(file.readAll()));
    QStringList answers;
    if (call.Has(QStringLiteral("--answers"))) {
        const QString answersPath = call.Value(QStringLiteral("--answers"));
        QFile answersFile(answersPath);
        if (!answersFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
            FailMacro(err, QStringLiteral("quellin: Die Antwortdatei %1 kann nicht gelesen werden.").arg(answersPath));
            return false;
        }
        answers = QString::fromUtf8(answersFile.readAll()).split(QLatin1Char('\n'));
        if (!answers.isEmpty() && answers.back().isEmpty()) answers.removeLast();
    }
    TAnswerPrompts prompts(answers, [&out](const QString& text) {
        out << text << '\n';
        out.flush();
    });
    const MacroPrompts::TScope promptScope(prompts);
    const MacroBindings::TScope drawingScope(&control);
    // Forms and macros the macro names lie beside it.
    const MacroFolder::TScope folderScope(QFileInfo(path).absolutePath());
    return Run(component, false, out, err) == 0;
}

int EvaluateExpression(const QString& expression, QTextStream& out, QTextStream& err) {
    THalComp component;
    component.SetExpression(Cp1252::Encode(expression));
    return Run(component, true, out, err);
}
