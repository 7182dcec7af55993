/*
 * A script header backed by a QHeaderView over a QStandardItemModel whose columns are the
 * sections. Titles live in the model's horizontal header data and widths in the view.
 * TExtraHeaderSections presents the titles as a script string list and keeps a separate vector of
 * per-line objects. Before each write or index-shifting edit, it resizes that vector to the
 * section count, so the vector stays in step even after sections were added through TScriptHeader
 * directly.
 */
#include "script/ui/ExtraControlsHeader.h"

#include "script/RtlObjects.h"
#include "script/ui/ExtraControlsCommon.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {

// The upper bound for SetSectionWidth; widths from 0 up to this are accepted.
constexpr std::int32_t kExtraMaxSectionWidth = 1 << 20;

} // namespace

TScriptHeader::TScriptHeader()
    : TScriptControl("THEADER", new QHeaderView(Qt::Horizontal)),
      FSections(std::make_unique<TExtraHeaderSections>(*this)) {
    QHeaderView& view = View();
    // The model is parented to the view, so it goes with it; Model() finds it again through the
    // view.
    view.setModel(new QStandardItemModel(0, 0, &view));
    view.setSectionsClickable(true);
    view.setStretchLastSection(false);
    view.setSectionResizeMode(QHeaderView::Interactive);
    view.resize(250, 25);
    // Applies the default bsSingle frame to the new view.
    SetBorderStyle(FBorderStyle);
}

TScriptHeader::~TScriptHeader() = default;

QHeaderView& TScriptHeader::View() const {
    return ExtraControls::QtOf<QHeaderView>(*this);
}

QStandardItemModel& TScriptHeader::Model() const {
    auto* model = dynamic_cast<QStandardItemModel*>(View().model());
    if (!model) throw EScriptError("Invalid object reference");
    return *model;
}

std::int32_t TScriptHeader::SectionCount() const {
    return Model().columnCount();
}

void TScriptHeader::CheckSection(std::int32_t index) const {
    if (index < 0 || index >= SectionCount())
        throw EScriptError(ScriptRtl::Message("List index out of bounds (%d)", index));
}

std::string TScriptHeader::SectionText(std::int32_t index) const {
    CheckSection(index);
    return ScriptUi::ScriptText(Model().headerData(index, Qt::Horizontal).toString());
}

void TScriptHeader::SetSectionText(std::int32_t index, const std::string& text) {
    CheckSection(index);
    Model().setHeaderData(index, Qt::Horizontal, ScriptUi::QtText(text));
}

void TScriptHeader::InsertSection(std::int32_t index, const std::string& text) {
    QStandardItemModel& model = Model();
    // Out-of-range indexes are clamped, not refused: -3 inserts first, and 99 on three sections
    // appends at 3.
    const int at = std::clamp(index, 0, model.columnCount());
    model.insertColumn(at);
    model.setHeaderData(at, Qt::Horizontal, ScriptUi::QtText(text));
}

void TScriptHeader::DeleteSection(std::int32_t index) {
    CheckSection(index);
    Model().removeColumn(index);
}

std::int32_t TScriptHeader::SectionWidth(std::int32_t index) const {
    CheckSection(index);
    return View().sectionSize(index);
}

void TScriptHeader::SetSectionWidth(std::int32_t index, std::int32_t width) {
    CheckSection(index);
    View().resizeSection(index, ExtraControls::CheckRange(width, 0, kExtraMaxSectionWidth));
}

void TScriptHeader::SetAllowResize(bool on) {
    // Sections added later take the same mode.
    View().setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
    FAllowResize = on;
}

void TScriptHeader::SetBorderStyle(std::int32_t style) {
    FBorderStyle = ExtraControls::CheckRange(style, 0, 1);
    View().setFrameStyle(style == 1 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

TScriptStrings& TScriptHeader::Sections() const {
    return *FSections;
}

// --- the list of sections ---

std::string TExtraHeaderSections::Get(std::int32_t index) const {
    CheckIndex(index, Count());
    return FHeader.SectionText(index);
}

std::int32_t TExtraHeaderSections::GetObject(std::int32_t index) const {
    CheckIndex(index, Count());
    // The vector may be shorter than the section list when sections were added without it; missing
    // entries read as 0.
    return index < static_cast<std::int32_t>(FObjects.size()) ? FObjects[static_cast<std::size_t>(index)] : 0;
}

void TExtraHeaderSections::Put(std::int32_t index, const std::string& s) {
    CheckIndex(index, Count());
    FHeader.SetSectionText(index, s);
}

void TExtraHeaderSections::PutObject(std::int32_t index, std::int32_t object) {
    CheckIndex(index, Count());
    // Sizes the vector to the current section count before writing, so the write lands in range.
    FObjects.resize(static_cast<std::size_t>(Count()));
    FObjects[static_cast<std::size_t>(index)] = object;
}

void TExtraHeaderSections::InsertObject(std::int32_t index, const std::string& s, std::int32_t object) {
    CheckIndex(index, Count() + 1);
    // Sized to the count before the column is inserted, so the vector insert at `index` matches
    // the new column's position.
    FObjects.resize(static_cast<std::size_t>(Count()));
    FHeader.InsertSection(index, s);
    FObjects.insert(FObjects.begin() + index, object);
}

void TExtraHeaderSections::Delete(std::int32_t index) {
    CheckIndex(index, Count());
    FObjects.resize(static_cast<std::size_t>(Count()));
    FHeader.DeleteSection(index);
    FObjects.erase(FObjects.begin() + index);
}

void TExtraHeaderSections::Clear() {
    while (Count() > 0)
        FHeader.DeleteSection(Count() - 1);
    FObjects.clear();
}
