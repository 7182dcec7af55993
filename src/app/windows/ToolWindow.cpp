// The frameless tool window with a caption of our own.

#include "app/windows/ToolWindow.h"

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// The lower edge of a rolled window: a line in the button face colour two
// pixels above the bottom, and a raised edge round the left, right and
// bottom sides. The strip sits on top of the client area.
class TRolledEdge : public QWidget {
public:
    explicit TRolledEdge(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int w = width();
        painter.setPen(palette().color(QPalette::Button));
        painter.drawLine(1, 0, w - 1, 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 0, 0, 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(1, 1, w - 2, 1);
        painter.drawLine(w - 2, 0, w - 2, 1);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawLine(0, 2, w - 1, 2);
        painter.drawLine(w - 1, 0, w - 1, 2);
    }
};

} // namespace

TToolWindow::TToolWindow(const QString& title, const QSize& clientSize, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FCaption(new TToolCaption(title, this)), FClient(new QWidget(this)), FRolledEdge(new TRolledEdge(this)) {
    setWindowTitle(title);
    FClient->setObjectName(QStringLiteral("Client"));
    FClient->setAutoFillBackground(true);
    FRolledEdge->hide();
    SetClientSize(clientSize);
}

void TToolWindow::SetClientSize(const QSize& size) {
    setFixedSize(size.width() + 2 * FrameWidth, size.height() + TToolCaption::CaptionHeight + 2 * FrameWidth);
    LayOut();
}

void TToolWindow::SetRolledEdge(int height) {
    FRolledHeight = height;
    LayOut();
}

void TToolWindow::LayOut() {
    FCaption->setGeometry(FrameWidth, FrameWidth, width() - 2 * FrameWidth, TToolCaption::CaptionHeight);
    FClient->setGeometry(FrameWidth, FrameWidth + TToolCaption::CaptionHeight, width() - 2 * FrameWidth,
                         height() - 2 * FrameWidth - TToolCaption::CaptionHeight);
    if (FRolledHeight > 3) {
        FRolledEdge->setGeometry(0, FRolledHeight - 3, width(), 3);
        FRolledEdge->raise();
        FRolledEdge->show();
    } else {
        FRolledEdge->hide();
    }
}

void TToolWindow::resizeEvent(QResizeEvent*) {
    LayOut();
}

void TToolWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) FCaption->update();
    QWidget::changeEvent(event);
}

void TToolWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    qDrawShadeRect(&painter, rect(), palette(), false, FrameWidth);
}
