// Numbered commands, the command language and named host commands.
#include "document/Vexal.h"

void TVexal::ExecuteTBCommand(int /*id*/) {}

void TVexal::ExecuteVerbalCommand(const QString& /*text*/) {}

void TVexal::ExecuteCustomCommand(const QString& name) {
    if (OnCustomCommand) OnCustomCommand(this, name);
}
