// The records of the layout file: list members and tool bar items, the
// command record of every class, and the whole file as plain records.
#include "gui/LayoutRecords.h"

#include "gui/CadInterface.h"
#include "platform/Stream.h"

namespace LayoutFile {

namespace {

bool ReadFlag(TStream& stream) {
    return stream.ReadU8() != 0;
}

void WriteFlag(TStream& stream, bool flag) {
    stream.WriteU8(flag ? 1 : 0);
}

// Byte 1 and the picture, or byte 0 for none.
QImage ReadOptionalGlyph(TStream& stream, bool* present, const char* what) {
    const bool has = ReadFlag(stream);
    if (present) *present = has;
    return has ? ReadBitmap(stream, what) : QImage();
}

void WriteOptionalGlyph(TStream& stream, const QImage& glyph) {
    WriteFlag(stream, !glyph.isNull());
    if (!glyph.isNull()) WriteBitmap(stream, glyph);
}

} // namespace

// --- members and items ---

TItemRecord ReadItem(TStream& stream) {
    TItemRecord item;
    item.CommandID = stream.ReadI32();
    item.CommandCaption = ReadString(stream, "Befehlsname eines Eintrags");
    item.Caption = ReadString(stream, "Beschriftung eines Eintrags");
    item.BeginGroup = ReadFlag(stream);
    item.CustomGlyph = ReadFlag(stream);
    item.Glyph = ReadOptionalGlyph(stream, &item.HasGlyph, "Bild eines Eintrags");
    return item;
}

void WriteItem(TStream& stream, const TCommandInstance& instance) {
    stream.WriteI32(instance.Command ? instance.Command->CommandID : 0);
    WriteString(stream, instance.Command ? instance.Command->Caption : QString());
    WriteString(stream, instance.Caption);
    WriteFlag(stream, instance.BeginGroup);
    WriteFlag(stream, instance.CustomGlyph);
    // Only a picture the user set is stored; the others come from the command.
    WriteOptionalGlyph(stream, instance.CustomGlyph ? instance.Glyph : QImage());
}

// --- commands ---

TCommandRecord ReadCommand(TStream& stream, const QString& className) {
    TCommandRecord record;
    record.ClassName = className;
    record.Caption = ReadString(stream, "Befehlsname");
    record.CommandID = stream.ReadI32();
    record.Category = stream.ReadI32();
    record.EventID = stream.ReadI32();
    record.GroupName = ReadString(stream, "Name der Befehlsgruppe");
    record.Glyph = ReadOptionalGlyph(stream, nullptr, "Bild eines Befehls");

    if (className == QLatin1String("TToolCommand")) {
        record.ToolKind = stream.ReadU8();
        record.Active = ReadFlag(stream);
        record.ToolClass = ReadString(stream, "Werkzeugklasse");
    } else if (className == QLatin1String("TVXOptionsCommand")) {
        const std::int64_t count = ReadCountI32(stream, kMinBitmapBytes, "Optionen eines Befehls");
        record.Options = ReadLines(stream, "Optionsnamen");
        record.ShowCaptions = ReadFlag(stream);
        if (record.Options.size() != count)
            throw EReadError(QStringLiteral("Der Befehl \"%1\" nennt %2 Optionen, aber %3 Optionsnamen")
                                 .arg(record.Caption)
                                 .arg(count)
                                 .arg(record.Options.size()));
        CheckCount(stream, count, kMinBitmapBytes, "Optionsbilder");
        record.OptionGlyphs.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) record.OptionGlyphs.push_back(ReadBitmap(stream, "Optionsbild"));
    } else if (className == QLatin1String("TCommandList")) {
        const std::int64_t count = ReadCountI32(stream, kMinItemBytes, "Einträge einer Befehlsliste");
        record.Members.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) record.Members.push_back(ReadItem(stream));
    }
    return record;
}

void WriteCommand(TStream& stream, const TVexalCommand& command) {
    WriteString(stream, command.Caption);
    stream.WriteI32(command.CommandID);
    stream.WriteI32(command.Category);
    stream.WriteI32(command.EventID);
    WriteString(stream, command.GroupList ? command.GroupList->Name : QString());
    WriteOptionalGlyph(stream, command.Glyph);

    if (const auto* tool = dynamic_cast<const TToolCommand*>(&command)) {
        stream.WriteU8(tool->ToolKind);
        WriteFlag(stream, tool->Active);
        WriteString(stream, tool->ToolClass);
    } else if (const auto* options = dynamic_cast<const TVXOptionsCommand*>(&command)) {
        const auto count = static_cast<std::int32_t>(options->Options.size());
        stream.WriteI32(count);
        WriteLines(stream, options->Options);
        WriteFlag(stream, options->ShowCaptions);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            QImage glyph = index < options->OptionGlyphs.size() ? options->OptionGlyphs[index] : QImage();
            // Every option has a picture in the file: an option without one
            // gets a blank of the common width.
            if (glyph.isNull()) {
                glyph = QImage(std::max(1, options->GlyphWidth), 16, QImage::Format_ARGB32_Premultiplied);
                glyph.fill(Qt::transparent);
            }
            WriteBitmap(stream, glyph);
        }
    } else if (const auto* list = dynamic_cast<const TCommandList*>(&command)) {
        stream.WriteI32(static_cast<std::int32_t>(list->Items.size()));
        for (const auto& item : list->Items) WriteItem(stream, *item);
    }
}

// --- the whole file ---

TLayoutRecord ReadLayout(TStream& stream) {
    TLayoutRecord layout;
    try {
        if (stream.ReadU8() != 1) {
            layout.Enabled = false;
            return layout;
        }
        stream.ReadU8(); // always 1, no further meaning
        layout.Categories = ReadLines(stream, "Kategorien");

        const std::int64_t groups = ReadCountI32(stream, kMinGroupBytes, "Befehlsgruppen");
        for (std::int64_t i = 0; i < groups; ++i) {
            TGroupRecord group;
            group.Name = ReadString(stream, "Name einer Befehlsgruppe");
            group.EventID = stream.ReadI32();
            layout.Groups.push_back(group);
        }

        const std::uint16_t commands = stream.ReadU16();
        CheckCount(stream, commands, kMinCommandBytes, "Befehle");
        layout.Commands.reserve(commands);
        for (int i = 0; i < commands; ++i) {
            const QString className = ReadString(stream, "Klassenname eines Befehls");
            // The record's length is not stored: after an unknown class
            // nothing that follows can be found.
            if (!TCadInterface::CommandClassNames().contains(className))
                throw EReadError(QStringLiteral("Unbekannte Befehlsklasse \"%1\" (Befehl %2)").arg(className).arg(i + 1));
            layout.Commands.push_back(ReadCommand(stream, className));
        }

        const std::uint8_t definitions = stream.ReadU8();
        CheckCount(stream, definitions, kMinDefinitionBytes, "Symbolleisten");
        for (int i = 0; i < definitions; ++i) {
            TDefinitionRecord def;
            def.Name = ReadString(stream, "Name einer Symbolleiste");
            def.Visible = ReadFlag(stream);
            def.IsMenu = ReadFlag(stream);
            stream.Skip(2); // two bytes 0
            const std::uint8_t items = stream.ReadU8();
            CheckCount(stream, items, kMinItemBytes, "Einträge einer Symbolleiste");
            def.Items.reserve(items);
            for (int k = 0; k < items; ++k) def.Items.push_back(ReadItem(stream));
            layout.Definitions.push_back(std::move(def));
        }
    } catch (const EReadError& error) {
        throw EReadError(QStringLiteral("Die Menüdatei ist beschädigt: %1").arg(error.Message()));
    }
    return layout;
}

} // namespace LayoutFile
