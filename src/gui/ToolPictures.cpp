// The tool pictures: thin dark lines in a 24 × 24 box.
#include "gui/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

void Arrow(QPainterPath& path, QPointF from, QPointF to) {
    path.moveTo(from);
    path.lineTo(to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    for (double side : {2.6, -2.6}) {
        path.moveTo(to);
        path.lineTo(to.x() + 5 * std::cos(angle + side), to.y() + 5 * std::sin(angle + side));
    }
}

} // namespace

void PaintToolPicture(QPainter& painter, const QString& className) {
    constexpr int kIconSize = 24;
    painter.save();
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    const QString name = className.toLower();
    if (name.isEmpty()) {
        // The arrow of the selection tool.
        QPolygonF arrow({{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15, 20}, {12, 14}, {18, 14}});
        painter.setBrush(Qt::white);
        painter.drawPolygon(arrow);
        painter.restore();
        return;
    }
    if (name == QLatin1String("tline")) {
        path.moveTo(4, 20);
        path.lineTo(20, 4);
    } else if (name == QLatin1String("trectangle")) {
        path.addRect(4, 6, 16, 12);
    } else if (name == QLatin1String("tbmpobject")) {
        // A framed landscape: a hill and the sun.
        path.addRect(3, 5, 18, 14);
        path.moveTo(3, 17);
        path.lineTo(9, 11);
        path.lineTo(14, 16);
        path.lineTo(17, 13);
        path.lineTo(21, 17);
        path.addEllipse(QPointF(16, 9), 1.8, 1.8);
    } else if (name == QLatin1String("tellipse")) {
        path.addEllipse(QPointF(12, 12), 9, 6);
    } else if (name == QLatin1String("tcircle")) {
        path.addEllipse(QPointF(12, 12), 8, 8);
    } else if (name == QLatin1String("tarc")) {
        path.arcMoveTo(4, 4, 16, 16, 0);
        path.arcTo(4, 4, 16, 16, 0, 200);
    } else if (name == QLatin1String("telparc")) {
        path.arcMoveTo(2, 6, 20, 12, 0);
        path.arcTo(2, 6, 20, 12, 0, 200);
    } else if (name == QLatin1String("tpolyline")) {
        path.moveTo(3, 19);
        path.lineTo(8, 6);
        path.lineTo(15, 16);
        path.lineTo(21, 5);
    } else if (name == QLatin1String("tfreehand")) {
        path.moveTo(3, 16);
        path.cubicTo(7, 2, 11, 22, 15, 10);
        path.cubicTo(17, 5, 20, 8, 21, 12);
    } else if (name == QLatin1String("tvertex")) {
        path.moveTo(8, 12);
        path.lineTo(16, 12);
        path.moveTo(12, 8);
        path.lineTo(12, 16);
    } else if (name == QLatin1String("ttext")) {
        QFont font = painter.font();
        font.setPixelSize(17);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, QStringLiteral("A"));
        painter.restore();
        return;
    } else if (name == QLatin1String("trichtext")) {
        // A box with lines of text.
        path.addRect(3, 4, 18, 16);
        for (const int y : {8, 12, 16}) {
            path.moveTo(6, y);
            path.lineTo(y == 16 ? 13 : 18, y);
        }
    } else if (name == QLatin1String("toleobject")) {
        // The placeholder of an embedded object: a crossed box.
        path.addRect(3, 5, 18, 14);
        path.moveTo(3, 5);
        path.lineTo(21, 19);
        path.moveTo(21, 5);
        path.lineTo(3, 19);
    } else if (name == QLatin1String("tknife")) {
        path.moveTo(4, 20);
        path.lineTo(15, 9);
        path.lineTo(20, 4);
        path.lineTo(17, 12);
        path.closeSubpath();
    } else if (name == QLatin1String("thdimline")) {
        path.moveTo(4, 8);
        path.lineTo(4, 20);
        path.moveTo(20, 8);
        path.lineTo(20, 20);
        Arrow(path, {12, 15}, {4.5, 15});
        Arrow(path, {12, 15}, {19.5, 15});
    } else if (name == QLatin1String("tvdimline")) {
        path.moveTo(8, 4);
        path.lineTo(20, 4);
        path.moveTo(8, 20);
        path.lineTo(20, 20);
        Arrow(path, {15, 12}, {15, 4.5});
        Arrow(path, {15, 12}, {15, 19.5});
    } else if (name == QLatin1String("tadimline")) {
        path.moveTo(3, 13);
        path.lineTo(9, 19);
        path.moveTo(13, 3);
        path.lineTo(19, 9);
        Arrow(path, {10.5, 10.5}, {5, 16});
        Arrow(path, {10.5, 10.5}, {16, 5});
    } else if (name == QLatin1String("tcdimline")) {
        path.addEllipse(QPointF(12, 12), 8, 8);
        Arrow(path, {12, 12}, {6.5, 17.5});
        Arrow(path, {12, 12}, {17.5, 6.5});
    } else if (name == QLatin1String("tarcdimline")) {
        path.moveTo(4, 20);
        path.lineTo(20, 20);
        path.moveTo(4, 20);
        path.lineTo(15, 5);
        path.arcMoveTo(-8, 8, 24, 24, 0);
        path.arcTo(-8, 8, 24, 24, 0, 54);
    } else if (name == QLatin1String("tmathgraph")) {
        path.addRect(2, 4, 20, 16);
        path.moveTo(2, 12);
        for (int x = 2; x <= 22; ++x) path.lineTo(x, 12 - 5 * std::sin((x - 12) * std::numbers::pi / 5));
    } else if (name == QLatin1String("tmove")) {
        Arrow(path, {4, 20}, {19, 5});
    } else if (name == QLatin1String("tduplicate") || name == QLatin1String("tduplicateasbezier")) {
        path.addRect(3, 3, 11, 11);
        path.addRect(10, 10, 11, 11);
    } else if (name == QLatin1String("trotate")) {
        path.arcMoveTo(4, 4, 16, 16, 90);
        path.arcTo(4, 4, 16, 16, 90, 270);
        Arrow(path, {11.5, 4.2}, {12.5, 4});
    } else if (name == QLatin1String("tmirror")) {
        path.moveTo(12, 2);
        path.lineTo(12, 22);
        path.moveTo(9, 6);
        path.lineTo(3, 18);
        path.lineTo(9, 18);
        path.closeSubpath();
        path.moveTo(15, 6);
        path.lineTo(21, 18);
        path.lineTo(15, 18);
        path.closeSubpath();
    } else if (name == QLatin1String("tarrayrect")) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                path.addRect(3 + column * 7, 3 + row * 7, 4, 4);
    } else if (name == QLatin1String("tarraypol")) {
        for (int k = 0; k < 6; ++k) {
            const double a = k * std::numbers::pi / 3;
            path.addEllipse(QPointF(12 + 8 * std::cos(a), 12 + 8 * std::sin(a)), 2, 2);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (name == QLatin1String("tduplicateasbezier")) {
        painter.setPen(QPen(QColor(0xC0, 0, 0), 1.4));
        painter.drawEllipse(QPointF(15.5, 15.5), 2, 2);
    }
    painter.restore();
}

