// The "standard controls" table of scripts: labels, edits, memos, combo
// boxes, buttons, check boxes, radio buttons, list boxes, scroll bars and
// group boxes on their Qt widgets.
#include "script/ScriptErrors.h"
#include "script/ui/StdControlsBinding.h"
#include "script/ui/StdControlsButtons.h"
#include "script/ui/StdControlsEdits.h"
#include "script/ui/StdControlsLists.h"
#include "script/ui/StdControlsStatic.h"

#include <memory>

using namespace StdControls;

namespace {

// Gives scripts a control's string list as an object value built from its script id, so the
// property yields that list object rather than its text.
TScriptValue StringsValue(TScriptStrings& strings) {
    return TScriptValue::FromObject(strings.ScriptId());
}

// Each Constructor line binds a class name to a factory. Each property line binds an upper-case
// Class.MEMBER key to a getter and a setter.
void RegisterLabels(TScriptRuntime& rt) {
    Constructor(rt, "TGROUPBOX", [] { return std::make_unique<TScriptGroupBox>(); });
    // TCUSTOMLABEL and TLABEL both build a TScriptLabel, which is told the class name it was made
    // as.
    Constructor(rt, "TCUSTOMLABEL", [] { return std::make_unique<TScriptLabel>("TCUSTOMLABEL"); });
    Constructor(rt, "TLABEL", [] { return std::make_unique<TScriptLabel>("TLABEL"); });
    IntProp<TScriptLabel>(rt, "TLABEL.ALIGNMENT", &TScriptLabel::Alignment, &TScriptLabel::SetAlignment);
    BoolProp<TScriptLabel>(rt, "TLABEL.AUTOSIZE", &TScriptLabel::AutoSize, &TScriptLabel::SetAutoSize);
    // The focus control is a control, not a plain value, so both directions convert it: the getter
    // wraps it with ObjectValue and the setter unwraps the script argument with ControlArg.
    ValueProp<TScriptLabel>(
        rt, "TLABEL.FOCUSCONTROL", [](TScriptLabel& s) { return ObjectValue(s.FocusControl()); },
        [](TScriptLabel& s, const TScriptValue& v) { s.SetFocusControl(ControlArg(v)); });
    BoolProp<TScriptLabel>(rt, "TLABEL.TRANSPARENT", &TScriptLabel::Transparent,
                           &TScriptLabel::SetTransparent);
    BoolProp<TScriptLabel>(rt, "TLABEL.WORDWRAP", &TScriptLabel::WordWrap, &TScriptLabel::SetWordWrap);
}

// TCUSTOMEDIT members are bound on TScriptCustomEdit, and the TEDIT and TMEMO members on their own
// types. No TCUSTOM* class in this file except TCUSTOMLABEL gets a constructor, so scripts can
// only create the concrete classes.
void RegisterEdits(TScriptRuntime& rt) {
    using E = TScriptCustomEdit;
    // These procedures take no arguments and ignore the call record; each only forwards to the
    // control.
    Proc<E>(rt, "TCUSTOMEDIT.CLEAR", [](E& s, TNativeCall&) { s.Clear(); });
    Proc<E>(rt, "TCUSTOMEDIT.CLEARSELECTION", [](E& s, TNativeCall&) { s.ClearSelection(); });
    Proc<E>(rt, "TCUSTOMEDIT.COPYTOCLIPBOARD", [](E& s, TNativeCall&) { s.CopyToClipboard(); });
    Proc<E>(rt, "TCUSTOMEDIT.CUTTOCLIPBOARD", [](E& s, TNativeCall&) { s.CutToClipboard(); });
    Proc<E>(rt, "TCUSTOMEDIT.PASTEFROMCLIPBOARD", [](E& s, TNativeCall&) { s.PasteFromClipboard(); });
    Proc<E>(rt, "TCUSTOMEDIT.SELECTALL", [](E& s, TNativeCall&) { s.SelectAll(); });
    BoolProp<E>(rt, "TCUSTOMEDIT.MODIFIED", &E::Modified, &E::SetModified);
    IntProp<E>(rt, "TCUSTOMEDIT.SELLENGTH", &E::SelLength, &E::SetSelLength);
    IntProp<E>(rt, "TCUSTOMEDIT.SELSTART", &E::SelStart, &E::SetSelStart);
    TextProp<E>(rt, "TCUSTOMEDIT.SELTEXT", &E::SelText, &E::SetSelText);
    BoolProp<E>(rt, "TCUSTOMEDIT.READONLY", &E::ReadOnly, &E::SetReadOnly);

    Constructor(rt, "TEDIT", [] { return std::make_unique<TScriptEdit>(); });
    BoolProp<TScriptEdit>(rt, "TEDIT.AUTOSELECT", &TScriptEdit::AutoSelect, &TScriptEdit::SetAutoSelect);
    BoolProp<TScriptEdit>(rt, "TEDIT.AUTOSIZE", &TScriptEdit::AutoSize, &TScriptEdit::SetAutoSize);
    IntProp<TScriptEdit>(rt, "TEDIT.CHARCASE", &TScriptEdit::CharCase, &TScriptEdit::SetCharCase);
    IntProp<TScriptEdit>(rt, "TEDIT.MAXLENGTH", &TScriptEdit::MaxLength, &TScriptEdit::SetMaxLength);
    // The password character is exposed as text, not as an integer.
    TextProp<TScriptEdit>(rt, "TEDIT.PASSWORDCHAR", &TScriptEdit::PasswordChar,
                          &TScriptEdit::SetPasswordChar);
    BoolProp<TScriptEdit>(rt, "TEDIT.HIDESELECTION", &TScriptEdit::HideSelection,
                          &TScriptEdit::SetHideSelection);
    IntProp<TScriptEdit>(rt, "TEDIT.BORDERSTYLE", &TScriptEdit::BorderStyle, &TScriptEdit::SetBorderStyle);

    // LINES, like the ITEMS properties below, has no setter: scripts get the list object through
    // StringsValue but cannot assign another one.
    ReadOnlyProp<TScriptMemo>(rt, "TCUSTOMMEMO.LINES",
                              [](TScriptMemo& s) { return StringsValue(s.Lines()); });
    IntProp<TScriptMemo>(rt, "TCUSTOMMEMO.ALIGNMENT", &TScriptMemo::Alignment, &TScriptMemo::SetAlignment);
    Constructor(rt, "TMEMO", [] { return std::make_unique<TScriptMemo>(); });
    IntProp<TScriptMemo>(rt, "TMEMO.SCROLLBARS", &TScriptMemo::ScrollBars, &TScriptMemo::SetScrollBars);
    BoolProp<TScriptMemo>(rt, "TMEMO.WANTRETURNS", &TScriptMemo::WantReturns, &TScriptMemo::SetWantReturns);
    BoolProp<TScriptMemo>(rt, "TMEMO.WANTTABS", &TScriptMemo::WantTabs, &TScriptMemo::SetWantTabs);
    BoolProp<TScriptMemo>(rt, "TMEMO.WORDWRAP", &TScriptMemo::WordWrap, &TScriptMemo::SetWordWrap);
}

// The TCUSTOMCOMBOBOX members and the TCOMBOBOX members all bind to TScriptComboBox.
void RegisterComboBox(TScriptRuntime& rt) {
    using C = TScriptComboBox;
    Proc<C>(rt, "TCUSTOMCOMBOBOX.CLEAR", [](C& s, TNativeCall&) { s.Clear(); });
    IntProp<C>(rt, "TCUSTOMCOMBOBOX.ITEMINDEX", &C::ItemIndex, &C::SetItemIndex);
    BoolProp<C>(rt, "TCUSTOMCOMBOBOX.DROPPEDDOWN", &C::DroppedDown, &C::SetDroppedDown);
    IntProp<C>(rt, "TCUSTOMCOMBOBOX.SELLENGTH", &C::SelLength, &C::SetSelLength);
    IntProp<C>(rt, "TCUSTOMCOMBOBOX.SELSTART", &C::SelStart, &C::SetSelStart);
    TextProp<C>(rt, "TCUSTOMCOMBOBOX.SELTEXT", &C::SelText, &C::SetSelText);
    ReadOnlyProp<C>(rt, "TCUSTOMCOMBOBOX.ITEMS", [](C& s) { return StringsValue(s.Items()); });

    Constructor(rt, "TCOMBOBOX", [] { return std::make_unique<TScriptComboBox>(); });
    IntProp<C>(rt, "TCOMBOBOX.STYLE", &C::Style, &C::SetStyle);
    // SORTED is not a member of the combo box. The flag is kept on the Items list, and both
    // lambdas reach it through Items().
    BoolProp<C>(
        rt, "TCOMBOBOX.SORTED", [](C& s) { return s.Items().Sorted(); },
        [](C& s, bool on) { s.Items().SetSorted(on); });
    IntProp<C>(rt, "TCOMBOBOX.DROPDOWNCOUNT", &C::DropDownCount, &C::SetDropDownCount);
}

void RegisterButtons(TScriptRuntime& rt) {
    Constructor(rt, "TBUTTON", [] { return std::make_unique<TScriptButton>(); });
    // CLICK takes no arguments and calls the button's Click.
    Proc<TScriptButton>(rt, "TBUTTON.CLICK", [](TScriptButton& s, TNativeCall&) { s.Click(); });
    BoolProp<TScriptButton>(rt, "TBUTTON.CANCEL", &TScriptButton::Cancel, &TScriptButton::SetCancel);
    BoolProp<TScriptButton>(rt, "TBUTTON.DEFAULT", &TScriptButton::Default, &TScriptButton::SetDefault);
    IntProp<TScriptButton>(rt, "TBUTTON.MODALRESULT", &TScriptButton::ModalResult,
                           &TScriptButton::SetModalResult);

    Constructor(rt, "TCHECKBOX", [] { return std::make_unique<TScriptCheckBox>(); });
    BoolProp<TScriptCheckBox>(rt, "TCHECKBOX.CHECKED", &TScriptCheckBox::Checked,
                              &TScriptCheckBox::SetChecked);
    // STATE is an integer; the cb* constants registered in RegisterStdControlsTable name its
    // values.
    IntProp<TScriptCheckBox>(rt, "TCHECKBOX.STATE", &TScriptCheckBox::State, &TScriptCheckBox::SetState);
    BoolProp<TScriptCheckBox>(rt, "TCHECKBOX.ALLOWGRAYED", &TScriptCheckBox::AllowGrayed,
                              &TScriptCheckBox::SetAllowGrayed);

    Constructor(rt, "TRADIOBUTTON", [] { return std::make_unique<TScriptRadioButton>(); });
    BoolProp<TScriptRadioButton>(rt, "TRADIOBUTTON.CHECKED", &TScriptRadioButton::Checked,
                                 &TScriptRadioButton::SetChecked);
}

void RegisterListBox(TScriptRuntime& rt) {
    using L = TScriptListBox;
    Proc<L>(rt, "TCUSTOMLISTBOX.CLEAR", [](L& s, TNativeCall&) { s.Clear(); });
    // ITEMATPOS reads its three arguments as int, int and bool and returns ItemAtPos's int; the
    // pkValue list declares all three as value parameters. For example, arguments 10, 20, true
    // give ItemAtPos(10, 20, true).
    Func<L>(rt, "TCUSTOMLISTBOX.ITEMATPOS",
            [](L& s, TNativeCall& c) {
                return TScriptValue::FromInt(
                    s.ItemAtPos(c.Args[0].AsInt(), c.Args[1].AsInt(), c.Args[2].AsBool()));
            },
            {pkValue, pkValue, pkValue});
    ReadOnlyProp<L>(rt, "TCUSTOMLISTBOX.ITEMS", [](L& s) { return StringsValue(s.Items()); });
    IntProp<L>(rt, "TCUSTOMLISTBOX.ITEMINDEX", &L::ItemIndex, &L::SetItemIndex);
    // The class name is captured by value in both lambdas below, so they do not refer to this
    // function's locals if they run after it returns.
    const std::string selected = "TCUSTOMLISTBOX";
    // SELECTED has one index. The getter reads the index from Args[0]. The setter reads the index
    // from Args[0] and the new value from Args[1]: assigning true at index 3 calls SetSelected(3,
    // true).
    rt.RegisterIndexedProp(
        "TCUSTOMLISTBOX.SELECTED", 1,
        [selected](TNativeCall& c) {
            // Unlike the helpers above, this body sets c.Result itself and gets Self with SelfAs,
            // naming TCUSTOMLISTBOX as the expected class.
            RunMember([&] {
                c.Result =
                    TScriptValue::FromBool(ScriptRtl::SelfAs<L>(c, selected).Selected(c.Args[0].AsInt()));
            });
        },
        [selected](TNativeCall& c) {
            RunMember([&] {
                ScriptRtl::SelfAs<L>(c, selected).SetSelected(c.Args[0].AsInt(), c.Args[1].AsBool());
            });
        });

    Constructor(rt, "TLISTBOX", [] { return std::make_unique<TScriptListBox>(); });
    IntProp<L>(rt, "TLISTBOX.COLUMNS", &L::Columns, &L::SetColumns);
    BoolProp<L>(rt, "TLISTBOX.EXTENDEDSELECT", &L::ExtendedSelect, &L::SetExtendedSelect);
    IntProp<L>(rt, "TLISTBOX.ITEMHEIGHT", &L::ItemHeight, &L::SetItemHeight);
    BoolProp<L>(rt, "TLISTBOX.MULTISELECT", &L::MultiSelect, &L::SetMultiSelect);
    // As with the combo box, the sort flag lives on the Items list.
    BoolProp<L>(
        rt, "TLISTBOX.SORTED", [](L& s) { return s.Items().Sorted(); },
        [](L& s, bool on) { s.Items().SetSorted(on); });
    IntProp<L>(rt, "TLISTBOX.STYLE", &L::Style, &L::SetStyle);
    // SELCOUNT has no setter; each read calls SelCount again.
    ReadOnlyProp<L>(rt, "TLISTBOX.SELCOUNT", [](L& s) { return TScriptValue::FromInt(s.SelCount()); });
}

// All six properties are integers passed straight through; nothing here compares MIN with MAX or
// POSITION with either.
void RegisterScrollBar(TScriptRuntime& rt) {
    using B = TScriptScrollBar;
    Constructor(rt, "TSCROLLBAR", [] { return std::make_unique<TScriptScrollBar>(); });
    IntProp<B>(rt, "TSCROLLBAR.KIND", &B::Kind, &B::SetKind);
    IntProp<B>(rt, "TSCROLLBAR.LARGECHANGE", &B::LargeChange, &B::SetLargeChange);
    IntProp<B>(rt, "TSCROLLBAR.MAX", &B::Max, &B::SetMax);
    IntProp<B>(rt, "TSCROLLBAR.MIN", &B::Min, &B::SetMin);
    IntProp<B>(rt, "TSCROLLBAR.POSITION", &B::Position, &B::SetPosition);
    IntProp<B>(rt, "TSCROLLBAR.SMALLCHANGE", &B::SmallChange, &B::SetSmallChange);
}

} // namespace

// Registers each group's members first, then the named integer constants, then the class
// hierarchy.
void RegisterStdControlsTable(TScriptRuntime& runtime) {
    RegisterLabels(runtime);
    RegisterEdits(runtime);
    RegisterComboBox(runtime);
    RegisterButtons(runtime);
    RegisterListBox(runtime);
    RegisterScrollBar(runtime);

    // The values restart at 0 in each group. The prefixes follow the integer properties above: ta
    // for ALIGNMENT, ec for CHARCASE, ss for SCROLLBARS, cs for the combo box STYLE, cb for the
    // check box STATE, lb for the list box STYLE.
    const std::pair<const char*, std::int32_t> constants[] = {
        {"taLeftJustify", 0},  {"taRightJustify", 1},   {"taCenter", 2},
        {"ecNormal", 0},       {"ecUpperCase", 1},      {"ecLowerCase", 2},
        {"ssNone", 0},         {"ssHorizontal", 1},     {"ssVertical", 2},
        {"ssBoth", 3},         {"csDropDown", 0},       {"csSimple", 1},
        {"csDropDownList", 2}, {"csOwnerDrawFixed", 3}, {"csOwnerDrawVariable", 4},
        {"cbUnchecked", 0},    {"cbChecked", 1},        {"cbGrayed", 2},
        {"lbStandard", 0},     {"lbOwnerDrawFixed", 1}, {"lbOwnerDrawVariable", 2},
    };
    for (const auto& [name, value] : constants)
        runtime.RegisterConst(name, TScriptValue::FromInt(value));

    // Each pair is a class and its parent. The label classes descend from TCONTROL and every other
    // class here from TWINCONTROL, some through a TCUSTOM* class; for example, TMEMO to
    // TCUSTOMMEMO to TCUSTOMEDIT to TWINCONTROL.
    const std::pair<const char*, const char*> classes[] = {
        {"TGROUPBOX", "TWINCONTROL"},      {"TCUSTOMLABEL", "TCONTROL"},
        {"TLABEL", "TCUSTOMLABEL"},        {"TCUSTOMEDIT", "TWINCONTROL"},
        {"TEDIT", "TCUSTOMEDIT"},          {"TCUSTOMMEMO", "TCUSTOMEDIT"},
        {"TMEMO", "TCUSTOMMEMO"},          {"TCUSTOMCOMBOBOX", "TWINCONTROL"},
        {"TCOMBOBOX", "TCUSTOMCOMBOBOX"},  {"TBUTTON", "TWINCONTROL"},
        {"TCHECKBOX", "TWINCONTROL"},      {"TRADIOBUTTON", "TWINCONTROL"},
        {"TCUSTOMLISTBOX", "TWINCONTROL"}, {"TLISTBOX", "TCUSTOMLISTBOX"},
        {"TSCROLLBAR", "TWINCONTROL"},
    };
    // TCONTROL and TWINCONTROL appear only as parents in this table.
    for (const auto& [name, parent] : classes)
        runtime.RegisterClass(name, parent);
}
