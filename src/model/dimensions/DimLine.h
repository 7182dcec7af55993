#pragma once
// TDimLine: the common base of the straight dimension lines (THDimLine,
// TVDimLine, TADimLine, TCDimLine in LinearDimLines.h). P1 and P2 are the
// measured points, P3 a point of the dimension line. The measured value is
// computed at every draw from the points, the drawing's map scale and the
// process-wide dimension settings; a label can replace it. The draw engine
// lays the picture out and gives back the hit region: the union of small
// areas around everything drawn.

#include "model/dimensions/DimensionText.h"
#include "model/figures/DrawObjects.h"
#include "model/figures/FigureEngine.h"

#include <QString>
#include <cstdint>
#include <memory>

class TDimLine : public TFigure, public TDimensionTextPart {
public:
    using TFigure::TFigure;

    // The text the figure draws: the measured value between prefix and
    // suffix, or the label; empty for a rubber band (which draws none).
    QString DimensionText() const;
    // The distance the figure measures, in world units.
    virtual double MeasuredLength() const = 0;
    virtual TDimensionLayout Layout() const = 0;

    // Asks for a new label ("Dimension Label", "neuer Label-Text"); on OK the
    // label replaces the value. True when the user confirmed.
    bool EditLabel();

    // --- virtual operations ---
    void Initialize() override;
    void Edit() override;
    // 7 font name, 8 height, 10 colour, 12 bold, 13 italic; other kinds are ignored.
    void SetFontAttribute(int kind, const QString& text, bool flag, int value, double size) override;
    void AddHandles() override;
    bool HitTest(double x, double y) override;
    void GetBounds(double& maxX, double& maxY, double& minX, double& minY) const override;
    std::unique_ptr<TFigure> Clone() const override;
    std::unique_ptr<TFigure> CreateGhost() const override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    void AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) override;
    void PopupItemClicked(int tag) override;
    void SaveToStream(TStream& stream) const override;
    void SetProperty(const TTaggedItem& item) override;
    bool RubberClick(int clickNo, double x, double y) override;
    void RubberMove(int clickNo, double x, double y) override;
    void GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) override;
    void ApplyDrag(TModPoint* handle, int flags, double x, double y, TFigure* ghost) override;

    // --- state (initial values: Initialize; the text fields: TDimensionTextPart) ---
    std::uint8_t FTextPosition = 1;
    std::uint8_t FEndType = 1;
    int FDimScale = 1;
    std::uint8_t FLabeling = 0;
    bool FAlwaysHorizontal = false;
    bool FInnerGuide = false;
    bool FOuterGuide = true;

    // Handle kind of the three points.
    static constexpr std::uint8_t kPointHandle = 2;

    // Class-level creation shared by the four classes: a rubber band of
    // class `cls` with every point at the click, and the persistent
    // dimension a finished rubber band gives.
    static std::unique_ptr<TFigure> CreateDimensionRubber(const TFigureClass& cls, double x, double y);
    static std::unique_ptr<TFigure> CommitDimension(const TFigureClass& cls, TFigureDocument* document,
                                                    TLayer* layer, TFigure* rubber);

protected:
    // The labelling positions the class offers (0 … MaxLabeling).
    virtual int MaxLabeling() const = 0;
    // The aligned and diameter records store FAlwaysHorizontal before the
    // text position; the diameter record also stores the two guides.
    virtual bool StoresAlwaysHorizontal() const { return false; }
    virtual bool StoresGuides() const { return false; }
    // The point the dimension line passes through.
    virtual TDoublePoint LinePoint() const { return GetPoint(3); }

    // Puts P3 on the dimension line through `through`, where the class wants it.
    virtual void PlaceLinePoint(const TDoublePoint& through) = 0;
    // Moves point `index` (1 … 3) to p: P3 follows the class's rule, and a
    // moved measured point takes the dimension line along.
    virtual void MovePoint(int index, const TDoublePoint& p);
    // The labelling a short dimension takes when it is drawn (text beside
    // the ends); none when the class leaves the labelling alone.
    virtual int ShortLabeling() const { return -1; }
    // The labelling the rubber-band rule gives the current points: inside
    // from 10 units on, else ShortLabeling(); −1 without such a rule.
    int AutoLabeling() const;
    // Takes the automatic label place when there is one.
    void UpdateAutoLabeling();

    // Everything a copy of this dimension carries, on top of the figure state.
    void CopyDimensionTo(TDimLine& target) const;
};
