// Bar positions in the registry.
#include "gui/bars/BarPositions.h"

#include "gui/bars/BarBuilder.h"
#include "gui/bars/OfficeBar.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

struct TDockName {
    Qt::ToolBarArea Area;
    const char* Name;
};
constexpr TDockName kDocks[] = {{Qt::TopToolBarArea, "vxDockTop"},
                                {Qt::LeftToolBarArea, "vxDockLeft"},
                                {Qt::RightToolBarArea, "vxDockRight"},
                                {Qt::BottomToolBarArea, "vxDockBottom"}};

QString DockName(Qt::ToolBarArea area) {
    for (const TDockName& dock : kDocks)
        if (dock.Area == area) return QString::fromLatin1(dock.Name);
    return QStringLiteral("nil");
}

Qt::ToolBarArea AreaNamed(const QString& name) {
    for (const TDockName& dock : kDocks)
        if (name == QLatin1String(dock.Name)) return dock.Area;
    return Qt::NoToolBarArea;
}

bool Horizontal(Qt::ToolBarArea area) {
    return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}

// Row and position of a docked bar: from the laid-out window when it is
// shown, else as the bar was last placed.
struct TPlace {
    int Row = 0;
    int Pos = 0;
};

std::map<const TVXOfficeBar*, TPlace> DockedPlaces(const QMainWindow& window) {
    std::map<const TVXOfficeBar*, TPlace> places;
    for (const TDockName& dock : kDocks) {
        std::vector<TVXOfficeBar*> bars;
        for (TVXOfficeBar* bar : OfficeBars(window))
            if (!bar->isFloating() && window.toolBarArea(bar) == dock.Area) bars.push_back(bar);
        const bool laidOut = window.isVisible();
        std::set<int> lines;
        for (TVXOfficeBar* bar : bars) lines.insert(Horizontal(dock.Area) ? bar->y() : bar->x());
        for (TVXOfficeBar* bar : bars) {
            TPlace place;
            if (laidOut) {
                const int line = Horizontal(dock.Area) ? bar->y() : bar->x();
                place.Row = static_cast<int>(std::distance(lines.begin(), lines.find(line)));
                place.Pos = Horizontal(dock.Area) ? bar->x() : bar->y();
            } else {
                place.Row = bar->property("DockRow").toInt();
                place.Pos = bar->property("DockPos").toInt();
            }
            places[bar] = place;
        }
    }
    return places;
}

int ReadInt(const QSettings& settings, const QString& name, int fallback) {
    bool ok = false;
    const int value = settings.value(name).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QString BarPositionsKey() {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("\\Software\\Orbanix\\Vexal\\") + program + QStringLiteral("\\GUI");
}

bool SaveBarPositions(const QMainWindow& window) {
    try {
        QSettings settings(RegistryFileName(), QSettings::IniFormat);
        settings.beginGroup(RegistryGroup(BarPositionsKey()));
        const auto places = DockedPlaces(window);
        for (TVXOfficeBar* bar : OfficeBars(window)) {
            // A bar without a name has no section to go to.
            if (bar->objectName().isEmpty()) continue;
            settings.beginGroup(bar->objectName());
            settings.setValue(QStringLiteral("Visible"), bar->isVisibleTo(&window) ? QStringLiteral("1") : QStringLiteral("0"));
            QRect floating = bar->property("FloatRect").toRect();
            if (bar->isFloating()) {
                floating = bar->geometry();
                bar->setProperty("FloatRect", floating);
                settings.setValue(QStringLiteral("DockedTo"), QStringLiteral("nil"));
            } else {
                const TPlace place = places.count(bar) ? places.at(bar) : TPlace{};
                settings.setValue(QStringLiteral("DockedTo"), DockName(window.toolBarArea(bar)));
                settings.setValue(QStringLiteral("DockRow"), QString::number(place.Row));
                settings.setValue(QStringLiteral("DockPos"), QString::number(place.Pos));
            }
            const int right = floating.isNull() ? 0 : floating.x() + floating.width();
            const int bottom = floating.isNull() ? 0 : floating.y() + floating.height();
            settings.setValue(QStringLiteral("FloatLeft"), QString::number(floating.isNull() ? 0 : floating.x()));
            settings.setValue(QStringLiteral("FloatTop"), QString::number(floating.isNull() ? 0 : floating.y()));
            settings.setValue(QStringLiteral("FloatRight"), QString::number(right));
            settings.setValue(QStringLiteral("FloatBottom"), QString::number(bottom));
            settings.setValue(QStringLiteral("FloatRightX"), QString::number(right));
            settings.endGroup();
        }
        settings.setValue(QStringLiteral("WindowState"), QString::fromLatin1(window.saveState().toBase64()));
        settings.setValue(QStringLiteral("WindowGeometry"), QString::fromLatin1(window.saveGeometry().toBase64()));
        settings.endGroup();
        settings.sync();
        return settings.status() == QSettings::NoError;
    } catch (...) {
        return false;
    }
}

void LoadBarPositions(QMainWindow& window) {
    try {
        QSettings settings(RegistryFileName(), QSettings::IniFormat);
        if (settings.status() != QSettings::NoError) return;
        settings.beginGroup(RegistryGroup(BarPositionsKey()));
        struct TStored {
            TVXOfficeBar* Bar;
            Qt::ToolBarArea Area;
            TPlace Place;
            bool Visible;
        };
        std::vector<TStored> stored;
        bool moved = false;
        const auto places = DockedPlaces(window);
        for (TVXOfficeBar* bar : OfficeBars(window)) {
            if (bar->objectName().isEmpty()) continue;
            TStored item{bar, window.toolBarArea(bar), places.count(bar) ? places.at(bar) : TPlace{},
                         bar->isVisibleTo(&window)};
            if (settings.childGroups().contains(bar->objectName())) {
                settings.beginGroup(bar->objectName());
                item.Visible = ReadInt(settings, QStringLiteral("Visible"), item.Visible ? 1 : 0) != 0;
                const QString dockedTo = settings.value(QStringLiteral("DockedTo")).toString();
                const int left = ReadInt(settings, QStringLiteral("FloatLeft"), 0);
                const int top = ReadInt(settings, QStringLiteral("FloatTop"), 0);
                const int right = ReadInt(settings, QStringLiteral("FloatRight"), 0);
                const int bottom = ReadInt(settings, QStringLiteral("FloatBottom"), 0);
                if (right > left && bottom > top) bar->setProperty("FloatRect", QRect(left, top, right - left, bottom - top));
                const Qt::ToolBarArea area = AreaNamed(dockedTo);
                // Floating bars float again through the window state; a dock the
                // bar may not use is ignored.
                if (area != Qt::NoToolBarArea && (bar->allowedAreas() & area)) {
                    item.Area = area;
                    item.Place.Row = ReadInt(settings, QStringLiteral("DockRow"), item.Place.Row);
                    item.Place.Pos = ReadInt(settings, QStringLiteral("DockPos"), item.Place.Pos);
                    moved = true;
                }
                settings.endGroup();
            }
            stored.push_back(item);
        }
        if (moved) {
            // Every bar is placed anew, dock by dock, row by row.
            std::stable_sort(stored.begin(), stored.end(), [](const TStored& a, const TStored& b) {
                if (a.Area != b.Area) return a.Area < b.Area;
                if (a.Place.Row != b.Place.Row)
                    return RowsFromOuterEdge(a.Area) ? a.Place.Row > b.Place.Row : a.Place.Row < b.Place.Row;
                return a.Place.Pos < b.Place.Pos;
            });
            for (const TStored& item : stored)
                if (window.toolBarBreak(item.Bar)) window.removeToolBarBreak(item.Bar);
            std::map<Qt::ToolBarArea, int> lastRow;
            for (const TStored& item : stored) {
                if (item.Area == Qt::NoToolBarArea || item.Bar->isFloating()) continue;
                const auto row = lastRow.find(item.Area);
                if (row != lastRow.end() && row->second != item.Place.Row) window.addToolBarBreak(item.Area);
                window.addToolBar(item.Area, item.Bar);
                lastRow[item.Area] = item.Place.Row;
                item.Bar->setProperty("DockRow", item.Place.Row);
                item.Bar->setProperty("DockPos", item.Place.Pos);
            }
        }
        for (const TStored& item : stored) {
            item.Bar->setVisible(item.Visible);
            item.Bar->UpdateStretch();
        }
        const QByteArray geometry =
            QByteArray::fromBase64(settings.value(QStringLiteral("WindowGeometry")).toString().toLatin1());
        const QByteArray state = QByteArray::fromBase64(settings.value(QStringLiteral("WindowState")).toString().toLatin1());
        settings.endGroup();
        if (!geometry.isEmpty()) window.restoreGeometry(geometry);
        if (!state.isEmpty()) window.restoreState(state);
        for (TVXOfficeBar* bar : OfficeBars(window)) bar->UpdateStretch();
    } catch (...) {
        // Positions that cannot be read leave the bars where they are.
    }
}
