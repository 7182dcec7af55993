// The "extra controls" table of scripts.
#include "script/Runtime.h"

void RegisterExtraControlsTable(TScriptRuntime& /*runtime*/) {}
