// The "extra controls" table of scripts: shapes, paint boxes, images,
// bevels, timers, panels, notebooks with their pages, headers and radio
// groups, and the constants of their shapes and bevels.

#include "script/RtlObjects.h"
#include "script/Runtime.h"
#include "script/ui/ExtraControlsCommon.h"
#include "script/ui/ExtraControlsHeader.h"
#include "script/ui/ExtraControlsPanels.h"
#include "script/ui/ExtraControlsPictures.h"
#include "script/ui/ExtraControlsRadioGroup.h"
#include "script/ui/ExtraControlsShapes.h"
#include "script/ui/ExtraControlsTimer.h"

#include <QWidget>
#include <memory>
#include <string>

using ScriptRtl::SelfAs;

namespace {

// These parameter-kind lists are handed to RegisterFunc and RegisterProc, one pkValue per script
// argument. A procedure whose lambda reads Args[n] is registered with at least n + 1 of them.
const std::vector<std::uint8_t> kExtraOneArg{pkValue};
const std::vector<std::uint8_t> kExtraTwoArgs{pkValue, pkValue};
const std::vector<std::uint8_t> kExtraThreeArgs{pkValue, pkValue, pkValue};
const std::vector<std::uint8_t> kExtraFourArgs{pkValue, pkValue, pkValue, pkValue};

// These wrappers turn native getter results into script values for the property lambdas below.
TScriptValue ExtraInt(std::int32_t value) {
    return TScriptValue::FromInt(value);
}
TScriptValue ExtraBool(bool value) {
    return TScriptValue::FromBool(value);
}
TScriptValue ExtraStr(const std::string& value) {
    return TScriptValue::FromString(value);
}



// --- members every control has ---

// Members the extra controls publish that TControl or TWinControl have:
// the ancestor's entry under the class's name (TPANEL.ALIGN is
// TWINCONTROL.ALIGN). Shapes, paint boxes, images and bevels publish some
// TWinControl members although they descend from TControl only; the entries
// act on every control alike.
struct TExtraCommonMember {
    // This is the upper-case member name as scripts write it after the class and dot; ExtraAlias
    // compares it against the name a registrar asks for.
    const char* Member;
    const char* Origin; // the ancestor class whose entry it is
};

// This is the lookup table for ExtraAlias, searched in order. CAPTION is the only member taken
// from TCONTROL and every other comes from TWINCONTROL. A member a registrar names must be listed
// here, or registration throws.
constexpr TExtraCommonMember kExtraCommonMembers[] = {
    {"ALIGN", "TWINCONTROL"},       {"CAPTION", "TCONTROL"},          {"COLOR", "TWINCONTROL"},
    {"CTL3D", "TWINCONTROL"},       {"DRAGCURSOR", "TWINCONTROL"},    {"DRAGMODE", "TWINCONTROL"},
    {"ENABLED", "TWINCONTROL"},     {"FONT", "TWINCONTROL"},          {"HELPCONTEXT", "TWINCONTROL"},
    {"PARENTCOLOR", "TWINCONTROL"}, {"PARENTCTL3D", "TWINCONTROL"},   {"PARENTFONT", "TWINCONTROL"},
    {"PARENTSHOWHINT", "TWINCONTROL"}, {"POPUPMENU", "TWINCONTROL"},  {"SHOWHINT", "TWINCONTROL"},
    {"TABORDER", "TWINCONTROL"},    {"TABSTOP", "TWINCONTROL"},       {"VISIBLE", "TWINCONTROL"},
};

// Both full names are built from the table entry, so (TPANEL, ALIGN) aliases TPANEL.ALIGN to
// TWINCONTROL.ALIGN. The first match returns. A name not in the table throws std::logic_error, so
// a misspelled member stops registration instead of being silently left out.
void ExtraAlias(TScriptRuntime& rt, std::string_view className, std::string_view member) {
    for (const TExtraCommonMember& common : kExtraCommonMembers)
        if (member == common.Member) {
            rt.RegisterAlias(std::string(className) + "." + common.Member, std::string(common.Origin) + "." + common.Member);
            return;
        }
    throw std::logic_error("no common member " + std::string(member));
}

// Members are aliased in the order given. If one is unknown, the throw leaves the earlier members
// of the same call already registered.
void ExtraAliasAll(TScriptRuntime& rt, std::string_view className, std::initializer_list<const char*> members) {
    for (const char* member : members)
        ExtraAlias(rt, className, member);
}

// CLASS.CREATE(owner): the new component belongs to the owner (nil: to the script).
template <typename T>
void ExtraCreate(TScriptRuntime& rt, std::string_view className, std::function<std::unique_ptr<T>()> make) {
    // The entry is named className + ".CREATE" and owns make by move. Each call makes a fresh
    // component and passes it, with the owner argument's IntField, to ScriptUi::AdoptComponent,
    // whose result becomes the object returned to the script.
    rt.RegisterFunc(
        std::string(className) + ".CREATE",
        [make = std::move(make)](TNativeCall& c) {
            // The owner is checked before anything is made.
            ScriptRtl::ObjectArg<TScriptComponent>(c.Args[0], "TCOMPONENT");
            c.Result = TScriptValue::FromObject(ScriptUi::AdoptComponent(make(), c.Args[0].IntField()));
        },
        kExtraOneArg);
}

// This is the default-constructing form. TCUSTOMPANEL and TCUSTOMRADIOGROUP use the other overload
// because their objects are built with their class name.
template <typename T> void ExtraCreate(TScriptRuntime& rt, std::string_view className) {
    ExtraCreate<T>(rt, className, [] { return std::make_unique<T>(); });
}

// --- shapes and bevels ---

TScriptShape& ExtraShape(const TNativeCall& c) {
    return SelfAs<TScriptShape>(c, "TSHAPE");
}
TScriptBevel& ExtraBevel(const TNativeCall& c) {
    return SelfAs<TScriptBevel>(c, "TBEVEL");
}

void RegisterExtraShape(TScriptRuntime& rt) {
    ExtraCreate<TScriptShape>(rt, "TSHAPE");
    // Shape getters read fields of the Shape() view directly, while setters go through the
    // TScriptShape wrapper. Any work a setter does beyond storing the value therefore happens only
    // on writes.
    rt.RegisterProp(
        "TSHAPE.SHAPE", [](TNativeCall& c) { c.Result = ExtraInt(ExtraShape(c).Shape().Shape); },
        [](TNativeCall& c) { ExtraShape(c).SetShape(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TSHAPE.BRUSHCOLOR", [](TNativeCall& c) { c.Result = ExtraInt(ExtraShape(c).Shape().BrushColor); },
        [](TNativeCall& c) { ExtraShape(c).SetBrushColor(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TSHAPE.BRUSHSTYLE", [](TNativeCall& c) { c.Result = ExtraInt(ExtraShape(c).Shape().BrushStyle); },
        [](TNativeCall& c) { ExtraShape(c).SetBrushStyle(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TSHAPE.PENCOLOR", [](TNativeCall& c) { c.Result = ExtraInt(ExtraShape(c).Shape().PenColor); },
        [](TNativeCall& c) { ExtraShape(c).SetPenColor(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TSHAPE.PENSTYLE", [](TNativeCall& c) { c.Result = ExtraInt(ExtraShape(c).Shape().PenStyle); },
        [](TNativeCall& c) { ExtraShape(c).SetPenStyle(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TSHAPE.PENWIDTH", [](TNativeCall& c) { c.Result = ExtraInt(ExtraShape(c).Shape().PenWidth); },
        [](TNativeCall& c) { ExtraShape(c).SetPenWidth(c.Args[0].AsInt()); });
    // Only these three common members are published for TSHAPE.
    ExtraAliasAll(rt, "TSHAPE", {"DRAGCURSOR", "DRAGMODE", "PARENTSHOWHINT"});
    rt.RegisterProc(
        "TSHAPE.STYLECHANGED",
        [](TNativeCall& c) {
            // Self is resolved first, then the argument is checked as a TOBJECT and otherwise
            // ignored. update() then asks the shape view to repaint with its current settings.
            TScriptShape& self = ExtraShape(c);
            ScriptRtl::ObjectArg<TScriptObject>(c.Args[0], "TOBJECT");
            self.Shape().update();
        },
        kExtraOneArg);
}

void RegisterExtraBevel(TScriptRuntime& rt) {
    ExtraCreate<TScriptBevel>(rt, "TBEVEL");
    // Bevel SHAPE and STYLE follow the shape pattern: values are read from fields of Bevel() and
    // written through the wrapper's setters.
    rt.RegisterProp(
        "TBEVEL.SHAPE", [](TNativeCall& c) { c.Result = ExtraInt(ExtraBevel(c).Bevel().Shape); },
        [](TNativeCall& c) { ExtraBevel(c).SetShape(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TBEVEL.STYLE", [](TNativeCall& c) { c.Result = ExtraInt(ExtraBevel(c).Bevel().Style); },
        [](TNativeCall& c) { ExtraBevel(c).SetStyle(c.Args[0].AsInt()); });
    ExtraAliasAll(rt, "TBEVEL", {"PARENTSHOWHINT", "DRAGCURSOR", "DRAGMODE", "COLOR"});
}

// --- paint boxes and images ---

TScriptPaintBox& ExtraPaintBox(const TNativeCall& c) {
    return SelfAs<TScriptPaintBox>(c, "TPAINTBOX");
}
TScriptImage& ExtraImage(const TNativeCall& c) {
    return SelfAs<TScriptImage>(c, "TIMAGE");
}

void RegisterExtraPaintBox(TScriptRuntime& rt) {
    ExtraCreate<TScriptPaintBox>(rt, "TPAINTBOX");
    ExtraAliasAll(rt, "TPAINTBOX",
                {"COLOR", "FONT", "PARENTCOLOR", "PARENTFONT", "PARENTSHOWHINT", "DRAGCURSOR", "DRAGMODE"});
    // Pen and brush colors are assigned straight to fields of Box(), with no setter and no
    // update() call here.
    rt.RegisterProp(
        "TPAINTBOX.PENCOLOR", [](TNativeCall& c) { c.Result = ExtraInt(ExtraPaintBox(c).Box().PenColor); },
        [](TNativeCall& c) { ExtraPaintBox(c).Box().PenColor = c.Args[0].AsInt(); });
    rt.RegisterProp(
        "TPAINTBOX.BRUSHCOLOR",
        [](TNativeCall& c) { c.Result = ExtraInt(ExtraPaintBox(c).Box().BrushColor); },
        [](TNativeCall& c) { ExtraPaintBox(c).Box().BrushColor = c.Args[0].AsInt(); });
    // MOVETO and LINETO take x then y from their two arguments, and RECTANGLE passes its four
    // integers in the order the script gives them.
    rt.RegisterProc(
        "TPAINTBOX.MOVETO",
        [](TNativeCall& c) { ExtraPaintBox(c).MoveTo(c.Args[0].AsInt(), c.Args[1].AsInt()); }, kExtraTwoArgs);
    rt.RegisterProc(
        "TPAINTBOX.LINETO",
        [](TNativeCall& c) { ExtraPaintBox(c).LineTo(c.Args[0].AsInt(), c.Args[1].AsInt()); }, kExtraTwoArgs);
    rt.RegisterProc(
        "TPAINTBOX.RECTANGLE",
        [](TNativeCall& c) {
            ExtraPaintBox(c).Rectangle(c.Args[0].AsInt(), c.Args[1].AsInt(), c.Args[2].AsInt(),
                                       c.Args[3].AsInt());
        },
        kExtraFourArgs);
    rt.RegisterProc(
        "TPAINTBOX.TEXTOUT",
        [](TNativeCall& c) {
            // TEXTOUT takes x, y and then the text, which is read through AsString.
            ExtraPaintBox(c).TextOut(c.Args[0].AsInt(), c.Args[1].AsInt(), c.Args[2].AsString());
        },
        kExtraThreeArgs);
}

void RegisterExtraImage(TScriptRuntime& rt) {
    ExtraCreate<TScriptImage>(rt, "TIMAGE");
    // PICTURE reads back the stored name. Its setter calls the same LoadPicture as LOADFROMFILE,
    // so assigning a file name to PICTURE loads that file.
    rt.RegisterProp(
        "TIMAGE.PICTURE", [](TNativeCall& c) { c.Result = ExtraStr(ExtraImage(c).PictureName()); },
        [](TNativeCall& c) { ExtraImage(c).LoadPicture(c.Args[0].AsString()); });
    rt.RegisterProp(
        "TIMAGE.AUTOSIZE", [](TNativeCall& c) { c.Result = ExtraBool(ExtraImage(c).View().AutoSize); },
        [](TNativeCall& c) { ExtraImage(c).SetAutoSize(c.Args[0].AsBool()); });
    rt.RegisterProp(
        "TIMAGE.CENTER", [](TNativeCall& c) { c.Result = ExtraBool(ExtraImage(c).View().Center); },
        [](TNativeCall& c) { ExtraImage(c).SetCenter(c.Args[0].AsBool()); });
    rt.RegisterProp(
        "TIMAGE.STRETCH", [](TNativeCall& c) { c.Result = ExtraBool(ExtraImage(c).View().Stretch); },
        [](TNativeCall& c) { ExtraImage(c).SetStretch(c.Args[0].AsBool()); });
    // TRANSPARENT goes straight to the view's setter. AUTOSIZE, CENTER and STRETCH are instead set
    // through the TScriptImage wrapper but read from view fields.
    rt.RegisterProp(
        "TIMAGE.TRANSPARENT",
        [](TNativeCall& c) { c.Result = ExtraBool(ExtraImage(c).View().Transparent()); },
        [](TNativeCall& c) { ExtraImage(c).View().SetTransparent(c.Args[0].AsBool()); });
    rt.RegisterProp(
        "TIMAGE.INCREMENTALDISPLAY",
        [](TNativeCall& c) { c.Result = ExtraBool(ExtraImage(c).IncrementalDisplay()); },
        [](TNativeCall& c) { ExtraImage(c).SetIncrementalDisplay(c.Args[0].AsBool()); });
    ExtraAliasAll(rt, "TIMAGE", {"DRAGCURSOR", "DRAGMODE", "PARENTSHOWHINT"});
    rt.RegisterProc(
        "TIMAGE.LOADFROMFILE", [](TNativeCall& c) { ExtraImage(c).LoadPicture(c.Args[0].AsString()); },
        kExtraOneArg);
    rt.RegisterProc(
        "TIMAGE.SAVETOFILE", [](TNativeCall& c) { ExtraImage(c).SavePicture(c.Args[0].AsString()); },
        kExtraOneArg);
    // PICTUREWIDTH and PICTUREHEIGHT have getters only and report the size of the image the view
    // holds.
    rt.RegisterProp("TIMAGE.PICTUREWIDTH",
                    [](TNativeCall& c) { c.Result = ExtraInt(ExtraImage(c).View().Image().width()); });
    rt.RegisterProp("TIMAGE.PICTUREHEIGHT",
                    [](TNativeCall& c) { c.Result = ExtraInt(ExtraImage(c).View().Image().height()); });
}

// --- timers ---

TScriptTimer& ExtraTimer(const TNativeCall& c) {
    return SelfAs<TScriptTimer>(c, "TTIMER");
}

void RegisterExtraTimer(TScriptRuntime& rt) {
    // The timer is not built through ExtraCreate because its constructor needs a parent. ObjectArg
    // still checks the owner as a TCOMPONENT. An owner that is nil, or not a TScriptQtComponent,
    // yields nullptr from dynamic_cast, and the timer then gets no Qt parent.
    rt.RegisterFunc(
        "TTIMER.CREATE",
        [](TNativeCall& c) {
            // The QTimer goes with the owner's Qt object.
            auto* owner = dynamic_cast<TScriptQtComponent*>(
                ScriptRtl::ObjectArg<TScriptComponent>(c.Args[0], "TCOMPONENT"));
            auto timer = std::make_unique<TScriptTimer>(owner ? owner->QtObject() : nullptr);
            c.Result =
                TScriptValue::FromObject(ScriptUi::AdoptComponent(std::move(timer), c.Args[0].IntField()));
        },
        kExtraOneArg);
    // ENABLED and INTERVAL are the timer's only members in this table, and both go through
    // TScriptTimer accessors.
    rt.RegisterProp(
        "TTIMER.ENABLED", [](TNativeCall& c) { c.Result = ExtraBool(ExtraTimer(c).Enabled()); },
        [](TNativeCall& c) { ExtraTimer(c).SetEnabled(c.Args[0].AsBool()); });
    rt.RegisterProp(
        "TTIMER.INTERVAL", [](TNativeCall& c) { c.Result = ExtraInt(ExtraTimer(c).Interval()); },
        [](TNativeCall& c) { ExtraTimer(c).SetInterval(c.Args[0].AsInt()); });
}

// --- panels, pages, notebooks ---

TScriptPanel& ExtraPanel(const TNativeCall& c) {
    return SelfAs<TScriptPanel>(c, "TPANEL");
}
TScriptPage& ExtraPage(const TNativeCall& c) {
    return SelfAs<TScriptPage>(c, "TPAGE");
}
TScriptNotebook& ExtraNotebook(const TNativeCall& c) {
    return SelfAs<TScriptNotebook>(c, "TNOTEBOOK");
}

void RegisterExtraPanel(TScriptRuntime& rt) {
    // TCUSTOMPANEL and TPANEL both create TScriptPanel. The custom one passes its class name to
    // the constructor, the other uses the default constructor, and only TPANEL gets properties
    // here.
    ExtraCreate<TScriptPanel>(rt, "TCUSTOMPANEL",
                              [] { return std::make_unique<TScriptPanel>("TCUSTOMPANEL"); });
    ExtraCreate<TScriptPanel>(rt, "TPANEL");
    ExtraAlias(rt, "TPANEL", "ALIGN");
    // Panel getters read fields of Panel(), while setters go through the wrapper, as for shapes.
    rt.RegisterProp(
        "TPANEL.ALIGNMENT", [](TNativeCall& c) { c.Result = ExtraInt(ExtraPanel(c).Panel().Alignment); },
        [](TNativeCall& c) { ExtraPanel(c).SetAlignment(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TPANEL.BEVELINNER", [](TNativeCall& c) { c.Result = ExtraInt(ExtraPanel(c).Panel().BevelInner); },
        [](TNativeCall& c) { ExtraPanel(c).SetBevelInner(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TPANEL.BEVELOUTER", [](TNativeCall& c) { c.Result = ExtraInt(ExtraPanel(c).Panel().BevelOuter); },
        [](TNativeCall& c) { ExtraPanel(c).SetBevelOuter(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TPANEL.BEVELWIDTH", [](TNativeCall& c) { c.Result = ExtraInt(ExtraPanel(c).Panel().BevelWidth); },
        [](TNativeCall& c) { ExtraPanel(c).SetBevelWidth(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TPANEL.BORDERWIDTH", [](TNativeCall& c) { c.Result = ExtraInt(ExtraPanel(c).Panel().BorderWidth); },
        [](TNativeCall& c) { ExtraPanel(c).SetBorderWidth(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TPANEL.BORDERSTYLE", [](TNativeCall& c) { c.Result = ExtraInt(ExtraPanel(c).Panel().BorderStyle); },
        [](TNativeCall& c) { ExtraPanel(c).SetBorderStyle(c.Args[0].AsInt()); });
    ExtraAliasAll(rt, "TPANEL", {"DRAGCURSOR", "DRAGMODE", "ENABLED"});
    rt.RegisterProp(
        "TPANEL.FULLREPAINT", [](TNativeCall& c) { c.Result = ExtraBool(ExtraPanel(c).FullRepaint()); },
        [](TNativeCall& c) { ExtraPanel(c).SetFullRepaint(c.Args[0].AsBool()); });
    ExtraAliasAll(rt, "TPANEL", {"COLOR", "CTL3D", "FONT"});
    rt.RegisterProp(
        "TPANEL.LOCKED", [](TNativeCall& c) { c.Result = ExtraBool(ExtraPanel(c).Locked()); },
        [](TNativeCall& c) { ExtraPanel(c).SetLocked(c.Args[0].AsBool()); });
    ExtraAliasAll(rt, "TPANEL",
                       {"PARENTCOLOR", "PARENTCTL3D", "PARENTFONT", "PARENTSHOWHINT", "SHOWHINT", "TABORDER",
                        "TABSTOP", "VISIBLE"});
}

void RegisterExtraPage(TScriptRuntime& rt) {
    ExtraCreate<TScriptPage>(rt, "TPAGE");
    // Pages publish CAPTION, HELPCONTEXT, COLOR and FONT from the common table beside their own
    // PAGEINDEX.
    ExtraAliasAll(rt, "TPAGE", {"CAPTION", "HELPCONTEXT"});
    rt.RegisterProp(
        "TPAGE.PAGEINDEX", [](TNativeCall& c) { c.Result = ExtraInt(ExtraPage(c).PageIndex()); },
        [](TNativeCall& c) { ExtraPage(c).SetPageIndex(c.Args[0].AsInt()); });
    ExtraAliasAll(rt, "TPAGE", {"COLOR", "FONT"});
}

void RegisterExtraNotebook(TScriptRuntime& rt) {
    ExtraCreate<TScriptNotebook>(rt, "TNOTEBOOK");
    // ACTIVEPAGE is exchanged as a string in both directions, and PAGEINDEX as an integer.
    rt.RegisterProp(
        "TNOTEBOOK.ACTIVEPAGE", [](TNativeCall& c) { c.Result = ExtraStr(ExtraNotebook(c).ActivePage()); },
        [](TNativeCall& c) { ExtraNotebook(c).SetActivePage(c.Args[0].AsString()); });
    rt.RegisterProp(
        "TNOTEBOOK.PAGEINDEX", [](TNativeCall& c) { c.Result = ExtraInt(ExtraNotebook(c).PageIndex()); },
        [](TNativeCall& c) { ExtraNotebook(c).SetPageIndex(c.Args[0].AsInt()); });
    // PAGES has a getter only and returns the script id of the notebook's page list, so scripts
    // change the pages through that list.
    rt.RegisterProp("TNOTEBOOK.PAGES", [](TNativeCall& c) {
        c.Result = TScriptValue::FromObject(ExtraNotebook(c).Pages().ScriptId());
    });
    ExtraAliasAll(rt, "TNOTEBOOK",
                       {"ALIGN", "COLOR", "CTL3D", "DRAGCURSOR", "DRAGMODE", "ENABLED", "FONT", "PARENTCOLOR",
                        "PARENTCTL3D", "PARENTFONT", "PARENTSHOWHINT", "POPUPMENU", "SHOWHINT", "TABORDER",
                        "TABSTOP", "VISIBLE"});
}

// --- headers and radio groups ---

TScriptHeader& ExtraHeader(const TNativeCall& c) {
    return SelfAs<TScriptHeader>(c, "THEADER");
}
TScriptRadioGroup& ExtraRadioGroup(const TNativeCall& c) {
    return SelfAs<TScriptRadioGroup>(c, "TRADIOGROUP");
}

void RegisterExtraHeader(TScriptRuntime& rt) {
    ExtraCreate<TScriptHeader>(rt, "THEADER");
    // SECTIONS is read-only and returns the id of the header's section list.
    rt.RegisterProp("THEADER.SECTIONS", [](TNativeCall& c) {
        c.Result = TScriptValue::FromObject(ExtraHeader(c).Sections().ScriptId());
    });
    // This is an indexed property with one index. The getter reads the index from Args[0]; the
    // setter gets the index in Args[0] and the value in Args[1], so SectionWidth[2] := 80 becomes
    // SetSectionWidth(2, 80).
    rt.RegisterIndexedProp(
        "THEADER.SECTIONWIDTH", 1,
        [](TNativeCall& c) { c.Result = ExtraInt(ExtraHeader(c).SectionWidth(c.Args[0].AsInt())); },
        [](TNativeCall& c) { ExtraHeader(c).SetSectionWidth(c.Args[0].AsInt(), c.Args[1].AsInt()); });
    rt.RegisterProp(
        "THEADER.ALLOWRESIZE", [](TNativeCall& c) { c.Result = ExtraBool(ExtraHeader(c).AllowResize()); },
        [](TNativeCall& c) { ExtraHeader(c).SetAllowResize(c.Args[0].AsBool()); });
    rt.RegisterProp(
        "THEADER.BORDERSTYLE", [](TNativeCall& c) { c.Result = ExtraInt(ExtraHeader(c).BorderStyle()); },
        [](TNativeCall& c) { ExtraHeader(c).SetBorderStyle(c.Args[0].AsInt()); });
    ExtraAliasAll(rt, "THEADER",
                       {"ALIGN", "DRAGCURSOR", "DRAGMODE", "ENABLED", "FONT", "PARENTFONT", "PARENTSHOWHINT",
                        "SHOWHINT", "VISIBLE"});
}

void RegisterExtraRadioGroup(TScriptRuntime& rt) {
    // The custom radio group is created with its class name; TRADIOGROUP uses the default
    // constructor and receives the members below.
    ExtraCreate<TScriptRadioGroup>(rt, "TCUSTOMRADIOGROUP",
                                   [] { return std::make_unique<TScriptRadioGroup>("TCUSTOMRADIOGROUP"); });
    ExtraCreate<TScriptRadioGroup>(rt, "TRADIOGROUP");
    // ITEMS hands out the id of the group's own list. Scripts add and remove items through it,
    // since no setter is registered.
    rt.RegisterProp("TRADIOGROUP.ITEMS", [](TNativeCall& c) {
        c.Result = TScriptValue::FromObject(ExtraRadioGroup(c).Items().ScriptId());
    });
    rt.RegisterProp(
        "TRADIOGROUP.ITEMINDEX", [](TNativeCall& c) { c.Result = ExtraInt(ExtraRadioGroup(c).ItemIndex()); },
        [](TNativeCall& c) { ExtraRadioGroup(c).SetItemIndex(c.Args[0].AsInt()); });
    rt.RegisterProp(
        "TRADIOGROUP.COLUMNS", [](TNativeCall& c) { c.Result = ExtraInt(ExtraRadioGroup(c).Columns()); },
        [](TNativeCall& c) { ExtraRadioGroup(c).SetColumns(c.Args[0].AsInt()); });
    ExtraAliasAll(rt, "TRADIOGROUP",
                       {"ALIGN", "CAPTION", "COLOR", "CTL3D", "DRAGCURSOR", "DRAGMODE", "ENABLED", "FONT",
                        "PARENTCOLOR", "PARENTCTL3D", "PARENTFONT", "PARENTSHOWHINT", "SHOWHINT", "TABORDER",
                        "TABSTOP", "VISIBLE"});
}

void RegisterExtraConstants(TScriptRuntime& rt) {
    // Each group counts from 0, so values repeat across groups (bsBox, bsLowered and bsNone are
    // all 0). A script must use the constant of the group the property expects, because the number
    // alone does not tell them apart.
    const std::pair<const char*, std::int32_t> constants[] = {
        {"stRectangle", 0}, {"stSquare", 1},    {"stRoundRect", 2}, {"stRoundSquare", 3}, {"stEllipse", 4},
        {"stCircle", 5},    {"bsBox", 0},       {"bsFrame", 1},     {"bsTopLine", 2},     {"bsBottomLine", 3},
        {"bsLeftLine", 4},  {"bsRightLine", 5}, {"bsLowered", 0},   {"bsRaised", 1},      {"bvNone", 0},
        {"bvLowered", 1},   {"bvRaised", 2},    {"bsNone", 0},      {"bsSingle", 1},
    };
    for (const auto& [name, value] : constants)
        rt.RegisterConst(name, ExtraInt(value));
}

} // namespace

// Member entries come first, then constants, then the class chain. Every CREATE and alias name
// above is built from the same class-name strings that RegisterClass receives here.
void RegisterExtraControlsTable(TScriptRuntime& runtime) {
    RegisterExtraShape(runtime);
    RegisterExtraPaintBox(runtime);
    RegisterExtraImage(runtime);
    RegisterExtraBevel(runtime);
    RegisterExtraTimer(runtime);
    RegisterExtraPanel(runtime);
    RegisterExtraPage(runtime);
    RegisterExtraNotebook(runtime);
    RegisterExtraHeader(runtime);
    RegisterExtraRadioGroup(runtime);
    RegisterExtraConstants(runtime);

    // TPAGE and TPANEL both descend from TCUSTOMPANEL, and TRADIOGROUP from TCUSTOMRADIOGROUP,
    // matching the pairs whose CREATE entries build the same native class.
    runtime.RegisterClass("TSHAPE", "TCONTROL");
    runtime.RegisterClass("TPAINTBOX", "TCONTROL");
    runtime.RegisterClass("TIMAGE", "TCONTROL");
    runtime.RegisterClass("TBEVEL", "TCONTROL");
    runtime.RegisterClass("TTIMER", "TCOMPONENT");
    runtime.RegisterClass("TCUSTOMPANEL", "TWINCONTROL");
    runtime.RegisterClass("TPANEL", "TCUSTOMPANEL");
    runtime.RegisterClass("TPAGE", "TCUSTOMPANEL");
    runtime.RegisterClass("TNOTEBOOK", "TWINCONTROL");
    runtime.RegisterClass("THEADER", "TWINCONTROL");
    runtime.RegisterClass("TCUSTOMRADIOGROUP", "TWINCONTROL");
    runtime.RegisterClass("TRADIOGROUP", "TCUSTOMRADIOGROUP");
    // TPAGECONTROL and TTABSHEET are registered as classes with no members or CREATE entries in
    // this table.
    runtime.RegisterClass("TPAGECONTROL", "TWINCONTROL");
    runtime.RegisterClass("TTABSHEET", "TWINCONTROL");
}
