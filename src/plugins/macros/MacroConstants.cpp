// The drawing's named constants with their values.
#include "plugins/macros/MacroTables.h"
#include "script/Runtime.h"

#include <utility>

namespace MacroBindings {

// Each name in the table becomes an integer script constant, so a macro can write plA4 where the
// drawing expects 4. Values repeat across groups (gtNone, plA0, poLandscape, toSelect and psSolid
// are all 0), so only the name shows which group a value belongs to, and a constant from the wrong
// group still compiles.
void RegisterDrawingConstants(TScriptRuntime& runtime) {
    // The table is a function-local static array, built once and kept for the program's life. Its
    // names are string literals, so the pointers handed to the runtime stay valid.
    static const std::pair<const char*, int> constants[] = {
        // guide traces
        {"gtNone", 0}, {"gtNinty", 1}, {"gtThirty", 2}, {"gtFortyFive", 3}, {"gtSixty", 4},
        // page layouts and orientations
        {"plA0", 0}, {"plA1", 1}, {"plA2", 2}, {"plA3", 3}, {"plA4", 4}, {"plA5", 5}, {"plA6", 6},
        {"plB4", 7}, {"plB5", 8}, {"plTabloid", 9}, {"plLetter", 10}, {"plCustom", 11},
        {"poLandscape", 0}, {"poPortrait", 1},
        // tools for SetTool
        {"toSelect", 0}, {"toZoom", 1}, {"toInsertBlock", 2}, {"toOperation", 5},
        // flip directions
        {"fmVert", 0}, {"fmHorz", 1},
        // alignment for AlignSelection
        {"haNoChange", 0}, {"haTop", 1}, {"haBottom", 2}, {"haCenter", 3}, {"haDistHorz", 4},
        {"vaNoChange", 0}, {"vaLeft", 1}, {"vaRight", 2}, {"vaCenter", 3}, {"vaDistVert", 4},
        // pen styles
        {"psSolid", 0}, {"psDash", 1}, {"psDot", 2}, {"psDashDot", 3}, {"psDashDotDot", 4}, {"psClear", 5},
        // brush styles
        {"bsSolid", 0}, {"bsClear", 1}, {"bsHorizontal", 2}, {"bsVertical", 3}, {"bsFDiagonal", 4},
        {"bsBDiagonal", 5}, {"bsCross", 6}, {"bsDiagCross", 7},
        // line ends
        {"rsNone", 0}, {"rsRightSolid", 1}, {"rsLeftSolid", 2}, {"rsBothSolid", 3}, {"rsRightLight", 4},
        {"rsLeftLight", 5}, {"rsBothLight", 6},
        // character sets
        {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
        {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130}, {"GB2312_CHARSET", 134},
        {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161}, {"TURKISH_CHARSET", 162},
        {"VIETNAMESE_CHARSET", 163}, {"HEBREW_CHARSET", 177}, {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186},
        {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222}, {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
    };
    // The pairs are registered in table order, each as an integer script value.
    for (const auto& [name, value] : constants)
        runtime.RegisterConst(name, TScriptValue::FromInt(value));
}

} // namespace MacroBindings
