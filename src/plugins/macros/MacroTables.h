#pragma once
// The tables MacroBindings::Register fills the script runtime with.

class TScriptRuntime;

namespace MacroBindings {
// The drawing's named constants (pen and brush styles, page layouts, …).
void RegisterDrawingConstants(TScriptRuntime& runtime);
// The 61 properties, 189 procedures and 147 functions of the drawing.
void RegisterDrawingEntries(TScriptRuntime& runtime);
} // namespace MacroBindings
