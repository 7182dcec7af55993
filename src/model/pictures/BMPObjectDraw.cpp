// TBMPObject: drawing, hit test, selection handles and handle drags.
#include "model/pictures/BMPObject.h"

#include "model/figures/FigureConstants.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/figures/ModPoint.h"
#include "model/figures/RectangleFrame.h"
#include "model/geometry/Geometry.h"
#include "model/pictures/PictureBox.h"
#include "model/pictures/PictureImaging.h"

#include <algorithm>
#include <cmath>

using namespace FigureValues;

namespace {

// Handle kind of the four free-corner handles; GhostDrag and ApplyDrag recognise it by Kind and
// move only the one corner whose Index (1 … 4) the handle carries.
constexpr std::uint8_t kFreeCornerHandle = 3;
constexpr std::uint8_t kFreeCornerShape = 1;

// Right and bottom come out one past QRect's own right() and bottom(): QRect(10, 20, 5 × 3) gives
// {10, 20, 15, 23}.
TDeviceRect RectOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The corners of the bounds the eight handles run round, in handle order
// (1 top left, 3 top right, 5 bottom right, 7 bottom left; Y grows upwards).
TRectangleCorners BoundsCorners(double maxX, double maxY, double minX, double minY) {
    return {DoublePoint(minX, maxY), DoublePoint(maxX, maxY), DoublePoint(maxX, minY), DoublePoint(minX, minY)};
}

} // namespace

// --- drawing ---

void TBMPObject::DrawClipFigure(TFigureEngine& engine, TColor penColor) {
    TFigure& clip = *FClipFigure;
    const TColor oldPen = clip.FPenColor;
    const int oldWidth = clip.FPenWidth;
    const int oldStyle = clip.FPenStyle;
    const int oldBrush = clip.FBrushStyle;
    const TColor oldBrushColor = clip.FBrushColor;
    // The clip figure is drawn as the picture's outline, with the pen colour Draw resolved, the
    // picture's pen width and style and a clear brush so the pixels show through; its own values
    // are put back straight after the draw.
    clip.FPenColor = penColor;
    clip.FPenWidth = FPenWidth;
    clip.FPenStyle = FPenStyle;
    clip.FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    clip.FBrushColor = FBrushColor;
    clip.Draw(engine, false);
    clip.FPenColor = oldPen;
    clip.FPenWidth = oldWidth;
    clip.FPenStyle = oldStyle;
    clip.FBrushStyle = oldBrush;
    clip.FBrushColor = oldBrushColor;
    // The clip figure's region as it stands after its draw is kept for RenderPicture and HitTest;
    // when it has none, RenderPicture falls back to the picture's own region and HitTest finds
    // nothing inside.
    FClipRegion = clip.FRegion ? std::make_unique<TDeviceRegion>(*clip.FRegion) : nullptr;
}

void TBMPObject::Draw(TFigureEngine& engine, bool grayed) {
    // Grayed drawings and pictures that are not persistent are drawn by DrawPictureBox instead of
    // their pixels.
    if (grayed || !FPersistent) {
        DrawPictureBox(*this, engine, grayed);
        return;
    }
    TColor penColor = FPenColor;
    // The layer's pen colour stands in for kLayerColor, and 0 when the picture has no layer.
    if (penColor == kLayerColor) penColor = FLayer ? FLayer->PenColor : 0;
    const double scale = engine.LengthToDevice(1.0);
    // A new device scale (a zoom) marks the picture changed so that RenderPicture rebuilds the
    // work bitmap at the new size; FLastScale starts at 0, so the first draw at a nonzero scale
    // counts as a change too.
    if (scale != FLastScale) {
        FLastScale = scale;
        FChanged = true;
    }
    engine.SetPenMode(TPenMode::pmCopy);
    // The clip figure goes first so that FClipRegion is current before RenderPicture chooses its
    // clip.
    if (FClipFigure) DrawClipFigure(engine, penColor);
    RenderPicture(engine);
    engine.SetPen(penColor, FPenWidth, PenStyle());
    // The frame is drawn after the pixels, closed back to P1.
    engine.DrawPolyline({GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(4), GetPoint(1)});
    // Cleared only after rendering, so a work bitmap built in this draw is reused until the next
    // change.
    FChanged = false;
}

void TBMPObject::RenderPicture(TFigureEngine& engine) {
    TCanvas* canvas = engine.Canvas();
    TDeviceCorners corners;
    // Each corner is taken to device pixels; after OrderCorners, c[0], c[1] and c[3] are used as
    // the top-left corner, the corner along the width and the corner along the height.
    for (int i = 0; i < 4; ++i) corners[static_cast<std::size_t>(i)] = engine.ToPixel(GetPoint(i + 1));
    const TDeviceCorners c = OrderCorners(corners);
    // The region is built only while none exists and is kept until FreeRegion, and it is built
    // even when there is no canvas or no pixels, so HitTest still has a region.
    if (!FRegion) FRegion = std::make_unique<TDeviceRegion>(TDeviceRegion::FromPolygon(c, TPolyFillMode::Winding));
    const TDeviceRegion* clip = FClipFigure && FClipRegion ? FClipRegion.get() : FRegion.get();
    if (!canvas || FBitmap.isNull()) return;

    // The device bounding box of the four corners; its right and bottom are one less than the
    // largest coordinates, so corners spanning x 10 … 110 give a box 100 pixels wide.
    int minX = c[0].x(), maxX = c[0].x(), minY = c[0].y(), maxY = c[0].y();
    for (const QPoint& p : c) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const QRect box(QPoint(minX, minY), QPoint(maxX - 1, maxY - 1));
    // A box with no width or height draws nothing.
    if (box.width() <= 0 || box.height() <= 0) return;
    // The top edge not being level marks the picture as rotated.
    const bool rotated = c[0].y() != c[1].y();
    if (FSkew) {
        if (FChanged || FWorkBitmap.isNull()) {
            // The corners, shifted so the box's top-left becomes (0, 0), give the quadrilateral
            // the pixels are mapped into, inside an image the size of the box.
            TDeviceCorners local = c;
            for (QPoint& p : local) p -= QPoint(minX, minY);
            FWorkBitmap = MapToQuad(FBitmap, local, box.size(), FTransparent);
        }
    } else if (rotated) {
        if (FChanged || FWorkBitmap.isNull()) FWorkBitmap = RotateForBox(FBitmap, c[0], c[1], c[3], FTransparent);
    } else {
        // An upright picture needs no work bitmap: FBitmap itself is stretched into the box.
        FWorkBitmap = QImage();
    }
    const QImage& shown = (FSkew || rotated) && !FWorkBitmap.isNull() ? FWorkBitmap : FBitmap;

    // Only the part of the picture inside the shown area is cut out and stretched.
    QRect target = box;
    QRect source = shown.rect();
    const QRect area = engine.ShownArea();
    // An empty shown area sets no limit and the whole box is drawn.
    if (!area.isEmpty()) {
        const QRect visible = box.intersected(area);
        if (visible.isEmpty()) return;
        if (visible != box) {
            // fx and fy are picture pixels per device pixel. Box left 0 and 100 wide, picture 200
            // wide (fx 2), visible 30 … 59: source columns floor(60) … ceil(120) − 1 = 60 … 119,
            // target 30 … 59; the clamps keep at least one source pixel inside the picture.
            const double fx = static_cast<double>(shown.width()) / box.width();
            const double fy = static_cast<double>(shown.height()) / box.height();
            const int sx0 = std::clamp(static_cast<int>(std::floor((visible.left() - box.left()) * fx)), 0, shown.width() - 1);
            const int sy0 = std::clamp(static_cast<int>(std::floor((visible.top() - box.top()) * fy)), 0, shown.height() - 1);
            const int sx1 = std::clamp(static_cast<int>(std::ceil((visible.right() + 1 - box.left()) * fx)), sx0 + 1, shown.width());
            const int sy1 = std::clamp(static_cast<int>(std::ceil((visible.bottom() + 1 - box.top()) * fy)), sy0 + 1, shown.height());
            source = QRect(QPoint(sx0, sy0), QPoint(sx1 - 1, sy1 - 1));
            // The target is worked back from the rounded source edges, so the part cut out lands
            // where it sits within the whole picture even when fx is not whole.
            const int tx0 = box.left() + static_cast<int>(std::nearbyint(sx0 / fx));
            const int ty0 = box.top() + static_cast<int>(std::nearbyint(sy0 / fy));
            const int tx1 = box.left() + static_cast<int>(std::nearbyint(sx1 / fx));
            const int ty1 = box.top() + static_cast<int>(std::nearbyint(sy1 / fy));
            target = QRect(QPoint(tx0, ty0), QPoint(tx1 - 1, ty1 - 1));
        }
    }
    // The picture is copied only when just part of it is drawn.
    QImage part = source == shown.rect() ? shown : shown.copy(source);
    // The key colour is the bottom-left pixel of the whole picture, not of the part cut out.
    if (FTransparent) part = KeyedTransparent(part, shown.pixel(0, shown.height() - 1));
    // The clip region is set inside a saved canvas state and dropped again by RestoreState, before
    // the frame is drawn.
    canvas->SaveState();
    canvas->SelectClipRegion(clip);
    canvas->StretchBitmap(RectOf(target), part);
    canvas->RestoreState();
}

// --- hit test ---

bool TBMPObject::HitTest(double x, double y) {
    // The base test takes the frame, and the whole box unless clipped: then
    // only the clip figure's region counts inside.
    const int brush = FBrushStyle;
    if (FClipFigure) FBrushStyle = static_cast<int>(TBrushStyle::bsClear);
    const bool frame = TFigure::HitTest(x, y);
    FBrushStyle = brush;
    if (frame) return true;
    // Turning the point into pixels needs the drawing's engine; without one only the frame can be
    // hit.
    const TFigureEngine* engine = FDrawing ? FDrawing->Engine() : nullptr;
    if (!engine) return false;
    const QPoint d = engine->ToPixel(DoublePoint(x, y));
    // A clipped picture counts as hit inside only within the clip figure's region, and never when
    // that region is missing.
    if (FClipFigure) return FClipRegion && FClipRegion->Contains(d.x(), d.y());
    // FRegion is built by RenderPicture, so before the first draw only the frame can be hit.
    return FRegion && FRegion->Contains(d.x(), d.y());
}

// --- selection and handles ---

void TBMPObject::HandleBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    if (FClipFigure && FClipMode == 2)
        FClipFigure->GetBounds(maxX, maxY, minX, minY);
    else
        GetBounds(maxX, maxY, minX, minY);
}

void TBMPObject::AddHandles() {
    // In clip mode 1 the clip figure is selected only long enough to read its handles; copies are
    // made the picture's own handles, and GhostDrag and ApplyDrag pass their drags to the clip
    // figure.
    if (FClipFigure && FClipMode == 1) {
        // The clip figure's own handles, held by the picture so that drags come here.
        TFigure& clip = *FClipFigure;
        // A clip figure already selected is deselected first, so Select starts from an unselected
        // figure.
        if (clip.FSelected) clip.Deselect();
        clip.Select();
        struct TCopy {
            std::uint8_t Kind;
            int Index;
            double X, Y;
            TColor Color;
            std::uint8_t Shape;
        };
        // The handle values are copied while the clip figure is still selected; after its Deselect
        // only the copies are used.
        std::vector<TCopy> copies;
        for (const TModPoint* handle : clip.FHandles)
            copies.push_back({handle->Kind, handle->Index, handle->X, handle->Y, handle->Color, handle->Shape});
        clip.Deselect();
        for (const TCopy& h : copies) NewHandle(h.Kind, h.Index, h.X, h.Y, h.Color, h.Shape);
        return;
    }
    // Free-corner mode without a clip figure (or in clip mode 0) shows one handle on each corner
    // P1 … P4 instead of the eight box handles.
    if (FSkew && (!FClipFigure || FClipMode == 0)) {
        for (int i = 1; i <= 4; ++i) {
            const TDoublePoint p = GetPoint(i);
            NewHandle(kFreeCornerHandle, i, p.X, p.Y, kBlue, kFreeCornerShape);
        }
        return;
    }
    // The colour follows the mode alone: an unclipped picture keeps the default mode 2 and so
    // shows red handles too.
    const TColor colour = FClipMode == 2 ? kRed : kBlue;
    TRectangleCorners c;
    if (FClipFigure && FClipMode == 2) {
        double maxX, maxY, minX, minY;
        HandleBounds(maxX, maxY, minX, minY);
        c = BoundsCorners(maxX, maxY, minX, minY);
    } else {
        c = {GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(4)};
    }
    // Corners take the odd indices 1, 3, 5, 7 and side midpoints the even ones, each between
    // corner i and the next: 2 between 1 and 3, 8 between 7 and 1; BoundsDragScale reads these
    // numbers.
    for (int i = 0; i < 4; ++i) {
        const TDoublePoint& p = c[static_cast<std::size_t>(i)];
        NewHandle(HandleKind::Corner, 2 * i + 1, p.X, p.Y, colour, HandleShape::Square);
    }
    for (int i = 0; i < 4; ++i) {
        const TDoublePoint m = MidPoint(c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>((i + 1) % 4)]);
        NewHandle(HandleKind::Corner, 2 * i + 2, m.X, m.Y, colour, HandleShape::Square);
    }
}

void TBMPObject::Deselect() {
    TFigure::Deselect();
    // A clip figure left selected is deselected together with the picture.
    if (FClipFigure && FClipFigure->FSelected) FClipFigure->Deselect();
}

// --- handle drags ---

std::unique_ptr<TFigure> TBMPObject::CreateGhost() const {
    // In clip mode 1 drags go to the clip figure, so the rubber shown is the clip figure's own
    // ghost.
    if (FClipFigure && FClipMode == 1) return FClipFigure->CreateGhost();
    std::unique_ptr<TFigure> ghost = TFigure::CreateGhost();
    // In clip mode 2 the ghost's corners start on the clip figure's bounds, the rectangle that the
    // handles surround and that a drag scales.
    if (ghost && FClipFigure && FClipMode == 2) {
        double maxX, maxY, minX, minY;
        HandleBounds(maxX, maxY, minX, minY);
        const TRectangleCorners c = BoundsCorners(maxX, maxY, minX, minY);
        for (int i = 0; i < 4; ++i) ghost->SetPoint(i + 1, c[static_cast<std::size_t>(i)]);
    }
    return ghost;
}

namespace {

// The scale factors and origin of a drag of handle `index` of the bounds to (x, y).
bool BoundsDragScale(int index, double x, double y, double maxX, double maxY, double minX, double minY,
                     TDoublePoint& origin, double& sx, double& sy) {
    const double width = maxX - minX;
    const double height = maxY - minY;
    sx = 1;
    sy = 1;
    origin = DoublePoint(minX, minY);
    // Handles 1, 7, 8 are on the left, 3, 4, 5 on the right, 1, 2, 3 on top (largest Y) and 5, 6,
    // 7 at the bottom; any other index gives false.
    const bool left = index == 1 || index == 7 || index == 8;
    const bool right = index == 3 || index == 4 || index == 5;
    const bool top = index == 1 || index == 2 || index == 3;
    const bool bottom = index == 5 || index == 6 || index == 7;
    if (!left && !right && !top && !bottom) return false;
    // The opposite side stays fixed as origin. Bounds 0 … 100: handle 4 dragged to x 150 gives sx
    // (100 + 50) / 100 = 1.5 about x 0; handle 8 dragged to x −20 gives 1.2 about x 100. A zero
    // width leaves sx 1, and handles 2 and 6 change only sy.
    if (left && width > 0) {
        sx = (width + (minX - x)) / width;
        origin.X = maxX;
    } else if (right && width > 0) {
        sx = (width + (x - maxX)) / width;
        origin.X = minX;
    }
    if (top && height > 0) {
        sy = (height + (y - maxY)) / height;
        origin.Y = minY;
    } else if (bottom && height > 0) {
        sy = (height + (minY - y)) / height;
        origin.Y = maxY;
    }
    return true;
}

} // namespace

void TBMPObject::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    // Without a ghost, or when the ghost is the picture itself, a drag changes nothing.
    if (!handle || !ghost || ghost == this) return;
    if (FClipFigure && FClipMode == 1) {
        // A copy of the handle, pointed at the clip figure, lets the clip figure take the drag as
        // one of its own handles while the picture's handle stays as it is.
        TModPoint own = *handle;
        own.Figure = FClipFigure.get();
        FClipFigure->GhostDrag(&own, x, y, ghost);
        return;
    }
    if (handle->Kind == kFreeCornerHandle) {
        if (handle->Index >= 1 && handle->Index <= 4) ghost->SetPoint(handle->Index, DoublePoint(x, y));
    } else if (FClipFigure && FClipMode == 2) {
        double maxX, maxY, minX, minY;
        HandleBounds(maxX, maxY, minX, minY);
        TDoublePoint origin;
        double sx, sy;
        if (!BoundsDragScale(handle->Index, x, y, maxX, maxY, minX, minY, origin, sx, sy)) return;
        const TRectangleCorners c = BoundsCorners(maxX, maxY, minX, minY);
        for (int i = 0; i < 4; ++i) ghost->SetPoint(i + 1, ScalePoint(origin, c[static_cast<std::size_t>(i)], sx, sy));
    } else {
        const TDoublePoint c[4] = {GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(4)};
        // Any other handle moves the four corners as a rectangle drag does, with FDiagonal passed
        // along.
        const TRectangleCorners moved = DragRectangleCorners(c, handle->Index, DoublePoint(x, y), FDiagonal);
        for (int i = 0; i < 4; ++i) ghost->SetPoint(i + 1, moved[static_cast<std::size_t>(i)]);
    }
    // The ghost's region is freed so that it is built anew for the moved corners.
    ghost->FreeRegion();
}

void TBMPObject::ApplyDrag(TModPoint* handle, int flags, double x, double y, TFigure* ghost) {
    if (!handle) return;
    if (FClipFigure && FClipMode == 1) {
        TModPoint own = *handle;
        own.Figure = FClipFigure.get();
        FClipFigure->ApplyDrag(&own, flags, x, y, ghost);
    } else if (handle->Kind == kFreeCornerHandle) {
        if (handle->Index >= 1 && handle->Index <= 4) SetPoint(handle->Index, DoublePoint(x, y));
    } else if (FClipFigure && FClipMode == 2) {
        double maxX, maxY, minX, minY;
        HandleBounds(maxX, maxY, minX, minY);
        TDoublePoint origin;
        double sx, sy;
        // Dragging a side onto the opposite side gives a factor of 0, and that drag is not
        // applied.
        if (BoundsDragScale(handle->Index, x, y, maxX, maxY, minX, minY, origin, sx, sy) && sx != 0 && sy != 0)
            Scale(origin, sx, sy);
    } else {
        const TDoublePoint c[4] = {GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(4)};
        const TRectangleCorners moved = DragRectangleCorners(c, handle->Index, DoublePoint(x, y), FDiagonal);
        for (int i = 0; i < 4; ++i) SetPoint(i + 1, moved[static_cast<std::size_t>(i)]);
    }
    // After any drag, including one passed to the clip figure, the original points take the
    // committed corners, and FChanged makes the next Draw rebuild the work bitmap.
    FOrgPoints = FPoints;
    FreeRegion();
    FChanged = true;
}
