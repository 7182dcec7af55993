#pragma once
// Registration helpers of the control tables: members that act on the
// current object as a C++ class, properties of integers, flags and texts,
// and object arguments. Every member runs through RunMember, so that errors
// of the event handlers its changes start come out of it.

#include "script/RtlObjects.h"
#include "script/Runtime.h"
#include "script/ui/StdControlsCommon.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StdControls {

// The class part of CLASS.MEMBER.
inline std::string ClassOf(std::string_view fullName) {
    return std::string(fullName.substr(0, fullName.find('.')));
}

// A property with getter (T&) → TScriptValue and setter (T&, value).
template <typename T, typename Get, typename Set>
void ValueProp(TScriptRuntime& rt, std::string_view name, Get get, Set set) {
    const std::string cls = ClassOf(name);
    rt.RegisterProp(
        name,
        [cls, get](TNativeCall& c) { RunMember([&] { c.Result = get(ScriptRtl::SelfAs<T>(c, cls)); }); },
        [cls, set](TNativeCall& c) { RunMember([&] { set(ScriptRtl::SelfAs<T>(c, cls), c.Args[0]); }); });
}

template <typename T, typename Get> void ReadOnlyProp(TScriptRuntime& rt, std::string_view name, Get get) {
    const std::string cls = ClassOf(name);
    rt.RegisterProp(name, [cls, get](TNativeCall& c) {
        RunMember([&] { c.Result = get(ScriptRtl::SelfAs<T>(c, cls)); });
    });
}

// Getters and setters as member functions (or any callable on T&).
template <typename T, typename Get, typename Set>
void IntProp(TScriptRuntime& rt, std::string_view name, Get get, Set set) {
    ValueProp<T>(
        rt, name, [get](T& self) { return TScriptValue::FromInt(std::invoke(get, self)); },
        [set](T& self, const TScriptValue& value) { std::invoke(set, self, value.AsInt()); });
}

template <typename T, typename Get, typename Set>
void BoolProp(TScriptRuntime& rt, std::string_view name, Get get, Set set) {
    ValueProp<T>(
        rt, name, [get](T& self) { return TScriptValue::FromBool(std::invoke(get, self)); },
        [set](T& self, const TScriptValue& value) { std::invoke(set, self, value.AsBool()); });
}

template <typename T, typename Get, typename Set>
void TextProp(TScriptRuntime& rt, std::string_view name, Get get, Set set) {
    ValueProp<T>(
        rt, name, [get](T& self) { return TScriptValue::FromString(std::invoke(get, self)); },
        [set](T& self, const TScriptValue& value) { std::invoke(set, self, value.AsString()); });
}

// A procedure (T&, TNativeCall&) and a function (T&, TNativeCall&) → value.
template <typename T, typename F>
void Proc(TScriptRuntime& rt, std::string_view name, F f, std::vector<std::uint8_t> kinds = {}) {
    const std::string cls = ClassOf(name);
    rt.RegisterProc(
        name, [cls, f](TNativeCall& c) { RunMember([&] { f(ScriptRtl::SelfAs<T>(c, cls), c); }); },
        std::move(kinds));
}

template <typename T, typename F>
void Func(TScriptRuntime& rt, std::string_view name, F f, std::vector<std::uint8_t> kinds = {}) {
    const std::string cls = ClassOf(name);
    rt.RegisterFunc(
        name, [cls, f](TNativeCall& c) { RunMember([&] { c.Result = f(ScriptRtl::SelfAs<T>(c, cls), c); }); },
        std::move(kinds));
}

// CLASS.CREATE(owner): the control the factory makes, adopted and owned by
// the owner (nil allowed).
template <typename Make> void Constructor(TScriptRuntime& rt, std::string_view cls, Make make) {
    rt.RegisterFunc(std::string(cls) + ".CREATE",
                    [make](TNativeCall& c) {
                        const std::int32_t owner = c.Args[0].IntField();
                        // A dead owner raises before anything is made.
                        ScriptRtl::ObjectArg<TScriptComponent>(c.Args[0], "TCOMPONENT");
                        c.Result = TScriptValue::FromObject(ScriptUi::AdoptComponent(make(), owner));
                    },
                    {pkValue});
}

// An object argument that must be a live control (nil allowed).
inline TScriptControl* ControlArg(const TScriptValue& value) {
    return ScriptRtl::ObjectArg<TScriptControl>(value, "TCONTROL");
}

inline TScriptValue ObjectValue(const TScriptObject* object) {
    return TScriptValue::FromObject(object ? object->ScriptId() : 0);
}

} // namespace StdControls
