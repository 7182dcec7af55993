// Fuzz target: lines of the drawing control's command line, as a user, a
// macro or a plug-in types them. Every line runs or is refused with a
// message; none makes more than one figure, and the line's last point stays
// a pair of numbers.
#include "FuzzApplication.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QApplication& app = FuzzApplication("fuzz_command_line");
    (void)app;
    static TScriptedUiServices ui;
    static TUiServicesScope scope(ui);
    ui.Reset();
    TVexal control;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int before = control.FigureCount();
        control.ExecuteVerbalCommand(line);
        if (control.FigureCount() > before + 1) std::abort();
        const TDoublePoint last = control.VerbalLastPoint();
        if (!std::isfinite(last.X) || !std::isfinite(last.Y)) std::abort();
        if (control.MapScale() < 1) std::abort();
    }
    return 0;
}
