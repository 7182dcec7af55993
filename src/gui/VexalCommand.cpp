// The command base, its placements and the radio groups.
#include "gui/VexalCommand.h"

#include "gui/CadInterface.h"
#include "document/Vexal.h"

#include <algorithm>

// --- TInstanceView ---

TInstanceView::~TInstanceView() {
    if (FInstance) FInstance->ViewDestroyed(this);
}

// --- TCommandInstance ---

TCommandInstance::TCommandInstance(TVexalCommand* command, const QImage& glyph, const QString& caption)
    : Command(command), Glyph(glyph.copy()), Caption(caption) {}

TCommandInstance::~TCommandInstance() {
    FDestroying = true;
    if (FMenuItem) FMenuItem->FInstance = nullptr;
    FMenuItem = nullptr;
    delete FControl;
    delete FSeparator;
    if (Command) Command->ForgetInstance(this);
}

void TCommandInstance::Attach(TInstanceView* view) {
    if (view) view->FInstance = this;
}

void TCommandInstance::SetControl(std::unique_ptr<TInstanceView> control) {
    delete FControl;
    FControl = control.release();
    Attach(FControl);
    ShowState();
}

void TCommandInstance::SetSeparator(std::unique_ptr<TInstanceView> separator) {
    delete FSeparator;
    FSeparator = separator.release();
    Attach(FSeparator);
}

void TCommandInstance::SetMenuItem(TInstanceView* item) {
    if (FMenuItem && FMenuItem != item) FMenuItem->FInstance = nullptr;
    FMenuItem = item;
    Attach(FMenuItem);
    ShowState();
}

void TCommandInstance::ViewDestroyed(TInstanceView* view) {
    if (FDestroying) return;
    if (FControl == view) FControl = nullptr;
    if (FSeparator == view) FSeparator = nullptr;
    if (FMenuItem == view) FMenuItem = nullptr;
}

void TCommandInstance::ShowState() {
    if (!Command) return;
    if (FControl) FControl->ShowState(*Command);
    if (FMenuItem) FMenuItem->ShowState(*Command);
}

// --- TGroupList ---

TGroupList::TGroupList(TCadInterface* owner, const QString& name) : Name(name), FOwner(owner) {}

TGroupList::~TGroupList() {
    Unsubscribe();
    for (TVexalCommand* member : Members) member->GroupList = nullptr;
}

void TGroupList::Unsubscribe() {
    if (EventItem && CadControl) CadControl->Unsubscribe(EventID, EventItem);
    EventItem = nullptr;
}

// --- TVexalCommand ---

TVexalCommand::TVexalCommand() = default;

TVexalCommand::~TVexalCommand() {
    Unsubscribe();
    TCadInterface::SetGroup(this, nullptr);
    // Each instance leaves the list as it goes.
    while (!Instances.empty()) {
        TCommandInstance* instance = Instances.back();
        Instances.pop_back();
        instance->Command = nullptr;
        if (!instance->OwnedByList) delete instance;
    }
}

void TVexalCommand::ForgetInstance(TCommandInstance* instance) {
    Instances.erase(std::remove(Instances.begin(), Instances.end(), instance), Instances.end());
}

void TVexalCommand::Unsubscribe() {
    if (EventItem && CadControl) CadControl->Unsubscribe(EventID, EventItem);
    EventItem = nullptr;
}

void TVexalCommand::UpdateState() {
    for (TCommandInstance* instance : Instances) instance->ShowState();
}

TCommandInstance* TVexalCommand::CreateInstance() {
    auto* instance = new TCommandInstance(this, Glyph, Caption);
    Instances.push_back(instance);
    UpdateState();
    return instance;
}

bool TVexalCommand::Send(int id) {
    if (!CadControl) return false;
    if (CadInterface && CadInterface->BeforeSend) CadInterface->BeforeSend(this, id);
    if (id == -1)
        CadControl->ExecuteCustomCommand(Caption);
    else
        CadControl->ExecuteTBCommand(id);
    return true;
}

void TVexalCommand::RadioUpdate() {
    if (!GroupList) return;
    for (TVexalCommand* member : GroupList->Members) {
        if (auto* tool = dynamic_cast<TToolCommand*>(member)) tool->Active = member == this;
        member->UpdateState();
    }
}

void TVexalCommand::Execute(TCommandInstance* sender) {
    TCadInterface* owner = CadInterface;
    switch (CommandID) {
    case 69:
        if (owner && owner->LayerDialog) owner->LayerDialog->Execute();
        return;
    case 71:
        if (owner && owner->BlockDialog) owner->BlockDialog->Execute();
        return;
    case 72:
        if (owner && owner->MacroDialog) owner->MacroDialog->Execute();
        return;
    case 182:
        if (owner && owner->PluginDialog) owner->PluginDialog->Execute();
        return;
    case 84:
        if (owner) owner->Customize();
        return;
    case 171:
        // The tag numbers plug-ins and their commands from 1, a thousand
        // apart; a tag that names no command (0, 1000, …) runs nothing.
        if (owner && owner->PluginDialog && Tag > 1000 && Tag % 1000 != 0)
            owner->PluginDialog->ExecutePluginCommand(Tag / 1000 - 1, Tag % 1000 - 1);
        return;
    default:
        break;
    }
    if (owner && owner->MDIApp && (CommandID == 1 || CommandID == 2 || CommandID == 5)) {
        if (CommandID == 1 && owner->OnMDINewFile) owner->OnMDINewFile(sender);
        if (CommandID == 2 && owner->OnMDIOpenFile) owner->OnMDIOpenFile(sender, QString());
        if (CommandID == 5 && owner->OnMDIExit) owner->OnMDIExit(sender);
        return;
    }
    if (!CadControl) return;
    CadControl->CurrentValue = Tag;
    Send(CommandID);
    RadioUpdate();
}

// --- TCommandList ---

TCommandList::~TCommandList() {
    // The member instances go before the list's own fields.
    Items.clear();
}

bool TCommandList::RemoveMember(TVexalCommand* command) {
    bool found = false;
    for (std::size_t i = Commands.size(); i-- > 0;) {
        if (Commands[i] != command) continue;
        Commands.erase(Commands.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < Items.size()) Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
    }
    return found;
}

void TCommandList::Execute(TCommandInstance* sender) {
    if (!CadInterface || !CadInterface->PopupChooser) return;
    const int index = CadInterface->PopupChooser(this, sender);
    if (index < 0 || index >= static_cast<int>(Commands.size())) return;
    TCommandInstance* item =
        index < static_cast<int>(Items.size()) ? Items[static_cast<std::size_t>(index)].get() : nullptr;
    Commands[static_cast<std::size_t>(index)]->Execute(item);
}
