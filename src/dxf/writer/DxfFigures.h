#pragma once
// The converted drawing primitives before they are written: one object per
// entity, each with a copy of the pen/brush data current when it was
// recorded. Coordinates are already in the file's units with y pointing up.
// Each figure can test whether it meets a rectangle and split itself against
// one (keeping the parts outside), which the white-fill clipping uses.

#include "dxf/writer/DxfEntityWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace Dxf {

struct TDxPoint {
    double X = 0, Y = 0;
    bool operator==(const TDxPoint&) const = default;
};

struct TDxBox {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool ContainsInside(const TDxPoint& p) const;
    bool Meets(const TDxBox& other) const {
        return other.MinX <= MaxX && other.MaxX >= MinX && other.MinY <= MaxY && other.MaxY >= MinY;
    }
};

// A pattern line of a hatch fill: angle in degrees, base point, offset.
struct TDxPatternLine {
    double Angle = 0;
    float BaseX = 0, BaseY = 0, OffsetX = 0, OffsetY = 0;
};

// The export data record each figure carries.
struct TDxExpData {
    std::string Layer = "0";
    bool Closed = false;
    int Color = 256;       // 256 = by layer, not written
    int LineWeight = -1;   // group 370; negative = not written
    double ConstWidth = 0; // group 43 of polylines
    std::string LineType;  // group 6 when not empty
    // Hatch data.
    std::string Pattern = "SOLID";
    bool SolidFill = true;
    float HatchScale = 1.0f;
    float HatchAngle = 0.0f;
    std::vector<TDxPatternLine> PatternLines;
};

using TDxFigureList = std::vector<std::unique_ptr<class TDxExpDXFFigure>>;

class TDxExpDXFFigure {
public:
    explicit TDxExpDXFFigure(const TDxExpData& data) : Data(data) {}
    virtual ~TDxExpDXFFigure() = default;

    // Puts the parts of the figure outside `clip` into `outside`; the figure
    // itself is then dropped. The default keeps a figure that is not wholly
    // inside as it is.
    virtual void Split(const TDxBox& clip, TDxFigureList& outside) const;
    virtual bool Intersects(const TDxBox& box) const { return Bounds().Meets(box); }
    virtual void Write(TDxEntityWriter& out) const = 0;
    virtual TDxBox Bounds() const = 0;
    virtual std::unique_ptr<TDxExpDXFFigure> Clone() const = 0;

    TDxExpData Data;

protected:
    // Group 0 to the subclass marker, then colour, linetype, lineweight and line scale.
    void WriteHeader(TDxEntityWriter& out, std::string_view name, std::string_view marker,
                     bool penGroups = true) const;
};

class TDxExpDXFLine : public TDxExpDXFFigure {
public:
    TDxExpDXFLine(const TDxExpData& data, TDxPoint a, TDxPoint b) : TDxExpDXFFigure(data), A(a), B(b) {}
    void Split(const TDxBox& clip, TDxFigureList& outside) const override;
    void Write(TDxEntityWriter& out) const override;
    TDxBox Bounds() const override;
    std::unique_ptr<TDxExpDXFFigure> Clone() const override { return std::make_unique<TDxExpDXFLine>(*this); }
    TDxPoint A, B;
};

class TDxExpDXFPolyline : public TDxExpDXFFigure {
public:
    TDxExpDXFPolyline(const TDxExpData& data, std::vector<TDxPoint> points)
        : TDxExpDXFFigure(data), Points(std::move(points)) {}
    void Split(const TDxBox& clip, TDxFigureList& outside) const override;
    void Write(TDxEntityWriter& out) const override;
    TDxBox Bounds() const override;
    std::unique_ptr<TDxExpDXFFigure> Clone() const override {
        return std::make_unique<TDxExpDXFPolyline>(*this);
    }
    std::vector<TDxPoint> Points;
};

// Cubic Bézier pieces sharing their end points (3k + 1 points) as a spline.
class TDxExpDXFPolyBezier : public TDxExpDXFPolyline {
public:
    using TDxExpDXFPolyline::TDxExpDXFPolyline;
    void Split(const TDxBox& clip, TDxFigureList& outside) const override {
        TDxExpDXFFigure::Split(clip, outside);
    }
    void Write(TDxEntityWriter& out) const override;
    std::unique_ptr<TDxExpDXFFigure> Clone() const override {
        return std::make_unique<TDxExpDXFPolyBezier>(*this);
    }
};

class TDxExpDXFRectangle : public TDxExpDXFFigure {
public:
    TDxExpDXFRectangle(const TDxExpData& data, TDxPoint a, TDxPoint b) : TDxExpDXFFigure(data), A(a), B(b) {}
    void Split(const TDxBox& clip, TDxFigureList& outside) const override;
    void Write(TDxEntityWriter& out) const override;
    TDxBox Bounds() const override;
    std::unique_ptr<TDxExpDXFFigure> Clone() const override {
        return std::make_unique<TDxExpDXFRectangle>(*this);
    }
    TDxPoint A, B;
};

// A circle or an axis-parallel ellipse.
class TDxExpDXFEllipse : public TDxExpDXFFigure {
public:
    TDxExpDXFEllipse(const TDxExpData& data, TDxPoint centre, double rx, double ry)
        : TDxExpDXFFigure(data), Centre(centre), Rx(rx), Ry(ry) {}
    void Write(TDxEntityWriter& out) const override;
    TDxBox Bounds() const override;
    std::unique_ptr<TDxExpDXFFigure> Clone() const override {
        return std::make_unique<TDxExpDXFEllipse>(*this);
    }
    TDxPoint Centre;
    double Rx, Ry;
};

// A counter-clockwise arc of a circle or an axis-parallel ellipse, between
// two directions in degrees (as seen from the centre).
class TDxExpDXFArc : public TDxExpDXFEllipse {
public:
    TDxExpDXFArc(const TDxExpData& data, TDxPoint centre, double rx, double ry, double startDeg,
                 double endDeg)
        : TDxExpDXFEllipse(data, centre, rx, ry), StartDeg(startDeg), EndDeg(endDeg) {}
    void Write(TDxEntityWriter& out) const override;
    std::unique_ptr<TDxExpDXFFigure> Clone() const override { return std::make_unique<TDxExpDXFArc>(*this); }
    double StartDeg, EndDeg;
};

class TDxExpDXFPixel : public TDxExpDXFFigure {
public:
    TDxExpDXFPixel(const TDxExpData& data, TDxPoint at) : TDxExpDXFFigure(data), At(at) {}
    void Write(TDxEntityWriter& out) const override;
    TDxBox Bounds() const override { return {At.X, At.Y, At.X, At.Y}; }
    std::unique_ptr<TDxExpDXFFigure> Clone() const override {
        return std::make_unique<TDxExpDXFPixel>(*this);
    }
    TDxPoint At;
};

class TDxExpDXFMText : public TDxExpDXFFigure {
public:
    using TDxExpDXFFigure::TDxExpDXFFigure;
    void Write(TDxEntityWriter& out) const override;
    TDxBox Bounds() const override;
    std::unique_ptr<TDxExpDXFFigure> Clone() const override {
        return std::make_unique<TDxExpDXFMText>(*this);
    }
    TDxPoint At;
    double Height = 0;
    double RotationDeg = 0;
    int Attachment = 1;
    std::string Text; // with its formatting codes
    std::string Style = "STANDARD";
};

class TDxExpDXFHatch : public TDxExpDXFFigure {
public:
    enum class TShape { Polygons, Circle, Ellipse };
    using TDxExpDXFFigure::TDxExpDXFFigure;
    void Write(TDxEntityWriter& out) const override;
    TDxBox Bounds() const override;
    std::unique_ptr<TDxExpDXFFigure> Clone() const override {
        return std::make_unique<TDxExpDXFHatch>(*this);
    }
    // Drops degenerate points and paths as the fill is recorded.
    void SetPolygons(const std::vector<std::vector<TDxPoint>>& polygons);
    // A white solid fill of one four-corner path: the eraser of the white-fill clipping.
    bool IsEraser(TDxBox& box) const;

    TShape Shape = TShape::Polygons;
    std::vector<std::vector<TDxPoint>> Paths;
    TDxPoint Centre;
    double Rx = 0, Ry = 0;
};

// The white-fill clipping: every white solid rectangle fill cuts away what
// earlier figures draw under it and is itself removed.
void ClipToFill(TDxFigureList& figures);

} // namespace Dxf
