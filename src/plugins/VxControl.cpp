// Binding, the control's commands and the application: vxSetControlForPlugins,
// vxCancelActions … vxGetBuildNumber.
#include "document/Vexal.h"
#include "plugins/PluginEvents.h"
#include "plugins/PluginHost.h"

using namespace PluginHost;

extern "C" {

void *vxSetControlForPlugins(void *control) {
    // Only a drawing control that lives is bound; anything else unbinds.
    Bind(TVexal::IsLiveControl(control) ? static_cast<TVexal*>(control) : nullptr);
    // The plug-ins' event callbacks follow the binding.
    PluginEvents::Attach(Bound());
    return Bound();
}

void vxCancelActions(void) {
    Run([](TVexal& c) { c.CancelActions(); });
}

void vxExecuteCustomCommand(const char *name) {
    Run([&](TVexal& c) { c.ExecuteCustomCommand(FromUtf8(name)); });
}

void vxExecuteVerbalCommand(const char *line) {
    Run([&](TVexal& c) { c.ExecuteVerbalCommand(FromUtf8(line)); });
}

void vxExecuteTBCommand(int32_t commandId) {
    Run([&](TVexal& c) { c.ExecuteTBCommand(commandId); });
}

void vxSetTool(int32_t toolIdx, const char *toolInfo) {
    Run([&](TVexal& c) { c.SetTool(toolIdx, FromUtf8(toolInfo)); });
}

unsigned char vxExitApplication(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.ExitApplication()); });
}

unsigned char vxIsUnNamed(void) {
    return Guard<unsigned char>(0, [](TVexal& c) { return AsBool(c.IsUnNamed()); });
}

int32_t vxGetVersion(void) {
    return Guard<int32_t>(0, [](TVexal&) { return 290; });
}

int32_t vxGetBuildNumber(void) {
    return Guard<int32_t>(0, [](TVexal&) { return 2900; });
}

} // extern "C"
