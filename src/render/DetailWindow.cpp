// The magnifying detail window and the oblique 3-D view. Both measure world
// points from the page's top-left corner first ("page space"), so they look
// the same way up whatever the zero settings.
#include "platform/QtCanvas.h"
#include "render/VXDrawBox.h"

#include <cmath>
#include <numbers>

namespace {
// At 45° both cos and sin are about 0.7071.
constexpr double kObliqueAngle = std::numbers::pi / 4;
// Pixels between the detail rectangle and the surface's top and right edges.
constexpr int kDetailMargin = 20;
} // namespace

QRect TVXDrawBox::DetailRect() const {
    // Sits in the top-right corner: a surface 800 wide with a detail 200 wide gives left 580, top
    // 20.
    return QRect(SurfaceWidth() - FDetailWidth - kDetailMargin, kDetailMargin, FDetailWidth, FDetailHeight);
}

bool TVXDrawBox::PointInDetail(int x, int y) const {
    return FDetailWindow && DetailRect().contains(x, y);
}

TDoublePoint TVXDrawBox::ProjectOblique(double x, double y, double z) const {
    // Flips into page space first; the projection then pushes a point right by cos a × (h − y) and
    // up by sin a × (h − y) plus z. With h = 200, the bottom edge (y = 200, z = 0) keeps its x and
    // Y = 200; the top edge (y = 0) moves 141.4 right and lands at Y = 58.6.
    if (HorizontalZero() == THorzZero::vzRight) x = Settings().WorkWidth - x;
    if (VerticalZero() == TVertZero::vzBottom) y = Settings().WorkHeight - y;
    const double h = Settings().WorkHeight;
    return {x + std::cos(kObliqueAngle) * (h - y), h - (z + std::sin(kObliqueAngle) * (h - y))};
}

TDoublePoint TVXDrawBox::UnprojectOblique(double px, double py, double z) const {
    const double h = Settings().WorkHeight;
    // Solves py = h − z − sin a × (h − y) for y at the given height z, then removes the sideways
    // shift and flips back to the document's orientation.
    double y = h - (h - py - z) / std::sin(kObliqueAngle);
    double x = px - std::cos(kObliqueAngle) * (h - y);
    if (HorizontalZero() == THorzZero::vzRight) x = Settings().WorkWidth - x;
    if (VerticalZero() == TVertZero::vzBottom) y = Settings().WorkHeight - y;
    return {x, y};
}

namespace {
double DetailFactor(int detailScale) {
    // The detail scale is in percent of the base factor: 100 gives BaseFactor, 200 twice it.
    return TScreenMapping::BaseFactor * detailScale / 100.0;
}
} // namespace

TDoublePoint TVXDrawBox::DetailToDevice(double x, double y, double z) const {
    TDoublePoint p;
    if (FDetailStyle == TDetailStyle::dsIsometry) {
        p = ProjectOblique(x, y, z);
    } else {
        p = {HorizontalZero() == THorzZero::vzRight ? Settings().WorkWidth - x : x,
             VerticalZero() == TVertZero::vzBottom ? Settings().WorkHeight - y : y};
    }
    const double f = DetailFactor(FDetailScale);
    const QRect r = DetailRect();
    // FDetailOffset is the page-space point shown at the rectangle's top-left corner; distances
    // from it are scaled by f.
    return {r.left() + (p.X - FDetailOffset.X) * f, r.top() + (p.Y - FDetailOffset.Y) * f};
}

TDoublePoint TVXDrawBox::DetailToWorld(double px, double py, double z) const {
    const double f = DetailFactor(FDetailScale);
    const QRect r = DetailRect();
    // Undoes the scaling and offset first; only then are the projection and orientation undone,
    // the reverse of DetailToDevice.
    const double x = (px - r.left()) / f + FDetailOffset.X;
    const double y = (py - r.top()) / f + FDetailOffset.Y;
    if (FDetailStyle == TDetailStyle::dsIsometry) return UnprojectOblique(x, y, z);
    return {HorizontalZero() == THorzZero::vzRight ? Settings().WorkWidth - x : x,
            VerticalZero() == TVertZero::vzBottom ? Settings().WorkHeight - y : y};
}

// Points come out relative to origin because the inset image has its own 0,0 at the detail
// rectangle's top-left; lengths are scaled by the detail factor only.
void TVXDrawBox::InstallDetailMapping(QPoint origin) const {
    const double f = DetailFactor(FDetailScale);
    FEngine->SetConversions(
        [this, origin](double& x, double& y, double& z) {
            const TDoublePoint p = DetailToDevice(x, y, z);
            x = p.X - origin.x();
            y = p.Y - origin.y();
        },
        [f](double& d) { d *= f; },
        [this, origin](double& x, double& y, double& z) {
            const TDoublePoint p = DetailToWorld(x + origin.x(), y + origin.y(), z);
            x = p.X;
            y = p.Y;
        },
        [f](double& d) { d /= f; });
}

void TVXDrawBox::PaintDetail() {
    if (!FDetailWindow || FWorkBitmap.isNull()) return;
    const QRect r = DetailRect();
    QImage inset(r.size(), QImage::Format_RGB32);
    inset.fill(ColorToQColor(Settings().PageColor));
    {
        TQtCanvas canvas(&inset);
        // The detail mapping replaces the engine's conversions, so the page mapping must be
        // installed again afterwards, as below.
        InstallDetailMapping(r.topLeft());
        TCanvas* previous = FEngine->Canvas();
        FEngine->SetCanvas(&canvas);
        try {
            DrawViewFigures();
        } catch (const std::exception&) {
            // The inset is an aid; a failed figure leaves it partly drawn.
        }
        // The previous canvas and the page mapping come back even when a figure threw, so later
        // drawing goes to the work bitmap in page coordinates.
        FEngine->SetCanvas(previous);
        InstallPageMapping();
    }
    TQtCanvas canvas(&FWorkBitmap);
    canvas.DrawBitmap(r.left(), r.top(), inset);
    canvas.SetPen({0, 1, TPenStyle::psSolid});
    canvas.SetBrush({0, TBrushStyle::bsClear});
    // A one-pixel frame is drawn around the inset with a clear brush.
    canvas.Rectangle(r.left() - 1, r.top() - 1, r.right() + 2, r.bottom() + 2);
}

void TVXDrawBox::PaintIsometric() {
    // The projected page is centred on the page: the projection widens the
    // page by cos a × H and lifts its far edge by sin a × H.
    const double h = Settings().WorkHeight;
    // With h = 200: dx = −70.7 and dy = −(1 − 0.7071) × 100 = −29.3.
    const double dx = -std::cos(kObliqueAngle) * h / 2;
    const double dy = -(1 - std::sin(kObliqueAngle)) * h / 2;
    const TScreenMapping page = PageMapping();
    const auto toDevice = [this, page, dx, dy](double& x, double& y, double& z) {
        TDoublePoint p = ProjectOblique(x, y, z);
        p.X += dx;
        p.Y += dy;
        // Back to the document's orientation, then the page mapping.
        if (HorizontalZero() == THorzZero::vzRight) p.X = Settings().WorkWidth - p.X;
        if (VerticalZero() == TVertZero::vzBottom) p.Y = Settings().WorkHeight - p.Y;
        double pz = 0;
        page.ConvertXY(p.X, p.Y, pz);
        // Points are rounded to whole pixels, as the length conversion also rounds.
        x = std::nearbyint(p.X);
        y = std::nearbyint(p.Y);
    };
    const auto fromDevice = [this, page, dx, dy](double& x, double& y, double& z) {
        double pz = 0;
        page.DeConvertXY(x, y, pz);
        if (HorizontalZero() == THorzZero::vzRight) x = Settings().WorkWidth - x;
        if (VerticalZero() == TVertZero::vzBottom) y = Settings().WorkHeight - y;
        // Steps run in reverse: page mapping undone, orientation flipped, centring shift removed,
        // then unprojected at height z.
        const TDoublePoint w = UnprojectOblique(x - dx, y - dy, z);
        x = w.X;
        y = w.Y;
    };
    const double f = Factor();
    FEngine->SetConversions(toDevice, [f](double& d) { d = std::nearbyint(d * f); }, fromDevice,
                            [f](double& d) { d /= f; });
    {
        TQtCanvas canvas(&FWorkBitmap);
        ApplyFigureClip(canvas);
        FEngine->SetCanvas(&canvas);
        try {
            DrawViewFigures();
        } catch (const std::exception&) {
            // Painting goes on with what was drawn.
        }
        // The local canvas dies at the end of this scope, so the engine is left without a canvas
        // rather than pointing at it.
        FEngine->SetCanvas(nullptr);
    }
    InstallPageMapping();
}
