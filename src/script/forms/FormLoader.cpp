/*
 * Turns a parsed form tree into live script objects. LoadFormFile reads the file from the macro
 * folder and parses it with ReadFormFile; TFormBuilder then creates the form through the native
 * TFORM.CREATE, names it, applies its properties and creates its children recursively. A property
 * whose value names a component is held back until the whole tree exists, and so is a THalComp's
 * ControlLink. After those are resolved, each THalComp's Loaded runs. Event properties are bound
 * to nothing here: they are collected as handlers and returned with the form. On any failure the
 * form is freed and the error rethrown.
 */
#include "script/forms/FormLoader.h"

#include "platform/Cp1252.h"
#include "script/HalComp.h"
#include "script/MacroSource.h"
#include "script/RtlObjects.h"
#include "script/ScriptErrors.h"
#include "script/ui/FontText.h"
#include "script/ui/ScriptForm.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Properties the Pascal form designers write that mean nothing here.
const char* const kDesignerOnly[] = {"TEXTHEIGHT", "TEXTWIDTH", "OLDCREATEORDER", "DESIGNSIZE", "EXPLICITLEFT",
                                     "EXPLICITTOP", "EXPLICITWIDTH", "EXPLICITHEIGHT", "FONT.CHARSET",
                                     "FONT.PITCH", "VERSION"};

// Set members that are no named constants of scripts: their bit positions.
const std::pair<const char*, int> kSetMembers[] = {
    {"FSBOLD", 0}, {"FSITALIC", 1}, {"FSUNDERLINE", 2}, {"FSSTRIKEOUT", 3},
    {"BISYSTEMMENU", 0}, {"BIMINIMIZE", 1}, {"BIMAXIMIZE", 2}, {"BIHELP", 3},
};

// One builder per form: Build is meant to be called once, and the fields below carry the state
// between the build steps.
class TFormBuilder {
public:
    TFormBuilder(const std::string& fileName, std::int32_t ownerId) : FFile(fileName), FOwner(ownerId) {}

    // The order matters: references are resolved first, then THalComp links, and Loaded runs last,
    // so each THalComp sees every property and link already set.
    TLoadedForm Build(const TFormObject& root) {
        try {
            BuildRoot(root);
            for (const TDeferred& reference : FReferences) ResolveReference(reference);
            ResolveLinks();
            // Each THalComp is looked up again by its script id; one no longer in the object table
            // is skipped. An error in Loaded is reported at the line of its object.
            for (const auto& [id, line] : FHalComps)
                if (auto* component = dynamic_cast<THalComp*>(TScriptObjectTable::Instance().Find(id)))
                    At(line, [component] { component->Loaded(); });
        } catch (...) {
            // Nothing of a form that failed stays.
            if (FForm) ScriptRtl::FreeIfAdopted(FForm->ScriptId());
            throw;
        }
        return TLoadedForm{FForm, std::move(FHandlers)};
    }

private:
    // A setter call held back until every component of the form exists. For a ControlLink, Setter
    // is 0 and is not used.
    struct TDeferred {
        std::int32_t Component;
        std::size_t Setter;
        std::string Name; // the component named
        int Line;
    };

    // Runs `step`; an error becomes the form file's message for the line.
    template <typename F> void At(int line, F&& step) {
        try {
            step();
        } catch (const EFormFileError&) {
            throw;
        } catch (const std::exception& error) {
            throw EScriptError(FormFileMessage(FFile, line, error.what()));
        }
    }

    // Errors found by the builder are plain EScriptErrors that already carry the form file's
    // message.
    [[noreturn]] void Fail(int line, const std::string& text) const {
        throw EScriptError(FormFileMessage(FFile, line, text));
    }

    TScriptRuntime& Runtime() const { return TScriptRuntime::Instance(); }

    // A root class that scripts do not know is accepted, because only known classes are checked
    // against TFORM. The form is created with FOwner as its owner, and it is named before its
    // properties and children are applied.
    void BuildRoot(const TFormObject& root) {
        const std::string rootClass = TScriptRuntime::UpperName(root.ClassName);
        // The root is the form; a class scripts know must be a form class.
        if (Runtime().IsClass(rootClass) && !DescendsFrom(rootClass, "TFORM"))
            Fail(root.Line, "The root of a form file must be a form, not " + root.ClassName);
        const auto create = Runtime().FindNative("TFORM.CREATE");
        if (!create) Fail(root.Line, "Forms are not available");
        At(root.Line, [&] {
            const TScriptValue made = Runtime().CallNative(*create, 0, {TScriptValue::FromObject(FOwner)});
            FForm = ScriptRtl::ObjectArg<TScriptForm>(made, "TFORM");
        });
        // ObjectArg yields null when the constructor's result is no TFORM, so that case is refused
        // as well.
        if (!FForm) Fail(root.Line, "Forms are not available");
        At(root.Line, [&] { FForm->SetName(UniqueFormName(root.Name)); });
        ApplyProperties(root, *FForm);
        for (const TFormObject& child : root.Children) BuildChild(child, FForm);
    }

    // A second form of one file is Form1_1, a third Form1_2, … (their
    // handlers are still the form class's).
    std::string UniqueFormName(const std::string& name) const {
        const auto* owner = ScriptRtl::ObjectArg<TScriptComponent>(TScriptValue::FromObject(FOwner), "TCOMPONENT");
        auto taken = [owner](const std::string& candidate) {
            if (owner) return owner->FindComponent(candidate) != nullptr;
            for (const TScriptForm* form : TScriptForm::Forms())
                if (TScriptRuntime::UpperName(form->Name()) == TScriptRuntime::UpperName(candidate)) return true;
            return false;
        };
        if (name.empty() || !taken(name)) return name;
        for (int number = 1;; ++number)
            if (const std::string candidate = name + "_" + std::to_string(number); !taken(candidate)) return candidate;
    }

    // Walks the parent chain in upper case, so `ancestor` must be passed in upper case. The walk
    // stops at an empty parent or after 64 steps, which ends a chain that loops.
    bool DescendsFrom(std::string className, std::string_view ancestor) const {
        for (int guard = 0; guard < 64 && !className.empty(); ++guard) {
            if (className == ancestor) return true;
            className = TScriptRuntime::UpperName(Runtime().ParentClass(className).value_or(""));
        }
        return false;
    }

    void BuildChild(const TFormObject& object, TScriptControl* parent) {
        const std::string className = TScriptRuntime::UpperName(object.ClassName);
        if (!Runtime().IsClass(className)) Fail(object.Line, "Unknown class " + object.ClassName);
        TScriptComponent* component = nullptr;
        // A THalComp is made directly instead of through a native constructor. It is adopted, put
        // into the form, and its id and line are kept for Loaded.
        if (className == "THALCOMP") {
            auto made = std::make_unique<THalComp>();
            component = made.get();
            const std::int32_t id = ScriptRtl::Adopt(std::move(made));
            FForm->InsertComponent(*component);
            FHalComps.emplace_back(id, object.Line);
        } else {
            const auto create = Runtime().FindNative(className + ".CREATE");
            // Only components belong to a form (a string list would be made
            // and then refused).
            if (!create || !DescendsFrom(className, "TCOMPONENT"))
                Fail(object.Line, "Class " + object.ClassName + " cannot be created");
            At(object.Line, [&] {
                const TScriptValue made =
                    Runtime().CallNative(*create, 0, {TScriptValue::FromObject(FForm->ScriptId())});
                component = ScriptRtl::ObjectArg<TScriptComponent>(made, "TCOMPONENT");
            });
            if (!component) Fail(object.Line, "Class " + object.ClassName + " cannot be created");
            // The component is put into the form only when its constructor has not already made
            // the form its owner.
            if (component->Owner() != FForm) FForm->InsertComponent(*component);
        }
        // The name is set before the parent and the properties, so errors in those steps concern a
        // component that already has its name.
        At(object.Line, [&] { component->SetName(object.Name); });
        auto* control = dynamic_cast<TScriptControl*>(component);
        // Non-visual components belong to the form but get no parent control.
        if (control && parent) At(object.Line, [&] { control->SetParentControl(parent); });
        ApplyProperties(object, *component);
        // This check comes after the properties, so a property error on the holder is reported
        // first.
        if (!object.Children.empty() && !control)
            Fail(object.Children.front().Line, object.ClassName + " cannot hold controls");
        for (const TFormObject& child : object.Children) BuildChild(child, control);
    }

    void ApplyProperties(const TFormObject& object, TScriptComponent& component) {
        for (const TFormProperty& property : object.Properties) ApplyProperty(property, component);
    }

    // Checks run in this order: designer-only names are dropped, a THalComp gets all its
    // properties handled separately, On... names without a dot are events, then come FONT.* and
    // *.STRINGS, and anything else goes to a native setter named MEMBER_SET.
    void ApplyProperty(const TFormProperty& property, TScriptComponent& component) {
        const std::string name = TScriptRuntime::UpperName(property.Name);
        for (const char* ignored : kDesignerOnly)
            if (name == ignored) return;
        if (auto* halComp = dynamic_cast<THalComp*>(&component)) return ApplyHalComp(property, name, *halComp);
        // The length test keeps a property named just "On" out of the events. Example: OnClick
        // becomes the event ONCLICK.
        if (name.size() > 2 && name.compare(0, 2, "ON") == 0 && name.find('.') == std::string::npos)
            return AddHandler(property, name, component);
        if (name.compare(0, 5, "FONT.") == 0) return ApplyFont(property, name.substr(5), component);
        const std::size_t dot = name.find('.');
        // Only the part after the first dot is compared: Items.Strings gives the member ITEMS, but
        // A.B.Strings does not match and falls through to a setter.
        if (dot != std::string::npos && name.substr(dot) == ".STRINGS")
            return ApplyStrings(property, name.substr(0, dot), component);
        // Brush.Color is the member BRUSHCOLOR.
        std::string member = name;
        member.erase(std::remove(member.begin(), member.end(), '.'), member.end());
        const std::string className = component.ScriptClassName();
        const auto setter = Runtime().FindNativeInClasses(className + "." + member + "_SET");
        if (!setter) Fail(property.Line, "Unknown property " + property.Name + " of class " + className);
        // TRUE, FALSE and script constants are values. Any other identifier is taken as a
        // component's name and its setter call is deferred, so a control may name one defined
        // later in the file.
        if (property.Value.Kind == TFormValue::fvIdent && !IsTrueOrFalse(property.Value.Text) &&
            !Runtime().FindConst(property.Value.Text)) {
            // A component of the form, perhaps one made further down.
            FReferences.push_back({component.ScriptId(), *setter, property.Value.Text, property.Line});
            return;
        }
        const TScriptValue value = ValueOf(property);
        At(property.Line, [&] { Runtime().CallNative(*setter, component.ScriptId(), {value}); });
    }

    static bool IsTrueOrFalse(const std::string& text) {
        const std::string upper = TScriptRuntime::UpperName(text);
        return upper == "TRUE" || upper == "FALSE";
    }

    // Integers are narrowed to 32 bits, since the reader keeps them in that range. Identifiers
    // become booleans or constants. Sets become bit masks. Lists, binaries and collections are
    // refused here. Fail never returns, so the identifier case cannot fall through into the set
    // case.
    TScriptValue ValueOf(const TFormProperty& property) const {
        const TFormValue& value = property.Value;
        switch (value.Kind) {
        case TFormValue::fvInteger: return TScriptValue::FromInt(static_cast<std::int32_t>(value.Integer));
        case TFormValue::fvFloat: return TScriptValue::FromReal(value.Float);
        case TFormValue::fvString: return TScriptValue::FromString(value.Text);
        case TFormValue::fvIdent: {
            const std::string upper = TScriptRuntime::UpperName(value.Text);
            if (upper == "TRUE" || upper == "FALSE") return TScriptValue::FromBool(upper == "TRUE");
            if (const auto index = Runtime().FindConst(value.Text)) return Runtime().Const(*index);
            Fail(property.Line, "Unknown value " + value.Text);
        }
        case TFormValue::fvSet: return TScriptValue::FromInt(SetMask(property));
        default: Fail(property.Line, "Invalid value for " + property.Name);
        }
    }

    // Font-style and border-icon names have fixed bits; any other member must be a script constant
    // whose value is a bit position from 0 to 31. Duplicates set the same bit, and an empty set
    // gives 0. Example: [fsBold, fsUnderline] gives 1 | 4 = 5.
    std::int32_t SetMask(const TFormProperty& property) const {
        std::uint32_t mask = 0;
        for (const std::string& item : property.Value.Items) {
            const std::string upper = TScriptRuntime::UpperName(item);
            int bit = -1;
            for (const auto& [name, position] : kSetMembers)
                if (upper == name) bit = position;
            if (bit < 0) {
                const auto index = Runtime().FindConst(item);
                if (!index) Fail(property.Line, "Unknown value " + item);
                bit = Runtime().Const(*index).AsInt();
            }
            if (bit < 0 || bit > 31) Fail(property.Line, "Invalid value " + item);
            mask |= 1u << bit;
        }
        return static_cast<std::int32_t>(mask);
    }

    // The event must be one the component reports through EventType, and the value a procedure
    // name without a dot. Only the component id, the upper-case event, the procedure name as
    // written and the line are recorded.
    void AddHandler(const TFormProperty& property, const std::string& event, TScriptComponent& component) {
        auto* qtComponent = dynamic_cast<TScriptQtComponent*>(&component);
        if (!qtComponent || qtComponent->EventType(event).empty())
            Fail(property.Line, "Unknown event " + property.Name + " of class " + component.ScriptClassName());
        if (property.Value.Kind != TFormValue::fvIdent || property.Value.Text.find('.') != std::string::npos)
            Fail(property.Line, "A handler must be a procedure name");
        FHandlers.push_back({component.ScriptId(), event, property.Value.Text, property.Line});
    }

    // The control's current font text is parsed, one part is changed, and the whole text is
    // written back with its colour appended. Each Font.* property is therefore its own round trip,
    // and earlier ones stay in effect.
    void ApplyFont(const TFormProperty& property, const std::string& part, TScriptComponent& component) {
        auto* control = dynamic_cast<TScriptControl*>(&component);
        if (!control) Fail(property.Line, "Unknown property " + property.Name + " of class " + component.ScriptClassName());
        TScriptFontSpec font = TScriptFontSpec::Parse(control->FontText(), {});
        const TFormValue& value = property.Value;
        if (part == "NAME" && value.Kind == TFormValue::fvString) {
            font.Font.setFamily(Cp1252::Decode(value.Text));
        } else if ((part == "SIZE" || part == "HEIGHT") && value.Kind == TFormValue::fvInteger) {
            // A negative height is pixels at 96 per inch.
            const double points = value.Integer < 0 ? -value.Integer * 72.0 / 96.0 : static_cast<double>(value.Integer);
            font.Font.setPointSize(static_cast<int>(std::clamp(std::lround(points), 1L, 1000L)));
        } else if (part == "STYLE" && value.Kind == TFormValue::fvSet) {
            const std::int32_t mask = SetMask(property);
            // These masks are the fixed bits of fsBold, fsItalic, fsUnderline and fsStrikeOut in
            // kSetMembers.
            font.Font.setBold(mask & 1);
            font.Font.setItalic(mask & 2);
            font.Font.setUnderline(mask & 4);
            font.Font.setStrikeOut(mask & 8);
        } else if (part == "COLOR") {
            // ValueOf accepts an integer or a constant name here; any other kind fails there.
            font.Color = TScriptControl::QtColor(ValueOf(property).AsInt());
        } else {
            Fail(property.Line, "Invalid value for " + property.Name);
        }
        At(property.Line, [&] { control->SetFontText(font.Text() + ",Color=" + std::to_string(TScriptControl::ScriptColor(font.Color))); });
    }

    // The getter must take no parameters and must return a TSTRINGS. It is cleared and then filled
    // in file order, so the file's list replaces any default, and an empty list leaves it empty.
    void ApplyStrings(const TFormProperty& property, const std::string& member, TScriptComponent& component) {
        if (property.Value.Kind != TFormValue::fvList) Fail(property.Line, "A list of strings is expected");
        const std::string className = component.ScriptClassName();
        const auto getter = Runtime().FindNativeInClasses(className + "." + member);
        if (!getter || Runtime().Native(*getter).ParamCount() != 0)
            Fail(property.Line, "Unknown property " + property.Name + " of class " + className);
        At(property.Line, [&] {
            const TScriptValue list = Runtime().CallNative(*getter, component.ScriptId(), {});
            TScriptStrings* strings = ScriptRtl::ObjectArg<TScriptStrings>(list, "TSTRINGS");
            if (!strings) throw EScriptError(property.Name + " holds no strings");
            strings->Clear();
            for (const std::string& item : property.Value.Items) strings->Add(item);
        });
    }

    // A THalComp accepts only these five properties. A known name with the wrong kind of value
    // gives "Invalid value"; any other name gives "Unknown property".
    void ApplyHalComp(const TFormProperty& property, const std::string& name, THalComp& component) {
        const TFormValue& value = property.Value;
        if (name == "SCRIPT.STRINGS" && value.Kind == TFormValue::fvList) {
            component.SetScript(value.Items);
        } else if (name == "EXPRESSION" && value.Kind == TFormValue::fvString) {
            component.SetExpression(value.Text);
        } else if (name == "EVENTLINK" && (value.Kind == TFormValue::fvString || value.Kind == TFormValue::fvIdent)) {
            component.SetEventLink(value.Text);
        } else if (name == "CONTROLLINK" && value.Kind == TFormValue::fvIdent) {
            // ControlLink is deferred because the control it names may be created further down the
            // file.
            FLinks.push_back({component.ScriptId(), 0, value.Text, property.Line});
        } else if (name == "TAG" && value.Kind == TFormValue::fvInteger) {
            component.SetTag(static_cast<std::int32_t>(value.Integer));
        } else if (name == "SCRIPT.STRINGS" || name == "EXPRESSION" || name == "EVENTLINK" || name == "CONTROLLINK" ||
                   name == "TAG") {
            Fail(property.Line, "Invalid value for " + property.Name);
        } else {
            Fail(property.Line, "Unknown property " + property.Name + " of class THALCOMP");
        }
    }

    // The form itself can be named too, matched case-insensitively against its current name. The
    // setter receives the named component as an object value.
    void ResolveReference(const TDeferred& reference) {
        TScriptComponent* named = FForm->FindComponent(reference.Name);
        if (!named && TScriptRuntime::UpperName(reference.Name) == TScriptRuntime::UpperName(FForm->Name()))
            named = FForm;
        if (!named) Fail(reference.Line, "Unknown value " + reference.Name);
        At(reference.Line, [&] {
            Runtime().CallNative(reference.Setter, reference.Component, {TScriptValue::FromObject(named->ScriptId())});
        });
    }

    // THalComp links are resolved with the other references.
    void ResolveLinks() {
        for (const TDeferred& link : FLinks) {
            TScriptComponent* named = FForm->FindComponent(link.Name);
            if (!named) Fail(link.Line, "Unknown value " + link.Name);
            auto* component = dynamic_cast<THalComp*>(TScriptObjectTable::Instance().Find(link.Component));
            if (component) At(link.Line, [&] { component->SetControlLink(named->ScriptId()); });
        }
    }

    std::string FFile;
    std::int32_t FOwner;
    TScriptForm* FForm = nullptr;
    // Returned with the form; binding them to procedures is left to the caller.
    std::vector<TFormHandler> FHandlers;
    std::vector<TDeferred> FReferences;
    std::vector<TDeferred> FLinks;
    // Kept so that Loaded can run after every link has been resolved.
    std::vector<std::pair<std::int32_t, int>> FHalComps; // with their lines
};

} // namespace

namespace FormLoader {

// Each call uses a fresh builder, so state from one form never leaks into another.
TLoadedForm BuildForm(const TFormObject& root, const std::string& fileName, std::int32_t ownerId) {
    TFormBuilder builder(fileName, ownerId);
    return builder.Build(root);
}

TLoadedForm LoadFormFile(const std::string& fileName, std::int32_t ownerId) {
    const QString path = MacroFolder::PathOf(fileName);
    // Messages name the file without its folders, as Windows-1252 bytes.
    const std::string shortName = Cp1252::Encode(QFileInfo(path).fileName());
    QFile file(path);
    // This message names the file as it was passed in, not by its short name.
    if (!file.open(QIODevice::ReadOnly)) throw EScriptError("File " + fileName + " not found");
    // One byte more than the reader takes tells it that the file is too large.
    const QByteArray bytes = file.read(static_cast<qint64>(kFormFileMaxSize) + 1);
    TFormObject root;
    try {
        root = ReadFormFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), shortName);
    } catch (const EFormFileError& error) {
        // Callers see a single error type; the message keeps the file and line from the reader.
        throw EScriptError(error.what());
    }
    // Pictures the file names lie beside it.
    const MacroFolder::TScope folder(QFileInfo(path).absolutePath());
    return BuildForm(root, shortName, ownerId);
}

} // namespace FormLoader
