/*
 * Implements the property dock: a header with the selection count, a scrolling grid of label,
 * field and unit per row, and a red message line. Drawing events and state channels only schedule
 * a refresh on a zero-interval single-shot timer, so a burst of events in one pass of the event
 * loop ends in one model read. A refresh rebuilds the grid only when the set of rows changed;
 * otherwise it hands the new rows to the existing fields, keeping focus and typed text. A
 * confirmed field calls Commit, which applies through the model and then updates the fields or
 * schedules a rebuild.
 */
#include "app/properties/PropertyPanel.h"

#include "app/properties/PropertyFields.h"
#include "document/VXDrawing.h"
#include "render/SurfaceTypes.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Keeps a menu entry checked while the panel is shown, also while its window
// is not on screen (when the dock's visibility signal does not come).
class TPropertyEntryFollower : public QObject {
public:
    // The follower is a child of the menu entry, so it is deleted with the entry, while its filter
    // watches the panel.
    TPropertyEntryFollower(QAction* entry, QWidget* panel) : QObject(entry), FEntry(entry), FPanel(panel) {
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShowToParent and HideToParent arrive whenever the panel's own visibility flag changes,
        // even while its window is not on screen. Returning false lets the panel handle the event
        // as usual.
        if (watched == FPanel && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            FEntry->setChecked(!FPanel->isHidden());
        return false;
    }

private:
    QAction* FEntry;
    QWidget* FPanel;
};

bool PropSameFields(const std::vector<TPropertyRow>& rows, const std::vector<TPropertyRow>& shown) {
    // Rows must match in count and pair by pair in order, as SameField judges, so a reordered list
    // counts as different.
    if (rows.size() != shown.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].SameField(shown[i])) return false;
    return true;
}

QString PropSelectionText(int count) {
    // From two figures on, the text warns that an edit applies to all of them.
    if (count == 0) return QStringLiteral("Keine Figur ausgewählt.");
    if (count == 1) return QStringLiteral("1 Figur ausgewählt");
    return QStringLiteral("%1 Figuren ausgewählt; eine Änderung gilt für alle.").arg(count);
}
} // namespace

TPropertyPanel::TPropertyPanel(TVXDrawing& drawing, QWidget* parent)
    : QDockWidget(QStringLiteral("Eigenschaften"), parent), FDrawing(drawing), FDrawingAlive(&drawing),
      FModel(drawing) {
    setObjectName(QStringLiteral("PropertyPanel"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 4, 6, 6);
    FHeader = new QLabel(body);
    FHeader->setObjectName(QStringLiteral("selectionSummary"));
    FHeader->setWordWrap(true);
    layout->addWidget(FHeader);
    FScroll = new QScrollArea(body);
    FScroll->setWidgetResizable(true);
    FScroll->setFrameShape(QFrame::NoFrame);
    // The fields narrow with the panel; only a long list of points scrolls.
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(FScroll, 1);
    FMessage = new QLabel(body);
    FMessage->setObjectName(QStringLiteral("propertyMessage"));
    FMessage->setWordWrap(true);
    FMessage->setStyleSheet(QStringLiteral("color: #B00000;"));
    FMessage->hide();
    layout->addWidget(FMessage);
    setWidget(body);
    setMinimumWidth(280);

    FRefreshTimer = new QTimer(this);
    FRefreshTimer->setSingleShot(true);
    // Being single-shot with zero interval, start() while pending only restarts it, so many events
    // collapse into one Refresh once control returns to the event loop.
    FRefreshTimer->setInterval(0);
    connect(FRefreshTimer, &QTimer::timeout, this, [this] { Refresh(); });
    // The handlers are hooked before the first Refresh, so changes after construction are caught.
    FollowDrawing();
    Refresh();
}

TPropertyPanel::~TPropertyPanel() {
    // When the drawing is already destroyed, nothing is unsubscribed.
    if (!FDrawingAlive) return;
    for (const auto& [channel, item] : FSubscriptions) FDrawing.Unsubscribe(channel, item);
}

void TPropertyPanel::FollowDrawing() {
    // The drawing's events are single handlers: the panel runs after the one
    // that was there, and only while it lives.
    const QPointer<TPropertyPanel> self(this);
    // chain wraps an existing handler: the new one calls the old one with the same arguments, then
    // schedules a refresh if the panel still exists. The QPointer guard is needed because these
    // handlers stay in the drawing after the panel is destroyed.
    auto chain = [self](auto previous) {
        return [self, previous](auto... args) {
            // An empty previous handler is skipped.
            if (previous) previous(args...);
            if (self) self->ScheduleRefresh();
        };
    };
    FDrawing.OnSelectionChange = chain(FDrawing.OnSelectionChange);
    FDrawing.OnFigureModify = chain(FDrawing.OnFigureModify);
    FDrawing.OnAfterUndo = chain(FDrawing.OnAfterUndo);
    // New figures come selected; moved ones have other points.
    FDrawing.OnObjectInserted = chain(FDrawing.OnObjectInserted);
    FDrawing.OnFigureMoved = chain(FDrawing.OnFigureMoved);
    // Every refresh of the selection publishes its state (after undo and redo
    // too); the rulers' channel tells of a change of the unit.
    for (const int channel : {DocChannel::PenColor, SurfaceChannel::RulerSystem}) {
        // The arguments are ignored, so any message on these channels simply schedules a refresh.
        TEventItem* item = FDrawing.Subscribe(channel, this, [self](QObject*, int, int, const QString&, double, bool) {
            if (self) self->ScheduleRefresh();
        });
        // A null item is not stored, so the destructor only unsubscribes items it actually
        // received.
        if (item) FSubscriptions.emplace_back(channel, item);
    }
}

void TPropertyPanel::ScheduleRefresh() {
    // A hidden panel schedules nothing, and event() reads the selection when the panel is shown
    // again, so no change is missed.
    if (!isHidden()) FRefreshTimer->start();
}

bool TPropertyPanel::event(QEvent* event) {
    // The base class handles the event first, and on ShowToParent the rows are then read at once
    // rather than through the timer.
    const bool handled = QDockWidget::event(event);
    if (event->type() == QEvent::ShowToParent) Refresh();
    return handled;
}

void TPropertyPanel::Refresh() {
    // Stopping the timer drops any refresh already scheduled, since this read covers it.
    FRefreshTimer->stop();
    if (!FDrawingAlive) return;
    FModel.Read();
    FHeader->setText(PropSelectionText(FModel.SelectedCount()));
    std::vector<TPropertyRow> shown;
    shown.reserve(FShown.size());
    for (const TShownRow& entry : FShown) shown.push_back(entry.Row);
    // FForm is null before the first Rebuild, which forces one. With the same set of rows, fields
    // are updated in place, and Show keeps text being typed.
    if (FForm && PropSameFields(FModel.Rows(), shown)) {
        for (std::size_t i = 0; i < FShown.size(); ++i) {
            FShown[i].Row = FModel.Rows()[i];
            FShown[i].Field->Show(FShown[i].Row);
        }
        return;
    }
    Rebuild();
}

void TPropertyPanel::Rebuild() {
    // Another selection: the message of the last one goes.
    ShowMessage(QString());
    // FShown is emptied before the old form goes, so no index or field pointer from it remains.
    // deleteLater defers the old form's deletion until control returns to the event loop.
    FShown.clear();
    if (FForm) FForm->deleteLater();
    FForm = new QWidget;
    auto* grid = new QGridLayout(FForm);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    int line = 0;
    QString section;
    for (const TPropertyRow& row : FModel.Rows()) {
        // A heading is added whenever the section differs from the previous row's. Rows with an
        // empty section at the start get none, and a section that reappears after another gets a
        // second heading.
        if (row.Section != section) {
            section = row.Section;
            auto* heading = new QLabel(section, FForm);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            // Every heading but the first gets 6 pixels of space above it.
            heading->setContentsMargins(0, line == 0 ? 0 : 6, 0, 0);
            grid->addWidget(heading, line++, 0, 1, 3);
        }
        auto* label = new QLabel(row.Label, FForm);
        TPropertyField* field = TPropertyField::Create(row, FForm);
        field->setMinimumWidth(80);
        // The name combines the id number and the point, e.g. "field_3_0", so each field can be
        // found by name.
        field->setObjectName(QStringLiteral("field_%1_%2").arg(static_cast<int>(row.Id)).arg(row.Point));
        label->setBuddy(field->Editor());
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        if (!row.Unit.isEmpty()) grid->addWidget(new QLabel(row.Unit, FForm), line, 2);
        const std::size_t index = FShown.size();
        // The callback keeps the row's index in FShown rather than the row itself, and Commit
        // checks that index against the current size.
        field->OnCommit = [this, index](const QString& text) { Commit(index, text); };
        FShown.push_back({row, field});
        ++line;
    }
    // An empty row after the last one takes the spare height, keeping the rows at the top.
    grid->setRowStretch(line, 1);
    FScroll->setWidget(FForm);
}

void TPropertyPanel::Commit(std::size_t index, const QString& text) {
    if (index >= FShown.size()) return;
    // A copy, because FShown[index].Row is replaced further down.
    const TPropertyRow row = FShown[index].Row;
    const TPropertyResult result = FModel.Apply(row, text);
    if (!result.Error.isEmpty()) {
        // The field goes back to the value the figures have.
        ShowMessage(result.Error);
        // Show restores the value the figures still have. The field cleared its modified flag
        // before committing, so the typing guard does not hold the restore back.
        FShown[index].Field->Show(row);
        return;
    }
    ShowMessage(QString());
    // The figures were read again: the fields show what they took (in the
    // drawing's format); another set of rows waits for the next read.
    std::vector<TPropertyRow> shown;
    for (const TShownRow& entry : FShown) shown.push_back(entry.Row);
    // When the set of rows changed, the grid is rebuilt from the timer after this field's signal
    // handler has returned rather than inside it.
    if (!PropSameFields(FModel.Rows(), shown)) {
        ScheduleRefresh();
        return;
    }
    for (std::size_t i = 0; i < FShown.size(); ++i) {
        FShown[i].Row = FModel.Rows()[i];
        FShown[i].Field->Show(FShown[i].Row);
    }
}

void TPropertyPanel::ShowMessage(const QString& message) {
    FMessage->setText(message);
    FMessage->setVisible(!message.isEmpty());
}

QString TPropertyPanel::Message() const {
    return FMessage->text();
}

TPropertyField* TPropertyPanel::Field(TPropertyId id, int point) const {
    for (const TShownRow& entry : FShown)
        if (entry.Row.Id == id && entry.Row.Point == point) return entry.Field;
    return nullptr;
}

QAction* TPropertyPanel::NewMenuEntry(QObject* parent) {
    auto* action = new QAction(QStringLiteral("Eigenschaften"), parent);
    action->setObjectName(QStringLiteral("actProperties"));
    action->setCheckable(true);
    // The entry starts in the panel's current state, and the follower keeps it in step afterwards.
    action->setChecked(!isHidden());
    connect(action, &QAction::triggered, this, [this](bool checked) {
        setVisible(checked);
        // raise brings a dock that shares a tab group to the front when it is shown.
        if (checked) raise();
    });
    new TPropertyEntryFollower(action, this);
    return action;
}
