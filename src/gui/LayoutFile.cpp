// The layout file: categories, group lists, commands and tool bar
// definitions. Reading parses the whole file into plain records first and
// only then replaces the interface's content, so a damaged file leaves the
// interface as it was.
#include "gui/CadInterface.h"
#include "gui/LayoutRecords.h"

#include "platform/Stream.h"

#include <QFileInfo>
#include <set>

namespace {

using LayoutFile::TItemRecord;

// Where a definition read from the file starts, by its name.
struct TPlacement {
    const char* Name;
    TDockPosition Dock;
    int Row;
    int Pos;
};

void PlaceByName(TToolbarDef& def) {
    using enum TDockPosition;
    static const TPlacement placements[] = {
        {"Werkzeug", dpLeft, 0, 0},     {"Datei", dpTop, 0, 0},         {"Ändern", dpTop, 0, 100},
        {"Format", dpTop, 1, 0},        {"Transform", dpLeft, 0, 100},  {"Anordnen", dpTop, 0, 200},
        {"Command Bar", dpBottom, 0, 0}, {"Status Bar", dpBottom, 1, 0},
    };
    for (const TPlacement& placement : placements) {
        if (def.Name != QString::fromUtf8(placement.Name)) continue;
        def.Dock = placement.Dock;
        def.DockRow = placement.Row;
        def.DockPos = placement.Pos;
        return;
    }
    def.Dock.reset();
    def.DockRow = 0;
    def.DockPos = 0;
}

// True when `target` is `list` or a list reached through its members.
bool Reaches(const TVexalCommand* list, const TVexalCommand* target, std::set<const TVexalCommand*>& seen) {
    if (list == target) return true;
    if (!seen.insert(list).second) return false;
    const auto* asList = dynamic_cast<const TCommandList*>(list);
    if (!asList) return false;
    for (const TVexalCommand* member : asList->Commands)
        if (Reaches(member, target, seen)) return true;
    return false;
}

// The stored placement's caption, glyph and group mark on a new instance.
void ApplyItem(TCommandInstance& instance, const TItemRecord& item) {
    instance.Caption = item.Caption;
    instance.BeginGroup = item.BeginGroup;
    instance.CustomGlyph = item.CustomGlyph;
    if (item.CustomGlyph) instance.Glyph = item.HasGlyph ? item.Glyph : QImage();
}

// The command a stored placement names. Captions are the identity; where
// several commands share one (the paste command and the insert menu are
// both "Einfügen"), the main menu takes the menu list and other places the
// command with the stored number.
TVexalCommand* FindStored(const TCadInterface& cad, const QString& caption, std::int32_t commandId,
                                 bool forMenu) {
    if (forMenu) return cad.FindCommandFor(caption, true);
    for (const auto& command : cad.Commands())
        if (command->Caption == caption && command->CommandID == commandId) return command.get();
    return cad.FindCommand(caption);
}

} // namespace

// --- writing ---

void TCadInterface::SaveToStream(TStream& stream) const {
    stream.WriteU8(FEnabled ? 1 : 0);
    stream.WriteU8(1);
    LayoutFile::WriteLines(stream, Categories);

    stream.WriteI32(static_cast<std::int32_t>(FGroupLists.size()));
    for (const auto& group : FGroupLists) {
        LayoutFile::WriteString(stream, group->Name);
        stream.WriteI32(group->EventID);
    }

    if (FCommands.size() > 0xFFFF)
        throw EWriteError(QStringLiteral("Zu viele Befehle für die Menüdatei (%1, höchstens 65535)").arg(FCommands.size()));
    stream.WriteU16(static_cast<std::uint16_t>(FCommands.size()));
    for (const auto& command : FCommands) {
        LayoutFile::WriteString(stream, command->ClassName());
        LayoutFile::WriteCommand(stream, *command);
    }

    if (FToolbarDefs.size() > 0xFF)
        throw EWriteError(
            QStringLiteral("Zu viele Symbolleisten für die Menüdatei (%1, höchstens 255)").arg(FToolbarDefs.size()));
    stream.WriteU8(static_cast<std::uint8_t>(FToolbarDefs.size()));
    for (const auto& def : FToolbarDefs) {
        if (def->Items.size() > 0xFF)
            throw EWriteError(QStringLiteral("Zu viele Einträge in der Symbolleiste \"%1\" (%2, höchstens 255)")
                                  .arg(def->Name)
                                  .arg(def->Items.size()));
        LayoutFile::WriteString(stream, def->Name);
        stream.WriteU8(def->Visible ? 1 : 0);
        stream.WriteU8(def->IsMenu ? 1 : 0);
        stream.WriteU8(0);
        stream.WriteU8(0);
        stream.WriteU8(static_cast<std::uint8_t>(def->Items.size()));
        for (const auto& item : def->Items) LayoutFile::WriteItem(stream, *item);
    }
}

// --- reading ---

void TCadInterface::LoadFromStream(TStream& stream) {
    // Raises before anything is changed.
    LayoutFile::TLayoutRecord layout = LayoutFile::ReadLayout(stream);
    if (!layout.Enabled) {
        SetEnabled(false);
        return;
    }

    ClearToolbarDefs();
    ClearCommands();
    Categories = layout.Categories;
    FEnabled = true;

    for (const LayoutFile::TGroupRecord& group : layout.Groups) AddGroupList(group.Name, group.EventID);

    std::vector<std::pair<TCommandList*, const LayoutFile::TCommandRecord*>> lists;
    for (LayoutFile::TCommandRecord& record : layout.Commands) {
        TVexalCommand* command =
            NewCommandOfClass(record.Caption, record.CommandID, record.ClassName, record.Glyph, record.Category);
        if (!command) continue; // the class was checked while reading
        command->UserDefined = true;
        if (record.EventID != 0) Listen(command, record.EventID);
        if (!record.GroupName.isEmpty()) SetGroup(command, FindGroupList(record.GroupName));
        if (auto* tool = dynamic_cast<TToolCommand*>(command)) {
            tool->ToolKind = record.ToolKind;
            tool->Active = record.Active;
            tool->ToolClass = record.ToolClass;
        } else if (auto* options = dynamic_cast<TVXOptionsCommand*>(command)) {
            options->Options = record.Options;
            options->ShowCaptions = record.ShowCaptions;
            options->OptionGlyphs = std::move(record.OptionGlyphs);
            if (!options->OptionGlyphs.empty()) options->GlyphWidth = options->OptionGlyphs.back().width();
        } else if (auto* list = dynamic_cast<TCommandList*>(command)) {
            for (const TItemRecord& item : record.Members)
                list->PendingItems.push_back({item.CommandCaption, item.Caption, item.BeginGroup, item.HasGlyph,
                                              item.CustomGlyph, item.Glyph});
            lists.emplace_back(list, &record);
        }
    }

    // The members, now that every command exists.
    for (const auto& [list, record] : lists) {
        // The stored numbers sit beside the pending records.
        const std::vector<TItemRecord>& members = record->Members;
        for (std::size_t k = 0; k < list->PendingItems.size() && k < members.size(); ++k) {
            const TTempRecord& pending = list->PendingItems[k];
            TVexalCommand* member = FindStored(*this, pending.CommandCaption, members[k].CommandID, false);
            if (!member) continue;
            // A list inside itself, directly or through others, would open
            // its menu without end.
            std::set<const TVexalCommand*> seen;
            if (Reaches(member, list, seen)) continue;
            AddToList(list, member, pending.BeginGroup);
            ApplyItem(*list->Items.back(), members[k]);
        }
        list->PendingItems.clear();
    }

    for (const LayoutFile::TDefinitionRecord& record : layout.Definitions) {
        TToolbarDef* def = AddToolbarDef(record.Name);
        def->Visible = record.Visible;
        def->IsMenu = record.IsMenu;
        PlaceByName(*def);
        const int index = ToolbarDefCount() - 1;
        for (const TItemRecord& item : record.Items) {
            TVexalCommand* command = FindStored(*this, item.CommandCaption, item.CommandID, def->IsMenu);
            if (!command) continue; // its placement vanishes
            if (TCommandInstance* instance = AddToToolbar(index, command, item.BeginGroup)) ApplyItem(*instance, item);
        }
    }

    AddMacroCommands();
    AddBlockCommands();
    AddPluginCommands();
    RebuildUI();
}

// --- files ---

void TCadInterface::SaveToFile(const QString& fileName) {
    FFileName = fileName;
    TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(fileName);
    if (SaveBarPositions) SaveBarPositions(*this);
}

void TCadInterface::LoadFromFile(const QString& fileName) {
    FFileName = fileName;
    if (!QFileInfo::exists(fileName)) return;
    TMemoryStream stream;
    stream.LoadFromFile(fileName);
    LoadFromStream(stream);
    if (LoadBarPositions) LoadBarPositions(*this);
}
