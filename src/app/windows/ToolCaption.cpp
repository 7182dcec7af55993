// The caption of the tool windows and its two buttons.

#include "app/windows/ToolCaption.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <qdrawutil.h>

namespace {

// A push-button frame over the whole rectangle, sunken while pressed.
void DrawButtonFrame(QPainter& painter, const QRect& rect, const QPalette& palette, bool pressed) {
    qDrawWinButton(&painter, rect, palette, pressed, &palette.brush(QPalette::Button));
}

// A triangle filled, or hollow: filled, then its inside (`inner`, two
// pixels in from every side) painted over in the button face colour.
void DrawTriangle(QPainter& painter, const QPolygon& outer, const QPolygon& inner, bool filled, const QColor& color,
                  const QColor& face) {
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawPolygon(outer);
    if (filled) return;
    painter.setPen(face);
    painter.setBrush(face);
    painter.drawPolygon(inner);
}

} // namespace

// --- TRollerButton ---

TRollerButton::TRollerButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RollerButton"));
    setFixedSize(TToolCaption::ButtonWidth, TToolCaption::ButtonHeight);
}

void TRollerButton::SetActive(bool value) {
    if (FActive == value) return;
    FActive = value;
    update();
}

void TRollerButton::SetRolled(bool value) {
    if (FRolled == value) return;
    FRolled = value;
    update();
}

void TRollerButton::PaintOn(QPainter& painter) const {
    const QRect frame(0, 0, width(), height());
    DrawButtonFrame(painter, frame, palette(), FPressed);
    // The up triangle in the upper half, the down one below it; the one the
    // next click moves the window in is filled.
    const int shift = FPressed ? 1 : 0;
    const int cx = width() / 2 - 1 + shift;
    const int mid = height() / 2 + shift;
    // Each triangle is 10 pixels wide and 5 high; its inside at two pixels
    // from the edges is the short row three pixels from the centre line.
    const QPolygon up({QPoint(cx - 5, mid - 1), QPoint(cx + 5, mid - 1), QPoint(cx, mid - 5)});
    const QPolygon upInner({QPoint(cx - 1, mid - 3), QPoint(cx + 1, mid - 3)});
    const QPolygon down({QPoint(cx - 5, mid + 1), QPoint(cx + 5, mid + 1), QPoint(cx, mid + 5)});
    const QPolygon downInner({QPoint(cx - 1, mid + 3), QPoint(cx + 1, mid + 3)});
    const bool upFilled = !FRolled;
    const QColor face = palette().color(QPalette::Button);
    const auto glyphs = [&](const QPoint& offset, const QColor& color) {
        DrawTriangle(painter, up.translated(offset), upInner.translated(offset), upFilled, color, face);
        DrawTriangle(painter, down.translated(offset), downInner.translated(offset), !upFilled, color, face);
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (FActive) {
        glyphs(QPoint(0, 0), Qt::black);
    } else {
        // Embossed: white one pixel down and right, the shadow colour on top.
        glyphs(QPoint(1, 1), Qt::white);
        glyphs(QPoint(0, 0), palette().color(QPalette::Dark));
    }
}

QImage TRollerButton::Picture() const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    QPainter painter(&image);
    PaintOn(painter);
    return image;
}

void TRollerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintOn(painter);
}

void TRollerButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The button keeps the mouse until the release (Qt grabs it for us).
    FTracking = true;
    FPressed = true;
    if (FActive) update();
}

void TRollerButton::mouseMoveEvent(QMouseEvent* event) {
    if (!FTracking) return;
    const bool on = rect().contains(event->position().toPoint());
    if (on == FPressed) return;
    FPressed = on;
    if (FActive) update();
}

void TRollerButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool wasTracking = FTracking;
    FPressed = false;
    FTracking = false;
    if (!wasTracking) return;
    if (rect().contains(event->position().toPoint())) {
        update();
        if (OnClick) OnClick();
    } else if (FActive) {
        update();
    }
}

void TRollerButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click counts as a press of its own.
    mousePressEvent(event);
}

// --- TCaptionCloseButton ---

TCaptionCloseButton::TCaptionCloseButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CloseButton"));
    setFixedSize(TToolCaption::ButtonWidth, TToolCaption::ButtonHeight);
}

void TCaptionCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawButtonFrame(painter, rect(), palette(), FPressed);
    const int s = FPressed ? 1 : 0;
    const int cx = width() / 2 - 1 + s;
    const int cy = height() / 2 - 1 + s;
    painter.setPen(QPen(Qt::black, 1));
    for (int d = 0; d < 2; ++d) {
        painter.drawLine(cx - 3 + d, cy - 3, cx + 3 + d, cy + 3);
        painter.drawLine(cx + 3 + d, cy - 3, cx - 3 + d, cy + 3);
    }
}

void TCaptionCloseButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    FPressed = true;
    update();
}

void TCaptionCloseButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FPressed) return;
    FPressed = false;
    update();
    if (rect().contains(event->position().toPoint())) window()->close();
}

// --- TToolCaption ---

TToolCaption::TToolCaption(const QString& title, QWidget* parent)
    : QWidget(parent), FTitle(title), FRoll(new TRollerButton(this)), FClose(new TCaptionCloseButton(this)) {
    setObjectName(QStringLiteral("Caption"));
    setFixedHeight(CaptionHeight);
}

void TToolCaption::SetTitle(const QString& title) {
    FTitle = title;
    update();
}

void TToolCaption::resizeEvent(QResizeEvent*) {
    FClose->move(width() - ButtonGap - ButtonWidth, ButtonTop);
    FRoll->move(FClose->x() - ButtonGap - ButtonWidth, ButtonTop);
}

void TToolCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool active = window()->isActiveWindow();
    const QColor from = active ? QColor(0, 0, 128) : QColor(128, 128, 128);
    const QColor to = active ? QColor(16, 132, 208) : QColor(192, 192, 192);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(rect(), gradient);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(active ? Qt::white : QColor(212, 208, 200));
    const int textRight = FRoll->isVisible() ? FRoll->x() - 2 : FClose->x() - 2;
    painter.drawText(QRect(4, 0, std::max(0, textRight - 4), height()), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(FTitle, Qt::ElideRight, std::max(0, textRight - 4)));
}

void TToolCaption::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    FDragging = true;
    FDragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    window()->activateWindow();
}

void TToolCaption::mouseMoveEvent(QMouseEvent* event) {
    if (!FDragging) return;
    window()->move(event->globalPosition().toPoint() - FDragOffset);
}

void TToolCaption::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) FDragging = false;
}
