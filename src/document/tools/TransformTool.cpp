// TTransformTool: the transform tools and the operations they perform.
#include "document/tools/TransformTool.h"

#include "document/Vexal.h"
#include "model/tools/ArrayRect.h"
#include "model/tools/MoveTools.h"
#include "model/tools/RotateTools.h"
#include "model/tools/ToolRubber.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

namespace {

double TurnOfRubber(const TFigure& rubber) {
    if (const auto* rotate = dynamic_cast<const TRotate*>(&rubber)) return rotate->GetAngle();
    return TRotate::AngleBetween(rubber.GetPoint(1), rubber.GetPoint(2), rubber.GetPoint(3));
}

TTransformOp OffsetOp(TTransformOp::TKind kind, const TFigure& rubber) {
    TTransformOp op;
    op.Kind = kind;
    op.Offset = ToolRubber::Offset(rubber);
    return op;
}

TTransformOp LineOp(TTransformOp::TKind kind, const TFigure& rubber, bool copy) {
    TTransformOp op;
    op.Kind = kind;
    op.P1 = rubber.GetPoint(1);
    op.P2 = rubber.GetPoint(2);
    op.Copy = copy;
    return op;
}

// The transform classes and the operation each performs.
std::optional<TTransformOp::TKind> TransformKindOf(const TFigureClass& cls) {
    using TKind = TTransformOp::TKind;
    static const std::pair<const TFigureClass*, TKind> kKinds[] = {
        {&TMove::StaticClass(), TKind::Move},
        {&TDuplicate::StaticClass(), TKind::Duplicate},
        {&TDuplicateAsBezier::StaticClass(), TKind::DuplicateAsBezier},
        {&TMirror::StaticClass(), TKind::Mirror},
        {&TKnife::StaticClass(), TKind::Knife},
        {&TRotate::StaticClass(), TKind::Rotate},
        {&TArrayPol::StaticClass(), TKind::ArrayPolar},
        {&TArrayRect::StaticClass(), TKind::ArrayRect},
    };
    for (const auto& [known, kind] : kKinds)
        if (known == &cls) return kind;
    return std::nullopt;
}

} // namespace

bool IsTransformClass(const TFigureClass* cls) {
    return cls && TransformKindOf(*cls).has_value();
}

std::optional<TTransformOp> TransformOpOf(const TFigureClass& cls, const TFigure* rubber, bool copy) {
    const std::optional<TTransformOp::TKind> kind = TransformKindOf(cls);
    if (!rubber || !kind) return std::nullopt;
    using TKind = TTransformOp::TKind;
    switch (*kind) {
    case TKind::Move:
    case TKind::Duplicate:
    case TKind::DuplicateAsBezier:
        return OffsetOp(*kind, *rubber);
    case TKind::Mirror:
        return LineOp(*kind, *rubber, copy);
    case TKind::Knife:
        return LineOp(*kind, *rubber, false);
    case TKind::Rotate:
    case TKind::ArrayPolar: {
        TTransformOp op;
        op.Kind = *kind;
        op.P1 = rubber->GetPoint(1);
        op.Angle = TurnOfRubber(*rubber);
        // Both clicks on one ray give no angle to count copies by.
        if (op.Kind == TKind::ArrayPolar && (op.Angle == 0 || !std::isfinite(op.Angle))) return std::nullopt;
        return op;
    }
    case TKind::ArrayRect: {
        const auto* array = dynamic_cast<const TArrayRect*>(rubber);
        if (!array) return std::nullopt;
        TTransformOp op;
        op.Kind = TKind::ArrayRect;
        op.Columns = array->Columns();
        op.Rows = array->Rows();
        op.Offset = DoublePoint(array->ColumnStep(), array->RowStep());
        return op;
    }
    }
    return std::nullopt;
}

void ApplyTransformOp(TDrawingDocument& drawing, const TTransformOp& op) {
    using TKind = TTransformOp::TKind;
    switch (op.Kind) {
    case TKind::Move:
        drawing.MoveSelection(op.Offset.X, op.Offset.Y);
        break;
    case TKind::Duplicate:
        drawing.DuplicateSelection(op.Offset.X, op.Offset.Y);
        break;
    case TKind::DuplicateAsBezier:
        drawing.DuplicateSelectionAsBezier(op.Offset.X, op.Offset.Y);
        break;
    case TKind::Rotate:
        drawing.RotateSelection(op.P1, op.Angle);
        break;
    case TKind::Mirror:
        drawing.MirrorSelection(op.P1, op.P2, op.Copy);
        break;
    case TKind::Knife:
        drawing.KnifeSelection(op.P1, op.P2);
        break;
    case TKind::ArrayPolar:
        drawing.ArrayPolarSelection(op.P1, op.Angle);
        break;
    case TKind::ArrayRect:
        drawing.ArrayRectSelection(op.Columns, op.Rows, op.Offset.X, op.Offset.Y);
        break;
    }
}

void TTransformTool::PrepareRubber(TFigure& rubber) const {
    // Only the mirror tool's own axis snaps; the knife's mirror rubber never does.
    if (Host().ToolInfo().compare(QStringLiteral("TMirror"), Qt::CaseInsensitive) != 0) return;
    if (auto* mirror = dynamic_cast<TMirror*>(&rubber)) mirror->FStraight = Host().MirrorStraight();
}

std::optional<double> TTransformTool::RotationDegrees() const {
    const auto* rotate = dynamic_cast<const TRotate*>(Rubber());
    if (!rotate || Clicks().size() < 2) return std::nullopt;
    return rotate->GetAngle() * 180.0 / std::numbers::pi;
}

std::unique_ptr<TFigure> TTransformTool::Commit(const TFigureClass& cls, TFigure& rubber) {
    TVexal& host = Host();
    try {
        if (const std::optional<TTransformOp> op = TransformOpOf(cls, &rubber, host.LastPressShift()))
            ApplyTransformOp(host, *op);
    } catch (const std::exception& e) {
        ReportFailure(e);
    }
    return nullptr;
}
