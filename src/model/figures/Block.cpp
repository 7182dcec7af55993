// Blocks: named groups with the scale they were made at.
#include "model/figures/Group.h"

#include "model/figures/FigureCast.h"
#include "model/figures/FigureDocument.h"

namespace {
// Shared switch read by TBlock::Initialize: while it is true, a new block records the document's
// map scale; while false, it records 1.
bool blockAdjustScale = true;
} // namespace

bool BlockAdjustScale() {
    return blockAdjustScale;
}

void SetBlockAdjustScale(bool value) {
    blockAdjustScale = value;
}

// Takes the map scale from the document, or 1 when there is none; Initialize may set it again
// afterwards.
TBlock::TBlock(TLayer* layer, TFigureDocument* document, bool persistent)
    : TFigureGrp(layer, document, persistent), FMapScale(document ? document->MapScale() : 1) {}

const TFigureClass& TBlock::StaticClass() {
    static const TFigureClass cls =
        MakeFigureClass<TBlock>(QStringLiteral("TBlock"), static_cast<int>(TShapeKind::Custom));
    return cls;
}

const TFigureClass& TBlock::Class() const {
    return StaticClass();
}

std::unique_ptr<TBlock> TBlock::Create(const QString& blockName, TLayer* layer, TFigureDocument* document,
                                       bool persistent) {
    // Setting the name after construction lets SetBlockName build the figure's name from the
    // handle NewFigure assigned.
    std::unique_ptr<TBlock> block = FigureValues::As<TBlock>(NewFigure(StaticClass(), layer, document, persistent));
    block->SetBlockName(blockName);
    return block;
}

void TBlock::SetBlockName(const QString& name) {
    FBlockName = name;
    MakeName();
}

QString TBlock::GetTypeName() const {
    return QStringLiteral("Block");
}

void TBlock::Initialize() {
    TFigureGrp::Initialize();
    // Overrides the constructor's value: with the switch off or no document the scale is 1.
    FMapScale = BlockAdjustScale() && FDrawing ? FDrawing->MapScale() : 1;
}

void TBlock::MakeName() {
    // The name is the block name followed by the handle, e.g. "Door" with handle 12 gives
    // "Door12"; every member then renames itself too.
    SetName(FBlockName + QString::number(FHandle));
    FClassName = FBlockName;
    for (const auto& member : FMembers) member->MakeName();
}

std::unique_ptr<TFigure> TBlock::Clone() const {
    std::unique_ptr<TBlock> copy = FigureValues::As<TBlock>(NewFigure(Class(), FLayer, FDrawing, true));
    CloneMembersInto(*copy);
    copy->FBlockName = FBlockName;
    copy->FClassName = FBlockName;
    copy->FMapScale = FMapScale;
    copy->FInfo = FInfo;
    copy->FDiagonal = FDiagonal;
    // The copy keeps the combined look of its source.
    copy->SetCombined(FCombined);
    copy->SetName(FBlockName + QString::number(copy->FHandle));
    return copy;
}

void TBlock::SaveToStream(TStream& stream) const {
    TFigureGrp::SaveToStream(stream);
    // Tags 180, 95, 96 and 25 are the ones SetProperty recognises when the block is read back.
    WriteTaggedStr(180, stream, FBlockName);
    WriteTaggedByte(95, stream, FVertZero);
    WriteTaggedByte(96, stream, FHorzZero);
    WriteTaggedInt(25, stream, FMapScale);
}

void TBlock::SetProperty(const TTaggedItem& item) {
    // The block name is taken only from a string item and the scale only from an Int32 item; items
    // with these tags but another payload fall through to the group.
    if (item.Kind == TTagPayload::String && item.Tag == 180) {
        FBlockName = item.AsString();
        FClassName = FBlockName;
    } else if (item.Kind == TTagPayload::Int32 && item.Tag == 25) {
        FMapScale = item.AsInt();
    } else if (item.Tag == 95 || item.Tag == 96) {
        // The stored zero origins are not applied.
    } else {
        // Every tag the block does not claim goes to the group, which reads the shared figure
        // items.
        TFigureGrp::SetProperty(item);
    }
}
