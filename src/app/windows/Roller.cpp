// The roll-up button of the tool windows.

#include "app/windows/Roller.h"

#include "app/windows/ToolWindow.h"
#include "app/windows/WindowError.h"

#include <QEvent>
#include <QRegion>
#include <QWidget>

TVXRoller::TVXRoller(QWidget* owner) : QObject(nullptr) {
    if (!owner || !owner->isWindow()) throw EError(QStringLiteral("Class of the owner is not a TForm!"));
    setParent(owner);
    FOwner = owner;
    Attach(*owner);
}

TVXRoller::~TVXRoller() {
    Detach();
}

void TVXRoller::Attach(QWidget& owner) {
    owner.installEventFilter(this);
    if (auto* tool = dynamic_cast<TToolWindow*>(&owner)) {
        TRollerButton* button = tool->Caption()->RollButton();
        FButton = button;
        button->OnClick = [this] {
            if (FVisible && FEnabled) SetRoller(!FRoller);
        };
    }
    FDetached = false;
    UpdateButton();
}

void TVXRoller::Detach() {
    if (FDetached) return;
    FDetached = true;
    if (TRollerButton* button = FButton.data()) button->OnClick = {};
    if (QWidget* owner = FOwner.data()) {
        owner->removeEventFilter(this);
        if (FRoller) {
            owner->clearMask();
            if (auto* tool = dynamic_cast<TToolWindow*>(owner)) tool->SetRolledEdge(0);
        }
    }
}

int TVXRoller::RolledHeight() const {
    return TToolCaption::CaptionHeight + TToolWindow::FrameWidth + FRemainHeight + 3;
}

void TVXRoller::ApplyMask() {
    QWidget* owner = FOwner.data();
    if (!owner) return;
    auto* tool = dynamic_cast<TToolWindow*>(owner);
    if (FRoller) {
        owner->setMask(QRegion(0, 0, owner->width(), RolledHeight()));
        if (tool) tool->SetRolledEdge(RolledHeight());
    } else {
        owner->clearMask();
        if (tool) tool->SetRolledEdge(0);
    }
}

void TVXRoller::UpdateButton() {
    TRollerButton* button = FButton.data();
    if (!button) return;
    button->SetActive(FEnabled);
    button->SetRolled(FRoller);
    button->setVisible(FVisible);
    button->update();
}

void TVXRoller::SetEnabled(bool value) {
    FEnabled = value;
    UpdateButton();
}

void TVXRoller::SetRemainHeight(int value) {
    FRemainHeight = value;
    if (FRoller) ApplyMask();
}

void TVXRoller::SetVisible(bool value) {
    FVisible = value;
    UpdateButton();
}

void TVXRoller::SetRoller(bool value) {
    if (!FEnabled || value == FRoller) return;
    FRoller = value;
    ApplyMask();
    if (OnRoller) OnRoller(this, value ? mdRollUp : mdRollDown);
    UpdateButton();
}

bool TVXRoller::eventFilter(QObject* watched, QEvent* event) {
    // A resized window keeps its button beside the caption's (the caption
    // lays it out) and stays rolled with its new width.
    if (watched == FOwner && event->type() == QEvent::Resize && FRoller) ApplyMask();
    return QObject::eventFilter(watched, event);
}
