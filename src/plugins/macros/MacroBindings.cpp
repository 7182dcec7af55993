/*
 * Tracks which drawing control the macro calls act on and registers the drawing constants and
 * entries with the script runtime once. The current control is held in a QPointer, so a destroyed
 * control reads as null. TScope sets the control for the length of a scope and restores the
 * previous one on exit. Form handlers captured later run under a scope for the control that was
 * current when they were captured.
 */
#include "plugins/macros/MacroBindings.h"

#include "document/Vexal.h"
#include "plugins/macros/MacroArguments.h"
#include "plugins/macros/MacroTables.h"
#include "script/Runtime.h"

#include <exception>

namespace {
QPointer<TVexal>& CurrentControl() {
    static QPointer<TVexal> control;
    return control;
}
} // namespace

namespace MacroBindings {

void Register() {
    // The static initializer runs the registration once, however many times Register is called.
    static const bool registered = [] {
        TScriptRuntime& runtime = TScriptRuntime::Instance();
        RegisterDrawingConstants(runtime);
        RegisterDrawingEntries(runtime);
        // A form's handlers act on the drawing of the macro that loaded the
        // form, each run one undo step; a closed drawing is none.
        runtime.CaptureHandlerScope = [] {
            const QPointer<TVexal> control = Current();
            return THandlerScope([control](const std::function<void()>& run) {
                TScope scope(control.data());
                TVexal* const drawing = control.data();
                if (!drawing) return run();
                const int figuresBefore = drawing->FigureCount();
                // This counts the undo steps ahead of the position: 10 steps at position 2 gives
                // 8. A change in this count or in the figure count marks the drawing updated.
                const int stepsBefore = drawing->UndoStepCount() - drawing->UndoPosition();
                std::exception_ptr failure;
                drawing->RunAsOneStep([&] {
                    try {
                        run();
                    } catch (...) {
                        failure = std::current_exception();
                    }
                });
                // The handler may destroy the drawing; the QPointer check keeps the raw pointer
                // from being used after that.
                if (control) {
                    if (drawing->FigureCount() != figuresBefore ||
                        drawing->UndoStepCount() - drawing->UndoPosition() != stepsBefore)
                        drawing->SetUpdated(true);
                    drawing->Refresh();
                }
                if (failure) std::rethrow_exception(failure);
            });
        };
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
    // Handle numbers are forgotten whenever the current control changes, including from none to a
    // control.
    if (control != FPrevious.data()) ForgetHandles();
    CurrentControl() = control;
}

// The previous control comes back even if it was destroyed meanwhile, since the QPointer then
// holds null.
TScope::~TScope() { CurrentControl() = FPrevious; }

} // namespace MacroBindings
