#include "app/BatchOptions.h"

#include "app/BatchCommands.h"
#include "app/CommandBatch.h"
#include "app/DemoSheet.h"
#include "app/MacroBatch.h"
#include "app/MetafileImportBatch.h"
#include "app/PrintBatch.h"
#include "model/dimensions/DimensionSettings.h"

#include <QDir>
#include <QTextStream>
#include <algorithm>

#ifndef KELDRA_VERSION
#error "KELDRA_VERSION must name the project version"
#endif

namespace {

const QString kHelpHint = QStringLiteral("(quellin --help zeigt alle Optionen)");

int RunDemo(const TBatchCall& call, QTextStream& out, QTextStream& err) {
    const QString target = call.Arguments.at(0);
    if (!DrawDemoSheet().save(target, "PNG")) {
        err << QStringLiteral("Das Beispielblatt kann nicht nach \"%1\" geschrieben werden.").arg(target)
            << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Beispielblatt gespeichert: %1").arg(QDir(target).absolutePath()) << Qt::endl;
    return 0;
}

int RunHelp(const TBatchCall&, QTextStream& out, QTextStream&) {
    out << HelpText();
    out.flush();
    return 0;
}

int RunVersion(const TBatchCall&, QTextStream& out, QTextStream&) {
    out << "quellin " << KELDRA_VERSION << Qt::endl;
    return 0;
}

QString Placeholders(const TBatchOption& option) {
    QStringList parts;
    for (const TOptionArgument& argument : option.Arguments) {
        const QString text = QString::fromUtf8(argument.Placeholder);
        parts << (argument.Optional ? QLatin1Char('[') + text + QLatin1Char(']') : text);
    }
    return parts.join(QLatin1Char(' '));
}

QString Synopsis(const TBatchOption& option) {
    const QString name = QString::fromUtf8(option.Name);
    const QString arguments = Placeholders(option);
    if (name.isEmpty()) return QStringLiteral("quellin ") + arguments;
    return arguments.isEmpty() ? name : name + QLatin1Char(' ') + arguments;
}

const TBatchOption* FindOption(const QString& name) {
    for (const TBatchOption& option : BatchOptions())
        if (option.Name[0] != '\0' && name == QLatin1String(option.Name)) return &option;
    return nullptr;
}

const TBatchOption& WindowStart() {
    for (const TBatchOption& option : BatchOptions())
        if (option.Name[0] == '\0') return option;
    return BatchOptions().front(); // the table always holds the window start
}

bool LooksLikeOption(const QString& token) {
    return token.size() > 1 && token.startsWith(QLatin1Char('-'));
}

// Takes the option's arguments from args[next...]; the message when one is missing or bad.
QString TakeArguments(const TBatchOption& option, const QStringList& args, qsizetype& next,
                      QStringList& taken) {
    const QString name = option.Name[0] ? QString::fromUtf8(option.Name) : QStringLiteral("quellin");
    for (const TOptionArgument& argument : option.Arguments) {
        // A plain argument may look like an option ("--eval -1"), but not be one.
        const bool present = next < args.size() && !FindOption(args.at(next)) &&
                             (option.Name[0] || !LooksLikeOption(args.at(next)));
        if (!present) {
            if (argument.Optional) break;
            return QStringLiteral("quellin: Option \"%1\" erwartet %2 %3.")
                .arg(name, Placeholders(option), kHelpHint);
        }
        const QString value = args.at(next++);
        if (argument.Choices) {
            const QStringList allowed = QString::fromUtf8(argument.Choices).split(QLatin1Char('|'));
            if (!allowed.contains(value))
                return QStringLiteral("quellin: \"%1\" ist für \"%2\" nicht erlaubt (erlaubt: %3).")
                    .arg(value, name, allowed.join(QStringLiteral(", ")));
        }
        if (argument.Kind == TArgumentKind::PositiveCount) {
            bool ok = false;
            const qlonglong count = value.toLongLong(&ok);
            if (!ok || count <= 0)
                return QStringLiteral("quellin: \"%1\" ist für \"%2\" keine gültige Zahl "
                                      "(erwartet wird eine ganze Zahl größer als 0).")
                    .arg(value, name);
        }
        taken << value;
    }
    return {};
}

// "--list" or "--list oder --convert", for messages.
QString ModifierOwners(const TBatchOption& modifier) {
    QStringList owners = QString::fromUtf8(modifier.ModifierOf).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& owner : owners) owner = QLatin1Char('"') + owner + QLatin1Char('"');
    return owners.join(QStringLiteral(" oder "));
}

bool ModifierBelongsTo(const TBatchOption& modifier, const TBatchOption& command) {
    if (!command.Name[0]) return false;
    const QStringList owners = QString::fromUtf8(modifier.ModifierOf).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return owners.contains(QString::fromUtf8(command.Name));
}

// A modifier of a command given as a step of another (--source of --scan with --save).
bool ModifierBelongsToStep(const TBatchOption& modifier, const TBatchCall& call) {
    for (const auto& step : call.Steps) {
        const TBatchOption* command = FindOption(step.first);
        if (command && command->StepOf && ModifierBelongsTo(modifier, *command)) return true;
    }
    return false;
}

// The dimension settings of the command line, for the commands that list or draw.
void ApplyDimensionOptions(const TBatchCall& call) {
    // The parser let only allowed values through.
    if (call.Has(QStringLiteral("--dimension-decimals")))
        SetDimensionDecimals(call.Value(QStringLiteral("--dimension-decimals")).toInt());
    if (call.Has(QStringLiteral("--dimension-unit")))
        SetDimensionDivisor(DimensionDivisorOfUnit(call.Value(QStringLiteral("--dimension-unit"))));
}

} // namespace

QString TBatchCall::Value(const QString& modifier) const {
    const QStringList values = Modifiers.value(modifier);
    return values.isEmpty() ? QString() : values.front();
}

qlonglong TBatchCall::Count(const QString& modifier) const {
    const QStringList values = Modifiers.value(modifier);
    return values.isEmpty() ? 0 : values.front().toLongLong();
}

const std::vector<TBatchOption>& BatchOptions() {
    static const std::vector<TBatchOption> options = {
        {"", {{"DATEI.qld", TArgumentKind::Text, true}}, "öffnet die Zeichnung im Programmfenster"},
        {"--list",
         {{"DATEI"}},
         "gibt Seite, Ebenen und Figuren der Zeichnung zeilenweise aus",
         nullptr,
         [](const TBatchCall& call, QTextStream& out, QTextStream& err) {
             ApplyDimensionOptions(call);
             return ListDrawingFile(call.Arguments.at(0), out, err);
         }},
        {"--convert",
         {{"EINGABE"}, {"AUSGABE"}},
         "liest eine Zeichnung (.qld) oder eine DXF-Datei (.dxf) und schreibt sie als .qld, .qlb, .png, .bmp, "
         ".emf, .wmf oder .dxf (nach der Endung der Ausgabe)",
         nullptr,
         [](const TBatchCall& call, QTextStream&, QTextStream& err) {
             ApplyDimensionOptions(call);
             TConvertOptions dxf;
             dxf.DxfLayers = call.Has(QStringLiteral("--dxf-layers"));
             dxf.DxfPoints = call.Has(QStringLiteral("--dxf-points"));
             return ConvertDrawingFile(call.Arguments.at(0), call.Arguments.at(1), err, dxf);
         }},
        {"--import-metafile",
         {{"METAFILE"}, {"AUSGABE"}},
         "macht aus einem Metafile (.emf, .wmf) Figuren und schreibt die Zeichnung wie --convert",
         nullptr,
         [](const TBatchCall& call, QTextStream&, QTextStream& err) {
             return ImportMetafileFile(call.Arguments.at(0), call.Arguments.at(1), err);
         }},
        {"--dxf-layers", {}, "übernimmt die Ebenen der DXF-Datei (sonst eine Gruppe auf der neuen Ebene \"DXFLayer\")",
         "--convert"},
        {"--dxf-points", {}, "übernimmt auch die Punkte (POINT) der DXF-Datei", "--convert"},
        {"--dimension-decimals",
         {{"N", TArgumentKind::Text, false, "0|1|2|3"}},
         "Nachkommastellen der Bemaßungen (0 bis 3, sonst 0)",
         "--list --convert"},
        {"--dimension-unit",
         {{"mm|cm|dm|m", TArgumentKind::Text, false, "mm|cm|dm|m"}},
         "Einheit der Bemaßungen (sonst mm)",
         "--list --convert"},
        {"--print",
         {{"EINGABE.qld"}},
         "druckt die Zeichnung in eine PDF-Datei (mit --pdf)",
         nullptr,
         &PrintDrawingFile},
        {"--pdf", {{"AUSGABE.pdf"}}, "die PDF-Datei, in die gedruckt wird", "--print"},
        {"--paper",
         {{"A4|A3|A5|Letter|Legal", TArgumentKind::Text, false, "A4|A3|A5|Letter|Legal"}},
         "Papierformat (sonst A4)",
         "--print"},
        {"--landscape", {}, "Querformat", "--print"},
        {"--no-tiling", {}, "druckt auf ein Blatt, auch wenn die Seite größer als das Papier ist", "--print"},
        {"--crop-marks", {}, "druckt Schnittmarken und die Überlappungsstreifen auf jedes Blatt", "--print"},
        {"--macro",
         {{"DATEI"}},
         "übersetzt und startet ein Makro an DATEI.qld (sonst einer neuen Zeichnung; Print auf die "
         "Standardausgabe); mit --save ein Schritt unter dessen Kommandos (mehrfach möglich)",
         nullptr,
         &RunMacroCommand,
         true,
         false,
         true,
         true,
         "--save"},
        {"--max-steps",
         {{"N", TArgumentKind::PositiveCount}},
         "hält das Makro nach N Schritten an",
         "--macro --save"},
        {"--answers",
         {{"DATEI"}},
         "Antworten für Eingabefelder und Rückfragen des Makros, eine je Zeile",
         "--macro --save"},
        {"--eval",
         {{"AUSDRUCK"}},
         "gibt den Wert eines Ausdrucks aus",
         nullptr,
         [](const TBatchCall& call, QTextStream& out, QTextStream& err) {
             return EvaluateExpression(call.Arguments.at(0), out, err);
         }},
        {"--save",
         {{"AUSGABE.qld"}},
         "öffnet DATEI.qld (sonst eine neue Zeichnung), führt die Kommandos von --command und --exec der Reihe "
         "nach aus und speichert die Zeichnung (ein folgendes --list gibt sie aus)",
         nullptr,
         &RunDrawingCommands,
         true,
         false,
         true,
         true},
        {"--command",
         {{"TEXT"}},
         "ein Kommando der Kommandozeile, z. B. \"line 10,10,20,10\" (mehrfach möglich)",
         "--save",
         nullptr,
         true,
         true},
        {"--exec",
         {{"NUMMER[=WERT]"}},
         "ein nummeriertes Kommando; WERT (Zahl, true/false oder Text) füllt den Parameter, den es liest "
         "(mehrfach möglich)",
         "--save",
         nullptr,
         true,
         true},
        {"--plugins",
         {{"ORDNER"}},
         "lädt die Plug-ins dieses Ordners für --verb (sonst die des Programmordners)",
         "--save"},
        {"--verb",
         {{"NAME:NUMMER"}},
         "führt Befehl NUMMER (ab 0) des Plug-ins NAME an der Zeichnung aus, in der Reihe der Kommandos "
         "(mehrfach möglich)",
         "--save",
         nullptr,
         true,
         true},
        {"--scan",
         {},
         "scannt eine Seite ohne Fenster in DATEI.qld (sonst eine neue Zeichnung), wie \"In KELDRA "
         "übernehmen\" sie einfügt; mit --save ein Schritt unter dessen Kommandos",
         nullptr,
         [](const TBatchCall& call, QTextStream& out, QTextStream& err) {
             return RunDrawingSteps(call, QString(), out, err);
         },
         true,
         false,
         true,
         true,
         "--save"},
        {"--source",
         {{"NAME"}},
         "die Quelle (Scanner) mit diesem Namen (sonst die Standardquelle)",
         "--scan"},
        {"--dpi", {{"N", TArgumentKind::PositiveCount}}, "scannt mit N Punkten je Zoll (sonst wie die Quelle)", "--scan"},
        {"--demo", {{"DATEI.png"}}, "zeichnet das Beispielblatt in eine PNG-Datei", nullptr, &RunDemo},
        {"--help", {}, "zeigt diese Übersicht", nullptr, &RunHelp, false},
        {"--version", {}, "zeigt die Version des Programms", nullptr, &RunVersion, false},
    };
    return options;
}

TCommandLine ParseCommandLine(const QStringList& args) {
    TCommandLine line;
    const TBatchOption* command = nullptr;
    QStringList plain;
    const auto fail = [&line](const QString& message) {
        line.Error = message;
        line.Command = nullptr;
        return line;
    };
    for (qsizetype next = 0; next < args.size();) {
        const QString token = args.at(next);
        if (!LooksLikeOption(token)) {
            plain << token;
            ++next;
            continue;
        }
        // After a command that writes a drawing, --list prints it.
        if (command && command->ListsResult && token == QLatin1String("--list")) {
            line.Call.Modifiers.insert(token, {});
            ++next;
            continue;
        }
        const TBatchOption* option = FindOption(token);
        if (!option)
            return fail(QStringLiteral("quellin: unbekannte Option \"%1\" %2.").arg(token, kHelpHint));
        ++next;
        QStringList values;
        if (const QString error = TakeArguments(*option, args, next, values); !error.isEmpty())
            return fail(error);
        if (option->ModifierOf && option->Repeatable) {
            line.Call.Modifiers[token] << values;
            line.Call.Steps.emplace_back(token, values.value(0));
            continue;
        }
        if (option->ModifierOf) {
            if (line.Call.Modifiers.contains(token))
                return fail(QStringLiteral("quellin: Option \"%1\" ist doppelt angegeben.").arg(token));
            line.Call.Modifiers.insert(token, values);
            continue;
        }
        // A command that is a step of another (--macro of --save) is kept in
        // the steps as well.
        if (option->StepOf) line.Call.Steps.emplace_back(token, values.value(0));
        if (command && option->StepOf &&
            (command == option || QLatin1String(option->StepOf) == QLatin1String(command->Name)))
            continue;
        if (command && command->StepOf && QLatin1String(command->StepOf) == token) command = nullptr;
        if (command)
            return fail(QStringLiteral("quellin: \"%1\" und \"%2\" können nicht zusammen angegeben werden.")
                            .arg(QString::fromUtf8(command->Name), token));
        command = option;
        line.Call.Arguments = values;
    }
    if (command && command->TakesDrawing && !plain.isEmpty()) {
        line.Call.Input = plain.takeFirst();
    }
    if (!command) {
        // The window start takes the plain arguments.
        command = &WindowStart();
        qsizetype next = 0;
        if (const QString error = TakeArguments(*command, plain, next, line.Call.Arguments); !error.isEmpty())
            return fail(error);
        plain = plain.mid(next);
    }
    if (!plain.isEmpty())
        return fail(
            QStringLiteral("quellin: überzähliges Argument \"%1\" %2.").arg(plain.front(), kHelpHint));
    for (auto it = line.Call.Modifiers.cbegin(); it != line.Call.Modifiers.cend(); ++it) {
        if (it.key() == QLatin1String("--list")) continue; // the result listing (above)
        const TBatchOption* modifier = FindOption(it.key());
        if (!ModifierBelongsTo(*modifier, *command) && !ModifierBelongsToStep(*modifier, line.Call))
            return fail(QStringLiteral("quellin: Option \"%1\" gilt nur zusammen mit %2.")
                            .arg(it.key(), ModifierOwners(*modifier)));
    }
    line.Command = command;
    return line;
}

QString HelpText() {
    const std::vector<TBatchOption>& options = BatchOptions();
    qsizetype width = 0;
    for (const TBatchOption& option : options)
        width = std::max(width, Synopsis(option).size());
    QString text = QStringLiteral("Aufruf: quellin [DATEI.qld] | quellin OPTION …\n"
                                  "Alle Optionen außer dem Programmfenster arbeiten ohne Fenster und ohne "
                                  "Bildschirm.\n");
    for (const TBatchOption& option : options) {
        QString description = QString::fromUtf8(option.Description);
        if (option.ModifierOf) description += QStringLiteral(" (nur mit %1)").arg(ModifierOwners(option));
        text += QStringLiteral("  ") + Synopsis(option).leftJustified(width + 2) + description +
                QLatin1Char('\n');
    }
    return text;
}
