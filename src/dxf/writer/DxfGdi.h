#pragma once
// The pen, brush and font as the converter writes them (made from the
// walker's objects), and the clip region it keeps.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Dxf {

enum class TDxGDIKind { Pen, ExtPen, Brush, Font, Region, Other };

struct TDxGDI {
    explicit TDxGDI(TDxGDIKind kind) : Kind(kind) {}
    virtual ~TDxGDI() = default;
    TDxGDIKind Kind;
};

struct TDxPen : TDxGDI {
    TDxPen() : TDxGDI(TDxGDIKind::Pen) {}
    std::uint32_t Style = 0; // PS_* in the low bits
    double Width = 0;        // as recorded
    std::uint32_t Color = 0; // 0x00BBGGRR
    // Stock and default pens carry their colour number directly.
    int StockColorNumber = 0;
    bool IsNull() const { return (Style & 0x0F) == 5; }
};

struct TDxBrush : TDxGDI {
    TDxBrush() : TDxGDI(TDxGDIKind::Brush) {}
    std::uint32_t Style = 0; // BS_*
    std::uint32_t Color = 0;
    std::uint32_t Hatch = 0; // HS_* for hatched brushes
    // Stock brushes carry their colour number directly.
    int StockColorNumber = 0;
    bool IsHollow() const { return Style == 1; }
};

struct TDxFont : TDxGDI {
    TDxFont() : TDxGDI(TDxGDIKind::Font) {}
    QString FaceName;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    std::int32_t Escapement = 0; // tenths of a degree
};

struct TDxRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TDxRegion : TDxGDI {
    TDxRegion() : TDxGDI(TDxGDIKind::Region) {}
    std::vector<TDxRect> Rects;
};

} // namespace Dxf
