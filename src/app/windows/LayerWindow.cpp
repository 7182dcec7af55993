// The layer window: title strip, grid of layers and the layer menu.

#include "app/windows/LayerWindow.h"

#include "app/windows/LayerDialog.h"
#include "app/windows/EdgeStrip.h"
#include "app/windows/Roller.h"
#include "document/VXDrawing.h"
#include "platform/UiServices.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

namespace {

constexpr int kTitleHeight = 32;
constexpr int kStripWidth = 16;
constexpr int kRowHeight = 20;

QFont GridFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    return font;
}

// An open eye: the outline of the lid, the iris and the pupil.
void PaintEye(QPainter& painter, const QColor& lid, const QColor& iris) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath eye;
    eye.moveTo(1.5, 8);
    eye.quadTo(8, 1, 14.5, 8);
    eye.quadTo(8, 15, 1.5, 8);
    painter.setPen(QPen(lid, 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(eye);
    painter.setPen(Qt::NoPen);
    painter.setBrush(iris);
    painter.drawEllipse(QPointF(8, 8), 3, 3);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(8, 8), 1.3, 1.3);
}

// Draws the grid cells: white, the name in column 0, the markers in 1 and 2.
class TLayerCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, Qt::white);
        const QString text = index.data(Qt::DisplayRole).toString();
        switch (index.column()) {
        case 0:
            painter->setFont(GridFont());
            painter->setPen(Qt::black);
            painter->drawText(QRect(cell.left() + 2, cell.top() + 2, cell.width() - 2, cell.height() - 2),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            break;
        case 1:
            if (text.trimmed() == QStringLiteral("V"))
                painter->drawImage(cell.left() + 1, cell.top() + 2, LayerVisibleGlyph());
            break;
        case 2:
            if (text.trimmed() == QStringLiteral("F"))
                painter->drawImage(cell.left() + 1, cell.top() + 2, LayerGrayedGlyph());
            break;
        default: break;
        }
        painter->restore();
    }
};


} // namespace

QImage LayerVisibleGlyph() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintEye(painter, Qt::black, QColor(0, 96, 192));
    return image;
}

QImage LayerGrayedGlyph() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintEye(painter, QColor(128, 128, 128), QColor(176, 176, 176));
    // Hatched over, the way a grayed layer is drawn.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(128, 128, 128));
    for (int x = -16; x < 16; x += 4) painter.drawLine(x, 16, x + 16, 0);
    return image;
}

// --- TLayerGrid ---

TLayerGrid::TLayerGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("Grid"));
    setColumnCount(3);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    setColumnWidth(0, 76);
    setColumnWidth(1, 18);
    setColumnWidth(2, 18);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setFont(GridFont());
    setItemDelegate(new TLayerCellDelegate(this));
}

void TLayerGrid::mousePressEvent(QMouseEvent* event) {
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && OnSelectCell) OnSelectCell(index.column(), index.row());
}

void TLayerGrid::keyPressEvent(QKeyEvent* event) {
    const int row = currentRow();
    const int column = currentColumn();
    QTableWidget::keyPressEvent(event);
    if ((currentRow() != row || currentColumn() != column) && currentRow() >= 0 && OnSelectCell)
        OnSelectCell(currentColumn(), currentRow());
}

// --- TLayerMenuButton ---

TLayerMenuButton::TLayerMenuButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("But"));
    setFixedSize(25, 25);
    setAttribute(Qt::WA_Hover);
}

void TLayerMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Flat: a frame only under the mouse or while pressed.
    if (FDown)
        qDrawShadeRect(&painter, rect(), palette(), true, 1);
    else if (FHover)
        qDrawShadeRect(&painter, rect(), palette(), false, 1);
    const int s = FDown ? 1 : 0;
    const QPolygon triangle({QPoint(9 + s, 6 + s), QPoint(9 + s, 18 + s), QPoint(15 + s, 12 + s)});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(triangle);
}

void TLayerMenuButton::enterEvent(QEnterEvent*) {
    FHover = true;
    update();
}

void TLayerMenuButton::leaveEvent(QEvent*) {
    FHover = false;
    update();
}

void TLayerMenuButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    FDown = true;
    update();
}

void TLayerMenuButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FDown) return;
    FDown = false;
    update();
    if (rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

// --- TLayerD ---

TLayerD::TLayerD(TVXLayerDlg* dialog, QWidget* parent)
    : TToolWindow(QStringLiteral("Layer Dialog"), QSize(ClientWidth, ClientHeight), parent), FDialog(dialog) {
    setObjectName(QStringLiteral("LayerD"));
    QWidget* client = Client();
    auto* title = new QWidget(client);
    title->setObjectName(QStringLiteral("Title"));
    title->setGeometry(0, 0, ClientWidth, kTitleHeight);
    FBut = new TLayerMenuButton(title);
    FBut->move(2, 2);
    FBut->OnClick = [this] { PopupMenu(); };
    FActiveLabel = new QLabel(title);
    FActiveLabel->setObjectName(QStringLiteral("ActiveLabel"));
    FActiveLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FActiveLabel->setGeometry(30, 0, ClientWidth - 34, kTitleHeight);
    FActiveLabel->setFont(GridFont());

    auto* strip = new TEdgeStrip(true, client);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setGeometry(0, kTitleHeight, kStripWidth, ClientHeight - kTitleHeight);

    FGrid = new TLayerGrid(client);
    FGrid->setGeometry(kStripWidth, kTitleHeight, ClientWidth - kStripWidth, ClientHeight - kTitleHeight);
    FGrid->OnSelectCell = [this](int column, int row) {
        if (FDialog && column >= 0 && column <= 2) FDialog->LayerAction(6 + column, QString(), row);
    };

    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("pMenu"));
    const auto item = [this](const QString& objectName, const QString& caption, int tag) {
        QAction* action = FMenu->addAction(caption);
        action->setObjectName(objectName);
        action->setData(tag);
        QObject::connect(action, &QAction::triggered, FMenu, [this, tag] { MenuItem(tag); });
    };
    item(QStringLiteral("NewLayer1"), QStringLiteral("Layer neu"), tagNewLayer);
    item(QStringLiteral("DeleteLayer1"), QStringLiteral("Layer löschen"), tagDeleteLayer);
    FMenu->addSeparator();
    item(QStringLiteral("MergeVisible1"), QStringLiteral("sichtbare zusammenfügen"), tagMergeVisible);
    item(QStringLiteral("MergeAll1"), QStringLiteral("alle zusammenfügen"), tagMergeAll);
    FMenu->addSeparator();
    item(QStringLiteral("FlueAllInactives1"), QStringLiteral("alle inactiven in den Hintergrund"), tagGrayInactives);
    item(QStringLiteral("HideAllInactives1"), QStringLiteral("alle inaktiven ausblenden"), tagHideInactives);
    item(QStringLiteral("ShowAll1"), QStringLiteral("Zeige alle"), tagShowAll);

    FRoller = new TVXRoller(this);
    FRoller->SetEnabled(true);
}

void TLayerD::PopupMenu() {
    FMenu->popup(FBut->mapToGlobal(QPoint(FBut->width(), 0)));
}

void TLayerD::MenuItem(int tag) {
    if (!FDialog) return;
    if (tag != tagNewLayer) {
        FDialog->LayerAction(tag, QString(), 0);
        return;
    }
    QString name;
    if (UiServices().InputText(QStringLiteral("New Layer"), QStringLiteral("Enter Name for The layer"), name))
        FDialog->LayerAction(tagNewLayer, name, 0);
}

void TLayerD::RefreshGrid() {
    if (FRefreshing || !FDialog) return;
    TVXDrawing* control = FDialog->CadControl();
    if (!control) return;
    FRefreshing = true;
    const int count = control->LayerCount();
    FGrid->setRowCount(count);
    FActiveLabel->setText(control->GetLayerName(control->ActiveLayer()));
    const auto set = [this](int row, int column, const QString& text) {
        QTableWidgetItem* cell = FGrid->item(row, column);
        if (!cell) {
            cell = new QTableWidgetItem;
            FGrid->setItem(row, column, cell);
        }
        cell->setText(text);
    };
    for (int i = 0; i < count; ++i) {
        set(i, 0, QStringLiteral(" ") + control->GetLayerName(i));
        set(i, 1, control->GetLayerVisible(i) ? QStringLiteral(" V") : QString());
        set(i, 2, control->GetLayerGrayed(i) ? QStringLiteral(" F") : QString());
    }
    FRefreshing = false;
}
