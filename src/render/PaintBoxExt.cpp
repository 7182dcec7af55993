/*
 * Shows an image supplied by the Source callback and turns Qt mouse, wheel, leave and drag events
 * into optional callbacks that carry the program's button and shift codes and integer coordinates.
 * An event whose callback is unset does nothing further. Drags from another program that carry
 * local files are accepted whenever OnDropFiles is set; every other drag is decided by OnDragOver.
 * The constructor turns on mouse tracking so moves arrive with no button held, and it accepts
 * drops.
 */
#include "render/PaintBoxExt.h"

#include "platform/InputCodes.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QImage>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace {
// Every button other than right and middle, extra buttons included, is reported as left.
TMouseButton ButtonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return TMouseButton::mbRight;
    if (button == Qt::MiddleButton) return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}
int Coord(double v) {
    // floor is used rather than truncation, so -0.5 becomes -1 instead of 0 and points left of or
    // above the widget stay negative.
    return static_cast<int>(std::floor(v));
}
} // namespace

TPaintBoxExt::TPaintBoxExt(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
}

TShiftState TPaintBoxExt::ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    return InputCodes::ShiftStateOf(modifiers, buttons);
}

void TPaintBoxExt::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!Source) return;
    const QImage image = Source();
    // Only the damaged rectangle is drawn, copied from the same rectangle of the image, so image
    // pixels map one to one onto widget coordinates.
    if (!image.isNull()) painter.drawImage(event->rect(), image, event->rect());
}

void TPaintBoxExt::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown)
        OnMouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()),
                    Coord(event->position().x()), Coord(event->position().y()));
}

void TPaintBoxExt::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove)
        OnMouseMove(ShiftOf(event->modifiers(), event->buttons()), Coord(event->position().x()),
                    Coord(event->position().y()));
}

void TPaintBoxExt::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp)
        OnMouseUp(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()),
                  Coord(event->position().x()), Coord(event->position().y()));
}

void TPaintBoxExt::mouseDoubleClickEvent(QMouseEvent* event) {
    // A middle double click goes to OnMiddleDblClick with its point; a double click with any other
    // button goes to OnDblClick without a point.
    if (event->button() == Qt::MiddleButton) {
        if (OnMiddleDblClick) OnMiddleDblClick(Coord(event->position().x()), Coord(event->position().y()));
        return;
    }
    if (OnDblClick) OnDblClick();
}

void TPaintBoxExt::wheelEvent(QWheelEvent* event) {
    // Only the vertical wheel component is used; a purely horizontal scroll gives 0 and is
    // ignored, so Qt passes it on to the parent.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    if (OnMouseWheel) OnMouseWheel(delta, Coord(event->position().x()), Coord(event->position().y()));
    event->accept();
}

void TPaintBoxExt::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (OnMouseLeave) OnMouseLeave();
}

QStringList DraggedFiles(const QMimeData* data) {
    QStringList files;
    // A null mime object or one without URLs gives an empty list, and non-local URLs are skipped.
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

void TPaintBoxExt::dragEnterEvent(QDragEnterEvent* event) {
    // A null source means the drag comes from another application; if it carries local files it is
    // accepted without asking OnDragOver. With no OnDragOver set, accept stays false and the drag
    // is ignored.
    if (OnDropFiles && !event->source() && !DraggedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    bool accept = false;
    const QPoint at = event->position().toPoint();
    if (OnDragOver) OnDragOver(event->source(), TDragState::dsDragEnter, accept, at.x(), at.y());
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPaintBoxExt::dragMoveEvent(QDragMoveEvent* event) {
    if (OnDropFiles && !event->source() && !DraggedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    bool accept = false;
    const QPoint at = event->position().toPoint();
    if (OnDragOver) OnDragOver(event->source(), TDragState::dsDragMove, accept, at.x(), at.y());
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPaintBoxExt::dragLeaveEvent(QDragLeaveEvent* event) {
    bool accept = false;
    // A drag-leave event carries no position, so the current cursor position is mapped into the
    // widget instead.
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (OnDragOver) OnDragOver(nullptr, TDragState::dsDragLeave, accept, at.x(), at.y());
    event->accept();
}

void TPaintBoxExt::dropEvent(QDropEvent* event) {
    const QPoint at = event->position().toPoint();
    if (const QStringList files = DraggedFiles(event->mimeData());
        OnDropFiles && !event->source() && !files.isEmpty()) {
        // The drop is accepted before OnDropFiles runs, and OnDragDrop is not called for file
        // drops.
        event->acceptProposedAction();
        OnDropFiles(files, at.x(), at.y());
        return;
    }
    if (OnDragDrop) OnDragDrop(event->source(), at.x(), at.y());
    // Other drops are accepted even when OnDragDrop is unset.
    event->acceptProposedAction();
}
