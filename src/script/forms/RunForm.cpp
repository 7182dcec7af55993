// RunForm: a form file with the script beside it becomes a window whose
// controls run the script's procedures.
#include "script/forms/FormLoader.h"

#include "platform/Cp1252.h"
#include "script/HalComp.h"
#include "script/HalEvent.h"
#include "script/MacroSource.h"
#include "script/RtlObjects.h"
#include "script/ScriptErrors.h"
#include "script/ui/HandlerRun.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptForm.h"
#include "script/ui/ScriptScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

// The script beside the form file: the same name with the extension .pas in
// any case.
QString ScriptBeside(const QString& formPath) {
    const QFileInfo info(formPath);
    const QString wanted = info.completeBaseName() + QStringLiteral(".pas");
    const QDir folder = info.absoluteDir();
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
    return {};
}

// Points every recorded event of the form at its script procedure.
void BindHandlers(TScriptForm& form, const std::vector<TFormHandler>& handlers,
                  const std::shared_ptr<THalComp>& script, const THandlerScope& scope, const QString& folder) {
    TScriptRuntime& runtime = TScriptRuntime::Instance();
    for (const TFormHandler& handler : handlers) {
        auto* component = dynamic_cast<TScriptQtComponent*>(TScriptObjectTable::Instance().Find(handler.Component));
        if (!component) continue;
        const TEventListItem* type = runtime.FindEventType(component->EventType(handler.Event));
        if (!type || !script || !script->Runner()) {
            component->BindEvent(handler.Event, {});
            continue;
        }
        auto event = std::make_shared<THalEvent>(*script->Runner(), form.Name(), handler.Handler);
        component->BindEvent(handler.Event, [thunk = type->Thunk, event, script, scope, folder,
                                             sender = handler.Component](std::vector<TScriptValue>& args) {
            // Relative names in handlers lie beside the form.
            const MacroFolder::TScope inFolder(folder);
            bool result = false;
            ScriptUi::RunHandler(scope, [&] { result = thunk(*event, sender, args); });
            return result;
        });
    }
}

} // namespace

namespace FormLoader {

void RunForm(const std::string& fileName) {
    TScriptRuntime& runtime = TScriptRuntime::Instance();
    // 1. The form, hidden, with its handlers noted.
    const TLoadedForm loaded = LoadFormFile(fileName, ScriptUi::ApplicationObject());
    TScriptForm& form = *loaded.Form;
    const QPointer<QObject> alive(form.Widget());
    try {
        // 2. The script beside it, compiled with the form's components as
        //    its objects; nothing runs yet.
        std::shared_ptr<THalComp> script;
        const QString scriptPath = ScriptBeside(MacroFolder::PathOf(fileName));
        if (!scriptPath.isEmpty()) {
            QFile file(scriptPath);
            if (!file.open(QIODevice::ReadOnly))
                throw EScriptError("File " + Cp1252::Encode(scriptPath) + " cannot be read");
            script = std::make_shared<THalComp>();
            form.InsertComponent(*script);
            script->SetScriptText(MacroSourceFromBytes(file.readAll()));
            script->Prepare();
            script->Runner()->KeepIdentifiers = true;
            script->Runner()->CompileOnly = true;
            script->Run();
            form.SetScript(script);
        }
        // 3. The events, each pointed at its procedure.
        const THandlerScope scope = runtime.CaptureHandlerScope ? runtime.CaptureHandlerScope() : THandlerScope{};
        BindHandlers(form, loaded.Handlers, script, scope,
                     QFileInfo(MacroFolder::PathOf(fileName)).absolutePath());
    } catch (...) {
        ScriptRtl::FreeIfAdopted(form.ScriptId());
        throw;
    }
    const std::int32_t formId = form.ScriptId();
    try {
        // 4. The creation handler; a form that does not say how it closes
        //    is freed when closed.
        form.FireEvent("ONCREATE");
        ScriptUi::RethrowHandlerError();
        if (!alive) return;
        if (!form.HasHandler("ONCLOSE")) form.SetFreeOnClose(true);
        // 5. Shown; from a list of answers the form is worked until it
        //    closes.
        form.SetVisible(true);
        if (MacroPrompts::Current().Answering()) form.PlayAnswers(MacroPrompts::Current());
    } catch (...) {
        // A run from answers that fails leaves no form behind.
        if (MacroPrompts::Current().Answering()) ScriptRtl::FreeIfAdopted(formId);
        throw;
    }
}

} // namespace FormLoader
