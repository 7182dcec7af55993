#pragma once
// TUnknownFigure: a figure record of a class this program does not know. It
// keeps the record's class name and its exact bytes and writes them back
// unchanged in its place, so that no figure of a drawing is lost. It cannot
// be edited: it has no handles, is locked for moving and modifying, and
// transformations and attribute changes leave it as it is. When the base part
// of the record can be read, the figure takes its name, layer and points
// from it and draws a thin frame round the points; otherwise it draws nothing.
//
// The class is not in the figure class registry: a file can never name it.

#include "model/figures/DrawObjects.h"

#include <cstdint>
#include <memory>
#include <vector>

class TUnknownFigure : public TFigure {
public:
    TUnknownFigure(TLayer* layer, TFigureDocument* document, bool persistent);

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // The figure for the record that begins at `start` in the stream and runs
    // to its end; the class name `className` has been read already.
    static std::unique_ptr<TUnknownFigure> FromStream(TStream& stream, std::int64_t start,
                                                      const QString& className, TLayer* layer,
                                                      TFigureDocument* document, bool persistent);

    // The class name as the record gives it.
    const QString& StoredClassName() const { return FStoredClassName; }
    // The record as read, class name first.
    const std::vector<std::uint8_t>& Record() const { return FRecord; }
    // The base part of the record could be read.
    bool BaseRead() const { return FBaseRead; }
    // The figure has points to draw its frame round and to take bounds from.
    bool HasExtent() const { return FBaseRead && FPointCount > 0; }

    // Frame colour and style.
    static constexpr TColor kFrameColor = 0x808080;

    QString GetTypeName() const override;
    void MakeName() override;
    void AddHandles() override;
    void AddRotateHandles() override;
    void ApplyZeroOrigin(TVertZero vertZero, THorzZero horzZero) override;
    void GetBounds(double& maxX, double& maxY, double& minX, double& minY) const override;
    void UnionBounds(double& maxX, double& maxY, double& minX, double& minY) const override;
    bool TouchesRect(const TDoubleRect& rect, bool& result) override;
    bool HitTest(double x, double y) override;
    void Move(double dx, double dy) override;
    void Rotate(const TDoublePoint& centre, double angle) override;
    void Mirror(const TDoublePoint& a, const TDoublePoint& b) override;
    void Scale(const TDoublePoint& origin, double sx, double sy) override;
    void SetAttribute(int kind, int value) override;
    void SetFontAttribute(int kind, const QString& text, bool flag, int value, double size) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    void DrawExtras(TFigureEngine& engine) override;
    std::unique_ptr<TFigure> CreateGhost() const override;
    void SaveToStream(TStream& stream) const override;
    void ReadExtra(TStream& stream) override;
    bool LoadOpaque(TStream& stream) override;

private:
    // Reads the base part of the record; on failure the figure keeps no
    // points and no name.
    void ReadBasePart();

    QString FStoredClassName;
    std::vector<std::uint8_t> FRecord;
    bool FBaseRead = false;
    bool FReadingBase = false;
};
