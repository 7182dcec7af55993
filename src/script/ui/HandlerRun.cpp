/*
 * Wraps handler runs so that no error escapes into Qt. While answers are played, the first error
 * is kept in one process-wide slot for RethrowHandlerError; otherwise it is shown in a message
 * box.
 */
#include "script/ui/HandlerRun.h"

#include "platform/Cp1252.h"
#include "platform/UiServices.h"
#include "script/ui/MacroPrompts.h"

#include <exception>
#include <stdexcept>

namespace {
std::exception_ptr& PendingHandlerError() {
    static std::exception_ptr error;
    return error;
}
} // namespace

namespace ScriptUi {

void RunHandler(const THandlerScope& scope, const std::function<void()>& run) {
    try {
        if (scope)
            scope(run);
        else
            run();
    } catch (const std::exception& error) {
        if (MacroPrompts::Current().Answering()) {
            // Only the first error is kept; later errors that come while one is pending are
            // dropped.
            if (!PendingHandlerError()) PendingHandlerError() = std::current_exception();
            return;
        }
        UiServices().MessageBox(Cp1252::Decode(error.what()), QStringLiteral("Makro"), TMessageKind::Error);
    }
}

void RethrowHandlerError() {
    if (std::exception_ptr error = std::exchange(PendingHandlerError(), nullptr)) std::rethrow_exception(error);
}

} // namespace ScriptUi
