#pragma once
// "Eigenschaften": the dockable panel that shows what the selected figures
// are and share (TPropertyModel) and edits it in place. It follows the
// drawing: selection changes, new, moved and modified figures, undo and redo
// (through the selection state channels) and the unit of the rulers; while
// hidden it reads nothing. A value that cannot be taken leaves the field at the old value and
// the reason is shown below the fields.

#include "app/properties/PropertyModel.h"

#include <QDockWidget>
#include <QPointer>
#include <vector>

class QAction;
class QGridLayout;
class QLabel;
class QScrollArea;
class QTimer;
class TEventItem;
class TPropertyField;
class TVXDrawing;

class TPropertyPanel : public QDockWidget {
public:
    TPropertyPanel(TVXDrawing& drawing, QWidget* parent = nullptr);
    ~TPropertyPanel() override;

    TPropertyModel& Model() { return FModel; }
    // Reads the selection now (events are otherwise gathered into one read).
    void Refresh();
    // The field of a row, none while the row is not shown.
    TPropertyField* Field(TPropertyId id, int point = 0) const;
    // The last message of a value that was not taken; empty after a change was made.
    QString Message() const;
    // A checkable menu entry "Eigenschaften" that shows and hides the panel
    // and follows its visibility; it belongs to `parent`.
    QAction* NewMenuEntry(QObject* parent);

protected:
    // Shown (also inside a window not on screen yet), the panel reads the selection.
    bool event(QEvent* event) override;

private:
    struct TShownRow {
        TPropertyRow Row;
        TPropertyField* Field = nullptr;
    };
    void ScheduleRefresh();
    void Rebuild();
    void Commit(std::size_t index, const QString& text);
    void ShowMessage(const QString& message);
    void FollowDrawing();

    TVXDrawing& FDrawing;
    QPointer<TVXDrawing> FDrawingAlive;
    TPropertyModel FModel;
    QTimer* FRefreshTimer = nullptr;
    QLabel* FHeader = nullptr;
    QScrollArea* FScroll = nullptr;
    QWidget* FForm = nullptr;
    QLabel* FMessage = nullptr;
    std::vector<TShownRow> FShown;
    std::vector<std::pair<int, TEventItem*>> FSubscriptions;
};
