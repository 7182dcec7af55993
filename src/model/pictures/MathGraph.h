#pragma once
// TMathGraph: the plot of a formula y = f(x) in a rectangle box, with a frame,
// two axes through the plot's origin (point 5), scale marks and numbers.
//
// The box is a rectangle's (points 1 … 4, fill, handles, hit test, stored
// items); the plot adds the origin handle, the origin-centred behaviour, the
// zoom operations and its own stored items after the rectangle's.

#include "model/figures/Rectangle.h"
#include "model/parser/Parser.h"

#include <QString>
#include <memory>

class TMathGraph : public TRectangle {
public:
    using TRectangle::TRectangle;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // A named, initialised plot of the box from (x1, y1) to (x2, y2), its
    // origin at the centre; frame, axes and numbers take the pen.
    static std::unique_ptr<TMathGraph> Create(int penWidth, TColor penColor, int penStyle, TColor brushColor,
                                              int brushStyle, TFigureDocument* document, bool persistent,
                                              TLayer* layer, double x1, double y1, double x2, double y2);

    // Index, kind, size and colour of the origin handle.
    static constexpr int kOriginHandleIndex = 9;
    static constexpr std::uint8_t kOriginHandleKind = 4;
    static constexpr double kOriginHandleSize = 2.0;
    static constexpr TColor kOriginHandleColor = 0x0000FF;
    // Height of the scale numbers in world units, and their font.
    static constexpr double kLabelHeight = 2.25;
    static inline const QString kLabelFont = QStringLiteral("Tahoma");

    void Initialize() override;
    QString GetTypeName() const override;
    void Edit() override;
    void AddHandles() override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    std::unique_ptr<TFigure> Clone() const override;
    // No offset plot: the box would lose its formula's scale.
    std::unique_ptr<TFigure> CreateOffsetFigure(double distance) override;
    void GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) override;
    void ApplyDrag(TModPoint* handle, int flags, double x, double y, TFigure* ghost) override;
    void AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) override;
    void PopupItemClicked(int tag) override;
    void SetProperty(const TTaggedItem& item) override;
    void SaveToStream(TStream& stream) const override;
    void ReadExtra(TStream& stream) override;

    // Point 5 to the box centre; the origin then stays there.
    void CentreOrigin();
    void ZoomIn();
    void ZoomOut();
    // Stores and compiles the formula. A formula that does not compile is
    // kept; the plot then draws only its frame and axes, and the parser's
    // error is returned (empty when it compiled).
    QString SetExpression(const QString& expression);
    // Whether the stored formula compiled.
    bool ExpressionCompiles() const { return !FParser.FParserError; }
    // y at x; false when the formula does not compile or has no value there.
    bool Evaluate(double x, double& y);

    QString FExpression = QStringLiteral("Sin(x)");
    double FUnit = 8.0;
    TColor FFrameColor = 0;
    int FFrameStyle = 0;
    int FFrameWidth = 1;
    TColor FAxisColor = 0;
    int FAxisStyle = 0;
    int FAxisWidth = 1;
    bool FOriginCentred = true;
    std::uint8_t FScaleMarks = 3;
    bool FPiAxis = false;
    TColor FLabelColor = 0;
    int FLabelStep = 1;

    // The plot's own pop-up items.
    static constexpr int kPopupItemCount = 3;

private:
    // Applies one of the plot's own stored items; false when the tag is not one.
    bool SetPlotProperty(const TTaggedItem& item);
    void CompileExpression();
    void DrawCurve(TFigureEngine& engine, TColor color);
    void DrawScaleMarks(TFigureEngine& engine, TColor color);

    TParser FParser;
    QString FParserMessage;
};
