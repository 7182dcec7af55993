/*
 * Turns a script call's arguments into the parameters that drawing entries pass to host functions,
 * and host results back into script values. Each pointer parameter points into a member slot
 * indexed by its argument position, so it stays valid while the TMacroArguments object lives, and
 * two positions never share storage except in the single rectangle slot. Out and in-out parameters
 * set a bit for their position; after the host call, WriteBack copies those slots into the call's
 * arguments. Handle results are numbered in a map that ForgetHandles clears.
 */
#include "plugins/macros/MacroArguments.h"

#include "model/ObjectIds.h"
#include "platform/Cp1252.h"
#include "plugins/PluginHost.h"
#include "plugins/macros/MacroBindings.h"
#include "script/ScriptErrors.h"

#include <QString>
#include <unordered_map>

// The constructor throws before any argument is read when no control is current, and it calls Bind
// only when a different control is bound.
TMacroArguments::TMacroArguments(TNativeCall& call) : FCall(call) {
    TVexal* control = MacroBindings::Current();
    if (!control) throw EScriptError("No drawing is bound to the macro");
    if (PluginHost::Bound() != control) PluginHost::Bind(control);
}

const char* TMacroArguments::Str(std::size_t k) {
    // The converted text is stored by position so the returned c_str pointer stays valid; a second
    // Str for the same k replaces it.
    FTexts[k] = MacroBindings::HostText(FCall.Args[k]);
    return FTexts[k].c_str();
}

VXFIGURE TMacroArguments::Fig(std::size_t k) const {
    // The host function checks that the object is a live figure of the drawing.
    return const_cast<void*>(ObjectIds::Find(Int(k)));
}

VXLAYER TMacroArguments::Lay(std::size_t k) const { return const_cast<void*>(ObjectIds::Find(Int(k))); }

const VXPOINT* TMacroArguments::Pt(std::size_t k) {
    // Reads positions k and k+1 and sets the third member to 0.
    FPoints[k] = VXPOINT{Dbl(k), Dbl(k + 1), 0};
    return &FPoints[k];
}

const VXPOINT2* TMacroArguments::P2(std::size_t k) {
    FPoints2[k] = VXPOINT2{Dbl(k), Dbl(k + 1)};
    return &FPoints2[k];
}

const VXRECT* TMacroArguments::RectIn(std::size_t k) {
    // Every rectangle uses FRect, so a second RectIn replaces the first.
    FRect = VXRECT{Dbl(k), Dbl(k + 1), Dbl(k + 2), Dbl(k + 3)};
    return &FRect;
}

double* TMacroArguments::DblOut(std::size_t k) {
    FDoubles[k] = 0;
    // Bit k marks the position for WriteBack; the output starts at 0, not at the script's value.
    FDoubleOut |= 1u << k;
    return &FDoubles[k];
}

double* TMacroArguments::DblInOut(std::size_t k) {
    FDoubles[k] = Dbl(k);
    FDoubleOut |= 1u << k;
    return &FDoubles[k];
}

std::int32_t* TMacroArguments::IntOut(std::size_t k) {
    // Unlike DblOut, the slot starts from the script's current value.
    FInts[k] = Int(k);
    FIntOut |= 1u << k;
    return &FInts[k];
}

void TMacroArguments::WriteBack() {
    if ((FDoubleOut | FIntOut) == 0) return; // most entries have no var parameters
    for (std::size_t k = 0; k < kMax; ++k) {
        if (FDoubleOut & (1u << k)) FCall.Args[k] = TScriptValue::FromReal(FDoubles[k]);
        // An int bit is applied after a double bit, so if both mark the same k, the script
        // receives the integer.
        if (FIntOut & (1u << k)) FCall.Args[k] = TScriptValue::FromInt(FInts[k]);
    }
}

namespace {
std::unordered_map<const void*, std::int32_t>& HandleNumbers() {
    static std::unordered_map<const void*, std::int32_t> numbers;
    return numbers;
}
} // namespace

namespace MacroResult {

TScriptValue Int(std::int32_t value) { return TScriptValue::FromInt(value); }
TScriptValue Byte(unsigned char value) { return TScriptValue::FromInt(value); }
TScriptValue Dbl(double value) { return TScriptValue::FromReal(value); }
TScriptValue Bool(unsigned char value) { return TScriptValue::FromBool(value != 0); }
TScriptValue Str(const char* utf8) { return MacroBindings::ScriptText(utf8); }
TScriptValue Fig(VXFIGURE figure) { return TScriptValue::FromInt(ObjectIds::IdOf(figure)); }
TScriptValue Lay(VXLAYER layer) { return TScriptValue::FromInt(ObjectIds::IdOf(layer)); }

TScriptValue Handle(void* handle) {
    // Null maps to 0, which the numbering never gives out.
    if (!handle) return TScriptValue::FromInt(0);
    auto& numbers = HandleNumbers();
    // The new number is the map size plus one before insertion, so the first handle gets 1 and the
    // second 2; emplace leaves an existing entry alone, so a repeated handle gets its first number
    // again.
    const auto [entry, added] = numbers.emplace(handle, static_cast<std::int32_t>(numbers.size() + 1));
    return TScriptValue::FromInt(entry->second);
}

} // namespace MacroResult

namespace MacroBindings {

void ForgetHandles() { HandleNumbers().clear(); }

// Decoded from Windows-1252 into a QString; toStdString then gives UTF-8 bytes.
std::string HostText(const TScriptValue& value) { return Cp1252::Decode(value.AsString()).toStdString(); }

TScriptValue ScriptText(const char* utf8) {
    // A null host text becomes an empty script string.
    return TScriptValue::FromString(utf8 ? Cp1252::Encode(QString::fromUtf8(utf8)) : std::string());
}

} // namespace MacroBindings
