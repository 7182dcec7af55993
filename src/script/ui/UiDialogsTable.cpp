// The "dialogs" table of scripts.
#include "script/Runtime.h"

void RegisterDialogsTable(TScriptRuntime& /*runtime*/) {}
