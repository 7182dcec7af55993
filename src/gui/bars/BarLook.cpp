// Drawing helpers shared by the bar controls and menus.
#include "gui/bars/BarLook.h"

#include "gui/GlyphStrips.h"
#include "gui/VexalCommand.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <cmath>

namespace BarLook {

QFont BarFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont EditFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

int TextWidth(const QString& text) {
    return QFontMetrics(BarFont()).horizontalAdvance(text);
}

QPixmap GlyphPixmap(const QImage& glyph, qreal devicePixelRatio) {
    if (glyph.isNull()) return {};
    const int factor = std::max(1, static_cast<int>(std::ceil(devicePixelRatio - 1e-6)));
    QImage scaled = glyph;
    if (factor > 1) {
        // A built-in glyph is drawn anew at twice the size; other pictures
        // keep their pixels, each made a square of device pixels.
        const QImage sharp = SharpGlyph(glyph);
        scaled = !sharp.isNull() ? sharp.scaled(glyph.width() * factor, glyph.height() * factor, Qt::IgnoreAspectRatio,
                                                factor == 2 ? Qt::FastTransformation : Qt::SmoothTransformation)
                                 : glyph.scaled(glyph.width() * factor, glyph.height() * factor, Qt::IgnoreAspectRatio,
                                                Qt::FastTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(scaled);
    pixmap.setDevicePixelRatio(factor);
    return pixmap;
}

namespace {

// The glyph's shape (every pixel that is not transparent) in one colour.
QImage Silhouette(const QImage& glyph, const QColor& color) {
    QImage shape = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shape.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < shape.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? color.rgba() : qRgba(0, 0, 0, 0);
    }
    return shape;
}

} // namespace

void DrawEmbossedGlyph(QPainter& painter, int x, int y, const QImage& glyph, qreal devicePixelRatio) {
    if (glyph.isNull()) return;
    painter.drawPixmap(x + 1, y + 1, GlyphPixmap(Silhouette(glyph, Qt::white), devicePixelRatio));
    painter.drawPixmap(x, y, GlyphPixmap(Silhouette(glyph, QColor(0x80, 0x80, 0x80)), devicePixelRatio));
}

void DrawGlyph(QPainter& painter, int x, int y, const QImage& glyph, bool enabled, qreal devicePixelRatio) {
    if (glyph.isNull()) return;
    if (enabled)
        painter.drawPixmap(x, y, GlyphPixmap(glyph, devicePixelRatio));
    else
        DrawEmbossedGlyph(painter, x, y, glyph, devicePixelRatio);
}

void DrawBarText(QPainter& painter, int x, int y, const QString& text, bool enabled) {
    painter.setFont(BarFont());
    const int baseline = y + QFontMetrics(BarFont()).ascent();
    if (!enabled) {
        painter.setPen(Qt::white);
        painter.drawText(x + 1, baseline + 1, text);
        painter.setPen(QColor(0x80, 0x80, 0x80));
    } else {
        painter.setPen(Qt::black);
    }
    painter.drawText(x, baseline, text);
}

void DrawDropTriangle(QPainter& painter, const QRect& box, const QColor& color) {
    const int cx = box.center().x();
    const int cy = box.center().y();
    QPolygon triangle;
    triangle << QPoint(cx - 3, cy - 1) << QPoint(cx + 3, cy - 1) << QPoint(cx, cy + 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawPolygon(triangle);
    painter.restore();
}

void DrawEdge(QPainter& painter, const QRect& rect, bool raised) {
    const QColor light = Qt::white;
    const QColor dark(0x80, 0x80, 0x80);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(raised ? light : dark);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(raised ? dark : light);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

QColor ScreenColor(std::int32_t value) {
    if (value == PaletteColor::LayerDefault) return QColor(0xFF, 0, 0);
    if (value == PaletteColor::MoreColors) return QColor(0, 0, 0x80);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void DrawSwatch(QPainter& painter, const QRect& rect, std::int32_t value) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.setBrush(ScreenColor(value));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (value == PaletteColor::LayerDefault || value == PaletteColor::MoreColors) {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(std::max(6, std::min(rect.height() - 2, 10)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter,
                         value == PaletteColor::LayerDefault ? QStringLiteral("L") : QStringLiteral("M"));
    }
    painter.restore();
}

} // namespace BarLook
