#pragma once
// Radio groups of scripts: a group box whose Items are its radio buttons,
// laid out in columns; choosing an item runs OnClick.

#include "script/RtlStrings.h"
#include "script/ui/ScriptControl.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

class TExtraRadioItems;

class TScriptRadioGroup : public TScriptControl {
public:
    // TRADIOGROUP or TCUSTOMRADIOGROUP.
    explicit TScriptRadioGroup(std::string className = "TRADIOGROUP");
    ~TScriptRadioGroup() override;

    QGroupBox& Box() const;
    std::string Caption() const override;
    void SetCaption(const std::string& text) override;
    // An item's text or "#N" chooses that item.
    void TakeAnswer(const std::string& value) override;

    std::int32_t ItemCount() const { return static_cast<std::int32_t>(FButtons.size()); }
    QRadioButton& Button(std::int32_t index) const;
    // The object a script keeps with an item (Items.Objects).
    std::int32_t ItemObject(std::int32_t index) const;
    void SetItemObject(std::int32_t index, std::int32_t object);
    void InsertItem(std::int32_t index, const std::string& text, std::int32_t object = 0);
    void DeleteItem(std::int32_t index);

    // The item chosen, −1 for none. Choosing another item runs OnClick.
    std::int32_t ItemIndex() const;
    void SetItemIndex(std::int32_t index);
    std::int32_t Columns() const { return FColumns; }
    // 1 … 16; the items fill the columns from top to bottom.
    void SetColumns(std::int32_t columns);

    TScriptStrings& Items() const;

private:
    void Arrange();

    struct TItem {
        QPointer<QRadioButton> Button;
        std::int32_t Object = 0;
    };
    std::vector<TItem> FButtons;
    QButtonGroup* FGroup = nullptr;
    std::int32_t FColumns = 1;
    std::unique_ptr<TExtraRadioItems> FItems;
};

// The texts of a radio group's buttons; each line is one button.
class TExtraRadioItems : public TScriptStrings {
public:
    explicit TExtraRadioItems(TScriptRadioGroup& group) : FGroup(group) {}

    std::int32_t Count() const override { return FGroup.ItemCount(); }
    std::string Get(std::int32_t index) const override;
    std::int32_t GetObject(std::int32_t index) const override;
    void Put(std::int32_t index, const std::string& s) override;
    void PutObject(std::int32_t index, std::int32_t object) override;
    void InsertObject(std::int32_t index, const std::string& s, std::int32_t object) override;
    void Delete(std::int32_t index) override;
    void Clear() override;

private:
    TScriptRadioGroup& FGroup;
};
