// The "controls" table of scripts.
#include "script/Runtime.h"

void RegisterControlsTable(TScriptRuntime& /*runtime*/) {}
