#pragma once
// The drawing entries that are no plain call of one host function: the
// point buffer and PolyLine, the coordinate splitters, the conversions with
// a device point and the custom data streams.

#include "script/Runtime.h"

#include <vector>

class TMacroArguments;

struct TMacroSpecialEntry {
    const char* Name;
    const char* Kinds; // one letter per script parameter: v value, r var
    TScriptValue (*Call)(TMacroArguments& arguments);
};

const std::vector<TMacroSpecialEntry>& MacroSpecialEntries();

// The point buffer of SetPointArray, FillPointArray and PolyLine: x, y
// pairs. It starts empty and lives as long as the program.
namespace MacroPointBuffer {
const std::vector<double>& Points();
void Clear();
} // namespace MacroPointBuffer
