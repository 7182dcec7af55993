// Menus and bars from the tool bar definitions.
#include "gui/bars/BarBuilder.h"

#include "gui/CadInterface.h"
#include "gui/bars/BarLook.h"
#include "gui/bars/BarPositions.h"
#include "gui/bars/CommandButton.h"
#include "gui/bars/CommandPanel.h"
#include "gui/bars/MenuBuilder.h"
#include "gui/bars/OfficeBar.h"
#include "gui/bars/PalettePopUp.h"
#include "gui/bars/StyleCombos.h"

#include <QAction>
#include <QColorDialog>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <map>

namespace {

template <class T, class... Args>
QWidget* Make(TCommandInstance& instance, Args&&... args) {
    auto* control = new T(instance, std::forward<Args>(args)...);
    instance.SetControl(std::unique_ptr<TInstanceView>(control));
    return control;
}

Qt::ToolBarArea AreaOf(TDockPosition dock) {
    switch (dock) {
    case TDockPosition::dpTop: return Qt::TopToolBarArea;
    case TDockPosition::dpBottom: return Qt::BottomToolBarArea;
    case TDockPosition::dpLeft: return Qt::LeftToolBarArea;
    case TDockPosition::dpRight: return Qt::RightToolBarArea;
    }
    return Qt::TopToolBarArea;
}

const QString kStatusBar = QStringLiteral("Status Bar");

} // namespace

bool RowsFromOuterEdge(Qt::ToolBarArea area) {
    return area == Qt::BottomToolBarArea || area == Qt::RightToolBarArea;
}

namespace {

} // namespace

QWidget* CreateControl(TVXOfficeBar& bar, TCommandInstance& instance) {
    if (auto* existing = dynamic_cast<QWidget*>(instance.Control())) return existing;
    TVexalCommand* command = instance.Command;
    QWidget* strip = bar.Strip();
    if (dynamic_cast<TCommandList*>(command)) return Make<TListCommandButton>(instance, strip, bar.property("Tag").toInt() == 0);
    if (dynamic_cast<TVXColorCommand*>(command)) return Make<TColorCommandButton>(instance, strip);
    if (dynamic_cast<TVXOptionsCommand*>(command)) return Make<TOptionsCommandButton>(instance, strip);
    if (dynamic_cast<TVXBrushStyleCommand*>(command)) return Make<TBSCommandCombo>(instance, strip);
    if (dynamic_cast<TVXPenStyleCommand*>(command)) return Make<TPSCommandCombo>(instance, strip);
    if (dynamic_cast<TVXRowStyleCommand*>(command)) return Make<TRSCommandCombo>(instance, strip);
    if (dynamic_cast<TVXPenWidthCommand*>(command)) return Make<TPWCommandCombo>(instance, strip);
    if (dynamic_cast<TVXFontNameCommand*>(command)) return Make<TFontCommandCombo>(instance, strip);
    if (dynamic_cast<TVXTextSizeCommand*>(command)) return Make<TTextSizeCommandCombo>(instance, strip);
    if (dynamic_cast<TInfoCommand*>(command)) return Make<TCommandPanel>(instance, strip);
    if (dynamic_cast<TEditCommand*>(command)) return Make<TCommandEdit>(instance, strip);
    return Make<TCommandButton>(instance, strip);
}

bool BuildBar(QMainWindow& window, TCadInterface& cad, int index) {
    TToolbarDef* def = cad.ToolbarDefAt(index);
    if (!def) return false;
    auto* bar = qobject_cast<TVXOfficeBar*>(def->Control.data());
    const bool isNew = !bar;
    if (isNew) {
        bar = new TVXOfficeBar(def->Name, &window);
        def->Control = bar;
        if (def->Name == kStatusBar) bar->SetCanDockLeftRight(false);
    }
    bar->setWindowTitle(def->Name);
    bar->setObjectName(StrippedComponentName(def->Name));
    bar->setProperty("Tag", index);
    int position = 0;
    for (const auto& held : def->Items) {
        TCommandInstance& instance = *held;
        if (!instance.Command) continue;
        if (instance.BeginGroup) {
            if (!instance.Separator()) {
                auto* separator = new TBarSeparator(bar->Strip());
                instance.SetSeparator(std::unique_ptr<TInstanceView>(separator));
            }
            bar->MoveControl(dynamic_cast<QWidget*>(instance.Separator()), position++);
        } else if (instance.Separator()) {
            instance.SetSeparator(nullptr);
        }
        bar->MoveControl(CreateControl(*bar, instance), position++);
    }
    if (!isNew) bar->setVisible(def->Visible);
    bar->UpdateStretch();
    return isNew;
}

void BuildUserInterface(TCadInterface& cad, QMainWindow& window) {
    window.setUpdatesEnabled(false);
    struct TNewBar {
        TVXOfficeBar* Bar;
        Qt::ToolBarArea Area;
        int Row;
        int Pos;
        int Index;
    };
    std::vector<TNewBar> fresh;
    for (int i = 0; i < cad.ToolbarDefCount(); ++i) {
        TToolbarDef* def = cad.ToolbarDefAt(i);
        if (def->IsMenu) {
            BuildMainMenu(window, cad, i);
            continue;
        }
        if (BuildBar(window, cad, i))
            fresh.push_back({qobject_cast<TVXOfficeBar*>(def->Control.data()),
                             AreaOf(def->Dock.value_or(TDockPosition::dpTop)), def->DockRow, def->DockPos, i});
    }
    std::stable_sort(fresh.begin(), fresh.end(), [](const TNewBar& a, const TNewBar& b) {
        if (a.Area != b.Area) return a.Area < b.Area;
        // The window stacks the rows of the bottom and right docks from the
        // outer edge inwards: there the last row is added first.
        if (a.Row != b.Row) return RowsFromOuterEdge(a.Area) ? a.Row > b.Row : a.Row < b.Row;
        return a.Pos < b.Pos;
    });
    // Bars placed before keep their rows; new ones start rows after them.
    std::map<Qt::ToolBarArea, bool> occupied;
    for (TVXOfficeBar* bar : OfficeBars(window)) {
        const bool isFresh =
            std::any_of(fresh.begin(), fresh.end(), [bar](const TNewBar& item) { return item.Bar == bar; });
        if (!isFresh && !bar->isFloating()) occupied[window.toolBarArea(bar)] = true;
    }
    std::map<Qt::ToolBarArea, int> lastRow;
    for (const TNewBar& item : fresh) {
        const auto row = lastRow.find(item.Area);
        if ((row != lastRow.end() && row->second != item.Row) || (row == lastRow.end() && occupied[item.Area]))
            window.addToolBarBreak(item.Area);
        window.addToolBar(item.Area, item.Bar);
        lastRow[item.Area] = item.Row;
        item.Bar->setProperty("DockRow", item.Row);
        item.Bar->setProperty("DockPos", item.Pos);
        item.Bar->setVisible(cad.ToolbarDefAt(item.Index)->Visible);
        item.Bar->UpdateStretch();
    }
    window.setUpdatesEnabled(true);
}

QList<TVXOfficeBar*> OfficeBars(const QMainWindow& window) {
    return window.findChildren<TVXOfficeBar*>(Qt::FindDirectChildrenOnly);
}

int ChoosePopUp(TVexalCommand* command, TCommandInstance* sender) {
    QPoint at = QCursor::pos();
    if (sender)
        if (auto* control = dynamic_cast<QWidget*>(sender->Control())) at = control->mapToGlobal(QPoint(0, 0));
    if (auto* color = dynamic_cast<TVXColorCommand*>(command)) {
        TColorPopUp popUp(false);
        popUp.Grid()->SetChecked(ColorPalette::CellOf(color->Color));
        popUp.exec(at);
        return popUp.Picked();
    }
    if (auto* options = dynamic_cast<TVXOptionsCommand*>(command)) {
        TOptionsPopUp popUp(*options);
        popUp.exec(at);
        return popUp.Picked();
    }
    if (auto* list = dynamic_cast<TCommandList*>(command)) {
        QMenu popUp;
        popUp.setToolTipsVisible(true);
        for (std::size_t i = 0; i < list->Items.size(); ++i) {
            TCommandInstance& item = *list->Items[i];
            if (item.BeginGroup && !popUp.actions().isEmpty()) popUp.addSeparator();
            AddMenuEntry(popUp, item, TMenuViews::Passing, static_cast<int>(i));
        }
        QAction* chosen = popUp.exec(at);
        return chosen && chosen->data().isValid() ? chosen->data().toInt() : -1;
    }
    return -1;
}

void InstallWidgetUi(TCadInterface& cad, QMainWindow& window) {
    // The window may go before the interface: the hooks then do nothing.
    QPointer<QMainWindow> target(&window);
    cad.RebuildHook = [target](TCadInterface& owner) {
        if (target) BuildUserInterface(owner, *target);
    };
    cad.SaveBarPositions = [target](TCadInterface& /*owner*/) {
        if (target) SaveBarPositions(*target);
    };
    cad.LoadBarPositions = [target](TCadInterface& /*owner*/) {
        if (target) LoadBarPositions(*target);
    };
    cad.PopupChooser = ChoosePopUp;
    cad.ColorDialog = [target](std::int32_t current) -> std::optional<std::int32_t> {
        const QColor chosen = QColorDialog::getColor(BarLook::ScreenColor(current), target);
        if (!chosen.isValid()) return std::nullopt;
        return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    };
}
