#pragma once
// Running the script handlers of forms' controls. A handler runs from a Qt
// signal or event, where an error must not escape: in the window it is shown
// in a message box; while a form takes its input from a list of answers the
// error ends the macro run (the answer loop raises it again).

#include "script/Runtime.h"

#include <functional>

namespace ScriptUi {

// Runs the handler inside `scope` (if set).
void RunHandler(const THandlerScope& scope, const std::function<void()>& run);

// Raises the error of a handler that failed while answers were played, if
// there is one, and forgets it.
void RethrowHandlerError();

} // namespace ScriptUi
