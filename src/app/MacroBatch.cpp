#include "app/MacroBatch.h"

#include "platform/Cp1252.h"
#include "script/HalComp.h"
#include "script/Runtime.h"
#include "script/ScriptErrors.h"

#include <QFile>
#include <QStringDecoder>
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

std::string MacroSourceFromBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return bytes.toStdString();
    return Cp1252::Encode(text);
}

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

int RunMacroFile(const QString& path, qlonglong maxSteps, QTextStream& out, QTextStream& err) {
    THalComp component;
    if (maxSteps > 0) component.MaxSteps = maxSteps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FailMacro(err, QStringLiteral("Die Makrodatei %1 kann nicht gelesen werden.").arg(path));
    component.SetScriptText(MacroSourceFromBytes(file.readAll()));
    return Run(component, false, out, err);
}

int EvaluateExpression(const QString& expression, QTextStream& out, QTextStream& err) {
    THalComp component;
    component.SetExpression(Cp1252::Encode(expression));
    return Run(component, true, out, err);
}
