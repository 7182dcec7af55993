// The "standard controls" table of scripts.
#include "script/Runtime.h"

void RegisterStdControlsTable(TScriptRuntime& /*runtime*/) {}
