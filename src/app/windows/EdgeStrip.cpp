#include "app/windows/EdgeStrip.h"

#include <QPainter>

void TEdgeStrip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    painter.setPen(FRaised ? light : dark);
    painter.drawLine(width() - 2, 0, width() - 2, height());
    painter.setPen(FRaised ? dark : light);
    painter.drawLine(width() - 1, 0, width() - 1, height());
}
