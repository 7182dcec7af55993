#include "plugins/macros/MacroBindings.h"

#include "document/Vexal.h"
#include "plugins/macros/MacroArguments.h"
#include "plugins/macros/MacroTables.h"
#include "script/Runtime.h"

namespace {
QPointer<TVexal>& CurrentControl() {
    static QPointer<TVexal> control;
    return control;
}
} // namespace

namespace MacroBindings {

void Register() {
    static const bool registered = [] {
        TScriptRuntime& runtime = TScriptRuntime::Instance();
        RegisterDrawingConstants(runtime);
        RegisterDrawingEntries(runtime);
        return true;
    }();
    (void)registered;
}

TVexal* Current() {
    // A control being destroyed is no longer current.
    TVexal* control = CurrentControl().data();
    return control && TVexal::IsLiveControl(control) ? control : nullptr;
}

TScope::TScope(TVexal* control) : FPrevious(CurrentControl()) {
    Register();
    if (control != FPrevious.data()) ForgetHandles();
    CurrentControl() = control;
}

TScope::~TScope() { CurrentControl() = FPrevious; }

} // namespace MacroBindings
