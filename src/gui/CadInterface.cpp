// The interface's lists, binding and state feedback.
#include "gui/CadInterface.h"

#include "document/Vexal.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Ids whose commands stay usable without a drawing control: new, open,
// exit, customise and the menu lists.
constexpr std::array<int, 12> kKeepEnabled = {1, 2, 5, 84, 99, 100, 101, 105, 106, 107, 129, 133};

bool KeepsEnabled(int id) {
    return std::find(kKeepEnabled.begin(), kKeepEnabled.end(), id) != kKeepEnabled.end();
}

struct TCommandClass {
    QString Name;
    std::function<std::unique_ptr<TVexalCommand>()> Make;
};

template <class T>
TCommandClass ClassOf() {
    auto made = std::make_unique<T>();
    return {made->ClassName(), [] { return std::make_unique<T>(); }};
}

const std::vector<TCommandClass>& Registry() {
    static const std::vector<TCommandClass> classes = {
        ClassOf<TVexalCommand>(),        ClassOf<TVXColorCommand>(),    ClassOf<TVXToggleCommand>(),
        ClassOf<TVXFileNameCommand>(),   ClassOf<TVXOptionsCommand>(),  ClassOf<TCommandList>(),
        ClassOf<TVXBrushStyleCommand>(), ClassOf<TVXPenStyleCommand>(), ClassOf<TVXRowStyleCommand>(),
        ClassOf<TVXPenWidthCommand>(),   ClassOf<TVXFontNameCommand>(), ClassOf<TVXTextSizeCommand>(),
        ClassOf<TToolCommand>(),         ClassOf<TInfoCommand>(),       ClassOf<TEditCommand>(),
    };
    return classes;
}

} // namespace

TCadInterface::TCadInterface(QObject* parent) : QObject(parent) {}

TCadInterface::~TCadInterface() {
    if (FDestroyedConnection) disconnect(FDestroyedConnection);
    ClearToolbarDefs();
    ClearCommands();
}

// --- registry ---

const QStringList& TCadInterface::CommandClassNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const TCommandClass& cls : Registry()) list.append(cls.Name);
        return list;
    }();
    return names;
}

std::unique_ptr<TVexalCommand> TCadInterface::CreateCommandOfClass(const QString& className) {
    for (const TCommandClass& cls : Registry())
        if (cls.Name == className) return cls.Make();
    return nullptr;
}

// --- lists ---

void TCadInterface::ClearCommands() {
    // Lists free their member instances first, so no command frees an
    // instance a list still holds.
    for (const auto& command : FCommands) {
        if (auto* list = dynamic_cast<TCommandList*>(command.get())) {
            list->Items.clear();
            list->Commands.clear();
        }
    }
    FCommands.clear();
    FGroupLists.clear();
    for (const auto& def : FToolbarDefs) def->DropOrphans();
}

TGroupList* TCadInterface::AddGroupList(const QString& name, int eventId) {
    auto group = std::make_unique<TGroupList>(this, name);
    group->EventID = name == QLatin1String("Tools") ? kToolChannel : eventId;
    group->CadControl = FCadControl;
    TGroupList* result = group.get();
    FGroupLists.push_back(std::move(group));
    SubscribeGroup(result);
    return result;
}

TGroupList* TCadInterface::FindGroupList(const QString& name) const {
    for (const auto& group : FGroupLists)
        if (group->Name == name) return group.get();
    return nullptr;
}

void TCadInterface::SetGroup(TVexalCommand* command, TGroupList* group) {
    if (!command || command->GroupList == group) return;
    if (TGroupList* old = command->GroupList) {
        auto& members = old->Members;
        members.erase(std::remove(members.begin(), members.end(), command), members.end());
    }
    command->GroupList = group;
    if (group) group->Members.push_back(command);
}

void TCadInterface::SubscribeGroup(TGroupList* group) {
    group->Unsubscribe();
    group->CadControl = FCadControl;
    if (!FCadControl || group->EventID == 0) return;
    group->EventItem = FCadControl->Subscribe(
        group->EventID, this,
        [this](QObject*, int eventId, int numVal, const QString& strVal, double dblVal, bool enabled) {
            HandleEvent(nullptr, eventId, numVal, strVal, dblVal, enabled);
        });
}

// --- making commands ---

TVexalCommand* TCadInterface::Append(std::unique_ptr<TVexalCommand> command, const QString& caption,
                                     int commandId, const QImage& glyph, int category) {
    command->Caption = caption;
    command->CommandID = commandId;
    command->Category = category;
    command->Glyph = glyph;
    command->CadControl = FCadControl;
    command->CadInterface = this;
    command->Create();
    FCommands.push_back(std::move(command));
    return FCommands.back().get();
}

TVexalCommand* TCadInterface::NewCommand(const QString& caption, int commandId, const QImage& glyph,
                                         int category) {
    return Append(std::make_unique<TVexalCommand>(), caption, commandId, glyph, category);
}

TVexalCommand* TCadInterface::NewCommandOfClass(const QString& caption, int commandId, const QString& className,
                                                const QImage& glyph, int category) {
    std::unique_ptr<TVexalCommand> command = CreateCommandOfClass(className);
    if (!command) return nullptr;
    return Append(std::move(command), caption, commandId, glyph, category);
}

TVexalCommand* TCadInterface::FindCommand(const QString& caption) const {
    for (const auto& command : FCommands)
        if (command->Caption == caption) return command.get();
    return nullptr;
}

void TCadInterface::CommandsWithID(std::vector<TVexalCommand*>& list, int commandId) const {
    for (const auto& command : FCommands)
        if (command->CommandID == commandId) list.push_back(command.get());
}

void TCadInterface::AddToList(TCommandList* list, TVexalCommand* command, bool beginGroup) {
    if (!list || !command) return;
    list->Commands.push_back(command);
    TCommandInstance* instance = command->CreateInstance();
    instance->BeginGroup = beginGroup;
    instance->OwnedByList = true;
    list->Items.emplace_back(instance);
}

void TCadInterface::AddOption(TVXOptionsCommand* command, const QImage& glyph, const QString& caption) {
    if (!command) return;
    if (glyph.isNull()) {
        command->OptionGlyphs.emplace_back();
    } else {
        command->OptionGlyphs.push_back(glyph.copy(0, 0, glyph.width(), 16));
        command->GlyphWidth = glyph.width();
    }
    command->Options.append(caption);
}

void TCadInterface::Listen(TVexalCommand* command, int eventId) {
    if (!command) return;
    command->Unsubscribe();
    command->EventID = eventId;
    Subscribe(command);
}

void TCadInterface::Subscribe(TVexalCommand* command) {
    command->EventItem = nullptr;
    if (!FCadControl || command->EventID == 0) return;
    command->EventItem = FCadControl->Subscribe(
        command->EventID, this,
        [this, command](QObject*, int eventId, int numVal, const QString& strVal, double dblVal, bool enabled) {
            HandleEvent(command, eventId, numVal, strVal, dblVal, enabled);
        });
}

void TCadInterface::HandleEvent(TVexalCommand* command, int eventId, int numVal, const QString& strVal,
                                double dblVal, bool enabled) {
    if (eventId == kToolChannel) {
        UpdateToolStates();
        return;
    }
    if (!command || !command->Listening) return;
    command->Enabled = enabled;
    command->TakeEventValue(numVal, strVal, dblVal);
    command->UpdateState();
}

// --- binding ---

void TCadInterface::SetCadControl(TVexal* control) {
    if (FDestroyedConnection) disconnect(FDestroyedConnection);
    for (const auto& group : FGroupLists) group->Unsubscribe();
    for (const auto& command : FCommands) command->Unsubscribe();
    FCadControl = control;
    if (control)
        FDestroyedConnection = connect(control, &QObject::destroyed, this, [this] { ControlDestroyed(); });
    for (const auto& group : FGroupLists) SubscribeGroup(group.get());
    for (const auto& command : FCommands) {
        command->CadControl = control;
        // The channel's report comes after, so that a command whose state is
        // disabled at the control does not show enabled until the next change.
        if (!KeepsEnabled(command->CommandID)) command->Enabled = control != nullptr;
        Subscribe(command.get());
        command->UpdateState();
    }
    if (control) UpdateToolStates();
}

void TCadInterface::ControlDestroyed() {
    // The control's channels are gone with it: nothing to leave.
    FDestroyedConnection = {};
    for (const auto& group : FGroupLists) {
        group->EventItem = nullptr;
        group->CadControl = nullptr;
    }
    for (const auto& command : FCommands) {
        command->EventItem = nullptr;
        command->CadControl = nullptr;
    }
    FCadControl = nullptr;
    SetCadControl(nullptr);
}

// --- tools ---

void TCadInterface::UpdateToolStates() {
    for (const auto& command : FCommands) {
        auto* tool = dynamic_cast<TToolCommand*>(command.get());
        if (!tool) continue;
        bool active = false;
        if (FCadControl && tool->ToolKind == FCadControl->ToolIdx()) {
            // Picking a figure with the selection tool names its class at the
            // control; the selection tool is still the tool.
            active = tool->ToolKind == ToolKind::Select || tool->ToolClass == FCadControl->ToolInfo();
        }
        tool->Active = active;
        tool->UpdateState();
    }
}

// --- deleting ---

void TCadInterface::DeleteCommand(TVexalCommand* command) {
    auto it = std::find_if(FCommands.begin(), FCommands.end(),
                           [command](const auto& owned) { return owned.get() == command; });
    if (it == FCommands.end()) return;
    std::unique_ptr<TVexalCommand> owned = std::move(*it);
    FCommands.erase(it);
    for (const auto& other : FCommands)
        if (auto* list = dynamic_cast<TCommandList*>(other.get())) list->RemoveMember(command);
    // The remaining placements (bars) go with the command.
    owned.reset();
    for (const auto& def : FToolbarDefs) def->DropOrphans();
}

void TCadInterface::DeleteCategory(int index) {
    if (index < 0 || index >= Categories.size()) return;
    Categories.removeAt(index);
    for (const auto& command : FCommands) {
        if (command->Category == index)
            command->Category = -1;
        else if (command->Category > index)
            --command->Category;
    }
}

void TCadInterface::AddDefaultCategories() {
    Categories = {QStringLiteral("Datei"),       QStringLiteral("Werkzeug"),     QStringLiteral("Bearbeiten"),
                  QStringLiteral("Anordnen"),    QStringLiteral("Format"),       QStringLiteral("Transform"),
                  QStringLiteral("Ansicht"),     QStringLiteral("Einfügen"),     QStringLiteral("Optionen"),
                  QStringLiteral("Tools"),       QStringLiteral("Macros"),       QStringLiteral("Bibliotheken"),
                  QStringLiteral("Plugins"),     QStringLiteral("Menus")};
}

// --- the palette ---

namespace ColorPalette {
namespace {
// Row by row as the palette shows them; the cells count column by column.
constexpr std::int32_t kRowsOfCells[kRows][kColumns] = {
    {PaletteColor::LayerDefault, 0x8080FF, 0x80FFFF, 0x80FF80, 0x80FF00},
    {0xFFFF80, 0xFF8000, 0xC080FF, 0xFF80FF, 0x0000FF},
    {0x00FFFF, 0x00FF80, 0x40FF00, 0xFFFF00, 0xC08000},
    {0xC08080, 0xFF00FF, 0x404080, 0x4080FF, 0x00FF00},
    {0x808000, 0x804000, 0xFF8080, 0x400080, 0x8000FF},
    {0x000080, 0x0080FF, 0x008000, 0x408000, 0xFF0000},
    {0xA00000, 0x800080, 0xFF0080, 0x000040, 0x004080},
    {0x004000, 0x404000, 0x800000, 0x400000, 0x400040},
    {0x800040, 0x000000, 0x008080, 0x408080, 0x808080},
    {0x808040, 0xC0C0C0, 0x400040, 0xFFFFFF, PaletteColor::MoreColors},
};
} // namespace

std::int32_t CellValue(int index) {
    if (index < 0 || index >= kCells) return PaletteColor::LayerDefault;
    return kRowsOfCells[index % kRows][index / kRows];
}

int CellOf(std::int32_t value) {
    for (int index = 0; index < kCells; ++index)
        if (CellValue(index) == value) return index;
    return -1;
}

QString CellHint(int index, bool inMenu) {
    const std::int32_t value = CellValue(index);
    if (index < 0 || index >= kCells) return {};
    if (value == PaletteColor::LayerDefault)
        return inMenu ? QStringLiteral("Hauptlayer") : QStringLiteral("Layer Default");
    if (value == PaletteColor::MoreColors)
        return inMenu ? QStringLiteral("mehr Farben") : QStringLiteral("More Colors");
    return {};
}
} // namespace ColorPalette
