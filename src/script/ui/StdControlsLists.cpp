/*
 * Implements the script TListBox and TComboBox over a QListWidget and a QComboBox. Each control
 * has a TScriptItemStrings view that reads and writes the widget's items directly, keeping each
 * item's integer object in its item data. TScriptItemStrings adds sorted insertion and re-sorting
 * for both controls. The list box raises ONCLICK for keyboard moves and answers, and maps
 * MultiSelect and ExtendedSelect onto Qt selection modes. The combo box raises ONCHANGE from its
 * current text, while item edits made by scripts run with signals blocked and restore the text and
 * choice Qt would change. Control accessors fall back to defaults once the widget is gone, but
 * item access raises.
 */
#include "script/ui/StdControlsLists.h"

#include "script/RtlObjects.h"
#include "script/RtlText.h"
#include "script/ScriptErrors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

void CheckListChoice(std::int32_t value, std::int32_t last) {
    // 0..last inclusive; anything else raises the invalid-value error.
    if (value < 0 || value > last) throw EScriptError("Invalid property value");
}

void CheckItemIndex(std::int32_t index, std::int32_t count) {
    // -1 is allowed and means no item; with 3 items, -1..2 pass and 3 raises.
    if (index < -1 || index >= count)
        throw EScriptError(ScriptRtl::Message("List index out of bounds (%d)", index));
}

} // namespace

// --- TScriptItemStrings ---

std::int32_t TScriptItemStrings::AddObject(const std::string& s, std::int32_t object) {
    // A sorted list inserts after equal items, so adding the same text twice keeps the order of
    // addition; an unsorted list appends. The index returned is where the item went.
    const std::int32_t index = FSorted ? StdControls::SortedPosition(*this, s) : Count();
    InsertObject(index, s, object);
    return index;
}

void TScriptItemStrings::SetSorted(bool sorted) {
    // Turning Sorted off only clears the flag and keeps the current order.
    FSorted = sorted;
    if (!sorted) return;
    // Texts and objects are copied out first, because rewriting the widget in place would change
    // what later reads return.
    std::vector<std::pair<std::string, std::int32_t>> items;
    for (std::int32_t i = 0; i < Count(); ++i)
        items.emplace_back(Get(i), GetObject(i));
    // stable_sort keeps items that compare equal in their old order, matching the after-equals
    // rule of SortedPosition.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return ScriptRtl::AnsiCompareText(a.first, b.first) < 0;
    });
    BeginUpdate();
    for (std::int32_t i = 0; i < Count(); ++i) {
        const auto& [text, object] = items[static_cast<std::size_t>(i)];
        // Only differing texts are written. The object is always rewritten, since equal texts may
        // have moved together with different objects.
        if (Get(i) != text) Put(i, text);
        PutObject(i, object);
    }
    EndUpdate();
}

// --- TScriptListBox ---

// Mouse input of the viewport reaches the control's events; items picked
// with the keyboard click the list as the mouse does.
class TScriptListBox::TListWidget : public QListWidget {
public:
    // True only while a key press is handled, so the current-row signal can tell keyboard moves
    // from mouse or script changes.
    bool Keying = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        Keying = true;
        QListWidget::keyPressEvent(event);
        Keying = false;
    }
};

class TScriptListBox::TListItems : public TScriptItemStrings {
public:
    explicit TListItems(TScriptListBox& box) : FBox(box) {}

    std::int32_t Count() const override {
        QListWidget* list = FBox.List();
        // A missing widget counts as empty, so loops over the items end at once.
        return list ? list->count() : 0;
    }
    std::string Get(std::int32_t index) const override { return ScriptUi::ScriptText(Item(index).text()); }
    std::int32_t GetObject(std::int32_t index) const override {
        // Objects are kept under Qt::UserRole; an item without one reads 0.
        return Item(index).data(Qt::UserRole).toInt();
    }
    void Put(std::int32_t index, const std::string& s) override { Item(index).setText(ScriptUi::QtText(s)); }
    void PutObject(std::int32_t index, std::int32_t object) override {
        Item(index).setData(Qt::UserRole, object);
    }
    void InsertObject(std::int32_t index, const std::string& s, std::int32_t object) override {
        QListWidget& list = Widget();
        // Count() is a valid position and appends.
        CheckIndex(index, list.count() + 1);
        auto* item = new QListWidgetItem(ScriptUi::QtText(s));
        item->setData(Qt::UserRole, object);
        // A positive explicit item height is also given to new items; otherwise Qt sizes them.
        if (const std::int32_t height = FBox.ExplicitItemHeight(); height > 0)
            item->setSizeHint(QSize(1, height));
        list.insertItem(index, item);
    }
    void Delete(std::int32_t index) override {
        // Called only for its index check, so an invalid index raises before takeItem.
        Item(index);
        // takeItem hands the item over, so it is deleted here.
        delete Widget().takeItem(index);
    }
    void Clear() override {
        if (QListWidget* list = FBox.List()) list->clear();
    }
    void SetUpdateState(bool updating) override {
        // true suspends repaints of the list until it is called again with false.
        if (QListWidget* list = FBox.List()) list->setUpdatesEnabled(!updating);
    }

private:
    QListWidget& Widget() const {
        QListWidget* list = FBox.List();
        // Item access raises when the widget is gone, instead of returning defaults.
        if (!list) throw EScriptError("The list box has no window any more");
        return *list;
    }
    QListWidgetItem& Item(std::int32_t index) const {
        QListWidget& list = Widget();
        CheckIndex(index, list.count());
        // CheckIndex has already confined the index to 0..count-1.
        return *list.item(index);
    }

    TScriptListBox& FBox;
};

TScriptListBox::TScriptListBox()
    : TScriptControl("TLISTBOX", new TListWidget), FItems(std::make_unique<TListItems>(*this)) {
    QListWidget* list = List();
    list->resize(121, 97);
    // Mouse moves with no button pressed also reach the viewport.
    list->viewport()->setMouseTracking(true);
    // Sets the Qt selection mode from the current MultiSelect and ExtendedSelect flags.
    ApplySelectionMode();
    QObject::connect(list, &QListWidget::currentRowChanged, &FSignals, [this] {
        auto* widget = static_cast<TListWidget*>(List());
        // Current-row changes made with the mouse or by scripts raise no ONCLICK here.
        if (widget && widget->Keying) FClick.Fire(*this, "ONCLICK");
    });
}

TScriptListBox::~TScriptListBox() = default;

QListWidget* TScriptListBox::List() const {
    return static_cast<QListWidget*>(Widget());
}

TScriptItemStrings& TScriptListBox::Items() {
    return *FItems;
}

void TScriptListBox::TakeAnswer(const std::string& value) {
    // The answer is resolved first, so a bad answer raises before anything changes. E.g. "#1"
    // chooses the second item.
    const std::int32_t index = StdControls::AnswerIndex(*FItems, value);
    QListWidget* list = List();
    if (!list) return;
    // In a multi-select list the answer replaces the whole selection.
    if (FMultiSelect) list->clearSelection();
    SetItemIndex(index);
    // Selected explicitly, because in a multi-select list SetItemIndex leaves the selection alone.
    list->item(index)->setSelected(true);
    // An answer clicks the list as a user would.
    FClick.Fire(*this, "ONCLICK");
}

void TScriptListBox::Clear() {
    FItems->Clear();
}

std::int32_t TScriptListBox::ItemIndex() const {
    QListWidget* list = List();
    // Qt's current row, or -1 when there is none; in a multi-select list this item need not be
    // selected.
    return list ? list->currentRow() : -1;
}

void TScriptListBox::SetItemIndex(std::int32_t index) {
    QListWidget* list = List();
    if (!list) return;
    CheckItemIndex(index, list->count());
    if (index < 0) {
        // -1 clears the current row. A single-select list also drops its selection, while a
        // multi-select one keeps it.
        list->setCurrentRow(-1);
        if (!FMultiSelect) list->clearSelection();
        return;
    }
    // A single-select list selects the new current item; a multi-select list only moves the focus
    // and keeps its selection.
    list->setCurrentRow(index,
                        FMultiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

bool TScriptListBox::Selected(std::int32_t index) const {
    QListWidget* list = List();
    // Unlike the other accessors, a missing widget raises here, as an index error.
    if (!list || index < 0 || index >= list->count())
        throw EScriptError(ScriptRtl::Message("List index out of bounds (%d)", index));
    return list->item(index)->isSelected();
}

void TScriptListBox::SetSelected(std::int32_t index, bool on) {
    // Called only for its index check.
    Selected(index);
    QListWidget* list = List();
    if (FMultiSelect) {
        list->item(index)->setSelected(on);
    } else if (on) {
        // One item at most is chosen: choosing it makes it the item index.
        SetItemIndex(index);
    } else if (list->item(index)->isSelected()) {
        // Deselecting the chosen item clears the item index; deselecting an item that is not
        // selected does nothing.
        SetItemIndex(-1);
    }
}

std::int32_t TScriptListBox::ItemAtPos(std::int32_t x, std::int32_t y, bool existing) const {
    QListWidget* list = List();
    if (!list) return -1;
    // The coordinates are in the viewport, as itemAt takes them.
    if (QListWidgetItem* item = list->itemAt(x, y)) return list->row(item);
    // With existing false, a point on no item gives Count(), the position after the last item.
    return existing ? -1 : list->count();
}

void TScriptListBox::SetColumns(std::int32_t columns) {
    if (columns < 0) throw EScriptError("Invalid property value");
    FColumns = columns;
    QListWidget* list = List();
    if (!list) return;
    // Columns side by side: the items run down and wrap into the next.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(columns > 0);
    list->setResizeMode(columns > 0 ? QListView::Adjust : QListView::Fixed);
}

void TScriptListBox::SetExtendedSelect(bool on) {
    FExtendedSelect = on;
    ApplySelectionMode();
}

void TScriptListBox::SetMultiSelect(bool on) {
    FMultiSelect = on;
    ApplySelectionMode();
}

// With MultiSelect off, selection is single whatever ExtendedSelect says. With it on,
// ExtendedSelect picks Shift/Ctrl range selection over toggling each clicked item.
void TScriptListBox::ApplySelectionMode() {
    QListWidget* list = List();
    if (!list) return;
    if (!FMultiSelect)
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    else
        list->setSelectionMode(FExtendedSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::MultiSelection);
}

std::int32_t TScriptListBox::ItemHeight() const {
    // An explicit height wins; otherwise the font's line height is reported, or 0 without a
    // widget.
    if (FItemHeight > 0) return FItemHeight;
    QListWidget* list = List();
    return list ? list->fontMetrics().height() : 0;
}

void TScriptListBox::SetItemHeight(std::int32_t height) {
    // Only 1..255 is accepted.
    if (height <= 0 || height > 255) throw EScriptError("Invalid property value");
    FItemHeight = height;
    QListWidget* list = List();
    if (!list) return;
    // Applied to existing items here; InsertObject applies it to later ones.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(1, height));
}

void TScriptListBox::SetStyle(std::int32_t style) {
    CheckListChoice(style, 2);
    // Checked against 0..2 and stored.
    FStyle = style;
}

std::int32_t TScriptListBox::SelCount() const {
    QListWidget* list = List();
    // -1 when MultiSelect is off, even when an item is selected.
    if (!list || !FMultiSelect) return -1;
    return static_cast<std::int32_t>(list->selectedItems().size());
}

// --- TScriptComboBox ---

// Changes of the items leave the text and the chosen item as they were
// (Qt would choose the first item added to an empty list) and raise no
// OnChange.
class TScriptComboBox::TComboItems : public TScriptItemStrings {
public:
    explicit TComboItems(TScriptComboBox& box) : FBox(box) {}

    std::int32_t Count() const override {
        QComboBox* combo = FBox.Combo();
        return combo ? combo->count() : 0;
    }
    std::string Get(std::int32_t index) const override {
        return ScriptUi::ScriptText(Checked(index).itemText(index));
    }
    std::int32_t GetObject(std::int32_t index) const override {
        return Checked(index).itemData(index).toInt();
    }
    void Put(std::int32_t index, const std::string& s) override {
        QComboBox& combo = Checked(index);
        // Blocked so renaming the current item raises no ONCHANGE through currentTextChanged.
        const QSignalBlocker quiet(&combo);
        combo.setItemText(index, ScriptUi::QtText(s));
    }
    void PutObject(std::int32_t index, std::int32_t object) override {
        Checked(index).setItemData(index, object);
    }
    void InsertObject(std::int32_t index, const std::string& s, std::int32_t object) override {
        QComboBox& combo = Widget();
        CheckIndex(index, combo.count() + 1);
        const QSignalBlocker quiet(&combo);
        // Index and text are saved first, because inserting into an empty combo makes Qt choose
        // the new item.
        const int current = combo.currentIndex();
        const QString text = combo.currentText();
        combo.insertItem(index, ScriptUi::QtText(s), object);
        // Only a combo that had no choice is reset. E.g. inserting "x" into an empty editable
        // combo showing "abc" leaves index -1 and the text "abc".
        if (current < 0 && combo.currentIndex() >= 0) {
            combo.setCurrentIndex(-1);
            if (combo.isEditable()) combo.setEditText(text);
        }
    }
    void Delete(std::int32_t index) override {
        QComboBox& combo = Checked(index);
        const QSignalBlocker quiet(&combo);
        // Signals are blocked, so when the chosen item is removed and Qt picks another, no
        // ONCHANGE is raised.
        combo.removeItem(index);
    }
    void Clear() override {
        if (QComboBox* combo = FBox.Combo()) {
            const QSignalBlocker quiet(combo);
            const QString text = combo->currentText();
            // clear() empties the edit text as well, so an editable combo gets its text back.
            combo->clear();
            if (combo->isEditable()) combo->setEditText(text);
        }
    }

private:
    QComboBox& Widget() const {
        QComboBox* combo = FBox.Combo();
        if (!combo) throw EScriptError("The combo box has no window any more");
        return *combo;
    }
    QComboBox& Checked(std::int32_t index) const {
        QComboBox& combo = Widget();
        CheckIndex(index, combo.count());
        return combo;
    }

    TScriptComboBox& FBox;
};

TScriptComboBox::TScriptComboBox()
    : TScriptControl("TCOMBOBOX", new QComboBox), FItems(std::make_unique<TComboItems>(*this)) {
    QComboBox* combo = Combo();
    // Starts editable, and NoInsert keeps Return from adding the typed text as an item.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->resize(145, 21);
    combo->setMaxVisibleItems(8);
    // currentTextChanged fires for typing and for choosing an item, so both raise ONCHANGE.
    QObject::connect(combo, &QComboBox::currentTextChanged, &FSignals,
                     [this] { FChange.Fire(*this, "ONCHANGE"); });
}

TScriptComboBox::~TScriptComboBox() = default;

QComboBox* TScriptComboBox::Combo() const {
    return static_cast<QComboBox*>(Widget());
}

TScriptItemStrings& TScriptComboBox::Items() {
    return *FItems;
}

std::string TScriptComboBox::Caption() const {
    QComboBox* combo = Combo();
    return combo ? ScriptUi::ScriptText(combo->currentText()) : std::string();
}

void TScriptComboBox::SetCaption(const std::string& text) {
    QComboBox* combo = Combo();
    if (!combo) return;
    // An editable combo takes any text. A fixed one chooses the first item that matches regardless
    // of case, and ignores a text that matches none.
    if (combo->isEditable()) {
        combo->setEditText(ScriptUi::QtText(text));
        return;
    }
    for (std::int32_t i = 0; i < FItems->Count(); ++i)
        if (ScriptRtl::AnsiSameText(FItems->Get(i), text)) {
            combo->setCurrentIndex(i);
            return;
        }
}

std::string TScriptComboBox::EventType(std::string_view name) const {
    if (name == "ONCHANGE") return "TNOTIFYEVENT";
    return TScriptControl::EventType(name);
}

void TScriptComboBox::TakeAnswer(const std::string& value) {
    QComboBox* combo = Combo();
    if (!combo) return;
    // In an editable combo an answer is typed text unless it is # followed by at least one
    // character, which chooses through AnswerIndex. A fixed combo always looks the item up and
    // raises on no match.
    if (combo->isEditable() && !(value.size() > 1 && value[0] == '#')) {
        combo->setEditText(ScriptUi::QtText(value));
        return;
    }
    combo->setCurrentIndex(StdControls::AnswerIndex(*FItems, value));
}

void TScriptComboBox::Clear() {
    FItems->Clear();
    // FItems->Clear keeps the edit text, so it is emptied here afterwards.
    if (QComboBox* combo = Combo()) combo->setEditText(QString());
}

std::int32_t TScriptComboBox::ItemIndex() const {
    QComboBox* combo = Combo();
    if (!combo) return -1;
    // A text typed or set over the chosen item chooses none.
    const int index = combo->currentIndex();
    // E.g. item 2 is "Red" and the user types "Re": currentIndex stays 2 but the texts differ, so
    // -1 is reported. The comparison is exact, case included.
    if (index >= 0 && combo->isEditable() && combo->itemText(index) != combo->currentText()) return -1;
    return index;
}

void TScriptComboBox::SetItemIndex(std::int32_t index) {
    QComboBox* combo = Combo();
    if (!combo) return;
    // -1 is allowed and empties the choice.
    CheckItemIndex(index, combo->count());
    combo->setCurrentIndex(index);
}

bool TScriptComboBox::DroppedDown() const {
    QComboBox* combo = Combo();
    // Dropped down means the window of the popup's item view is visible.
    return combo && combo->view() && combo->view()->window()->isVisible();
}

void TScriptComboBox::SetDroppedDown(bool on) {
    QComboBox* combo = Combo();
    // An unchanged state is skipped, so showPopup and hidePopup run only on a real change.
    if (!combo || on == DroppedDown()) return;
    if (on)
        combo->showPopup();
    else
        combo->hidePopup();
}

std::int32_t TScriptComboBox::SelStart() const {
    QComboBox* combo = Combo();
    // A fixed combo has no line edit, so the selection properties read 0 or "" and writes are
    // ignored.
    QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
    if (!edit) return 0;
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TScriptComboBox::SetSelStart(std::int32_t start) {
    if (start < 0) throw EScriptError("Invalid property value");
    QComboBox* combo = Combo();
    QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
    if (!edit) return;
    edit->deselect();
    edit->setCursorPosition(std::min(start, static_cast<std::int32_t>(edit->text().size())));
}

std::int32_t TScriptComboBox::SelLength() const {
    QComboBox* combo = Combo();
    QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
    return edit ? static_cast<std::int32_t>(edit->selectionLength()) : 0;
}

void TScriptComboBox::SetSelLength(std::int32_t length) {
    if (length < 0) throw EScriptError("Invalid property value");
    QComboBox* combo = Combo();
    QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
    if (!edit) return;
    // Same rule as the edit: the selection runs from SelStart and is limited to the rest of the
    // text.
    const int start = SelStart();
    edit->setSelection(start, std::min(length, static_cast<std::int32_t>(edit->text().size()) - start));
}

std::string TScriptComboBox::SelText() const {
    QComboBox* combo = Combo();
    QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
    return edit ? ScriptUi::ScriptText(edit->selectedText()) : std::string();
}

void TScriptComboBox::SetSelText(const std::string& text) {
    QComboBox* combo = Combo();
    if (QLineEdit* edit = combo ? combo->lineEdit() : nullptr) edit->insert(ScriptUi::QtText(text));
}

void TScriptComboBox::SetStyle(std::int32_t style) {
    CheckListChoice(style, 4);
    FStyle = style;
    QComboBox* combo = Combo();
    if (!combo) return;
    // Styles 0 and 1 are editable and 2..4 are not. Switching between two styles of the same group
    // leaves the widget alone.
    const bool editable = style <= 1;
    if (combo->isEditable() == editable) return;
    const QSignalBlocker quiet(combo);
    // The choice is saved and put back so it survives the switch, and the blocked signals raise no
    // ONCHANGE.
    const int current = combo->currentIndex();
    combo->setEditable(editable);
    // NoInsert is set again when the combo becomes editable, as in the constructor.
    if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCurrentIndex(current);
}

std::int32_t TScriptComboBox::DropDownCount() const {
    QComboBox* combo = Combo();
    return combo ? combo->maxVisibleItems() : 0;
}

void TScriptComboBox::SetDropDownCount(std::int32_t count) {
    if (count < 0) throw EScriptError("Invalid property value");
    // Negative counts raise; any other count goes to Qt as given.
    if (QComboBox* combo = Combo()) combo->setMaxVisibleItems(count);
}
