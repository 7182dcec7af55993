/*
 * Draws a metafile into a box given by four world corners. The corners are converted to device
 * points and reordered so the first one is the top-left, with flags recording any mirroring. The
 * hit region is built once into the caller's slot. The box's rotation is applied to the canvas and
 * undone on the corners, which makes the box axis-aligned, and the metafile is played into the
 * box's bounding rectangle. TVXDrawEngine::DrawMetafile only forwards here.
 */
#include "render/MetafileBox.h"

#include "model/geometry/DeviceShapes.h"
#include "model/geometry/Geometry.h"
#include "render/DrawEngine.h"

#include <algorithm>
#include <cmath>

void DrawMetafileInBox(TVXDrawEngine& engine, const TMetafile& metafile, const std::array<TDoublePoint, 4>& corners,
                       const TPenSpec& pen, TRegionSlot& region, bool stretch, const TPlayOptions& options) {
    TCanvas* canvas = engine.Canvas();
    if (!canvas) return;
    canvas->SetPen(pen);
    canvas->SetPenMode(TPenMode::pmCopy);
    canvas->SetBrush({0xFFFFFF, TBrushStyle::bsClear});

    std::array<TDoublePoint, 4> p;
    for (std::size_t i = 0; i < 4; ++i) p[i] = engine.ToDevice(corners[i]);
    bool mirrorX = false, mirrorY = false;
    // If P1 lies right of P2 (or above P4 in the next test), the corner pairs are swapped so that
    // p[0] is the leftmost or topmost corner, and the flag remembers the flip for the target
    // rectangle.
    if (p[0].X > p[1].X) {
        std::swap(p[0], p[1]);
        std::swap(p[3], p[2]);
        mirrorX = true;
    }
    if (p[0].Y > p[3].Y) {
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
        mirrorY = true;
    }
    // The region is built only when the slot is empty, from the device corners before the rotation
    // is undone, with winding fill; later calls reuse the cached region.
    if (!region && !engine.SkipRegions()) {
        std::vector<QPoint> pixels;
        for (const TDoublePoint& c : p) pixels.push_back(RoundToPoint(c));
        region = std::make_unique<TDeviceRegion>(TDeviceRegion::FromPolygon(pixels, TPolyFillMode::Winding));
    }

    const double angle = AngleOf(p[0], p[1]);
    if (angle != 0) {
        SetDCRotation(*canvas, angle);
        // The corners turned back by the angle about the device origin.
        const double c = std::cos(-angle), s = std::sin(-angle);
        for (TDoublePoint& q : p) q = {q.X * c - q.Y * s, q.X * s + q.Y * c};
    }
    double left = p[0].X, right = p[0].X, top = p[0].Y, bottom = p[0].Y;
    for (const TDoublePoint& q : p) {
        left = std::min(left, q.X);
        right = std::max(right, q.X);
        top = std::min(top, q.Y);
        bottom = std::max(bottom, q.Y);
    }
    // The bounding box of the turned corners is rounded to pixels, and its right and bottom edges
    // are pushed out by 2.
    TDeviceRect target{TVXDrawEngine::NearestPixel(left), TVXDrawEngine::NearestPixel(top),
                       TVXDrawEngine::NearestPixel(right) + 2, TVXDrawEngine::NearestPixel(bottom) + 2};
    // A mirrored box passes swapped edges; the unstretched call instead uses the smaller edges, so
    // its origin stays at the box's top-left pixel.
    if (mirrorX) std::swap(target.Left, target.Right);
    if (mirrorY) std::swap(target.Top, target.Bottom);
    if (stretch) PlayMetafile(*canvas, metafile, target, options);
    else PlayMetafileAt(*canvas, metafile, QPoint(std::min(target.Left, target.Right), std::min(target.Top, target.Bottom)), options);
    // The rotation is reset unconditionally, even when no rotation was set.
    ResetDCRotation(*canvas);
}

void TVXDrawEngine::DrawMetafile(const TMetafile& metafile, const std::array<TDoublePoint, 4>& corners,
                                 const TPenSpec& pen, TRegionSlot& region, bool stretch,
                                 const TPlayOptions& options) {
    DrawMetafileInBox(*this, metafile, corners, pen, region, stretch, options);
}
