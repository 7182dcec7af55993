/*
 * Implements the radio group control. Its box is a QGroupBox with a grid layout, and its radio
 * buttons sit in an exclusive QButtonGroup. FButtons gives the item order and pairs each button
 * with the object number the script keeps for that item. The Items list (TExtraRadioItems) maps
 * the string-list calls onto InsertItem, DeleteItem, Button and the object accessors. Every insert
 * or delete reruns Arrange, which places the buttons in the grid column by column. Only a button
 * turning on fires ONCLICK, and the group is looked up by its script id.
 */
#include "script/ui/ExtraControlsRadioGroup.h"

#include "script/RtlObjects.h"
#include "script/ScriptObjects.h"
#include "script/ui/ExtraControlsCommon.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace {

// The upper bound for SetColumns.
constexpr std::int32_t kExtraMaxRadioColumns = 16;

} // namespace

TScriptRadioGroup::TScriptRadioGroup(std::string className)
    : TScriptControl(std::move(className), new QGroupBox), FItems(std::make_unique<TExtraRadioItems>(*this)) {
    QGroupBox& box = Box();
    box.resize(185, 105);
    // The button group is parented to the box and is freed with it. Because it is exclusive,
    // checking one button unchecks the previous one.
    FGroup = new QButtonGroup(&box);
    FGroup->setExclusive(true);
    // Arrange finds this layout again through Box().layout().
    new QGridLayout(&box);
}

TScriptRadioGroup::~TScriptRadioGroup() = default;

QGroupBox& TScriptRadioGroup::Box() const {
    return ExtraControls::QtOf<QGroupBox>(*this);
}

std::string TScriptRadioGroup::Caption() const {
    return ScriptUi::ScriptText(Box().title());
}

void TScriptRadioGroup::SetCaption(const std::string& text) {
    Box().setTitle(ScriptUi::QtText(text));
}

void TScriptRadioGroup::TakeAnswer(const std::string& value) {
    std::vector<std::string> texts;
    for (std::int32_t k = 0; k < ItemCount(); ++k)
        texts.push_back(ScriptUi::ScriptText(Button(k).text()));
    // The button texts are collected in item order, so the index that comes back matches FButtons.
    // The control's name is passed, or its class name when it has none.
    SetItemIndex(ExtraControls::AnswerIndex(value, texts, Name().empty() ? ScriptClassName() : Name()));
}

QRadioButton& TScriptRadioGroup::Button(std::int32_t index) const {
    // A button already destroyed leaves a null QPointer, and that item is reported just like an
    // index out of range.
    if (index < 0 || index >= ItemCount() || !FButtons[static_cast<std::size_t>(index)].Button)
        throw EScriptError(ScriptRtl::Message("List index out of bounds (%d)", index));
    return *FButtons[static_cast<std::size_t>(index)].Button;
}

std::int32_t TScriptRadioGroup::ItemObject(std::int32_t index) const {
    // Called only for its range check.
    Button(index);
    return FButtons[static_cast<std::size_t>(index)].Object;
}

void TScriptRadioGroup::SetItemObject(std::int32_t index, std::int32_t object) {
    Button(index);
    FButtons[static_cast<std::size_t>(index)].Object = object;
}

void TScriptRadioGroup::InsertItem(std::int32_t index, const std::string& text, std::int32_t object) {
    QGroupBox& box = Box();
    auto* button = new QRadioButton(ScriptUi::QtText(text), &box);
    FGroup->addButton(button);
    // Found by id: the group may be gone when a queued toggle arrives.
    QObject::connect(button, &QRadioButton::toggled, button, [id = ScriptId()](bool on) {
        // Only the button being checked fires; the previous button turning off does not add a
        // second ONCLICK.
        if (!on) return;
        if (auto* group = TScriptObjectTable::Instance().FindAs<TScriptRadioGroup>(id))
            group->FireEvent("ONCLICK");
    });
    // The index is clamped. With 3 items, −5 inserts first and 99 appends at position 3.
    FButtons.insert(FButtons.begin() + std::clamp(index, 0, ItemCount()), TItem{button, object});
    Arrange();
    // A child added to a box that is already visible stays hidden until show() is called.
    button->show();
}

void TScriptRadioGroup::DeleteItem(std::int32_t index) {
    QRadioButton& button = Button(index);
    FButtons.erase(FButtons.begin() + index);
    FGroup->removeButton(&button);
    // Hidden at once, so the button disappears from view while its deletion is still pending.
    button.hide();
    // Later: the button may be the one whose click runs the script.
    button.deleteLater();
    Arrange();
}

std::int32_t TScriptRadioGroup::ItemIndex() const {
    for (std::int32_t k = 0; k < ItemCount(); ++k)
        if (Button(k).isChecked()) return k;
    return -1;
}

void TScriptRadioGroup::SetItemIndex(std::int32_t index) {
    ExtraControls::CheckRange(index, -1, ItemCount() - 1);
    // Choosing the current item again changes nothing and fires no ONCLICK.
    if (index == ItemIndex()) return;
    if (index >= 0) {
        // Checking the button emits toggled, which fires ONCLICK through the connection;
        // exclusivity unchecks the old item.
        Button(index).setChecked(true);
        return;
    }
    // An exclusive group keeps its choice: no item is chosen only with the
    // exclusion off.
    FGroup->setExclusive(false);
    for (const TItem& item : FButtons)
        if (item.Button) item.Button->setChecked(false);
    // Unchecking only emits toggled(false), so clearing the choice fires no ONCLICK.
    FGroup->setExclusive(true);
}

void TScriptRadioGroup::SetColumns(std::int32_t columns) {
    FColumns = ExtraControls::CheckRange(columns, 1, kExtraMaxRadioColumns);
    Arrange();
}

void TScriptRadioGroup::Arrange() {
    auto* grid = dynamic_cast<QGridLayout*>(Box().layout());
    if (!grid) return;
    for (const TItem& item : FButtons)
        if (item.Button) grid->removeWidget(item.Button);
    const std::int32_t count = ItemCount();
    // Rows are the item count divided by the columns, rounded up, with a minimum of 1. For
    // example, 7 items in 3 columns give 3 rows: items 0–2 go in column 0, 3–5 in column 1 and 6
    // in column 2. With 2 items in 3 columns there is 1 row, and the third column stays empty.
    const std::int32_t rows = std::max<std::int32_t>(1, (count + FColumns - 1) / FColumns);
    for (std::int32_t k = 0; k < count; ++k)
        if (QRadioButton* button = FButtons[static_cast<std::size_t>(k)].Button)
            grid->addWidget(button, k % rows, k / rows);
    // After Columns is lowered the grid can still report more columns. Those get stretch 0, and
    // the columns in use share the width equally.
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, column < FColumns ? 1 : 0);
}

TScriptStrings& TScriptRadioGroup::Items() const {
    return *FItems;
}

// --- the list of items ---

std::string TExtraRadioItems::Get(std::int32_t index) const {
    // Each list call checks its index against Count(); InsertObject allows Count() itself, which
    // appends.
    CheckIndex(index, Count());
    return ScriptUi::ScriptText(FGroup.Button(index).text());
}

std::int32_t TExtraRadioItems::GetObject(std::int32_t index) const {
    CheckIndex(index, Count());
    return FGroup.ItemObject(index);
}

void TExtraRadioItems::Put(std::int32_t index, const std::string& s) {
    CheckIndex(index, Count());
    FGroup.Button(index).setText(ScriptUi::QtText(s));
}

void TExtraRadioItems::PutObject(std::int32_t index, std::int32_t object) {
    CheckIndex(index, Count());
    FGroup.SetItemObject(index, object);
}

void TExtraRadioItems::InsertObject(std::int32_t index, const std::string& s, std::int32_t object) {
    CheckIndex(index, Count() + 1);
    FGroup.InsertItem(index, s, object);
}

void TExtraRadioItems::Delete(std::int32_t index) {
    CheckIndex(index, Count());
    FGroup.DeleteItem(index);
}

void TExtraRadioItems::Clear() {
    // Items are deleted from the end, so the indexes of the ones left stay valid.
    while (Count() > 0)
        FGroup.DeleteItem(Count() - 1);
}
