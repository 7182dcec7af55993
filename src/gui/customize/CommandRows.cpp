// Rows, preview strips and drag and drop of the customise dialog.
#include "gui/customize/CommandRows.h"

#include "gui/CadInterface.h"
#include "gui/customize/CustomizeModel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

QRect Cell(int index) {
    return {index * CommandRow::PreviewWidth, 0, CommandRow::PreviewWidth, CommandRow::PreviewHeight};
}

void DrawPreviewCell(QPainter& p, int index) {
    const QRect r = Cell(index);
    p.save();
    p.translate(r.topLeft());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, r.width(), r.height(), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, r.width() - 1, r.height() - 1);
    switch (index) {
    case 0: { // brush styles: a few hatched squares
        const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::HorPattern, Qt::VerPattern, Qt::CrossPattern,
                                         Qt::BDiagPattern, Qt::DiagCrossPattern};
        for (int i = 0; i < 6; ++i) {
            p.setPen(Qt::black);
            p.setBrush(QBrush(Qt::black, styles[i]));
            p.drawRect(4 + i * 14, 5, 12, 13);
        }
        break;
    }
    case 1: { // pen styles: three lines
        const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DashDotLine};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(Qt::black, 1, styles[i]));
            p.drawLine(6, 6 + i * 6, 85, 6 + i * 6);
        }
        break;
    }
    case 2: { // pen widths: lines of growing width
        int y = 4;
        for (int w = 1; w <= 4; ++w) {
            p.fillRect(6, y, 80, w, Qt::black);
            y += w + 2;
        }
        break;
    }
    case 3: { // line ends: a line with a filled arrowhead and an open one
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(16, 12, 76, 12);
        QPainterPath right;
        right.moveTo(86, 12);
        right.lineTo(76, 7);
        right.lineTo(76, 17);
        right.closeSubpath();
        p.fillPath(right, Qt::black);
        p.drawLine(6, 12, 16, 7);
        p.drawLine(6, 12, 16, 17);
        break;
    }
    case 4: { // font names: a face with its "TT" mark
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(14);
        font.setItalic(true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(24, 0, 64, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("AaBb"));
        QFont mark(QStringLiteral("Sans"));
        mark.setPixelSize(8);
        mark.setBold(true);
        p.setFont(mark);
        p.setPen(QColor(0x00, 0x60, 0xA0));
        p.drawText(QRect(5, 6, 14, 12), Qt::AlignCenter, QStringLiteral("TT"));
        break;
    }
    case 5: { // text sizes: small to large letters
        p.setPen(Qt::black);
        int x = 6;
        for (int size : {7, 10, 13, 17}) {
            QFont font(QStringLiteral("Sans"));
            font.setPixelSize(size);
            p.setFont(font);
            p.drawText(QRect(x, 0, 20, 22), Qt::AlignBottom | Qt::AlignHCenter, QStringLiteral("A"));
            x += 20;
        }
        break;
    }
    default:
        break;
    }
    p.restore();
}

} // namespace

namespace CommandRow {

const QImage& PreviewStrip() {
    static const QImage strip = [] {
        QImage image(PreviewWidth * PreviewCells, PreviewHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        for (int i = 0; i < PreviewCells; ++i) DrawPreviewCell(p, i);
        return image;
    }();
    return strip;
}

QListWidgetItem* MakeItem(const TVexalCommand& command, const QString& caption, const QImage& glyph) {
    auto* item = new QListWidgetItem(TCustomizeModel::DisplayCaption(caption));
    item->setData(GlyphRole, glyph);
    item->setData(MarkRole, static_cast<int>(TCustomizeModel::MarkOf(command)));
    item->setData(PreviewRole, TCustomizeModel::PreviewCell(command));
    item->setSizeHint(QSize(-1, Height));
    return item;
}

} // namespace CommandRow

void TCommandRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(r, selected ? option.palette.highlight() : QBrush(Qt::white));
    const QImage glyph = index.data(CommandRow::GlyphRole).value<QImage>();
    int textX = r.left() + 2;
    if (!glyph.isNull()) {
        painter->fillRect(QRect(r.left() + 2, r.top() + 4, glyph.width(), glyph.height()), Qt::white);
        painter->drawImage(r.left() + 2, r.top() + 4, glyph);
        textX = r.left() + 22;
    }
    const auto mark = static_cast<TRowMark>(index.data(CommandRow::MarkRole).toInt());
    int textRight = r.right() - 2;
    if (mark == TRowMark::Preview) {
        const int cell = index.data(CommandRow::PreviewRole).toInt();
        const QRect target(r.right() + 1 - CommandRow::PreviewWidth, r.top(), CommandRow::PreviewWidth,
                           CommandRow::PreviewHeight);
        painter->drawImage(target, CommandRow::PreviewStrip(),
                           QRect(cell * CommandRow::PreviewWidth, 0, CommandRow::PreviewWidth,
                                 CommandRow::PreviewHeight));
        textRight = target.left() - 4;
    } else if (mark == TRowMark::Triangle) {
        const int cx = r.right() - 8;
        const int cy = r.top() + r.height() / 2;
        const QPoint points[] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
        painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
        painter->setBrush(painter->pen().color());
        painter->drawPolygon(points, 3);
        textRight = cx - 6;
    }
    painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
    painter->setFont(option.font);
    painter->drawText(QRect(textX, r.top(), std::max(0, textRight - textX), r.height()),
                      Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize TCommandRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(CommandRow::Height);
    return size;
}

// --- "Befehle" ---

TCommandSourceList::TCommandSourceList(TCadInterface& cad, QWidget* parent) : QListWidget(parent), FCad(cad) {
    setItemDelegate(new TCommandRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setUniformItemSizes(true);
}

void TCommandSourceList::SetCommands(const std::vector<TVexalCommand*>& commands) {
    clear();
    FShown = commands;
    for (TVexalCommand* command : commands) addItem(CommandRow::MakeItem(*command, command->Caption, command->Glyph));
}

TVexalCommand* TCommandSourceList::CommandAt(int row) const {
    if (row < 0 || row >= static_cast<int>(FShown.size())) return nullptr;
    return FShown[static_cast<std::size_t>(row)];
}

QStringList TCommandSourceList::mimeTypes() const {
    return {CommandRow::kMimeType};
}

QMimeData* TCommandSourceList::mimeData(const QList<QListWidgetItem*>& items) const {
    if (items.isEmpty()) return nullptr;
    const TVexalCommand* command = CommandAt(row(items.first()));
    if (!command) return nullptr;
    for (int i = 0; i < FCad.CommandCount(); ++i) {
        if (FCad.Command(i) != command) continue;
        auto* mime = new QMimeData;
        mime->setData(CommandRow::kMimeType, QByteArray::number(i));
        return mime;
    }
    return nullptr;
}

// --- item lists ---

TCommandDropList::TCommandDropList(TCadInterface& cad, QWidget* parent) : QListWidget(parent), FCad(cad) {
    setItemDelegate(new TCommandRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setUniformItemSizes(true);
}

TVexalCommand* TCommandDropList::DecodeCommand(const QMimeData* mime) const {
    if (!mime || !mime->hasFormat(CommandRow::kMimeType)) return nullptr;
    const QByteArray text = mime->data(CommandRow::kMimeType);
    if (text.isEmpty() || text.size() > 10) return nullptr;
    for (char c : text)
        if (c < '0' || c > '9') return nullptr;
    bool ok = false;
    const int index = text.toInt(&ok);
    if (!ok || index < 0 || index >= FCad.CommandCount()) return nullptr;
    return FCad.Command(index);
}

void TCommandDropList::dragEnterEvent(QDragEnterEvent* event) {
    if (DecodeCommand(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TCommandDropList::dragMoveEvent(QDragMoveEvent* event) {
    if (DecodeCommand(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TCommandDropList::dropEvent(QDropEvent* event) {
    TVexalCommand* command = DecodeCommand(event->mimeData());
    if (command && OnDropCommand && OnDropCommand(command)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
