/*
 * Implements the script runtime's registry, a single instance created by Instance(). Its
 * constructor registers the internal variable provider, the event-argument constants, the event
 * types and every native table. Natives, constants, event types and classes are stored under
 * upper-cased names, and the first registration of a name is kept. Natives live in FNatives, with
 * FNativeIndex mapping names to the positions that CallNative and SetIntrinsic use.
 * Dynamic-variable providers are addressed by their position in FProviders, which unregistering
 * never shifts, and class members are found by climbing the parent chain recorded with
 * RegisterClass.
 */
#include "script/Runtime.h"

#include "script/ScriptErrors.h"

#include <algorithm>

namespace {

// Any entries after a leading 2 are discarded along with it.
std::vector<std::uint8_t> NormalisedKinds(std::vector<std::uint8_t> kinds) {
    // A first byte of 2 stands for "no parameters".
    if (!kinds.empty() && kinds.front() == 2) kinds.clear();
    return kinds;
}

// The part after the first dot: "TOBJECT.FREE" gives "FREE", and a name without a dot is returned
// whole.
std::string ShortNameOf(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

} // namespace

// Raises a–z and bytes 224–254 except 247 by 32 and leaves every other byte as it is. Every lookup
// below applies it to both the stored and the searched names, so they agree.
std::string TScriptRuntime::UpperName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 224 && b <= 254 && b != 247)) c = static_cast<char>(b - 32);
    }
    return upper;
}

// A function-local static: built on the first call, after which the same object is returned.
TScriptRuntime& TScriptRuntime::Instance() {
    static TScriptRuntime runtime;
    return runtime;
}

TScriptRuntime::TScriptRuntime() {
    // __InternalVar: Result is id 0 (the process-wide result), the names it
    // holds follow from 1; any other name is not its.
    TDynaVarItem internal;
    // Registered first, this provider sits at position 0, which UnregisterDynaVars never removes.
    internal.Name = "__INTERNALVAR";
    internal.NameToId = [this](const std::string& name) -> std::int32_t {
        if (name == "RESULT") return 0;
        // The lookup is linear over FInternalVars and the id is the position + 1, so the first
        // stored pair is id 1; names arrive upper-cased from FindDynaVar.
        for (std::size_t k = 0; k < FInternalVars.size(); ++k)
            if (FInternalVars[k].first == name) return static_cast<std::int32_t>(k + 1);
        return -1;
    };
    internal.Get = [this](std::int32_t id) -> TScriptValue {
        if (id == 0) return FInternalResult;
        if (id > 0 && static_cast<std::size_t>(id) <= FInternalVars.size())
            return FInternalVars[static_cast<std::size_t>(id - 1)].second;
        // Unknown ids read as the Integer 0, and Set ignores them.
        return TScriptValue::FromInt(0);
    };
    internal.Set = [this](std::int32_t id, const TScriptValue& value) {
        if (id == 0)
            FInternalResult = value;
        else if (id > 0 && static_cast<std::size_t>(id) <= FInternalVars.size())
            FInternalVars[static_cast<std::size_t>(id - 1)].second = value;
    };
    RegisterDynaVars(std::move(internal));

    // Named constants of the event arguments.
    const std::pair<const char*, int> constants[] = {
        {"qrMasterDataAdvance", 0},
        {"qrBandPrinted", 1},
        {"qrBandSizeChange", 2},
        {"mbLeft", 0},
        {"mbRight", 1},
        {"mbMiddle", 2},
        {"ssShift", 0},
        {"ssAlt", 1},
        {"ssCtrl", 2},
        {"ssLeft", 3},
        {"ssRight", 4},
        {"ssMiddle", 5},
        {"ssDouble", 6},
    };
    // RegisterConst keeps the first value, so these win over any later constant of the same name.
    for (const auto& [name, value] : constants)
        RegisterConst(name, TScriptValue::FromInt(value));

    RegisterClass("THALCOMP", "TCOMPONENT");
    RegisterEventTypes(*this);

    // The engine's and the library's routines write var parameters only.
    std::size_t first = FNatives.size();
    RegisterEngineTable(*this);
    RegisterClassesTable(*this);
    MarkArgumentsReadInPlace(first);
    // The user-interface entries run script handlers while they work (a
    // text set fires OnChange): they get copies of their arguments.
    RegisterControlsTable(*this);
    RegisterDialogsTable(*this);
    RegisterExtraControlsTable(*this);
    RegisterFormsTable(*this);
    RegisterStdControlsTable(*this);
    // Recounted here so that the user-interface tables registered in between are not marked by
    // this code.
    first = FNatives.size();
    RegisterSystemTable(*this);
    RegisterSysUtilsTable(*this);
    RegisterMathTable(*this);
    MarkArgumentsReadInPlace(first);
}

void TScriptRuntime::MarkArgumentsReadInPlace(std::size_t first) {
    for (std::size_t k = first; k < FNatives.size(); ++k)
        FNatives[k].ReadsArgumentsInPlace = true;
}

// Duplicates are dropped without notice, so tables registered earlier in the constructor take
// precedence.
void TScriptRuntime::AddNative(TFunListItem item) {
    if (FNativeIndex.contains(item.Name)) return; // the first registration stays
    FNativeIndex.emplace(item.Name, FNatives.size());
    FNatives.push_back(std::move(item));
}

// Builds the entry shared by RegisterProc and RegisterFunc, which differ only in Kind.
void TScriptRuntime::AddRoutine(std::string_view name, TNativeRoutine routine,
                                std::vector<std::uint8_t> kinds, std::uint8_t kind) {
    TFunListItem item;
    item.Name = UpperName(name);
    item.ShortName = ShortNameOf(item.Name);
    item.Routine = std::move(routine);
    item.Kind = kind;
    item.ParamKinds = NormalisedKinds(std::move(kinds));
    AddNative(std::move(item));
}

void TScriptRuntime::RegisterProc(std::string_view name, TNativeRoutine routine,
                                  std::vector<std::uint8_t> kinds) {
    AddRoutine(name, std::move(routine), std::move(kinds), ekProcedure);
}

void TScriptRuntime::RegisterFunc(std::string_view name, TNativeRoutine routine,
                                  std::vector<std::uint8_t> kinds) {
    AddRoutine(name, std::move(routine), std::move(kinds), ekFunction);
}

// A property is a getter under its name and, when a setter is given, a procedure under NAME_SET
// with one value parameter; both are flagged as methods. The getter's Kind and ParamKinds keep the
// TFunListItem defaults.
void TScriptRuntime::RegisterProp(std::string_view name, TNativeRoutine getter, TNativeRoutine setter) {
    TFunListItem get;
    get.Name = UpperName(name);
    get.ShortName = ShortNameOf(get.Name);
    get.Routine = std::move(getter);
    get.Method = true;
    AddNative(std::move(get));
    if (!setter) return;
    TFunListItem set;
    set.Name = UpperName(name) + "_SET";
    set.ShortName = ShortNameOf(set.Name);
    set.Routine = std::move(setter);
    set.Kind = ekProcedure;
    set.ParamKinds = {pkValue};
    set.Method = true;
    set.Setter = true;
    AddNative(std::move(set));
}

// Indexed properties take n index values: the getter has n value parameters, and the setter
// NAME_VET has those n followed by the pkAssigned value, so a two-index property's setter has
// three parameters.
void TScriptRuntime::RegisterIndexedProp(std::string_view name, int n, TNativeRoutine getter,
                                         TNativeRoutine setter) {
    TFunListItem get;
    get.Name = UpperName(name);
    get.ShortName = ShortNameOf(get.Name);
    get.Routine = std::move(getter);
    get.ParamKinds.assign(static_cast<std::size_t>(n), pkValue);
    get.Method = true;
    AddNative(std::move(get));
    if (!setter) return;
    TFunListItem set;
    set.Name = UpperName(name) + "_VET";
    set.ShortName = ShortNameOf(set.Name);
    set.Routine = std::move(setter);
    set.Kind = ekProcedure;
    set.ParamKinds.assign(static_cast<std::size_t>(n), pkValue);
    set.ParamKinds.push_back(pkAssigned);
    set.Method = true;
    set.Setter = true;
    AddNative(std::move(set));
}

// try_emplace keeps the first thunk registered for a type name.
void TScriptRuntime::RegisterEventType(std::string_view typeName, TEventThunk thunk, std::string_view eventClass) {
    FEventTypes.try_emplace(UpperName(typeName), TEventListItem{thunk, UpperName(eventClass)});
}

const TEventListItem* TScriptRuntime::FindEventType(std::string_view typeName) const {
    const auto it = FEventTypes.find(UpperName(typeName));
    return it == FEventTypes.end() ? nullptr : &it->second;
}

void TScriptRuntime::RegisterGlobalObject(std::string_view name, std::function<std::int32_t()> object) {
    FGlobalObjects.emplace_back(std::string(name), std::move(object));
}

// Copies the plain entry and its _SET and _VET companions under the alias, skipping any the
// original lacks. An alias name already in use keeps its entry, because AddNative drops
// duplicates.
void TScriptRuntime::RegisterAlias(std::string_view alias, std::string_view original) {
    for (const char* suffix : {"", "_SET", "_VET"}) {
        const auto index = FindNative(std::string(original) + suffix);
        if (!index) continue;
        TFunListItem copy = FNatives[*index];
        copy.Name = UpperName(std::string(alias) + suffix);
        copy.ShortName = ShortNameOf(copy.Name);
        AddNative(std::move(copy));
    }
}

std::optional<std::size_t> TScriptRuntime::FindNative(std::string_view name) const {
    const auto it = FNativeIndex.find(UpperName(name));
    if (it == FNativeIndex.end()) return std::nullopt;
    return it->second;
}

// Example: if "THALCOMP.FREE" is not registered, the class part climbs to TCOMPONENT and
// "TCOMPONENT.FREE" is tried, and so on. It stops when a native is found, the name has no dot, or
// a class has no parent or an empty one. The name is taken by value because it is rewritten at
// each step.
std::optional<std::size_t> TScriptRuntime::FindNativeInClasses(std::string name) const {
    // CLASS.MEMBER climbs to the parent classes; the guard stops a cyclic registry.
    for (int guard = 0; guard < 256; ++guard) {
        if (const auto index = FindNative(name)) return index;
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos) return std::nullopt;
        const auto parent = ParentClass(name.substr(0, dot));
        if (!parent || parent->empty()) return std::nullopt;
        name = UpperName(*parent) + name.substr(dot);
    }
    return std::nullopt;
}

// Moves at most as many arguments as TArgumentArray holds. The argument view spans max(passed,
// declared) slots, so a routine may read each declared parameter, with unpassed ones left
// default-constructed. Changes a routine makes to its arguments stay in the local array; only
// c.Result is returned.
TScriptValue TScriptRuntime::CallNative(std::size_t index, std::int32_t self, std::vector<TScriptValue> args) const {
    const TFunListItem& item = FNatives.at(index);
    TArgumentArray values;
    const std::size_t count = std::min(args.size(), values.size());
    std::move(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(count), values.begin());
    TScriptValue result;
    TNativeCall call{self, item.ShortName, TNativeArgs(values, std::max<std::size_t>(count, static_cast<std::size_t>(item.ParamCount()))), result};
    item.Routine(call);
    return result;
}

// Does nothing when no native has that name.
void TScriptRuntime::SetIntrinsic(std::string_view name, TFunListItem::TIntrinsic intrinsic) {
    if (const auto index = FindNative(name)) FNatives[*index].Intrinsic = intrinsic;
}

// The first value registered under a name is kept.
void TScriptRuntime::RegisterConst(std::string_view name, TScriptValue value) {
    std::string upper = UpperName(name);
    if (FConstIndex.contains(upper)) return;
    FConstIndex.emplace(upper, FConsts.size());
    FConsts.emplace_back(std::move(upper), std::move(value));
}

std::optional<std::size_t> TScriptRuntime::FindConst(std::string_view name) const {
    const auto it = FConstIndex.find(UpperName(name));
    if (it == FConstIndex.end()) return std::nullopt;
    return it->second;
}

// The name is upper-cased to match FindDynaVar and UnregisterDynaVars. The returned position stays
// valid because entries are only ever reset, never erased.
std::size_t TScriptRuntime::RegisterDynaVars(TDynaVarItem provider) {
    provider.Name = UpperName(provider.Name);
    FProviders.push_back(std::make_unique<TDynaVarItem>(std::move(provider)));
    return FProviders.size() - 1;
}

void TScriptRuntime::UnregisterDynaVars(std::string_view name) {
    const std::string upper = UpperName(name);
    // Positions stay: compiled programs refer to providers by position.
    for (std::size_t k = FProviders.size(); k-- > 1;)
        if (FProviders[k] && FProviders[k]->Name == upper) {
            // Only the newest provider of that name is reset, and position 0 is never examined.
            FProviders[k].reset();
            return;
        }
}

// Searches from the newest provider back, so a later provider hides an earlier one that answers
// the same name. Reset providers and those without NameToId are skipped, and a scoped provider
// answers only for its own owner. The result pairs the provider's position with the id it gave; −1
// means the name is not the provider's.
std::optional<std::pair<std::size_t, std::int32_t>> TScriptRuntime::FindDynaVar(std::string_view name,
                                                                                const void* owner) const {
    const std::string upper = UpperName(name);
    for (std::size_t k = FProviders.size(); k-- > 0;) {
        const TDynaVarItem* provider = FProviders[k].get();
        if (!provider || !provider->NameToId) continue;
        if (provider->Scoped && provider->Owner != owner) continue;
        const std::int32_t id = provider->NameToId(upper);
        if (id != -1) return std::make_pair(k, id);
    }
    return std::nullopt;
}

// Returns nullptr for positions past the end and for unregistered providers.
TDynaVarItem* TScriptRuntime::Provider(std::size_t position) {
    return position < FProviders.size() ? FProviders[position].get() : nullptr;
}

// emplace keeps the parent of a class already registered.
void TScriptRuntime::RegisterClass(std::string_view name, std::string_view parent) {
    FClasses.emplace(UpperName(name), UpperName(parent));
}

// nullopt for an unknown class; a class registered with no parent, like TOBJECT, gives an empty
// string.
std::optional<std::string> TScriptRuntime::ParentClass(std::string_view name) const {
    const auto it = FClasses.find(UpperName(name));
    if (it == FClasses.end()) return std::nullopt;
    return it->second;
}
