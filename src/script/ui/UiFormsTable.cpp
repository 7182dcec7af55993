// The "forms" table of scripts.
#include "script/Runtime.h"

void RegisterFormsTable(TScriptRuntime& /*runtime*/) {}
