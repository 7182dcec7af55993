// The stored page and surface settings of a document without a view: the
// values a drawing file gives, checked as the surface checks them.
#include "document/DocumentSection.h"
#include "document/DrawingDocument.h"

#include <cmath>

void TDrawingDocument::ApplySurfaceSetting(const TDocumentItem& item) {
    const std::int32_t asInt = DocumentSection::ItemInt(item);
    const std::uint8_t asByte = DocumentSection::ItemByte(item);
    TSurfaceSettings& s = FSurface;
    switch (item.Property) {
    case TDocumentProperty::BackGround: s.BackGround = asInt; break;
    case TDocumentProperty::GridColor: s.GridColor = asInt; break;
    case TDocumentProperty::GridStep:
        if (std::isfinite(item.Value) && item.Value > 0) s.GridStep = item.Value;
        break;
    case TDocumentProperty::GuideColor: s.GuideColor = asInt; break;
    case TDocumentProperty::WorkWidth: s.SetWorkWidth(item.Value); break;
    case TDocumentProperty::WorkHeight: s.SetWorkHeight(item.Value); break;
    case TDocumentProperty::ZoomScale:
        if (asInt >= TSurfaceSettings::kMinZoom && asInt <= TSurfaceSettings::kMaxZoom) s.ZoomScale = asInt;
        break;
    case TDocumentProperty::MapScale: SetMapScale(asInt); break;
    case TDocumentProperty::PageColor: s.PageColor = asInt; break;
    case TDocumentProperty::PageLayout: s.SetPageLayout(static_cast<TPageLayout>(asByte)); break;
    case TDocumentProperty::PageOrient: s.SetPageOrient(static_cast<TPageOrient>(asByte)); break;
    case TDocumentProperty::VerticalZero:
        s.VerticalZero = static_cast<TVertZero>(asByte);
        KeepLayerCopiesCurrent();
        break;
    case TDocumentProperty::HorizontalZero:
        s.HorizontalZero = static_cast<THorzZero>(asByte);
        KeepLayerCopiesCurrent();
        break;
    // The stored grid step is already in the stored system's unit: switching
    // the system must not convert it again.
    case TDocumentProperty::RulerSystem: s.RulerSystem = static_cast<TRulerSystem>(asByte); break;
    case TDocumentProperty::Guide: s.AddGuide(item.GuideKind, item.Value); break;
    }
}
