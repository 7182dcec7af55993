// The palette and options pop-ups.
#include "gui/bars/PalettePopUp.h"

#include "gui/CadInterface.h"
#include "gui/bars/BarLook.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidgetAction>

namespace {
constexpr int kMargin = 2;
} // namespace

void CloseOpenPopUps() {
    // Each close may open nothing new; stop when the same pop-up stays.
    QWidget* last = nullptr;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (popup == last) break;
        last = popup;
        popup->close();
    }
}

// --- TPaletteGrid ---

TPaletteGrid::TPaletteGrid(bool inMenu, QWidget* parent) : QWidget(parent), FInMenu(inMenu) {
    setMouseTracking(true);
    setFixedSize(kMargin * 2 + ColorPalette::kColumns * kCellSize, kMargin * 2 + ColorPalette::kRows * kCellSize);
}

void TPaletteGrid::SetChecked(int cell) {
    FChecked = cell >= 0 && cell < ColorPalette::kCells ? cell : -1;
    update();
}

QRect TPaletteGrid::CellRect(int cell) {
    if (cell < 0 || cell >= ColorPalette::kCells) return {};
    const int column = cell / ColorPalette::kRows;
    const int row = cell % ColorPalette::kRows;
    return {kMargin + column * kCellSize, kMargin + row * kCellSize, kCellSize, kCellSize};
}

int TPaletteGrid::CellAt(const QPoint& point) {
    if (point.x() < kMargin || point.y() < kMargin) return -1;
    const int column = (point.x() - kMargin) / kCellSize;
    const int row = (point.y() - kMargin) / kCellSize;
    if (column >= ColorPalette::kColumns || row >= ColorPalette::kRows) return -1;
    return column * ColorPalette::kRows + row;
}

QString TPaletteGrid::CellToolTip(int cell) const {
    if (cell < 0 || cell >= ColorPalette::kCells) return {};
    const QString hint = ColorPalette::CellHint(cell, FInMenu);
    return hint.isEmpty() ? BarLook::ScreenColor(ColorPalette::CellValue(cell)).name() : hint;
}

void TPaletteGrid::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int cell = 0; cell < ColorPalette::kCells; ++cell) {
        const QRect box = CellRect(cell);
        const bool checked = cell == FChecked;
        BarLook::DrawSwatch(painter, checked ? box.adjusted(2, 2, -2, -2) : box.adjusted(2, 2, -2, -2),
                            ColorPalette::CellValue(cell));
        if (checked) {
            BarLook::DrawEdge(painter, box.adjusted(0, 0, -1, -1), true);
            BarLook::DrawEdge(painter, box.adjusted(1, 1, -2, -2), true);
        } else if (cell == FHot) {
            BarLook::DrawEdge(painter, box.adjusted(0, 0, -1, -1), true);
        }
    }
}

void TPaletteGrid::mouseMoveEvent(QMouseEvent* event) {
    const int hot = CellAt(event->position().toPoint());
    if (hot != FHot) {
        FHot = hot;
        update();
    }
}

void TPaletteGrid::leaveEvent(QEvent* /*event*/) {
    FHot = -1;
    update();
}

void TPaletteGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int cell = CellAt(event->position().toPoint());
    if (cell < 0 || event->button() != Qt::LeftButton) return;
    SetChecked(cell);
    if (OnPick) OnPick(cell);
}

bool TPaletteGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = CellToolTip(CellAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, CellRect(CellAt(help->pos())));
        return true;
    }
    return QWidget::event(event);
}

// --- TOptionsGrid ---

TOptionsGrid::TOptionsGrid(const TVXOptionsCommand& options, QWidget* parent)
    : QWidget(parent), FCaptions(options.Options), FShowCaptions(options.ShowCaptions) {
    setMouseTracking(true);
    setFont(BarLook::BarFont());
    int pictureWidth = 16;
    int pictureHeight = 16;
    for (int i = 0; i < FCaptions.size(); ++i) {
        const QImage picture = static_cast<std::size_t>(i) < options.OptionGlyphs.size()
                                   ? options.OptionGlyphs[static_cast<std::size_t>(i)]
                                   : QImage();
        FPictures.push_back(picture);
        if (!picture.isNull()) {
            pictureWidth = std::max(pictureWidth, picture.width());
            pictureHeight = std::max(pictureHeight, picture.height());
        }
    }
    FRowHeight = pictureHeight + 12;
    int width = pictureWidth + 12;
    if (FShowCaptions) {
        int captions = 0;
        for (const QString& caption : FCaptions) captions = std::max(captions, BarLook::TextWidth(caption));
        width += captions + 8;
    }
    setFixedSize(width, std::max(1, Count()) * FRowHeight);
}

void TOptionsGrid::SetChecked(int index) {
    // An index beyond the options shows the first as chosen.
    FChecked = index >= 0 && index < Count() ? index : (Count() > 0 ? 0 : -1);
    update();
}

QRect TOptionsGrid::RowRect(int index) const {
    if (index < 0 || index >= Count()) return {};
    return {0, index * FRowHeight, width(), FRowHeight};
}

int TOptionsGrid::RowAt(const QPoint& point) const {
    if (point.y() < 0 || point.x() < 0 || point.x() >= width()) return -1;
    const int row = point.y() / FRowHeight;
    return row < Count() ? row : -1;
}

void TOptionsGrid::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int i = 0; i < Count(); ++i) {
        const QRect row = RowRect(i);
        if (i == FChecked) {
            painter.fillRect(row.adjusted(2, 2, -2, -2), QColor(230, 230, 230));
            BarLook::DrawEdge(painter, row.adjusted(1, 1, -2, -2), false);
        } else if (i == FHot) {
            BarLook::DrawEdge(painter, row.adjusted(1, 1, -2, -2), true);
        }
        const QImage& picture = FPictures[static_cast<std::size_t>(i)];
        BarLook::DrawGlyph(painter, row.left() + 6, row.top() + 6, picture, true, devicePixelRatioF());
        if (FShowCaptions) {
            const int x = row.left() + (picture.isNull() ? 16 : picture.width()) + 12;
            BarLook::DrawBarText(painter, x, row.top() + 6, FCaptions.at(i), true);
        }
    }
}

void TOptionsGrid::mouseMoveEvent(QMouseEvent* event) {
    const int hot = RowAt(event->position().toPoint());
    if (hot != FHot) {
        FHot = hot;
        const QString tip = hot >= 0 ? FCaptions.at(hot) : QString();
        setToolTip(tip);
        update();
    }
}

void TOptionsGrid::leaveEvent(QEvent* /*event*/) {
    FHot = -1;
    update();
}

void TOptionsGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (row < 0 || event->button() != Qt::LeftButton) return;
    SetChecked(row);
    if (OnPick) OnPick(row);
}

// --- the pop-ups ---

TColorPopUp::TColorPopUp(bool inMenu, QWidget* parent) : QMenu(parent) {
    FGrid = new TPaletteGrid(inMenu, this);
    auto* holder = new QWidgetAction(this);
    holder->setDefaultWidget(FGrid);
    addAction(holder);
    FGrid->OnPick = [this](int cell) {
        FPicked = cell;
        close();
    };
}

TOptionsPopUp::TOptionsPopUp(const TVXOptionsCommand& options, QWidget* parent) : QMenu(parent) {
    FGrid = new TOptionsGrid(options, this);
    FGrid->SetChecked(options.ItemIndex);
    auto* holder = new QWidgetAction(this);
    holder->setDefaultWidget(FGrid);
    addAction(holder);
    FGrid->OnPick = [this](int index) {
        FPicked = index;
        close();
    };
}
