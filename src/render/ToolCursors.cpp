/*
 * Maps cursor numbers to cursors. Negative numbers give standard Qt shapes, 30 to 33 give cursors
 * drawn here on 32-pixel transparent pixmaps, and anything else gives the arrow. The drawn cursors
 * are built once, on first use, in function-local statics and copied out after that. Each is
 * stroked black over a wider white pen so it stays visible on dark or light drawings.
 */
#include "render/ToolCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

// A cursor image drawn in black with a white outline, so that it shows on
// any background.
QPixmap NewImage() {
    QPixmap image(kSize, kSize);
    // Transparent fill, so only the stroked shape shows.
    image.fill(Qt::transparent);
    return image;
}

void StrokeOutlined(QPainter& painter, const QPainterPath& path, qreal width) {
    painter.setBrush(Qt::NoBrush);
    // The white pen is two pixels wider and drawn first, which leaves a one-pixel white rim on
    // each side of the black stroke.
    painter.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// A magnifying glass; the hot spot is the centre of the lens.
QCursor ZoomCursor() {
    QPixmap image = NewImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Lens of radius 8 around the hot spot; the handle starts at 17,17, just outside the lens, and
    // a plus sign sits inside it.
    path.addEllipse(QPointF(11, 11), 8, 8);
    path.moveTo(17, 17);
    path.lineTo(28, 28);
    path.moveTo(7, 11);
    path.lineTo(15, 11);
    path.moveTo(11, 7);
    path.lineTo(11, 15);
    StrokeOutlined(painter, path, 2);
    return QCursor(image, 11, 11);
}

// Four arrows pointing away from the centre: the whole drawing moves.
QCursor MoveAllCursor() {
    QPixmap image = NewImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QPointF c(16, 16);
    path.moveTo(c.x(), 3);
    path.lineTo(c.x(), 29);
    path.moveTo(3, c.y());
    path.lineTo(29, c.y());
    // Arrow heads.
    path.moveTo(12, 7);
    path.lineTo(16, 3);
    path.lineTo(20, 7);
    path.moveTo(12, 25);
    path.lineTo(16, 29);
    path.lineTo(20, 25);
    path.moveTo(7, 12);
    path.lineTo(3, 16);
    path.lineTo(7, 20);
    path.moveTo(25, 12);
    path.lineTo(29, 16);
    path.lineTo(25, 20);
    StrokeOutlined(painter, path, 1.5);
    return QCursor(image, 16, 16);
}

// A small cross with a square: picking a point.
QCursor PickCursor() {
    QPixmap image = NewImage();
    QPainter painter(&image);
    QPainterPath path;
    path.moveTo(16, 4);
    path.lineTo(16, 28);
    path.moveTo(4, 16);
    path.lineTo(28, 16);
    path.addRect(12, 12, 8, 8);
    StrokeOutlined(painter, path, 1);
    return QCursor(image, 16, 16);
}

// A cross-hair with a red X beside it: a click deletes the figure there.
QCursor DeleteCursor() {
    QPixmap image = NewImage();
    QPainter painter(&image);
    QPainterPath hair;
    hair.moveTo(10, 2);
    hair.lineTo(10, 18);
    hair.moveTo(2, 10);
    hair.lineTo(18, 10);
    StrokeOutlined(painter, hair, 1);
    // Antialiasing is turned on only after the cross-hair, so its one-pixel lines stay sharp while
    // the X is smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath mark;
    mark.moveTo(19, 19);
    mark.lineTo(29, 29);
    mark.moveTo(29, 19);
    mark.lineTo(19, 29);
    // Wide white stroke under the narrower red one, as an outline.
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(mark);
    painter.setPen(QPen(QColor(0xD0, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(mark);
    // The hot spot is the cross-hair centre, not the X.
    return QCursor(image, 10, 10);
}

} // namespace

QCursor CursorOfNumber(int number) {
    switch (number) {
    case CursorNumber::Cross:
        return QCursor(Qt::CrossCursor);
    case CursorNumber::HSplit:
        return QCursor(Qt::SplitHCursor);
    case CursorNumber::VSplit:
        return QCursor(Qt::SplitVCursor);
    case CursorNumber::Hand:
        return QCursor(Qt::OpenHandCursor);
    case CursorNumber::SizeAll:
        return QCursor(Qt::SizeAllCursor);
    case CursorNumber::Zoom: {
        // Built on first use and reused by every later call.
        static const QCursor cursor = ZoomCursor();
        return cursor;
    }
    case CursorNumber::MoveAll: {
        static const QCursor cursor = MoveAllCursor();
        return cursor;
    }
    case CursorNumber::Pick: {
        static const QCursor cursor = PickCursor();
        return cursor;
    }
    case CursorNumber::Delete: {
        static const QCursor cursor = DeleteCursor();
        return cursor;
    }
    default:
        // Also covers Default (0).
        return QCursor(Qt::ArrowCursor);
    }
}
