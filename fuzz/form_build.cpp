// Fuzz target: form files built into forms, the way RunForm builds them.
// A file either becomes a hidden form or is refused with a message naming
// the form file; a refused file leaves no form and no component behind, and
// a built form goes completely when it is freed.
#include "FuzzApplication.h"
#include "script/RtlObjects.h"
#include "script/ScriptErrors.h"
#include "script/ScriptObjects.h"
#include "script/forms/FormLoader.h"
#include "script/ui/ScriptForm.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzApplication("fuzz_form_build");
    // Objects made once for the whole run (the application's, the screen's)
    // are made before the counting starts.
    static const bool warm = [] {
        const TLoadedForm loaded = FormLoader::BuildForm(ReadFormFile("object F: TForm\nend\n", "warm.frm"), "warm.frm", 0);
        ScriptRtl::FreeIfAdopted(loaded.Form->ScriptId());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }();
    (void)warm;
    const std::size_t objectsBefore = TScriptObjectTable::Instance().Count();
    TFormObject root;
    try {
        root = ReadFormFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.frm");
    } catch (const EFormFileError&) {
        return 0;
    }
    try {
        const TLoadedForm loaded = FormLoader::BuildForm(root, "fuzz.frm", 0);
        if (!loaded.Form || TScriptForm::Forms().size() != 1) std::abort();
        ScriptRtl::FreeIfAdopted(loaded.Form->ScriptId());
    } catch (const EScriptError& error) {
        if (std::string_view(error.what()).substr(0, 15) != "Form file fuzz.") std::abort();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!TScriptForm::Forms().empty() || TScriptObjectTable::Instance().Count() != objectsBefore) std::abort();
    return 0;
}
