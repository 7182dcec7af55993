#include "app/CommandBatch.h"

#include "app/BatchCommands.h"
#include "app/BatchOptions.h"
#include "app/AppFolders.h"
#include "app/BatchUiServices.h"
#include "app/MacroBatch.h"
#include "app/ScanBatchStep.h"
#include "plugins/PluginDialog.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <QTextStream>
#include <cmath>
#include <limits>

namespace {

bool ParseInteger(const QString& text, qlonglong& value) {
    bool ok = false;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    return ok;
}

} // namespace

TCommandParameter CommandParameterOf(int id) {
    switch (id) {
    case 91: case 92: case 93: case 140: case 141: case 149: case 170:
        return TCommandParameter::Color;
    case 94: case 95: case 96: case 97: case 104: case 125: case 142: case 143:
    case 147: case 148: case 185: case 186:
        return TCommandParameter::Style;
    case 28: case 29: case 30: case 31: case 50: case 51: case 52: case 56:
        return TCommandParameter::Flag;
    case 98: case 169:
        return TCommandParameter::Text;
    case 126:
        return TCommandParameter::Value;
    case 118:
        return TCommandParameter::FileName;
    default:
        return TCommandParameter::None;
    }
}

QString SetCommandParameter(TVexal& control, int id, const QString& value) {
    const auto bad = [&] {
        return QStringLiteral("Der Wert \"%1\" passt nicht zu Kommando %2.").arg(value).arg(id);
    };
    qlonglong number = 0;
    switch (CommandParameterOf(id)) {
    case TCommandParameter::None:
        return value.isEmpty() ? QString() : QStringLiteral("Kommando %1 liest keinen Wert.").arg(id);
    case TCommandParameter::Color:
        // A colour as 0x00BBGGRR, or one of the markers below 0 (−255: the layer's colour).
        if (!ParseInteger(value, number) || number < std::numeric_limits<std::int32_t>::min() ||
            number > 0xFFFFFF)
            return bad();
        control.CurrentColor = static_cast<std::int32_t>(number);
        return {};
    case TCommandParameter::Style:
        if (!ParseInteger(value, number) || number < 0 || number > 255) return bad();
        control.CurrentStyle = static_cast<std::uint8_t>(number);
        return {};
    case TCommandParameter::Flag:
        if (value == QLatin1String("true") || value == QLatin1String("1"))
            control.CurrentFlag = 1;
        else if (value == QLatin1String("false") || value == QLatin1String("0"))
            control.CurrentFlag = 0;
        else
            return bad();
        return {};
    case TCommandParameter::Text:
        control.CurrentString = value;
        return {};
    case TCommandParameter::Value: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || !std::isfinite(v)) return bad();
        control.CurrentValue = v;
        return {};
    }
    case TCommandParameter::FileName:
        control.CurrentFileName = value;
        return {};
    }
    return bad();
}

int RunDrawingCommands(const TBatchCall& call, QTextStream& out, QTextStream& err) {
    return RunDrawingSteps(call, call.Arguments.value(0), out, err);
}

int RunDrawingSteps(const TBatchCall& call, const QString& output, QTextStream& out, QTextStream& err) {
    TBatchUiServices services(err);
    TUiServicesScope scope(services);
    TVexal control;
    control.setObjectName(QStringLiteral("Vexal1"));
    bool failed = false;
    if (!call.Input.isEmpty() && !control.LoadDrawingFile(call.Input)) return 1;
    // The run is one bulk change: nothing is shown, so the control skips its
    // paint after every command and repaints once at the end.
    control.SetLocked(true);
    // The plug-ins, when a verb is asked for: a library that cannot be loaded
    // is named in one line and the run goes on.
    TVXPluginDlg plugins;
    plugins.SetCadControl(&control);
    bool wantsPlugins = call.Has(QStringLiteral("--plugins"));
    for (const auto& step : call.Steps) wantsPlugins = wantsPlugins || step.first == QLatin1String("--verb");
    if (wantsPlugins) {
        QString folder = call.Value(QStringLiteral("--plugins"));
        if (folder.isEmpty()) folder = ResolveAppFolders(ProgramFolder()).Plugins;
        // Read directly: the batch run does not change the program's setting.
        plugins.LoadFolder(folder);
        for (int k = 0; k < plugins.PluginCount(); ++k)
            if (!plugins.Entry(k).Error.isEmpty())
                err << "quellin: Plug-in " << plugins.Entry(k).File << " " << plugins.Entry(k).Error << Qt::endl;
    }
    for (const auto& [option, value] : call.Steps) {
        if (option == QLatin1String("--command")) {
            control.ExecuteVerbalCommand(value);
            continue;
        }
        if (option == QLatin1String("--macro")) {
            failed = !RunMacroOnDrawing(control, value, call, out, err) || failed;
            continue;
        }
        if (option == QLatin1String("--scan")) {
            failed = !ScanPageIntoDrawing(control, call, err) || failed;
            continue;
        }
        if (option == QLatin1String("--verb")) {
            // NAME:INDEX, the name without regard to case.
            const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
            bool ok = false;
            const int verb = colon < 0 ? -1 : value.mid(colon + 1).trimmed().toInt(&ok);
            const QString name = value.left(colon < 0 ? 0 : colon).trimmed();
            int plugin = -1;
            for (int k = 0; k < plugins.PluginCount(); ++k)
                if (plugins.Entry(k).Name.compare(name, Qt::CaseInsensitive) == 0 && plugins.Entry(k).Error.isEmpty())
                    plugin = k;
            if (!ok || verb < 0) {
                err << "quellin: \"" << value << "\" ist kein Befehl der Form NAME:NUMMER." << Qt::endl;
                failed = true;
            } else if (plugin < 0) {
                err << "quellin: Es gibt kein geladenes Plug-in \"" << name << "\"." << Qt::endl;
                failed = true;
            } else if (!plugins.ExecuteVerb(plugin, verb)) {
                err << "quellin: Das Plug-in \"" << name << "\" führt keine Befehle aus." << Qt::endl;
                failed = true;
            }
            continue;
        }
        // --exec ID[=VALUE]
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        bool ok = false;
        const int id = value.left(equals < 0 ? value.size() : equals).trimmed().toInt(&ok);
        if (!ok || id <= 0) {
            err << "quellin: \"" << value << "\" ist keine Kommandonummer." << Qt::endl;
            failed = true;
            continue;
        }
        if (const QString error = SetCommandParameter(control, id, equals < 0 ? QString() : value.mid(equals + 1));
            !error.isEmpty()) {
            err << "quellin: " << error << Qt::endl;
            failed = true;
            continue;
        }
        control.ExecuteTBCommand(id);
    }
    control.SetLocked(false);
    control.Refresh();
    if (!output.isEmpty() && !control.SaveDrawingFile(output)) return 1;
    if (call.Has(QStringLiteral("--list"))) ListDrawing(control, out);
    return failed || services.Failed() ? 1 : 0;
}
