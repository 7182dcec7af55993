// The two glyph strips: "COMMANDS" (ten columns by fifteen rows of 16 × 16
// cells) and "OPTIONS" (four columns by ten rows of 32 × 16 cells). Each
// cell is drawn once, when a strip is first used, and shows its command.
#include "gui/CadInterface.h"
#include "gui/GlyphStrips.h"
#include "gui/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

constexpr int kCommandStripWidth = 160;
constexpr int kCommandStripHeight = 240;
constexpr int kOptionStripWidth = 128;
constexpr int kOptionStripHeight = 160;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kBlue(0x20, 0x50, 0xC0);
const QColor kRed(0xC0, 0x20, 0x20);
const QColor kGreen(0x20, 0x90, 0x30);

using TCellPainter = std::function<void(QPainter&)>;

QPen Ink(double width = 1.0, const QColor& color = kInk) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Tool(QPainter& p, const char* className) {
    p.save();
    p.scale(16.0 / 24.0, 16.0 / 24.0);
    PaintToolPicture(p, QString::fromLatin1(className));
    p.restore();
}

void Letters(QPainter& p, const QString& text, int pixels, bool bold = true, const QColor& color = kInk,
             const QRectF& box = QRectF(0, 0, 16, 16)) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

void Page(QPainter& p, const QRectF& r = QRectF(3.5, 1.5, 9, 13)) {
    p.setPen(Ink());
    p.setBrush(Qt::white);
    QPolygonF sheet({r.topLeft(), QPointF(r.right() - 3, r.top()), QPointF(r.right(), r.top() + 3),
                     r.bottomRight(), r.bottomLeft()});
    p.drawPolygon(sheet);
    p.setBrush(Qt::NoBrush);
}

void ArrowTo(QPainter& p, QPointF from, QPointF to, const QColor& color = kInk) {
    p.setPen(Ink(1.2, color));
    p.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    for (double side : {2.5, -2.5})
        p.drawLine(to, QPointF(to.x() + 4 * std::cos(angle + side), to.y() + 4 * std::sin(angle + side)));
}

void Bar(QPainter& p, const QRectF& r, const QColor& color) {
    p.setPen(Ink());
    p.setBrush(color);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

// A small picture with a colour swatch along its bottom edge.
void Swatch(QPainter& p, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRect(QRectF(1, 12, 14, 3));
    p.setBrush(Qt::NoBrush);
}

void Magnifier(QPainter& p, const QString& sign) {
    p.setPen(Ink(1.4));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(Ink(1.2));
    if (sign.contains(QLatin1Char('-')) || sign.contains(QLatin1Char('+'))) p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
    if (sign.contains(QLatin1Char('+'))) p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}

void ArcPiece(QPainter& p, int style) {
    p.setPen(Ink(1.2));
    QPainterPath path;
    const QRectF box(2, 3, 12, 12);
    path.arcMoveTo(box, 20);
    path.arcTo(box, 20, 200);
    if (style == 1) {
        path.lineTo(box.center());
        path.closeSubpath();
    } else if (style == 2) {
        path.closeSubpath();
    }
    p.drawPath(path);
}

// Alignment: three bars and the line they meet at.
void Align(QPainter& p, bool horizontalLine, double at, int side) {
    p.setPen(Ink(1, kRed));
    if (horizontalLine)
        p.drawLine(QPointF(1, at), QPointF(15, at));
    else
        p.drawLine(QPointF(at, 1), QPointF(at, 15));
    const double lengths[2] = {8, 5};
    for (int k = 0; k < 2; ++k) {
        const double l = lengths[k];
        if (horizontalLine) {
            const double x = 2.5 + k * 6;
            const double top = side < 0 ? at : side > 0 ? at - l : at - l / 2;
            Bar(p, QRectF(x, top, 4, l), QColor(0xA0, 0xC0, 0xF0));
        } else {
            const double y = 2.5 + k * 6;
            const double left = side < 0 ? at : side > 0 ? at - l : at - l / 2;
            Bar(p, QRectF(left, y, l, 4), QColor(0xA0, 0xC0, 0xF0));
        }
    }
}

void Distribute(QPainter& p, bool alongX) {
    for (int k = 0; k < 3; ++k) {
        const double c = 3 + k * 5;
        if (alongX)
            Bar(p, QRectF(c - 1.5, 4 + (k % 2) * 3, 3, 6), QColor(0xA0, 0xC0, 0xF0));
        else
            Bar(p, QRectF(4 + (k % 2) * 3, c - 1.5, 6, 3), QColor(0xA0, 0xC0, 0xF0));
    }
    p.setPen(QPen(kRed, 1, Qt::DotLine));
    for (int k = 0; k < 3; ++k) {
        const double c = 3 + k * 5;
        if (alongX)
            p.drawLine(QPointF(c, 1), QPointF(c, 15));
        else
            p.drawLine(QPointF(1, c), QPointF(15, c));
    }
}

// Two overlapping squares; `front` is drawn last.
void Stack(QPainter& p, bool upper, bool oneStep) {
    const QRectF a(2, 2, 8, 8);
    const QRectF b(6, 6, 8, 8);
    Bar(p, upper ? a : b, QColor(0xD0, 0xD0, 0xD0));
    Bar(p, upper ? b : a, QColor(0x80, 0xB0, 0xF0));
    if (oneStep) ArrowTo(p, QPointF(13, upper ? 5 : 1), QPointF(13, upper ? 1 : 5), kRed);
}

void Grid(QPainter& p, int kind) {
    p.setPen(Ink(1, QColor(0x60, 0x60, 0x60)));
    for (int k = 0; k < 4; ++k) {
        const double c = 2.5 + k * 3.7;
        if (kind == 0) {
            p.drawLine(QPointF(c, 1), QPointF(c, 15));
            p.drawLine(QPointF(1, c), QPointF(15, c));
        } else {
            for (int m = 0; m < 4; ++m) {
                const double d = 2.5 + m * 3.7;
                if (kind == 1)
                    p.drawPoint(QPointF(c, d));
                else {
                    p.drawLine(QPointF(c - 1, d), QPointF(c + 1, d));
                    p.drawLine(QPointF(c, d - 1), QPointF(c, d + 1));
                }
            }
        }
    }
}

void Angle(QPainter& p, double degrees) {
    p.setPen(Ink(1.2));
    p.drawLine(QPointF(2, 14), QPointF(15, 14));
    if (degrees > 0) {
        const double a = degrees * std::numbers::pi / 180;
        p.setPen(Ink(1.2, kBlue));
        p.drawLine(QPointF(2, 14), QPointF(2 + 13 * std::cos(a), 14 - 13 * std::sin(a)));
        p.setPen(Ink(0.8, kRed));
        p.drawArc(QRectF(-3, 9, 10, 10), 0, static_cast<int>(degrees * 16));
    } else {
        p.setPen(Ink(1.2, kRed));
        p.drawLine(QPointF(5, 4), QPointF(11, 10));
        p.drawLine(QPointF(11, 4), QPointF(5, 10));
    }
}

void PageFormat(QPainter& p, const QString& name) {
    Page(p, QRectF(2.5, 0.5, 11, 15));
    Letters(p, name, name.size() > 2 ? 5 : 6, true, kBlue, QRectF(2.5, 3, 11, 12));
}

void Snap(QPainter& p, const std::function<void(QPainter&)>& target) {
    target(p);
    // The magnet.
    p.setPen(Ink(2, kRed));
    QPainterPath u;
    u.moveTo(9, 6);
    u.lineTo(9, 10);
    u.arcTo(QRectF(9, 7.5, 5, 5), 180, 180);
    u.lineTo(14, 6);
    p.drawPath(u);
}

void Bucket(QPainter& p) {
    p.setPen(Ink());
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{3, 6}, {8, 2}, {13, 7}, {8, 11}}));
    p.setBrush(Qt::NoBrush);
}

// The pictures, by column and row.
std::map<std::pair<int, int>, TCellPainter> CommandCells() {
    std::map<std::pair<int, int>, TCellPainter> cells;
    auto add = [&cells](int col, int row, TCellPainter paint) { cells[{col, row}] = std::move(paint); };
    // Files.
    add(1, 1, [](QPainter& p) { Page(p); });
    add(2, 1, [](QPainter& p) {
        p.setPen(Ink());
        p.setBrush(QColor(0xF0, 0xD0, 0x60));
        p.drawPolygon(QPolygonF({{1, 4}, {6, 4}, {7, 5.5}, {14, 5.5}, {14, 14}, {1, 14}}));
        p.setBrush(QColor(0xF8, 0xE0, 0x80));
        p.drawPolygon(QPolygonF({{3, 8}, {15.5, 8}, {14, 14}, {1, 14}}));
    });
    add(3, 1, [](QPainter& p) {
        Bar(p, QRectF(1.5, 1.5, 13, 13), QColor(0x40, 0x60, 0xB0));
        Bar(p, QRectF(4, 1.5, 8, 5), Qt::white);
        Bar(p, QRectF(4, 9.5, 8, 5), QColor(0xD0, 0xD0, 0xD0));
    });
    auto printer = [](QPainter& p) {
        Bar(p, QRectF(4.5, 1.5, 7, 5), Qt::white);
        Bar(p, QRectF(1.5, 6.5, 13, 6), QColor(0xC0, 0xC0, 0xC0));
        Bar(p, QRectF(4.5, 10.5, 7, 4), Qt::white);
    };
    add(4, 1, printer);
    add(5, 1, [printer](QPainter& p) {
        printer(p);
        p.setPen(Ink(1.2, kRed));
        p.drawEllipse(QPointF(12, 4), 2.5, 2.5);
    });
    add(6, 1, [](QPainter& p) {
        Page(p, QRectF(1.5, 1.5, 9, 12));
        p.setPen(Ink(1.3, kBlue));
        p.drawEllipse(QPointF(9, 9), 3.2, 3.2);
        p.drawLine(QPointF(11.3, 11.3), QPointF(14.5, 14.5));
    });
    // The drawing tools.
    add(8, 1, [](QPainter& p) { Tool(p, ""); });
    add(9, 1, [](QPainter& p) { Tool(p, "TLine"); });
    add(10, 1, [](QPainter& p) { Tool(p, "TRectangle"); });
    add(1, 2, [](QPainter& p) { Tool(p, "TEllipse"); });
    add(2, 2, [](QPainter& p) { Tool(p, "TCircle"); });
    add(3, 2, [](QPainter& p) { Tool(p, "TArc"); });
    add(4, 2, [](QPainter& p) { Tool(p, "TPolyline"); });
    add(5, 2, [](QPainter& p) { Tool(p, "TVertex"); });
    add(6, 2, [](QPainter& p) { Tool(p, "TText"); });
    add(7, 2, [](QPainter& p) { Tool(p, "TRichText"); });
    add(8, 2, [](QPainter& p) { Tool(p, "TOleObject"); });
    // Undo, redo.
    auto turn = [](QPainter& p, bool back) {
        p.save();
        if (!back) {
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        p.setPen(Ink(1.4, kBlue));
        QPainterPath path;
        path.moveTo(4, 6);
        path.cubicTo(8, 1, 16, 4, 12, 13);
        p.drawPath(path);
        p.drawLine(QPointF(4, 6), QPointF(4, 2));
        p.drawLine(QPointF(4, 6), QPointF(8, 6.5));
        p.restore();
    };
    add(9, 2, [turn](QPainter& p) { turn(p, true); });
    add(10, 2, [turn](QPainter& p) { turn(p, false); });
    // Clipboard and deleting.
    add(1, 3, [](QPainter& p) {
        p.setPen(Ink(1.2));
        p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        p.drawLine(QPointF(6, 10), QPointF(11, 2));
        p.drawLine(QPointF(10, 10), QPointF(5, 2));
    });
    add(2, 3, [](QPainter& p) {
        Page(p, QRectF(1.5, 1.5, 8, 10));
        Page(p, QRectF(6.5, 4.5, 8, 10));
    });
    add(3, 3, [](QPainter& p) {
        Bar(p, QRectF(2.5, 2.5, 10, 12), QColor(0xC0, 0x90, 0x50));
        Bar(p, QRectF(5.5, 1.5, 4, 2.5), QColor(0xA0, 0xA0, 0xA0));
        Page(p, QRectF(6.5, 6.5, 8, 9));
    });
    add(4, 3, [](QPainter& p) {
        p.setPen(Ink(2.2, kRed));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
    });
    // Groups and order.
    add(5, 3, [](QPainter& p) {
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        Bar(p, QRectF(2.5, 2.5, 6, 6), QColor(0x80, 0xB0, 0xF0));
        p.setPen(Ink());
        p.drawEllipse(QPointF(10.5, 10.5), 3.5, 3.5);
    });
    add(6, 3, [](QPainter& p) {
        Bar(p, QRectF(1.5, 1.5, 6, 6), QColor(0x80, 0xB0, 0xF0));
        p.setPen(Ink());
        p.drawEllipse(QPointF(11.5, 11.5), 3.5, 3.5);
        p.setPen(Ink(1, kRed));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
    });
    add(7, 3, [](QPainter& p) { Stack(p, true, false); });
    add(8, 3, [](QPainter& p) { Stack(p, false, false); });
    add(9, 3, [](QPainter& p) { Stack(p, true, true); });
    add(10, 3, [](QPainter& p) { Stack(p, false, true); });
    // Arcs, mirrors, colours, font styles.
    add(1, 4, [](QPainter& p) {
        ArcPiece(p, 1);
        ArrowTo(p, QPointF(13, 13), QPointF(15, 8), kRed);
    });
    add(2, 4, [](QPainter& p) { ArcPiece(p, 0); });
    add(3, 4, [](QPainter& p) { ArcPiece(p, 1); });
    add(4, 4, [](QPainter& p) { ArcPiece(p, 2); });
    auto mirror = [](QPainter& p, bool horizontal) {
        p.save();
        if (!horizontal) {
            p.translate(16, 0);
            p.rotate(90);
        }
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.setPen(Ink());
        p.setBrush(QColor(0x80, 0xB0, 0xF0));
        p.drawPolygon(QPolygonF({{6, 3}, {6, 13}, {1, 13}}));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{10, 3}, {10, 13}, {15, 13}}));
        p.restore();
    };
    add(5, 4, [mirror](QPainter& p) { mirror(p, true); });
    add(6, 4, [mirror](QPainter& p) { mirror(p, false); });
    add(7, 4, [](QPainter& p) {
        p.setPen(Ink(1.2));
        p.drawLine(QPointF(3, 10), QPointF(12, 1));
        p.drawLine(QPointF(3, 10), QPointF(2, 11));
        Swatch(p, QColor(0, 0, 0xC0));
    });
    add(8, 4, [](QPainter& p) {
        Bucket(p);
        Swatch(p, QColor(0xE0, 0xC0, 0));
    });
    add(9, 4, [](QPainter& p) { Letters(p, QStringLiteral("B"), 13); });
    add(10, 4, [](QPainter& p) {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(13);
        font.setItalic(true);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("I"));
    });
    add(1, 5, [](QPainter& p) {
        Letters(p, QStringLiteral("U"), 12, true, kInk, QRectF(0, 0, 16, 14));
        p.setPen(Ink(1.2));
        p.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
    });
    add(2, 5, [](QPainter& p) {
        Letters(p, QStringLiteral("S"), 13);
        p.setPen(Ink(1.2, kRed));
        p.drawLine(QPointF(2, 8.5), QPointF(14, 8.5));
    });
    add(3, 5, [](QPainter& p) {
        Letters(p, QStringLiteral("A"), 12, true, kInk, QRectF(0, 0, 16, 12));
        Swatch(p, QColor(0xC0, 0, 0));
    });
    // The transform tools.
    add(5, 5, [](QPainter& p) { Tool(p, "TMove"); });
    add(6, 5, [](QPainter& p) { Tool(p, "TDuplicate"); });
    add(7, 5, [](QPainter& p) { Tool(p, "TRotate"); });
    add(8, 5, [](QPainter& p) { Tool(p, "TMirror"); });
    add(9, 5, [](QPainter& p) { Tool(p, "TArrayRect"); });
    add(10, 5, [](QPainter& p) { Tool(p, "TArrayPol"); });
    // Alignment.
    add(1, 6, [](QPainter& p) { Align(p, true, 2, -1); });
    add(2, 6, [](QPainter& p) { Align(p, true, 14, 1); });
    add(3, 6, [](QPainter& p) { Align(p, false, 8, 0); });
    add(4, 6, [](QPainter& p) { Distribute(p, true); });
    add(5, 6, [](QPainter& p) { Align(p, false, 2, -1); });
    add(6, 6, [](QPainter& p) { Align(p, false, 14, 1); });
    add(7, 6, [](QPainter& p) { Align(p, true, 8, 0); });
    add(8, 6, [](QPainter& p) { Distribute(p, false); });
    add(9, 6, [](QPainter& p) { Tool(p, "TMathGraph"); });
    add(10, 6, [](QPainter& p) { Tool(p, "TBmpObject"); });
    // Blocks, layers, managers, zoom.
    auto block = [](QPainter& p) {
        p.setPen(Ink());
        p.setBrush(QColor(0xF0, 0xE0, 0xA0));
        p.drawPolygon(QPolygonF({{2, 5}, {8, 2}, {14, 5}, {8, 8}}));
        p.setBrush(QColor(0xD0, 0xB0, 0x60));
        p.drawPolygon(QPolygonF({{2, 5}, {8, 8}, {8, 14}, {2, 11}}));
        p.setBrush(QColor(0xB0, 0x90, 0x40));
        p.drawPolygon(QPolygonF({{8, 8}, {14, 5}, {14, 11}, {8, 14}}));
        p.setBrush(Qt::NoBrush);
    };
    add(1, 7, block);
    add(4, 7, [](QPainter& p) {
        for (int k = 2; k >= 0; --k) {
            p.setPen(Ink());
            p.setBrush(k == 0 ? QColor(0x80, 0xB0, 0xF0) : QColor(0xE0, 0xE0, 0xE0));
            p.drawPolygon(QPolygonF({QPointF(1, 6 + k * 3.5), QPointF(8, 3 + k * 3.5), QPointF(15, 6 + k * 3.5),
                                     QPointF(8, 9 + k * 3.5)}));
        }
    });
    add(6, 7, [block](QPainter& p) {
        block(p);
        p.setPen(Ink(1, kBlue));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
    });
    add(7, 7, [](QPainter& p) {
        Page(p, QRectF(2.5, 1.5, 11, 13));
        p.setPen(Ink(1, kBlue));
        for (int y : {5, 8, 11}) p.drawLine(QPointF(4.5, y), QPointF(y == 8 ? 8 : 11, y));
    });
    add(8, 7, [](QPainter& p) { Letters(p, QStringLiteral("1:1"), 7); });
    add(9, 7, [](QPainter& p) {
        p.setPen(Ink());
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        ArrowTo(p, QPointF(8, 8), QPointF(3, 3), kBlue);
        ArrowTo(p, QPointF(8, 8), QPointF(13, 13), kBlue);
    });
    add(10, 7, [](QPainter& p) { Magnifier(p, QStringLiteral("+")); });
    add(1, 8, [](QPainter& p) { Magnifier(p, QStringLiteral("-")); });
    add(2, 8, [](QPainter& p) {
        p.setPen(QPen(kRed, 1, Qt::DotLine));
        p.drawRect(QRectF(0.5, 0.5, 10, 10));
        Magnifier(p, QString());
    });
    // Pictures and polylines.
    add(3, 8, [](QPainter& p) {
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Ink(1, kBlue));
        p.drawPolyline(QPolygonF({{2, 12}, {6, 7}, {9, 10}, {11, 8}, {14, 12}}));
    });
    add(4, 8, [](QPainter& p) {
        Tool(p, "TBmpObject");
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawRect(QRectF(4.5, 4.5, 7, 7));
    });
    add(5, 8, [](QPainter& p) {
        p.setPen(Ink(1.2));
        p.drawLine(QPointF(1, 12), QPointF(7, 6));
        p.drawLine(QPointF(9, 6), QPointF(15, 12));
        p.setPen(Ink(1, kRed));
        p.drawEllipse(QPointF(8, 6), 1.5, 1.5);
    });
    add(6, 8, [](QPainter& p) {
        p.setPen(Ink(1.4, kBlue));
        p.drawPolyline(QPolygonF({{1, 13}, {5, 4}, {10, 11}, {15, 3}}));
        p.setPen(Ink(1, kRed));
        for (const QPointF& node : {QPointF(5, 4), QPointF(10, 11)}) p.drawEllipse(node, 1.5, 1.5);
    });
    add(7, 8, [](QPainter& p) {
        p.setPen(Ink(1.2));
        p.drawPolyline(QPolygonF({{1, 13}, {5, 4}, {10, 11}, {15, 3}}));
    });
    add(8, 8, [](QPainter& p) {
        p.setPen(Ink(1.2));
        QPainterPath path;
        path.moveTo(1, 13);
        path.cubicTo(3, 1, 8, 1, 9, 8);
        path.cubicTo(10, 14, 14, 12, 15, 3);
        p.drawPath(path);
    });
    add(9, 8, [](QPainter& p) {
        p.setPen(Ink(1.2));
        p.drawPolygon(QPolygonF({{2, 13}, {5, 3}, {12, 5}, {14, 12}}));
    });
    add(10, 8, [](QPainter& p) {
        // A gear: a run-time command (macro, plug-in).
        p.setPen(Ink(1, kInk));
        p.setBrush(QColor(0xB0, 0xB0, 0xB0));
        QPolygonF gear;
        for (int k = 0; k < 16; ++k) {
            const double a = k * std::numbers::pi / 8;
            const double r = k % 2 ? 5 : 7;
            gear << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
        }
        p.drawPolygon(gear);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        p.setBrush(Qt::NoBrush);
    });
    // Dimensions, rulers, grid, guides, snapping.
    add(1, 9, [](QPainter& p) { Tool(p, "TVDimline"); });
    add(2, 9, [](QPainter& p) { Tool(p, "THDimline"); });
    add(3, 9, [](QPainter& p) { Tool(p, "TADimline"); });
    add(4, 9, [](QPainter& p) {
        Bar(p, QRectF(0.5, 0.5, 15, 4), QColor(0xF0, 0xF0, 0xC0));
        Bar(p, QRectF(0.5, 0.5, 4, 15), QColor(0xF0, 0xF0, 0xC0));
        p.setPen(Ink());
        for (int k = 6; k < 16; k += 3) {
            p.drawLine(QPointF(k, 0.5), QPointF(k, 2.5));
            p.drawLine(QPointF(0.5, k), QPointF(2.5, k));
        }
    });
    add(5, 9, [](QPainter& p) { Grid(p, 0); });
    auto guides = [](QPainter& p) {
        p.setPen(QPen(kBlue, 1, Qt::DashLine));
        p.drawLine(QPointF(5, 0), QPointF(5, 16));
        p.drawLine(QPointF(0, 10), QPointF(16, 10));
    };
    add(6, 9, guides);
    add(7, 9, [](QPainter& p) { Snap(p, [](QPainter& q) { Grid(q, 1); }); });
    add(8, 9, [guides](QPainter& p) { Snap(p, guides); });
    add(9, 9, [](QPainter& p) {
        Snap(p, [](QPainter& q) {
            q.setPen(Ink());
            q.drawRect(QRectF(1.5, 8.5, 6, 6));
            q.setPen(Ink(1, kRed));
            q.drawEllipse(QPointF(7.5, 8.5), 1.5, 1.5);
        });
    });
    add(10, 9, [](QPainter& p) { Angle(p, 90); });
    add(1, 10, [](QPainter& p) { Angle(p, 45); });
    add(2, 10, [](QPainter& p) { Angle(p, 30); });
    add(3, 10, [](QPainter& p) { Angle(p, 60); });
    add(4, 10, [](QPainter& p) { Angle(p, 0); });
    add(6, 10, [](QPainter& p) { Letters(p, QStringLiteral("mm"), 8); });
    add(7, 10, [](QPainter& p) { Letters(p, QStringLiteral("in"), 9); });
    add(8, 10, [block](QPainter& p) {
        block(p);
        p.setPen(Ink(1.6, kGreen));
        p.drawLine(QPointF(12, 10), QPointF(12, 16));
        p.drawLine(QPointF(9, 13), QPointF(15, 13));
    });
    add(9, 10, [](QPainter& p) {
        Page(p, QRectF(3.5, 1.5, 9, 11));
        Swatch(p, QColor(0xF0, 0xF0, 0xA0));
    });
    add(10, 10, [](QPainter& p) {
        Bar(p, QRectF(0.5, 0.5, 15, 11), QColor(0xA0, 0xA0, 0xA0));
        Page(p, QRectF(4.5, 2.5, 7, 7));
        Swatch(p, QColor(0x60, 0x80, 0xC0));
    });
    // Page orientation and layouts.
    add(1, 11, [](QPainter& p) { Page(p, QRectF(3.5, 0.5, 9, 15)); });
    add(2, 11, [](QPainter& p) { Page(p, QRectF(0.5, 3.5, 15, 9)); });
    const char* formats[] = {"A6", "A5", "A4", "A0", "A1", "A2", "A3", "B4"};
    for (int col = 3; col <= 10; ++col) {
        const QString name = QString::fromLatin1(formats[col - 3]);
        add(col, 11, [name](QPainter& p) { PageFormat(p, name); });
    }
    add(1, 12, [](QPainter& p) { PageFormat(p, QStringLiteral("B5")); });
    add(2, 12, [](QPainter& p) { PageFormat(p, QStringLiteral("Tab")); });
    add(3, 12, [](QPainter& p) { PageFormat(p, QStringLiteral("Let")); });
    add(4, 12, [](QPainter& p) { PageFormat(p, QStringLiteral("?")); });
    add(5, 12, [](QPainter& p) { Letters(p, QStringLiteral("Aa"), 9); });
    add(6, 12, [](QPainter& p) {
        // A plug: the plug-in manager.
        Bar(p, QRectF(3.5, 6.5, 9, 6), QColor(0xC0, 0xC0, 0xC0));
        p.setPen(Ink(1.4));
        p.drawLine(QPointF(6, 2), QPointF(6, 6.5));
        p.drawLine(QPointF(10, 2), QPointF(10, 6.5));
        p.drawLine(QPointF(8, 12.5), QPointF(8, 15.5));
    });
    add(7, 12, [](QPainter& p) {
        p.setPen(Ink(1, kRed));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.drawEllipse(QPointF(8, 8), 3, 3);
    });
    add(8, 12, [](QPainter& p) { Tool(p, "TFreehand"); });
    add(9, 12, [](QPainter& p) { Grid(p, 0); });
    add(10, 12, [](QPainter& p) { Grid(p, 1); });
    add(1, 13, [](QPainter& p) {
        // Rulers counting from the world origin.
        Letters(p, QStringLiteral("W"), 9, true, kBlue);
        p.setPen(Ink());
        p.drawLine(QPointF(0.5, 0.5), QPointF(15.5, 0.5));
    });
    add(2, 13, [](QPainter& p) {
        Page(p, QRectF(3.5, 2.5, 9, 12));
        p.setPen(Ink());
        p.drawLine(QPointF(0.5, 0.5), QPointF(15.5, 0.5));
    });
    add(3, 13, [](QPainter& p) { Grid(p, 2); });
    add(4, 13, [](QPainter& p) { Tool(p, "TCDimline"); });
    add(5, 13, [](QPainter& p) { Tool(p, "TArcDimline"); });
    add(6, 13, [](QPainter& p) { Tool(p, "TElpArc"); });
    add(7, 13, [](QPainter& p) {
        // An outline around a shape: the border command.
        p.setPen(QPen(kBlue, 1, Qt::DashLine));
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 3, 3);
        p.setPen(Ink(1.2));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
    });
    add(8, 13, [](QPainter& p) { Tool(p, "TKnife"); });
    add(9, 13, [](QPainter& p) {
        // Two crossing lines broken where they meet.
        p.setPen(Ink(1.2));
        p.drawLine(QPointF(1, 1), QPointF(6.5, 6.5));
        p.drawLine(QPointF(9.5, 9.5), QPointF(15, 15));
        p.drawLine(QPointF(15, 1), QPointF(9.5, 6.5));
        p.drawLine(QPointF(6.5, 9.5), QPointF(1, 15));
        p.setPen(Ink(1, kRed));
        p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
    });
    add(10, 13, [](QPainter& p) {
        p.setPen(Ink(1.2));
        QPainterPath path;
        path.moveTo(2, 13);
        path.cubicTo(4, 2, 12, 2, 14, 13);
        p.drawPath(path);
        p.setPen(QPen(kRed, 0.8, Qt::DotLine));
        p.drawLine(QPointF(2, 13), QPointF(4, 2));
        p.drawLine(QPointF(14, 13), QPointF(12, 2));
    });
    return cells;
}

// The strips are drawn in logical pixels; `scale` 2 draws them for screens
// with two device pixels per pixel.
QImage MakeCommandStrip(int scale) {
    QImage strip(kCommandStripWidth * scale, kCommandStripHeight * scale, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [cell, paint] : CommandCells()) {
        painter.save();
        painter.translate((cell.first - 1) * 16, (cell.second - 1) * 16);
        painter.setClipRect(QRect(0, 0, 16, 16));
        paint(painter);
        painter.restore();
    }
    return strip;
}

void ArrowHead(QPainter& p, QPointF tip, double direction, bool solid) {
    const double a = direction;
    QPolygonF head({tip, QPointF(tip.x() - 8 * std::cos(a) - 3 * std::sin(a), tip.y() + 3 * std::cos(a)),
                    QPointF(tip.x() - 8 * std::cos(a) + 3 * std::sin(a), tip.y() - 3 * std::cos(a))});
    p.setBrush(solid ? QBrush(kInk) : QBrush(Qt::white));
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

QImage MakeOptionStrip(int scale) {
    QImage strip(kOptionStripWidth * scale, kOptionStripHeight * scale, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.scale(scale, scale);
    auto cell = [&p](int col, int row) {
        p.restore();
        p.save();
        p.translate((col - 1) * 32, (row - 1) * 16);
        p.setClipRect(QRect(0, 0, 32, 16));
    };
    p.save();
    // Column 1: pen styles, the last one a dotted frame for "no pen".
    const Qt::PenStyle penStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                      Qt::DashDotDotLine};
    for (int row = 1; row <= 5; ++row) {
        cell(1, row);
        p.setPen(QPen(kInk, 1, penStyles[row - 1], Qt::FlatCap));
        p.drawLine(QPointF(2, 8), QPointF(30, 8));
    }
    cell(1, 6);
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
    p.drawRect(QRectF(2.5, 4.5, 27, 7));
    // Column 2: line ends in the order of the row styles.
    for (int row = 1; row <= 7; ++row) {
        cell(2, row);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Ink());
        p.drawLine(QPointF(3, 8), QPointF(29, 8));
        if (row == 1) continue;
        const bool solid = row <= 4;
        const int end = (row - 2) % 3; // 0 right, 1 left, 2 both
        if (end != 1) ArrowHead(p, QPointF(29, 8), 0, solid);
        if (end != 0) ArrowHead(p, QPointF(3, 8), std::numbers::pi, solid);
    }
    // Column 3: brush styles.
    const Qt::BrushStyle brushes[] = {Qt::SolidPattern, Qt::NoBrush,   Qt::HorPattern,   Qt::VerPattern,
                                      Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    for (int row = 1; row <= 8; ++row) {
        cell(3, row);
        p.setPen(Ink());
        p.setBrush(QBrush(QColor(0x40, 0x40, 0x40), brushes[row - 1]));
        p.drawRect(QRectF(2.5, 2.5, 27, 11));
        p.setBrush(Qt::NoBrush);
    }
    // Column 4: pen widths of one to eight pixels.
    for (int row = 1; row <= 8; ++row) {
        cell(4, row);
        p.setPen(QPen(kInk, row, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(3, 8), QPointF(29, 8));
    }
    p.restore();
    return strip;
}

const QImage& CommandStrip() {
    static const QImage strip = MakeCommandStrip(1);
    return strip;
}

const QImage& OptionStrip() {
    static const QImage strip = MakeOptionStrip(1);
    return strip;
}

} // namespace

QImage GlyphStripAtTwice(TGlyphStrip which) {
    QImage strip = which == TGlyphStrip::Commands ? MakeCommandStrip(2) : MakeOptionStrip(2);
    strip.setDevicePixelRatio(2);
    return strip;
}

QImage TCadInterface::CommandGlyph(int col, int row) {
    if (col < 1 || row < 1 || col > kCommandStripWidth / 16 || row > kCommandStripHeight / 16) return {};
    return CommandStrip().copy((col - 1) * 16, (row - 1) * 16, 16, 16);
}

QImage TCadInterface::OptionGlyph(int col, int row) {
    if (col < 1 || row < 1 || col > kOptionStripWidth / 32 || row > kOptionStripHeight / 16) return {};
    return OptionStrip().copy((col - 1) * 32, (row - 1) * 16, 32, 16);
}
