// Fuzz target: the host functions of plug-ins called in the order and with
// the arguments the bytes choose (random handles among them: null, stale,
// foreign, made-up ones), against a drawing with a few figures.
#include "FuzzApplication.h"
#include "support/VxArguments.h"

#include "platform/UiServices.h"


namespace {

using TCall = void (*)(TVxArguments&);

// One caller per function; printing and the binding itself are left out.
const std::vector<TCall>& Calls() {
    static const std::vector<TCall> calls = [] {
        std::vector<TCall> list;
#define VX_CALL(name, args)                                                                                            \
    if (std::string_view(#name) != "vxSetControlForPlugins" && std::string_view(#name).find("Prn") == std::string_view::npos && \
        std::string_view(#name).find("Print") == std::string_view::npos && std::string_view(#name) != "vxExecuteTBCommand")  \
        list.push_back([](TVxArguments& A) { (void)A; (void)name args; });
#include "VxExportCalls.inc"
#undef VX_CALL
        return list;
    }();
    return calls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QApplication& app = FuzzApplication("fuzz_vx_exports");
    (void)app;
    static TScriptedUiServices ui;
    static TUiServicesScope scope(ui);
    ui.Reset();
    TVexal doc;
    TVexal foreign;
    doc.resize(320, 240);
    // A right click forwarded by a plug-in opens the pop-up menu; here nobody
    // would close it.
    doc.PopupChooser = [](TVexal*) { return -1; };
    doc.Line(0, 10, 10, 60, 40, 1, 0, 0, 0, true);
    doc.ExecuteVerbalCommand(QStringLiteral("circ 5,5,2"));
    doc.ExecuteVerbalCommand(QStringLiteral("polygon 0,0,3,0,3,3"));
    foreign.Line(0, 0, 0, 5, 5, 1, 0, 0, 0, false);
    vxSetControlForPlugins(&doc);
    TVxArguments arguments(doc, foreign, TVxArguments::TMode::Bytes, data, size);
    const std::vector<TCall>& calls = Calls();
    // Each pair of bytes picks a function; the following bytes make its arguments.
    for (std::size_t i = 0; i + 1 < size && i < 64; i += 2) {
        const std::size_t pick = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % calls.size();
        calls[pick](arguments);
    }
    vxSetControlForPlugins(nullptr);
    return 0;
}
