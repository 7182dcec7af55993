// The surface's construction, mappings and full paint.
#include "render/VXDrawBox.h"

#include "platform/QtCanvas.h"
#include "platform/UiServices.h"
#include "render/PaintBoxExt.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {
// Fill colour of the two shadow strips PaintPage draws along the page's right and bottom edges
// when FDrawShadow is set.
constexpr TColor kShadowColor = 0x808080;
} // namespace

// Returns the size for a named layout with the smaller side first, e.g. plA4 gives {210, 297};
// plCustom, and any value not listed, falls out of the switch to a value-initialised size.
TPageSize PageLayoutSize(TPageLayout layout) {
    switch (layout) {
    case TPageLayout::plA0: return {841, 1189};
    case TPageLayout::plA1: return {594, 841};
    case TPageLayout::plA2: return {421, 594};
    case TPageLayout::plA3: return {297, 421};
    case TPageLayout::plA4: return {210, 297};
    case TPageLayout::plA5: return {148, 210};
    case TPageLayout::plA6: return {105, 148};
    case TPageLayout::plB4: return {250, 353};
    case TPageLayout::plB5: return {176, 250};
    case TPageLayout::plTabloid: return {279, 431};
    case TPageLayout::plLetter: return {215, 279};
    case TPageLayout::plCustom: break;
    }
    return {};
}

// FOwnEngine is declared before FEngine, so it is already built when FEngine reads
// FOwnEngine.get(); with no engine passed, the surface makes and owns one, otherwise FOwnEngine
// stays empty and the caller's engine is used.
TVXDrawBox::TVXDrawBox(QWidget* parent, TSurfaceSettings* settings, TVXDrawEngine* engine)
    : TVXPanel(parent, settings), FOwnEngine(engine ? nullptr : std::make_unique<TVXDrawEngine>()),
      FEngine(engine ? engine : FOwnEngine.get()) {
    FPaintBox = new TPaintBoxExt(this);
    // The paint box pulls its picture from ShownImage on each paint, so the tracking cursor and a
    // dragged guide appear without being drawn into the working bitmap.
    FPaintBox->Source = [this] { return ShownImage(); };
    FPaintBox->setGeometry(0, 0, width(), height());
    FPaintBox->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { DoSurfacePush(b, s, x, y); };
    FPaintBox->OnMouseMove = [this](TShiftState s, int x, int y) { DoSurfaceMove(s, x, y); };
    FPaintBox->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { DoSurfacePull(b, s, x, y); };
    FPaintBox->OnMouseLeave = [this] { DoSurfaceLeave(); };
    FPaintBox->OnDblClick = [this] { DoSurfaceDblClick(); };
    FPaintBox->OnMiddleDblClick = [this](int x, int y) { DoSurfaceMiddleDblClick(x, y); };
    FPaintBox->OnMouseWheel = [this](int delta, int x, int y) { DoSurfaceWheel(delta, x, y); };
    FPaintBox->OnDragOver = [this](QObject* source, TDragState state, bool& accept, int x, int y) {
        // The source is stored before the handler runs, so LastDragSource is already this drag's
        // widget inside DoSurfaceDragOver.
        FLastDragSource = source;
        DoSurfaceDragOver(DragSourceKind(source), state, accept, x, y);
    };
    FPaintBox->OnDragDrop = [this](QObject* source, int x, int y) {
        FLastDragSource = source;
        DoSurfaceDragDrop(DragSourceKind(source), x, y);
    };
    FPaintBox->OnDropFiles = [this](const QStringList& files, int x, int y) {
        // Dropped files go straight to the event in world coordinates, without the drag-source
        // handling used for widget drags.
        if (OnFilesDropped) OnFilesDropped(this, files, InputToWorld(x, y));
    };
    setFocusPolicy(Qt::StrongFocus);
    // Channels are seeded from the current flags and settings before ReLocate runs the first
    // layout.
    CreateSurfaceChannels();
    ReLocate();
}

TVXDrawBox::~TVXDrawBox() {
    // Undoes the filter CustomSurfaceChanged installs, if a custom surface is still set.
    if (QWidget* custom = CustomSurface()) custom->removeEventFilter(this);
}

// Registers one event engine per surface channel, seeded with the current value; booleans become 0
// or 1 and enums their integer value, and Publish later updates them by channel.
void TVXDrawBox::CreateSurfaceChannels() {
    const QString noText;
    const auto flag = [](bool value) { return value ? 1 : 0; };
    AddEventEngine(SurfaceChannel::Grids, flag(FGrids), 0, noText);
    AddEventEngine(SurfaceChannel::GridType, static_cast<int>(FGridType), 0, noText);
    AddEventEngine(SurfaceChannel::CenterGuide, flag(FCenterGuide), 0, noText);
    AddEventEngine(SurfaceChannel::GuidesVisible, flag(FGuidesVisible), 0, noText);
    AddEventEngine(SurfaceChannel::SnapToGrids, flag(FSnapToGrids), 0, noText);
    AddEventEngine(SurfaceChannel::SnapToGuides, flag(FSnapToGuides), 0, noText);
    AddEventEngine(SurfaceChannel::SnapToNearPoint, flag(FSnapToNearPoint), 0, noText);
    AddEventEngine(SurfaceChannel::GridColor, Settings().GridColor, 0, noText);
    AddEventEngine(SurfaceChannel::GuideColor, Settings().GuideColor, 0, noText);
    AddEventEngine(SurfaceChannel::BackGround, Settings().BackGround, 0, noText);
    AddEventEngine(SurfaceChannel::PageColor, Settings().PageColor, 0, noText);
    AddEventEngine(SurfaceChannel::GuideTrace, static_cast<int>(FGuideTrace), 0, noText);
    AddEventEngine(SurfaceChannel::PageLayout, static_cast<int>(Settings().PageLayout), 0, noText);
    AddEventEngine(SurfaceChannel::PageOrient, static_cast<int>(Settings().PageOrient), 0, noText);
    AddEventEngine(SurfaceChannel::RulerSystem, static_cast<int>(Settings().RulerSystem), 0, noText);
}

void TVXDrawBox::Publish(int channel, int value) {
    // A channel with no registered engine is ignored.
    if (TEventEngine* engine = FindEventEngine(channel)) engine->SetValue(value);
}

int TVXDrawBox::SurfaceWidth() const {
    // On a custom surface the margin is taken off its size, never going below 1; e.g. width 500
    // with margin 20 gives 480, and margin 600 gives 1. An invalid rect gives 300.
    if (QWidget* custom = CustomSurface()) {
        const QRect r = custom->rect();
        return r.isValid() ? std::max(1, r.width() - FSurfaceMargin) : 300;
    }
    return std::max(1, width());
}

int TVXDrawBox::SurfaceHeight() const {
    if (QWidget* custom = CustomSurface()) {
        const QRect r = custom->rect();
        return r.isValid() ? std::max(1, r.height() - FSurfaceMargin) : 300;
    }
    return std::max(1, height());
}

void TVXDrawBox::SetSurfaceMargin(int pixels) {
    // A negative margin is clamped to 0; the layout is redone because the surface size changed.
    FSurfaceMargin = std::max(0, pixels);
    ReLocate();
}

void TVXDrawBox::SetActiveLayer(int value) {
    // Checked against LayerCount, which by default is 1, so only layer 0 passes unless a subclass
    // overrides it.
    if (value < 0 || value >= LayerCount()) {
        UiServices().MessageBox(QStringLiteral("Invalid Layer Number"), QStringLiteral("Fehler"),
                                TMessageKind::Error);
        return;
    }
    FActiveLayer = value;
}

void TVXDrawBox::SetToolState(int kind, const QString& className) {
    FToolIdx = kind;
    FToolInfo = className;
}

// Built fresh on every call, so conversions always use the current zoom, work size, origin and
// zero points.
TScreenMapping TVXDrawBox::PageMapping() const {
    TScreenMapping mapping;
    mapping.ZoomScale = Settings().ZoomScale;
    mapping.WorkWidth = Settings().WorkWidth;
    mapping.WorkHeight = Settings().WorkHeight;
    mapping.OriginX = FOriginX;
    mapping.OriginY = FOriginY;
    mapping.VerticalZero = VerticalZero();
    mapping.HorizontalZero = HorizontalZero();
    return mapping;
}

void TVXDrawBox::InstallPageMapping() {
    PageMapping().InstallInto(*FEngine);
}

TDoublePoint TVXDrawBox::DeviceToWorld(double px, double py) const {
    double z = 0;
    // DeConvertXY rewrites px and py in place; z is passed as 0 and its result is dropped.
    PageMapping().DeConvertXY(px, py, z);
    return {px, py};
}

TDoublePoint TVXDrawBox::WorldToDevice(double x, double y) const {
    double z = 0;
    PageMapping().ConvertXY(x, y, z);
    return {x, y};
}

// The corners are device (0, 0) and the full surface size, so the rect also covers the rulers and
// scroll bars.
TDoubleRect TVXDrawBox::GetVisibleRect() const {
    const TDoublePoint a = DeviceToWorld(0, 0);
    const TDoublePoint b = DeviceToWorld(SurfaceWidth(), SurfaceHeight());
    return {a.X, a.Y, b.X, b.Y};
}

bool TVXDrawBox::PaintingEnabled() const {
    // FPaintSuspended is a counter, so each SuspendPainting needs its own ResumePainting before
    // painting resumes.
    return !Locked() && FPaintSuspended == 0;
}

void TVXDrawBox::Refresh() {
    if (!PaintingEnabled()) return;
    FullPaint();
}

void TVXDrawBox::RefreshIfShown() {
    // A property of the surface changed: off the screen only the layout
    // follows now, the selection is as it was.
    if (!ShownOnScreen() && PaintingEnabled()) {
        PutOffPaint();
        return;
    }
    // On screen, or with painting disabled, Refresh decides; it does nothing while painting is
    // disabled.
    Refresh();
}

void TVXDrawBox::PutOffPaint() {
    // The mapping stays current (hit tests and conversions use it); the
    // pixels wait until they are needed, and the old ones are let go.
    LayoutAndRulerOrigin();
    // The pending flag makes EnsurePainted, WorkBitmap and BackgroundBitmap paint later, and
    // TCanvasScope declines to draw into the released images meanwhile.
    FPaintPending = true;
    FWorkBitmap = QImage();
    FBackgroundBitmap = QImage();
}

void TVXDrawBox::PaintTo(QImage& target) {
    // Clears the owed paint first; if the surface is locked, PaintNow returns early and target
    // receives a copy of whatever the bitmap held.
    FPaintPending = false;
    PaintNow();
    target = FWorkBitmap.copy();
}

QImage& TVXDrawBox::WorkBitmap() {
    EnsurePainted();
    return FWorkBitmap;
}

QImage& TVXDrawBox::BackgroundBitmap() {
    EnsurePainted();
    return FBackgroundBitmap;
}

void TVXDrawBox::EnsurePainted() {
    // While locked, the paint stays owed, so a later call after unlocking still makes it.
    if (!FPaintPending || Locked()) return;
    FPaintPending = false;
    PaintNow();
}

bool TVXDrawBox::ShownOnScreen() const {
    const QWidget* custom = CustomSurface();
    return custom ? custom->isVisible() : isVisible();
}

void TVXDrawBox::EnsureWorkBitmap() {
    const QSize size(SurfaceWidth(), SurfaceHeight());
    // The image is only replaced, and filled with the background colour, when the size or format
    // differs; otherwise its contents are kept.
    if (FWorkBitmap.size() != size || FWorkBitmap.format() != QImage::Format_RGB32) {
        FWorkBitmap = QImage(size, QImage::Format_RGB32);
        FWorkBitmap.fill(ColorToQColor(Settings().BackGround));
    }
}

QRect TVXDrawBox::FigureClipRect() const {
    // QRect(QPoint, QPoint) is inclusive, hence the -1 on the far corner; e.g. rulers shown with
    // an 800-pixel-wide surface and a vertical scroll bar give left 31 and right edge 784.
    const int left = RulerVisible() ? kRulerSize + 1 : 0;
    const int top = RulerVisible() ? kRulerSize + 1 : 0;
    const int right = FVScroll ? SurfaceWidth() - kScrollBarSize : SurfaceWidth();
    const int bottom = FHScroll ? SurfaceHeight() - kScrollBarSize : SurfaceHeight();
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TVXDrawBox::ApplyFigureClip(TCanvas& canvas) const {
    const QRect clip = FigureClipRect();
    QPainterPath area;
    area.addRect(QRectF(clip.left(), clip.top(), clip.width(), clip.height()));
    if (FDetailWindow) {
        const QRect d = DetailRect();
        QPainterPath detail;
        // The excluded area reaches one pixel beyond the detail rect's right and bottom edges, so
        // figures do not paint onto that extra pixel row and column either.
        detail.addRect(QRectF(d.left(), d.top(), d.width() + 1, d.height() + 1));
        area = area.subtracted(detail);
    }
    const TDeviceRegion region = TDeviceRegion::FromPath(area);
    canvas.SelectClipRegion(&region);
}

void TVXDrawBox::FullPaint() {
    // Locked surfaces neither paint nor owe a paint.
    if (Locked()) return;
    if (!ShownOnScreen()) {
        PutOffPaint();
        // The subclass hook keeps its non-pixel state current even though the pixels are put off.
        PaintPutOff();
        return;
    }
    FPaintPending = false;
    PaintNow();
}

void TVXDrawBox::LayoutAndRulerOrigin() {
    try {
        Layout(false);
    } catch (const std::exception&) {
        // A failed layout keeps the previous one; painting goes on.
    }
    // The ruler origin is the device position of world (0, 0), rounded to the nearest pixel.
    const TDoublePoint zero = WorldToDevice(0, 0);
    SetRulerOrigin(QPoint(static_cast<int>(std::nearbyint(zero.X)), static_cast<int>(std::nearbyint(zero.Y))));
}

void TVXDrawBox::PaintNow() {
    if (Locked()) return;
    LayoutAndRulerOrigin();
    // Unlike EnsureWorkBitmap, a full paint always starts from a new image filled with the
    // background colour.
    FWorkBitmap = QImage(SurfaceWidth(), SurfaceHeight(), QImage::Format_RGB32);
    FWorkBitmap.fill(ColorToQColor(Settings().BackGround));
    // The new bitmap holds no tracking cursor, so no stale position should be erased later.
    FTracePos.reset();
    {
        TQtCanvas canvas(&FWorkBitmap);
        // Each TQtCanvas lives only inside its braces, so it is gone before PaintPage and the
        // later steps open their own on the same bitmap.
        PaintScrollBars(canvas);
    }
    PaintPage();
    {
        // The rulers are part of the background the document keeps, and the
        // figures are clipped away from them, the scroll bars and the detail
        // window.
        TQtCanvas canvas(&FWorkBitmap);
        if (RulerVisible()) PaintRulers(canvas);
    }
    // The inset comes before the document so the background copy the
    // document keeps holds it too.
    PaintDetail();
    // The 3-D view replaces the document's own paint; only one of the two runs.
    if (FIsometric)
        PaintIsometric();
    else
        PaintDocument();
    ShowWorkBitmap();
    AfterPaint();
}

void TVXDrawBox::PaintPage() {
    TQtCanvas canvas(&FWorkBitmap);
    const QRect clip = FigureClipRect();
    // FigureClipRect is inclusive, so right and bottom are widened by one for the clip call.
    canvas.IntersectClipRect({clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
    const int left = FOriginX;
    const int top = FOriginY;
    const int right = FOriginX + FPageWidth;
    const int bottom = FOriginY + FPageHeight;
    // The page frame pen is 0xFFFFFF when the background is 0, and 0 for any other background.
    canvas.SetPen({Settings().BackGround == 0 ? 0xFFFFFF : 0, 1, TPenStyle::psSolid});
    canvas.SetBrush({Settings().PageColor, TBrushStyle::bsSolid});
    canvas.Rectangle(left, top, right, bottom);
    // OnBeforePaint sees the filled page before the shadow, grid, guides and centre cross are
    // drawn over it.
    if (OnBeforePaint) OnBeforePaint(this);
    if (FDrawShadow) {
        // The shadow start offset grows with zoom; e.g. a Factor() of 3.78 gives round(7.56) = 8
        // pixels. The strips are 2 pixels wide and begin that far from the top and left corners.
        const int shadowStart = static_cast<int>(std::nearbyint(2.0 * Factor()));
        canvas.FillRect({right, top + shadowStart, right + 2, bottom + 2}, {kShadowColor, TBrushStyle::bsSolid});
        canvas.FillRect({left + shadowStart, bottom, right + 2, bottom + 2}, {kShadowColor, TBrushStyle::bsSolid});
    }
    if (FGrids) PaintGrid(canvas);
    if (FGuidesVisible) PaintGuides(canvas);
    if (FCenterGuide) PaintCenterCross(canvas);
}

void TVXDrawBox::PaintCenterCross(TCanvas& canvas) {
    canvas.SetPen({0x008000, 1, TPenStyle::psDot});
    // A transparent background lets the page show through the gaps of the dotted pen.
    canvas.SetBackgroundTransparent(true);
    // Integer halves put the cross on the page centre, and each line stops one pixel short of the
    // frame at both ends.
    const int cx = FOriginX + FPageWidth / 2;
    const int cy = FOriginY + FPageHeight / 2;
    canvas.MoveTo(cx, FOriginY + 1);
    canvas.LineTo(cx, FOriginY + FPageHeight - 1);
    canvas.MoveTo(FOriginX + 1, cy);
    canvas.LineTo(FOriginX + FPageWidth - 1, cy);
}

void TVXDrawBox::ShowWorkBitmap() {
    // Only a repaint is scheduled; the widget later fetches ShownImage itself.
    if (QWidget* custom = CustomSurface()) {
        custom->update();
        return;
    }
    if (isVisible()) FPaintBox->update();
}

void TVXDrawBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The paint box tracks the widget's full size before the layout is recomputed for it.
    FPaintBox->setGeometry(0, 0, width(), height());
    ReLocate();
    Refresh();
}

void TVXDrawBox::CustomSurfaceChanged() {
    if (QWidget* custom = CustomSurface()) custom->installEventFilter(this);
    // The paint box is hidden while a custom surface displays the picture.
    FPaintBox->setVisible(CustomSurface() == nullptr);
    ReLocate();
    Refresh();
}

bool TVXDrawBox::eventFilter(QObject* watched, QEvent* event) {
    QWidget* custom = CustomSurface();
    if (custom && watched == custom) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(custom);
            const QImage image = ShownImage();
            // The shown image is drawn at the custom widget's top-left, and returning true keeps
            // the widget's own paint from running.
            if (!image.isNull()) painter.drawImage(0, 0, image);
            return true;
        }
        if (event->type() == QEvent::Resize) {
            // Resizes still pass on to TVXPanel after the relayout and refresh.
            ReLocate();
            Refresh();
        }
    }
    return TVXPanel::eventFilter(watched, event);
}

void TVXDrawBox::ZeroChanged() {
    // The engine gets the new zero points before the repaint draws with them.
    InstallPageMapping();
    Refresh();
}

TVXDrawBox::TCanvasScope::TCanvasScope(TVXDrawBox& box) : FBox(box) {
    // A nested scope reuses the outer canvas; it creates no FCanvas, so its destructor leaves the
    // engine untouched.
    if (box.FEngine->Canvas()) {
        FActive = true;
        return;
    }
    // An owed full paint will draw everything anew.
    if (box.FPaintPending) return;
    box.EnsureWorkBitmap();
    // With no usable bitmap the scope stays inactive and the engine keeps no canvas.
    if (box.FWorkBitmap.isNull()) return;
    FCanvas = std::make_unique<TQtCanvas>(&box.FWorkBitmap);
    box.ApplyFigureClip(*FCanvas);
    // Figures are clipped away from rulers, scroll bars and the detail window, and drawn with the
    // page mapping inside the bitmap's area.
    box.InstallPageMapping();
    box.FEngine->SetCanvas(FCanvas.get());
    box.FEngine->SetShownArea(box.FWorkBitmap.rect());
    FActive = true;
}

TVXDrawBox::TCanvasScope::~TCanvasScope() {
    // Only the scope that attached the canvas detaches it, clearing the engine's canvas and shown
    // area before the TQtCanvas is destroyed.
    if (!FCanvas) return;
    FBox.FEngine->SetCanvas(nullptr);
    FBox.FEngine->SetShownArea(QRect());
}
