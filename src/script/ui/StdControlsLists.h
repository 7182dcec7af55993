#pragma once
// List boxes (QListWidget) and combo boxes (QComboBox) of scripts. Their
// Items are a TStrings that is the widget's own list: adding a line adds an
// item to the widget. The list belongs to the control and goes with it.

#include "script/ui/StdControlsCommon.h"

#include <QObject>
#include <memory>

class QComboBox;
class QListWidget;

// A TStrings on the items of a widget, sorted on request: Add and AddObject
// put a text into its place in a sorted list.
class TScriptItemStrings : public TScriptStrings {
public:
    std::int32_t Add(const std::string& s) override { return AddObject(s, 0); }
    std::int32_t AddObject(const std::string& s, std::int32_t object) override;
    bool Sorted() const { return FSorted; }
    // Sorting on sorts the items once (case-insensitive dictionary order).
    void SetSorted(bool sorted);

private:
    bool FSorted = false;
};

class TScriptListBox : public TScriptControl {
public:
    TScriptListBox();
    ~TScriptListBox() override;

    // An item's text or "#N": the item is picked as by the user.
    void TakeAnswer(const std::string& value) override;

    TScriptItemStrings& Items();
    void Clear();
    // −1: none. Another value outside the items raises.
    std::int32_t ItemIndex() const;
    void SetItemIndex(std::int32_t index);
    bool Selected(std::int32_t index) const;
    void SetSelected(std::int32_t index, bool on);
    // The item at the point of the list; where there is none −1 (existing)
    // or the number of items.
    std::int32_t ItemAtPos(std::int32_t x, std::int32_t y, bool existing) const;
    std::int32_t Columns() const { return FColumns; }
    void SetColumns(std::int32_t columns);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool on);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool on);
    std::int32_t ItemHeight() const;
    void SetItemHeight(std::int32_t height);
    // lbStandard 0, lbOwnerDrawFixed 1, lbOwnerDrawVariable 2.
    std::int32_t Style() const { return FStyle; }
    void SetStyle(std::int32_t style);
    // The selected items; −1 without MultiSelect.
    std::int32_t SelCount() const;

    QListWidget* List() const;
    // The height set for the items (0: the font's).
    std::int32_t ExplicitItemHeight() const { return FItemHeight; }

private:
    class TListWidget;
    class TListItems;
    void ApplySelectionMode();

    std::unique_ptr<TListItems> FItems;
    StdControls::TEventRelay FClick;
    QObject FSignals;
    std::int32_t FColumns = 0;
    bool FExtendedSelect = true;
    bool FMultiSelect = false;
    std::int32_t FItemHeight = 0;
    std::int32_t FStyle = 0;
};

class TScriptComboBox : public TScriptControl {
public:
    TScriptComboBox();
    ~TScriptComboBox() override;

    // The text in the edit field, or the chosen item's; setting it in a
    // list without edit field chooses the item of that text.
    std::string Caption() const override;
    void SetCaption(const std::string& text) override;
    std::string EventType(std::string_view name) const override;
    // Any text into an edit field; an item's text or "#N" chooses an item.
    void TakeAnswer(const std::string& value) override;

    TScriptItemStrings& Items();
    // Removes the items and the text.
    void Clear();
    std::int32_t ItemIndex() const;
    void SetItemIndex(std::int32_t index);
    bool DroppedDown() const;
    void SetDroppedDown(bool on);
    std::int32_t SelStart() const;
    void SetSelStart(std::int32_t start);
    std::int32_t SelLength() const;
    void SetSelLength(std::int32_t length);
    std::string SelText() const;
    void SetSelText(const std::string& text);
    // csDropDown 0, csSimple 1 (with edit field), csDropDownList 2,
    // csOwnerDrawFixed 3, csOwnerDrawVariable 4 (without).
    std::int32_t Style() const { return FStyle; }
    void SetStyle(std::int32_t style);
    std::int32_t DropDownCount() const;
    void SetDropDownCount(std::int32_t count);

    QComboBox* Combo() const;

private:
    class TComboItems;
    std::unique_ptr<TComboItems> FItems;
    StdControls::TEventRelay FChange;
    QObject FSignals;
    std::int32_t FStyle = 0;
};
