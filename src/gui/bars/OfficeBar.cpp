// The tool bar with its strip of controls.
#include "gui/bars/OfficeBar.h"

#include "gui/bars/CommandButton.h"
#include "gui/bars/CommandPanel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMainWindow>

TVXOfficeBar::TVXOfficeBar(const QString& caption, QMainWindow* window) : QToolBar(caption, window) {
    FStrip = new QWidget(this);
    FStrip->setObjectName(QStringLiteral("strip"));
    FLayout = new QBoxLayout(QBoxLayout::LeftToRight, FStrip);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    addWidget(FStrip);
    connect(this, &QToolBar::orientationChanged, this, [this](Qt::Orientation orientation) { Turn(orientation); });
}

void TVXOfficeBar::Turn(Qt::Orientation orientation) {
    FLayout->setDirection(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (QWidget* control : Controls()) {
        if (auto* separator = dynamic_cast<TBarSeparator*>(control)) separator->SetVertical(orientation == Qt::Horizontal);
        FLayout->setAlignment(control, orientation == Qt::Horizontal ? Qt::AlignVCenter : Qt::AlignHCenter);
    }
    UpdateStretch();
}

QList<QWidget*> TVXOfficeBar::Controls() const {
    QList<QWidget*> controls;
    for (int i = 0; i < FLayout->count(); ++i)
        if (QWidget* widget = FLayout->itemAt(i)->widget()) controls << widget;
    return controls;
}

void TVXOfficeBar::MoveControl(QWidget* control, int position) {
    if (!control) return;
    if (control->parentWidget() != FStrip) control->setParent(FStrip);
    if (auto* separator = dynamic_cast<TBarSeparator*>(control)) separator->SetVertical(orientation() == Qt::Horizontal);
    FLayout->removeWidget(control);
    position = std::clamp(position, 0, FLayout->count());
    // Centred across the bar only, so that a growing control can grow along it.
    FLayout->insertWidget(position, control, 0, orientation() == Qt::Horizontal ? Qt::AlignVCenter : Qt::AlignHCenter);
    control->show();
}

void TVXOfficeBar::SetCanDockLeftRight(bool can) {
    FCanDockLeftRight = can;
    setAllowedAreas(can ? Qt::AllToolBarAreas : Qt::TopToolBarArea | Qt::BottomToolBarArea);
}

void TVXOfficeBar::UpdateStretch() {
    QWidget* grow = nullptr;
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    const bool bottom = window && !isFloating() && window->toolBarArea(this) == Qt::BottomToolBarArea &&
                        orientation() == Qt::Horizontal;
    if (bottom) {
        for (QWidget* control : Controls()) {
            const int tag = control->property("Tag").toInt();
            if (tag == 168 || tag == 169) grow = control;
        }
    }
    if (grow == FStretched) return;
    if (FStretched && FLayout->indexOf(FStretched) >= 0) {
        SetControlStretch(FStretched, false);
        FLayout->setStretchFactor(FStretched, 0);
    }
    FStretched = grow;
    if (grow) {
        SetControlStretch(grow, true);
        FLayout->setStretchFactor(grow, 1);
    }
    FStrip->setSizePolicy(grow ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
}

bool TVXOfficeBar::event(QEvent* event) {
    const bool handled = QToolBar::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::ParentChange:
        UpdateStretch();
        break;
    default:
        break;
    }
    return handled;
}
