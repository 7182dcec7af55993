// The block preview: reading, placing and drawing.

#include "app/windows/BlockPreview.h"

#include "document/BlockFile.h"
#include "model/figures/Group.h"
#include "platform/QtCanvas.h"
#include "platform/Stream.h"

#include <QFile>
#include <algorithm>
#include <cmath>

std::unique_ptr<TBlock> ReadBlockFigure(const QString& fileName) {
    return BlockFile::ReadBlockFile(fileName, nullptr, nullptr);
}

namespace {

// The factor that fits a width and a height into the square: the smaller of
// the two, or the one of the direction that has an extent.
double FitFactor(double w, double h) {
    const bool hasWidth = w > 0 && std::isfinite(w);
    const bool hasHeight = h > 0 && std::isfinite(h);
    if (hasWidth && hasHeight) return std::min(TBlockPreview::Fit / w, TBlockPreview::Fit / h);
    if (hasWidth) return TBlockPreview::Fit / w;
    if (hasHeight) return TBlockPreview::Fit / h;
    return 1.0;
}

} // namespace

TBlockPreview::TBlockPreview() {
    FEngine.SetSkipRegions(true);
    InstallConversions(QSize(237, 106));
}

TBlockPreview::~TBlockPreview() = default;

void TBlockPreview::Clear() {
    FFigure.reset();
    FFileName.clear();
}

void TBlockPreview::InstallConversions(const QSize& box) {
    const double width = box.width();
    const double height = box.height();
    FEngine.SetConversions(
        [this, width, height](double& x, double& y, double&) {
            x *= FFactor;
            y *= FFactor;
            if (FVertZero == static_cast<std::uint8_t>(TVertZero::vzBottom)) y = height - y;
            if (FHorzZero == static_cast<std::uint8_t>(THorzZero::vzRight)) x = width - x;
        },
        [this](double& d) { d *= FFactor; },
        [this, width, height](double& x, double& y, double&) {
            if (FVertZero == static_cast<std::uint8_t>(TVertZero::vzBottom)) y = height - y;
            if (FHorzZero == static_cast<std::uint8_t>(THorzZero::vzRight)) x = width - x;
            x /= FFactor;
            y /= FFactor;
        },
        [this](double& d) { d /= FFactor; });
}

bool TBlockPreview::Load(const QString& fileName) {
    Clear();
    std::unique_ptr<TBlock> block = ReadBlockFigure(fileName);
    if (!block) return false;
    FVertZero = block->FVertZero;
    FHorzZero = block->FHorzZero;
    {
        // Drawn once before measuring: some figures size themselves as they draw.
        QImage scratch(237, 106, QImage::Format_RGB32);
        scratch.fill(Qt::white);
        TQtCanvas canvas(&scratch);
        FEngine.SetCanvas(&canvas);
        block->Draw(FEngine, false);
        FEngine.SetCanvas(nullptr);
    }
    TDoubleRect bounds = block->GetBoundsRect();
    const double factor =
        FitFactor(std::abs(bounds.Left - bounds.Right), std::abs(bounds.Top - bounds.Bottom));
    block->Scale(TDoublePoint{0, 0}, factor, factor);
    bounds = block->GetBoundsRect();
    const double w = std::abs(bounds.Left - bounds.Right);
    const double h = std::abs(bounds.Top - bounds.Bottom);
    block->Move(w + (Square - w) / 2 - std::max(bounds.Left, bounds.Right),
                h + (Square - h) / 2 - std::max(bounds.Top, bounds.Bottom));
    FFigure = std::move(block);
    FFileName = fileName;
    return true;
}

QImage TBlockPreview::Render(const QSize& box) {
    QImage image(box, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!FFigure) return image;
    InstallConversions(box);
    TQtCanvas canvas(&image);
    FEngine.SetCanvas(&canvas);
    FFigure->Draw(FEngine, false);
    FEngine.SetCanvas(nullptr);
    return image;
}
