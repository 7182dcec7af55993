#pragma once
// The converter: takes the records of an enhanced metafile from the metafile
// walker (which keeps the objects, the saved states and the device-context
// state), sets the mapping and the clip region by the export's own rules and
// turns every drawing record into converted figures in the file's units with
// y up.

#include "dxf/writer/DxfFigures.h"
#include "dxf/writer/DxfGdi.h"
#include "metafile/MetafileWalker.h"

#include <QString>
#include <cstdint>
#include <span>
#include <string>

namespace Dxf {

// What the converter needs from the export it feeds.
class TDxFigureSink {
public:
    virtual ~TDxFigureSink() = default;
    virtual void AddFigure(std::unique_ptr<TDxExpDXFFigure> figure) = 0;
    // The name of the linetype for a pen style, its table record written on first use.
    virtual std::string UseLineType(std::uint32_t penStyle) = 0;
    // The text style for a width factor, created on first use.
    virtual std::string UseTextStyle(double widthFactor) = 0;
};

struct TDxConvertOptions {
    bool Hundredths = true;
    double LineWeightFactor = 0.3;
    float HatchScaleBase = 300.0f;
    float DefaultHatchScale = 1.0f;
};

// The lineweight (group 370) of a pen width; negative when none is written.
int LineWeightOf(double penWidth, double factor);

class TDxMetafile : public Emf::TMetafileWalker {
public:
    TDxMetafile(TDxFigureSink& sink, const TDxConvertOptions& options);
    ~TDxMetafile() override;

    // Converts every record of the metafile's bytes; false with a message when
    // the records are damaged (what came before the damage is converted).
    bool Convert(std::span<const std::uint8_t> emfBytes, QString* error = nullptr);

protected:
    void Record(const Emf::TRecord& record) override;

private:
    // The current pen and brush as the export writes them; empty when they draw nothing.
    std::optional<TDxPen> Pen() const;
    std::optional<TDxBrush> Brush() const;
    TDxFont Font() const;
    bool PenDraws() const;

    // Logical point to the file's coordinates; false when not finite.
    bool Map(double x, double y, TDxPoint& out) const;
    double ScaleX() const;
    double ScaleY() const;
    bool ReadPoints(const Emf::TRecord& r, bool sixteen, std::size_t offset, std::size_t count,
                    std::vector<TDxPoint>& out,
                    std::vector<std::pair<double, double>>* logical = nullptr) const;

    TDxExpData PenData();
    TDxExpData BrushData() const;
    void AddPolyline(std::vector<TDxPoint> points, bool closed);
    void AddBezier(std::vector<TDxPoint> points);
    void AddFill(const std::vector<std::vector<TDxPoint>>& polygons);
    void Poly(const Emf::TRecord& r, std::uint32_t kind, bool sixteen);
    void PolyPoly(const Emf::TRecord& r, bool polygon);
    void Box(const Emf::TRecord& r, bool ellipse);
    void RoundRect(const Emf::TRecord& r);
    void ArcRecord(const Emf::TRecord& r, std::uint32_t type);
    void AngleArc(const Emf::TRecord& r);
    void Text(const Emf::TRecord& r);
    void ClipRegion(const Emf::TRecord& r);

    TDxFigureSink& FSink;
    TDxConvertOptions FOptions;
};

} // namespace Dxf
