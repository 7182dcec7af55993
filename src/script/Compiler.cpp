// The compiler's entry points and the helpers every part of it uses:
// labels, constants, registers and name lookup.

#include "script/Compiler.h"

#include "script/CompilerImpl.h"
#include "script/ScriptErrors.h"

// Supplies the compiler's shared helpers and drives a compilation. Labels are indices into Labels,
// and each one's address is the Code position at which DefineLabel was called. Constants go into
// Constants, and temporaries are numbered per routine frame. Names are looked up by walking from
// the current Prefix out to the global scope. Compile runs ProgramUnit, CheckLinks and
// AllocateTemporaries in that order, then copies the constants, the label addresses and the code
// into the image.
THalCompiler::TImpl::TImpl(std::string_view source, const void* host, const THostObjects* objects)
    : Lexer(source), Host(host), Objects(objects), Runtime(TScriptRuntime::Instance()) {}

// The label gets its address from DefineLabel; until then its entry holds only default values.
std::int32_t THalCompiler::TImpl::NewLabel() {
    Labels.emplace_back();
    return static_cast<std::int32_t>(Labels.size() - 1);
}

// The address is the index of the next instruction to be emitted, so the target's code must come
// after this call: with 12 operations emitted, the label points at 12.
void THalCompiler::TImpl::DefineLabel(std::int32_t label) {
    TLabelItem& item = Labels[static_cast<std::size_t>(label)];
    item.Defined = true;
    item.Address = static_cast<std::int32_t>(Code.size());
}

// Equal values are not merged: each call takes a new slot, and its index is the slot's position.
std::int32_t THalCompiler::TImpl::AddConstant(TScriptValue value) {
    Constants.push_back(std::move(value));
    return static_cast<std::int32_t>(Constants.size() - 1);
}

// Each load costs one new constant slot and one new temporary, filled by an opLDC.
std::int32_t THalCompiler::TImpl::LoadConstant(TScriptValue value) {
    const std::int32_t k = AddConstant(std::move(value));
    const std::int32_t t = NewTemp();
    Emit(opLDC, t, k);
    return t;
}

// Frame 2 at offset 3 gives kTempBase + 2 * kFrameStride + 3; frame.Size keeps the highest offset
// count reached in that frame.
std::int32_t THalCompiler::TImpl::NewTemp() {
    const std::int32_t offset = TempNext;
    if (offset >= kRegisterCount) Fail("Too many variables");
    ++TempNext;
    TFrame& frame = Frames[static_cast<std::size_t>(Frame)];
    if (TempNext > frame.Size) frame.Size = TempNext;
    return kTempBase + Frame * kFrameStride + offset;
}

// Returns the frame that was current so the caller can switch back. A negative label selects frame
// 0 and adds no frame. Either way the offsets restart at 0.
std::int32_t THalCompiler::TImpl::StartFrame(std::int32_t label) {
    const std::int32_t saved = Frame;
    if (label >= 0) {
        // Each routine body has a frame; the main block's is frame 0.
        // (Frame numbers stay within what a temporary's number can hold.)
        if (Frames.size() >= static_cast<std::size_t>((0x7FFFFFFF - kTempBase) / kFrameStride))
            Fail("Too many routines");
        Frames.push_back(TFrame{label, 0});
        Frame = static_cast<std::int32_t>(Frames.size() - 1);
    } else {
        Frame = 0;
    }
    TempNext = 0;
    return saved;
}

// Register numbers are given out in order and never reused; declaring a key again replaces its
// entry but still uses up a new register.
std::int32_t THalCompiler::TImpl::DeclareRegister(const std::string& key, const std::string& typeName) {
    const std::int32_t r = NextRegister;
    if (r >= kRegisterCount) Fail("Too many variables");
    ++NextRegister;
    TIdentListItem item;
    item.Number = r;
    item.TypeName = typeName;
    Identifiers[key] = std::move(item);
    return r;
}

// With Prefix "A.B." and name X the lookup tries "A.B.X", then "A.X", then "X".
const TIdentEntry* THalCompiler::TImpl::Resolve(std::string_view name) const {
    std::string scope = Prefix;
    for (;;) {
        const auto it = Identifiers.find(scope + std::string(name));
        if (it != Identifiers.end()) return &*it;
        if (scope.empty()) return nullptr;
        // Drop the innermost component ("A.B." → "A.").
        const std::size_t cut = scope.rfind('.', scope.size() - 2);
        scope.resize(cut == std::string::npos ? 0 : cut + 1);
    }
}

// The innermost match decides: if it is a routine, the result is null even when an outer scope
// holds a variable of that name.
const TIdentEntry* THalCompiler::TImpl::ResolveData(std::string_view name) const {
    const TIdentEntry* entry = Resolve(name);
    return entry && entry->second.Routine == 0 ? entry : nullptr;
}

const TIdentEntry* THalCompiler::TImpl::ResolveRoutine(std::string_view name) const {
    const TIdentEntry* entry = Resolve(name);
    return entry && entry->second.Routine != 0 ? entry : nullptr;
}

const THostObject* THalCompiler::TImpl::HostObject(std::string_view name) const {
    if (!Objects) return nullptr;
    const auto it = Objects->find(name);
    return it == Objects->end() ? nullptr : &it->second;
}

std::optional<std::size_t> THalCompiler::TImpl::FindNativeInClasses(std::string name) const {
    return Runtime.FindNativeInClasses(std::move(name));
}

// A dotted name whose first part is a host object, or a variable whose type Runtime reports as a
// class, is bound to that object or register. Its first part is then replaced by the class name as
// UpperName gives it, and the remaining parts follow it as Class.Member.
TMemberName THalCompiler::TImpl::ReadName(const TToken& first) {
    TMemberName result;
    result.Name = first.Text;
    if (!PeekIs('.')) return result;
    result.Dotted = true;
    if (const THostObject* object = HostObject(first.Text)) {
        result.Binding = TMemberName::bnConst;
        result.Bound = object->Object;
        result.Name = TScriptRuntime::UpperName(object->ClassName);
    } else if (const TIdentEntry* variable = ResolveData(first.Text);
               variable && !variable->second.TypeName.empty() && Runtime.IsClass(variable->second.TypeName)) {
        result.Binding = TMemberName::bnRegister;
        result.Bound = variable->second.Number;
        result.Name = TScriptRuntime::UpperName(variable->second.TypeName);
    }
    while (PeekIs('.')) {
        Next();
        const TToken part = Next();
        // A member may be named like a keyword (TButton.Default).
        if (part.Kind != tkIdentifier && part.Kind < kwProgram) Fail("Identifier expected");
        result.Name += "." + part.Text;
    }
    return result;
}

THalCompiler::THalCompiler(std::string_view source, const void* host, const THostObjects* objects)
    : FImpl(new TImpl(source, host, objects)) {}

THalCompiler::~THalCompiler() {
    delete FImpl;
}

TProgramImage THalCompiler::Compile() {
    // Replacing the used implementation drops its labels, constants, code and identifiers.
    if (FImpl->Used) {
        // A second compilation starts from scratch.
        TImpl* fresh = new TImpl(FImpl->Lexer.Source(), FImpl->Host, FImpl->Objects);
        delete FImpl;
        FImpl = fresh;
    }
    FImpl->Used = true;
    TImpl& c = *FImpl;
    c.ProgramUnit();
    c.CheckLinks();
    c.AllocateTemporaries();
    TProgramImage image;
    image.Constants = c.Constants;
    image.Labels.reserve(c.Labels.size());
    for (const TLabelItem& label : c.Labels)
        image.Labels.push_back(label.Address);
    image.Code = c.Code;
    return image;
}

const TIdentList& THalCompiler::Identifiers() const {
    return FImpl->Identifiers;
}

const std::string& THalCompiler::ParentClassName() const {
    return FImpl->ParentClassName;
}

std::int32_t THalCompiler::FirstTemporary() const {
    return FImpl->FirstTemporary;
}
