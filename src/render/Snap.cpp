// Snapping of a world point: the document's near-point snap first, then per
// axis the nearest grid line and the nearest guide within 12 pixels.
#include "render/Grid.h"
#include "render/VXDrawBox.h"

#include <cmath>

namespace {
constexpr double kSnapPixels = 12.0;
} // namespace

// Tools 1 and 7 are never snapped. A successful near-point snap wins outright; it works on copies,
// so a failed attempt leaves x and y as they were. Otherwise each axis snaps on its own to grid or
// guide.
void TVXDrawBox::Snap(double& x, double& y) {
    if (FToolIdx == 1 || FToolIdx == 7) return;
    if (FSnapToNearPoint) {
        double nx = x;
        double ny = y;
        if (SnapToNearPoint(nx, ny)) {
            x = nx;
            y = ny;
            return;
        }
    }
    // Twelve pixels expressed in world units, for example 6 at Factor 2. A guide must lie strictly
    // nearer than this to count.
    const double tolerance = kSnapPixels / Factor();
    double gridBestX = tolerance;
    double gridBestY = tolerance;
    double gridX = x;
    double gridY = y;
    bool haveGridX = false;
    bool haveGridY = false;
    if (FSnapToGrids) {
        haveGridX = NearestGridPosition(x, Settings().WorkWidth, Settings().GridStep, Settings().RulerSystem, gridBestX, gridX);
        haveGridY = NearestGridPosition(y, Settings().WorkHeight, Settings().GridStep, Settings().RulerSystem, gridBestY, gridY);
    }
    double guideBestX = tolerance;
    double guideBestY = tolerance;
    double guideX = x;
    double guideY = y;
    bool haveGuideX = false;
    bool haveGuideY = false;
    if (FSnapToGuides) {
        for (const auto& guide : Settings().Guides) {
            // Vertical guides snap x; every other guide kind snaps y.
            if (guide->Kind == TGuideLine::kVertical) {
                const double d = std::abs(guide->Position - x);
                if (d < guideBestX) {
                    guideBestX = d;
                    guideX = guide->Position;
                    haveGuideX = true;
                }
            } else {
                const double d = std::abs(guide->Position - y);
                if (d < guideBestY) {
                    guideBestY = d;
                    guideY = guide->Position;
                    haveGuideY = true;
                }
            }
        }
    }
    // A guide wins only when it is strictly nearer than the grid.
    if (haveGuideX && (!haveGridX || guideBestX < gridBestX))
        x = guideX;
    else if (haveGridX)
        x = gridX;
    // Same rule as for x: on a tie the grid wins.
    if (haveGuideY && (!haveGridY || guideBestY < gridBestY))
        y = guideY;
    else if (haveGridY)
        y = gridY;
}
