// The start-up rule for the layout file.
#include "gui/LayoutStartup.h"

#include "gui/CadInterface.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {

void BuildDefaults(TCadInterface& cad) {
    cad.SetEnabled(false); // clears definitions, commands and categories
    cad.SetEnabled(true);
    cad.AddDefaultCategories();
    cad.BuildCatalogue();
    cad.BuildDefaultLayout();
}

// Writes the defaults; the text of the failure, or empty.
QString TryWrite(TCadInterface& cad, const QString& path) {
    try {
        cad.SaveToFile(path);
        return {};
    } catch (const EStreamError& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

// A free name beside the file: "German.dat.defekt", then "German.dat.defekt2", …
QString AsideName(const QString& path) {
    const QString base = path + QStringLiteral(".defekt");
    if (!QFileInfo::exists(base)) return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

TLayoutStartResult LoadOrCreateLayout(TCadInterface& cad, const QString& path) {
    TLayoutStartResult result;

    if (QFileInfo::exists(path)) {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            // Not damaged, only closed to us: keep it and start with the defaults.
            BuildDefaults(cad);
            cad.RebuildUI();
            result.Message = QStringLiteral("Die Datei %1 kann nicht gelesen werden (%2); die Standardmenüs werden "
                                            "verwendet.")
                                 .arg(Shown(path), probe.errorString());
            return result;
        }
        probe.close();
        try {
            cad.LoadFromFile(path);
            result.Loaded = true;
            return result;
        } catch (const EReadError& error) {
            const QString aside = AsideName(path);
            BuildDefaults(cad);
            if (!QFile::rename(path, aside)) {
                // Writing now would destroy the damaged file.
                cad.RebuildUI();
                result.Message = QStringLiteral("Die Datei %1 ist beschädigt (%2) und konnte nicht beiseitegelegt "
                                                "werden; die Standardmenüs werden verwendet.")
                                     .arg(Shown(path), error.Message());
                return result;
            }
            result.SetAsidePath = aside;
            const QString failure = TryWrite(cad, path);
            result.Written = failure.isEmpty();
            cad.RebuildUI();
            result.Message = QStringLiteral("Die Datei %1 war beschädigt (%2) und wurde als %3 beiseitegelegt; die "
                                            "Standardmenüs wurden wiederhergestellt.")
                                 .arg(Shown(path), error.Message(), Shown(aside));
            if (!failure.isEmpty()) result.Message += QLatin1Char(' ') + failure;
            return result;
        }
    }

    BuildDefaults(cad);
    const QString failure = TryWrite(cad, path);
    result.Written = failure.isEmpty();
    cad.RebuildUI();
    if (!failure.isEmpty())
        result.Message =
            QStringLiteral("Die Menüdatei konnte nicht angelegt werden: %1 Die Standardmenüs werden verwendet.")
                .arg(failure);
    return result;
}
