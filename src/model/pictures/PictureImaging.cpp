#include "model/pictures/PictureImaging.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

QRgb Lighter(QRgb c) {
    return qRgb(std::min(255, qRed(c) + 100), std::min(255, qGreen(c) + 100), std::min(255, qBlue(c) + 100));
}

int Rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

TDeviceCorners OrderCorners(TDeviceCorners c) {
    if (c[1].x() < c[0].x()) {
        std::swap(c[0], c[1]);
        std::swap(c[3], c[2]);
    }
    if (c[3].y() < c[0].y()) {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    return c;
}

QImage MapToQuad(const QImage& sourceImage, const TDeviceCorners& c, QSize box, bool transparent) {
    // Mapped forward, a source smaller than its quadrilateral would leave the
    // target dotted with holes no neighbour can fill: it is first enlarged so
    // that neighbouring source pixels land at most a pixel apart.
    const auto length = [](QPoint a, QPoint b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); };
    const int needW = static_cast<int>(std::ceil(std::max(length(c[0], c[1]), length(c[3], c[2])))) + 1;
    const int needH = static_cast<int>(std::ceil(std::max(length(c[0], c[3]), length(c[1], c[2])))) + 1;
    QImage source = sourceImage.convertToFormat(QImage::Format_RGB32);
    if (!source.isNull() && (needW > source.width() || needH > source.height()))
        source = source.scaled(std::max(needW, source.width()), std::max(needH, source.height()),
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int width = std::max(1, box.width());
    const int height = std::max(1, box.height());
    QImage target(width, height, QImage::Format_RGB32);
    if (target.isNull() || source.isNull()) return {};
    const int w = source.width();
    const int h = source.height();
    target.fill(transparent ? source.pixel(0, h - 1) : qRgb(255, 255, 255));
    // The source pixel each target pixel got last (−1: none).
    std::vector<std::int64_t> from(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
    for (int i = 0; i < h; ++i) {
        const double t = h > 1 ? static_cast<double>(i) / (h - 1) : 0.0;
        const double lx = c[0].x() + (c[3].x() - c[0].x()) * t;
        const double ly = c[0].y() + (c[3].y() - c[0].y()) * t;
        const double rx = c[1].x() + (c[2].x() - c[1].x()) * t;
        const double ry = c[1].y() + (c[2].y() - c[1].y()) * t;
        const QRgb* row = reinterpret_cast<const QRgb*>(source.constScanLine(i));
        for (int j = 0; j < w; ++j) {
            const double s = w > 1 ? static_cast<double>(j) / (w - 1) : 0.0;
            const int x = std::clamp(Rounded(lx + (rx - lx) * s), 0, width - 1);
            const int y = std::clamp(Rounded(ly + (ry - ly) * s), 0, height - 1);
            from[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<std::int64_t>(i) * w + j;
            reinterpret_cast<QRgb*>(target.scanLine(y))[x] = row[j];
        }
    }
    static constexpr int kNeighbours[8][2] = {{0, -1}, {-1, 0}, {-1, -1}, {0, 1}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}};
    for (int y = 0; y < height; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (from[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >= 0)
                continue;
            for (const auto& n : kNeighbours) {
                const int nx = x + n[0];
                const int ny = y + n[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const std::int64_t k =
                    from[static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx)];
                if (k < 0) continue;
                out[x] = reinterpret_cast<const QRgb*>(source.constScanLine(static_cast<int>(k / w)))[k % w];
                break;
            }
        }
    }
    return target;
}

double DeviceEdgeAngle(QPoint p1, QPoint p2) {
    const double dx = p2.x() - p1.x();
    const double dy = p1.y() - p2.y(); // upwards on the screen is positive
    if (dy == 0) return dx < 0 ? std::numbers::pi : 0.0;
    if (dx == 0) return dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    const double a = std::atan(std::abs(dy) / std::abs(dx));
    if (dx > 0) return dy > 0 ? a : -a;
    return dy > 0 ? std::numbers::pi - a : a - std::numbers::pi;
}

QImage RotateForBox(const QImage& sourceImage, QPoint p1, QPoint p2, QPoint p4, bool transparent) {
    if (sourceImage.isNull()) return {};
    const double lengthWidth = std::nearbyint(std::hypot(p2.x() - p1.x(), p2.y() - p1.y()));
    const double lengthHeight = std::nearbyint(std::hypot(p4.x() - p1.x(), p4.y() - p1.y()));
    const int h = sourceImage.height();
    const int w = lengthHeight > 0 ? std::max(1, Rounded(h * lengthWidth / lengthHeight)) : sourceImage.width();
    // The stretched width follows the box: bounded by the box it will be drawn in.
    if (static_cast<std::int64_t>(w) * h > 100'000'000) return {};
    const QImage stretched =
        sourceImage.convertToFormat(QImage::Format_RGB32).scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const double a = DeviceEdgeAngle(p1, p2);
    const double sinA = std::sin(a);
    const double cosA = std::cos(a);
    const int tw = std::max(1, Rounded(std::abs(h * sinA) + std::abs(w * cosA)));
    const int th = std::max(1, Rounded(std::abs(w * sinA) + std::abs(h * cosA)));
    QImage target(tw, th, QImage::Format_RGB32);
    if (target.isNull()) return {};
    const QRgb corner = stretched.pixel(0, 0);
    const QRgb outside = transparent ? corner : Lighter(corner);
    const double scx = (w - 1) / 2.0;
    const double scy = (h - 1) / 2.0;
    const double tcx = (tw - 1) / 2.0;
    const double tcy = (th - 1) / 2.0;
    for (int y = 0; y < th; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        const double dy = y - tcy;
        for (int x = 0; x < tw; ++x) {
            const double dx = x - tcx;
            // Turning the target point back by −a (screen counter-clockwise is
            // clockwise in Y-down coordinates) finds its source pixel.
            const int sx = Rounded(scx + dx * cosA - dy * sinA);
            const int sy = Rounded(scy + dx * sinA + dy * cosA);
            out[x] = (sx >= 0 && sy >= 0 && sx < w && sy < h)
                         ? reinterpret_cast<const QRgb*>(stretched.constScanLine(sy))[sx]
                         : outside;
        }
    }
    return target;
}

QImage KeyedTransparent(const QImage& image) {
    if (image.isNull()) return {};
    return KeyedTransparent(image, image.pixel(0, image.height() - 1));
}

QImage KeyedTransparent(const QImage& image, QRgb keyColour) {
    if (image.isNull()) return {};
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyColour | 0xFF000000u;
    for (int y = 0; y < result.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((row[x] | 0xFF000000u) == key) row[x] = 0;
    }
    return result;
}
