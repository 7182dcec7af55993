#pragma once
// A drawing entry's script arguments as the host functions take them, read
// at their script positions (a point takes two, a rectangle four), and the
// results as scripts see them. Texts are Windows-1252 in scripts and UTF-8
// for the host functions; figures and layers are ids (ObjectIds).

#include "keldra_plugin.h"
#include "script/Runtime.h"

#include <array>
#include <cstdint>
#include <string>

class TMacroArguments {
public:
    // The most script arguments an entry takes.
    static constexpr std::size_t kMax = 16;

    // Raises "No drawing is bound to the macro" without a current control
    // and binds the current one for the host functions.
    explicit TMacroArguments(TNativeCall& call);

    std::int32_t Int(std::size_t k) const { return FCall.Args[k].AsInt(); }
    std::int32_t Color(std::size_t k) const { return Int(k); }
    std::int32_t Enum(std::size_t k) const { return Int(k); }
    double Dbl(std::size_t k) const { return FCall.Args[k].AsReal(); }
    int Bool(std::size_t k) const { return FCall.Args[k].AsBool() ? 1 : 0; }
    const char* Str(std::size_t k);
    VXFIGURE Fig(std::size_t k) const;
    VXLAYER Lay(std::size_t k) const;
    // A script holds no device, window or region of its own to pass.
    void* Handle(std::size_t) const { return nullptr; }
    const VXPOINT* Pt(std::size_t k);
    const VXPOINT2* P2(std::size_t k);
    const VXRECT* RectIn(std::size_t k);
    // Var parameters: written back into the script's variables by WriteBack.
    double* DblOut(std::size_t k);
    double* DblInOut(std::size_t k);
    std::int32_t* IntOut(std::size_t k);
    void WriteBack();

    TNativeCall& Call() { return FCall; }

private:
    TNativeCall& FCall;
    std::array<std::string, kMax> FTexts;
    std::array<VXPOINT, kMax> FPoints{};
    std::array<VXPOINT2, kMax> FPoints2{};
    VXRECT FRect{};
    std::array<double, kMax> FDoubles{};
    std::array<std::int32_t, kMax> FInts{};
    std::uint32_t FDoubleOut = 0; // positions written back
    std::uint32_t FIntOut = 0;
};

// Results as scripts see them.
namespace MacroResult {
TScriptValue Int(std::int32_t value);
inline TScriptValue Color(std::int32_t value) { return Int(value); }
inline TScriptValue Enum(std::int32_t value) { return Int(value); }
TScriptValue Byte(unsigned char value);
TScriptValue Dbl(double value);
TScriptValue Bool(unsigned char value);
TScriptValue Str(const char* utf8);
TScriptValue Fig(VXFIGURE figure);
TScriptValue Lay(VXLAYER layer);
// A device, picture or region the host made: a number that is 0 for none
// and the same for the same object within a run.
TScriptValue Handle(void* handle);
} // namespace MacroResult

namespace MacroBindings {
// Forgets the numbers given to host objects (a new run starts).
void ForgetHandles();
// A script text (Windows-1252) for the host functions (UTF-8), and back.
std::string HostText(const TScriptValue& value);
TScriptValue ScriptText(const char* utf8);
} // namespace MacroBindings
