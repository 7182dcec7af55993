#pragma once
// TArcDimLine: the opening angle of an arc. It is an arc itself: point 1 the
// centre, FRadius the radius of the dimension arc, the start and end angles
// those of the measured arc; points 2 and 3 are the ends of the dimension
// arc. Radial guides of FGuideLength run from just beyond those ends towards
// the centre; the text shows the sweep in whole degrees.

#include "model/dimensions/DimensionText.h"
#include "model/figures/Arc.h"
#include "model/figures/FigureEngine.h"

#include <QString>
#include <cstdint>
#include <memory>

class TArcDimLine : public TArc, public TDimensionTextPart {
public:
    using TArc::TArc;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // The text the figure draws: the sweep between prefix and suffix, or the
    // label; empty for a rubber band (which draws none).
    QString DimensionText() const;
    // Asks for a new label as the straight dimensions do; true on OK.
    bool EditLabel();

    void Initialize() override;
    QString GetTypeName() const override;
    void Edit() override;
    void SetFontAttribute(int kind, const QString& text, bool flag, int value, double size) override;
    // An angle dimension measures; it owns no dimensions of its own.
    void CreateDimensions() override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    bool HitTest(double x, double y) override;
    void GetBounds(double& maxX, double& maxY, double& minX, double& minY) const override;
    void AddHandles() override;
    std::unique_ptr<TFigure> CreateGhost() const override;
    void GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) override;
    void ApplyDrag(TModPoint* handle, int flags, double x, double y, TFigure* ghost) override;
    std::unique_ptr<TFigure> Clone() const override;
    void AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) override;
    void PopupItemClicked(int tag) override;
    void SaveToStream(TStream& stream) const override;
    void SetProperty(const TTaggedItem& item) override;

    // --- state (initial values: Initialize; the text fields: TDimensionTextPart) ---
    bool FDrawGuides = true;
    double FGuideLength = 10.0;
    std::uint8_t FArcPosition = 0;

    // The handle at the inner end of the guides.
    static constexpr int kGuideHandleIndex = 5;
    static constexpr int kPopupItemCount = 5;

    // A persistent angle dimension with the rubber band's centre, radius and
    // angles; its guides reach the centre.
    static std::unique_ptr<TFigure> CommitArcDimension(TFigureDocument* document, TLayer* layer, TFigure* rubber);

private:
    // Applies a drag of the guide handle, or of one of the arc's handles.
    static void DragDimensionHandle(TArcDimLine& target, const TModPoint& handle, double x, double y);
};
