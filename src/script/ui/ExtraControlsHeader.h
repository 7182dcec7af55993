#pragma once
// Headers of scripts: a row of titled sections whose widths the user may
// drag (AllowResize); Sections is the list of their titles.

#include "script/RtlStrings.h"
#include "script/ui/ScriptControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QHeaderView;
class QStandardItemModel;

class TExtraHeaderSections;

class TScriptHeader : public TScriptControl {
public:
    TScriptHeader();
    ~TScriptHeader() override;

    QHeaderView& View() const;
    QStandardItemModel& Model() const;

    std::int32_t SectionCount() const;
    std::string SectionText(std::int32_t index) const;
    void SetSectionText(std::int32_t index, const std::string& text);
    void InsertSection(std::int32_t index, const std::string& text);
    void DeleteSection(std::int32_t index);
    // Pixels; "List index out of bounds" for an index of no section,
    // "Invalid property value" for a negative width.
    std::int32_t SectionWidth(std::int32_t index) const;
    void SetSectionWidth(std::int32_t index, std::int32_t width);

    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool on);
    // bsNone 0, bsSingle 1.
    std::int32_t BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(std::int32_t style);

    TScriptStrings& Sections() const;

private:
    void CheckSection(std::int32_t index) const;
    std::int32_t FBorderStyle = 1;
    bool FAllowResize = true;
    std::unique_ptr<TExtraHeaderSections> FSections;
};

// The titles of a header's sections; each line is one section.
class TExtraHeaderSections : public TScriptStrings {
public:
    explicit TExtraHeaderSections(TScriptHeader& header) : FHeader(header) {}

    std::int32_t Count() const override { return FHeader.SectionCount(); }
    std::string Get(std::int32_t index) const override;
    std::int32_t GetObject(std::int32_t index) const override;
    void Put(std::int32_t index, const std::string& s) override;
    void PutObject(std::int32_t index, std::int32_t object) override;
    void InsertObject(std::int32_t index, const std::string& s, std::int32_t object) override;
    void Delete(std::int32_t index) override;
    void Clear() override;

private:
    TScriptHeader& FHeader;
    // The objects scripts keep with the lines, in the sections' order.
    std::vector<std::int32_t> FObjects;
};
