/*
 * Builds the drawing surface over the document's page settings and draw engine, creates its state
 * channels, makes the handle blink timer on first use and sends each stored surface setting to its
 * setter. The surface base is handed the document's surface and engine; the document base is
 * listed first, so it is built first and these exist when the surface base takes them. When the
 * document drops a control point, it is taken out of the blinking list.
 */
#include "document/VXDrawing.h"

#include "document/DocumentSection.h"

#include <QTimer>
#include <algorithm>

TVXDrawing::TVXDrawing(QWidget* parent) : TDrawingDocument(), TVXDrawBox(parent, &Surface(), &DocumentEngine()) {
    // Channels are created only once both bases exist, because their first values read the
    // document's defaults and font.
    CreateChannels();
}

TVXDrawing::~TVXDrawing() = default;

QTimer* TVXDrawing::BlinkTimer() {
    if (!FBlinkTimer) {
        FBlinkTimer = new QTimer(this);
        FBlinkTimer->setInterval(400);
        // Each timeout toggles the blinking handles. The timer is only made and wired here;
        // nothing here starts it.
        QObject::connect(FBlinkTimer, &QTimer::timeout, this, [this] { BlinkTick(); });
    }
    return FBlinkTimer;
}

void TVXDrawing::HandleRemoved(TModPoint* handle) {
    // Removes every entry for the handle, so BlinkTick never touches a handle the document has
    // dropped.
    std::erase(FBlinkingHandles, handle);
}

void TVXDrawing::WithViewCanvas(const std::function<void(bool active)>& work) {
    // The view canvas stays open for the whole of work. work gets the scope's Active state and
    // must cope with false.
    TCanvasScope canvas(*this);
    work(canvas.Active());
}

void TVXDrawing::ApplySurfaceSetting(const TDocumentItem& item) {
    // Both readings are taken up front, and each case uses the one its property is stored as. The
    // grid step, the work size and guides use the raw Value instead.
    const std::int32_t asInt = DocumentSection::ItemInt(item);
    const std::uint8_t asByte = DocumentSection::ItemByte(item);
    switch (item.Property) {
    case TDocumentProperty::BackGround: SetBackGround(asInt); break;
    case TDocumentProperty::GridColor: SetGridColor(asInt); break;
    case TDocumentProperty::GridStep: SetGridStep(item.Value); break;
    case TDocumentProperty::GuideColor: SetGuideColor(asInt); break;
    case TDocumentProperty::WorkWidth: SetWorkWidth(item.Value); break;
    case TDocumentProperty::WorkHeight: SetWorkHeight(item.Value); break;
    case TDocumentProperty::ZoomScale: SetZoomScale(asInt); break;
    case TDocumentProperty::MapScale: SetMapScale(asInt); break;
    case TDocumentProperty::PageColor: SetPageColor(asInt); break;
    case TDocumentProperty::PageLayout: SetPageLayout(static_cast<TPageLayout>(asByte)); break;
    case TDocumentProperty::PageOrient: SetPageOrient(static_cast<TPageOrient>(asByte)); break;
    case TDocumentProperty::VerticalZero: SetVerticalZero(static_cast<TVertZero>(asByte)); break;
    case TDocumentProperty::HorizontalZero: SetHorizontalZero(static_cast<THorzZero>(asByte)); break;
    // The stored grid step is already in the stored system's unit: switching
    // the system must not convert it again.
    case TDocumentProperty::RulerSystem: SetRulerSystemKeepStep(static_cast<TRulerSystem>(asByte)); break;
    case TDocumentProperty::Guide: AddGuide(item.GuideKind, item.Value); break;
    }
}
