#pragma once
// The rows of the customise dialog's lists: a command (or a placement) with
// its glyph on white, its caption and, at the right end, a preview strip or a
// small triangle. The list widgets carry commands by drag and drop between
// them under their own MIME type.

#include <QImage>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <functional>

class TCadInterface;
class TVexalCommand;

namespace CommandRow {
// Item data roles of a row.
constexpr int GlyphRole = Qt::UserRole + 1;   // QImage, null for none
constexpr int MarkRole = Qt::UserRole + 2;    // int(TRowMark)
constexpr int PreviewRole = Qt::UserRole + 3; // cell of the preview strip, −1 none
constexpr int Height = 24;
constexpr int PreviewWidth = 92;
constexpr int PreviewHeight = 24;
constexpr int PreviewCells = 6;

// A row for the command showing `caption` and `glyph`.
QListWidgetItem* MakeItem(const TVexalCommand& command, const QString& caption, const QImage& glyph);
// The strip of the six preview cells (brush style, pen style, pen width,
// line-end style, font name, text size), each 92 × 24.
const QImage& PreviewStrip();

// The MIME type of a dragged command: the command's index in the interface's
// list as decimal text.
inline const QString kMimeType = QStringLiteral("application/x-keldra-command");
} // namespace CommandRow

// Draws the rows.
class TCommandRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// "Befehle": rows of commands that can be dragged away.
class TCommandSourceList : public QListWidget {
public:
    TCommandSourceList(TCadInterface& cad, QWidget* parent);
    // Shows the commands.
    void SetCommands(const std::vector<TVexalCommand*>& commands);
    TVexalCommand* CommandAt(int row) const;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    TCadInterface& FCad;
    std::vector<TVexalCommand*> FShown;
};

// An item list that takes commands dropped on it.
class TCommandDropList : public QListWidget {
public:
    TCommandDropList(TCadInterface& cad, QWidget* parent);
    // Called with the dropped command; true when it was taken.
    std::function<bool(TVexalCommand* command)> OnDropCommand;
    // The command a drag carries; none for foreign or stale data.
    TVexalCommand* DecodeCommand(const QMimeData* mime) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TCadInterface& FCad;
};
