#include "app/CatalogueMenus.h"

#include "gui/CadInterface.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QToolBar>

namespace {

constexpr int kToolIconSize = 24;

QColor ScreenColor(std::int32_t value) {
    if (value < 0) return QColor(0xC0, 0x20, 0x20);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QIcon GlyphIcon(const QImage& glyph) {
    return glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph));
}

// A swatch of a palette value: the layer default red with a white "L", the
// dialog cell dark blue with a white "M".
QIcon SwatchIcon(std::int32_t value) {
    QPixmap swatch(16, 16);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(value == PaletteColor::MoreColors ? QColor(0, 0, 0x80) : ScreenColor(value));
    painter.drawRect(1, 1, 13, 13);
    if (value < 0) {
        QFont font = painter.font();
        font.setPixelSize(9);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter,
                         value == PaletteColor::MoreColors ? QStringLiteral("M") : QStringLiteral("L"));
    }
    return QIcon(swatch);
}

// Keys of the entries that had them before the menus came from the catalogue.
QKeySequence KeysOf(int id) {
    switch (id) {
    case 1: return QKeySequence::New;
    case 2: return QKeySequence::Open;
    case 3: return QKeySequence::Save;
    case 4: return QKeySequence::SaveAs;
    case 5: return QKeySequence::Quit;
    case 21: return QKeySequence::Undo;
    case 22: return QKeySequence(Qt::CTRL | Qt::Key_Y);
    case 23: return QKeySequence(Qt::CTRL | Qt::Key_X);
    case 24: return QKeySequence(Qt::CTRL | Qt::Key_C);
    case 25: return QKeySequence(Qt::CTRL | Qt::Key_V);
    case 26: return QKeySequence::Delete;
    case 112: return QKeySequence::SelectAll;
    case 38: return QKeySequence(Qt::CTRL | Qt::Key_G);
    case 39: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G);
    default: return {};
    }
}

// A menu entry that shows one placement of a command.
class TActionView : public QObject, public TInstanceView {
public:
    explicit TActionView(QAction* action) : QObject(action), FAction(action) {}
    void ShowState(const TVexalCommand& command) override {
        if (!FAction) return;
        FAction->setEnabled(command.Enabled);
        if (auto* toggle = dynamic_cast<const TVXToggleCommand*>(&command)) FAction->setChecked(toggle->State);
        if (auto* tool = dynamic_cast<const TToolCommand*>(&command)) FAction->setChecked(tool->Active);
        if (auto* color = dynamic_cast<const TVXColorCommand*>(&command)) {
            FAction->setIcon(SwatchIcon(color->Color));
            if (QMenu* cells = FAction->menu()) {
                const QList<QAction*> entries = cells->actions();
                for (int i = 0; i < entries.size(); ++i) entries[i]->setChecked(i == color->PopUpIndex);
            }
        }
        if (auto* options = dynamic_cast<const TVXOptionsCommand*>(&command)) {
            const int index = options->ItemIndex < options->Options.size() ? options->ItemIndex : 0;
            if (index < static_cast<int>(options->OptionGlyphs.size()))
                FAction->setIcon(GlyphIcon(options->OptionGlyphs[static_cast<std::size_t>(index)]));
            if (QMenu* entries = FAction->menu()) {
                const QList<QAction*> list = entries->actions();
                for (int i = 0; i < list.size(); ++i) list[i]->setChecked(i == index);
            }
        }
    }

private:
    QPointer<QAction> FAction;
};

QString ActionName(const TVexalCommand& command) {
    if (auto* tool = dynamic_cast<const TToolCommand*>(&command))
        return QStringLiteral("tool_") + (tool->ToolClass.isEmpty() ? command.Caption.trimmed() : tool->ToolClass);
    return QStringLiteral("cmd%1").arg(command.CommandID);
}

void AddMember(QMenu& menu, TCommandInstance& instance);

void FillList(QMenu& menu, TCommandList& list) {
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
        TCommandInstance& item = *list.Items[i];
        if (item.BeginGroup && i > 0) menu.addSeparator();
        AddMember(menu, item);
    }
}

void AddColorCells(QMenu& cells, TVXColorCommand* color) {
    cells.setToolTipsVisible(true);
    for (int index = 0; index < ColorPalette::kCells; ++index) {
        const std::int32_t value = ColorPalette::CellValue(index);
        // Named by the colour (or by what a marker cell stands for), as its tip says.
        const QString hint = ColorPalette::CellHint(index, true);
        const QString name = hint.isEmpty() ? PaletteColorName(value) : hint;
        QAction* cell = cells.addAction(SwatchIcon(value), name);
        cell->setCheckable(true);
        cell->setToolTip(name);
        cell->setObjectName(QStringLiteral("color%1").arg(index));
        QObject::connect(cell, &QAction::triggered, &cells, [color, value] { color->PickColor(value); });
    }
}

void AddOptionEntries(QMenu& entries, TVXOptionsCommand* options) {
    entries.setToolTipsVisible(true);
    auto* group = new QActionGroup(&entries);
    for (int i = 0; i < options->Options.size(); ++i) {
        const QImage glyph = i < static_cast<int>(options->OptionGlyphs.size())
                                 ? options->OptionGlyphs[static_cast<std::size_t>(i)]
                                 : QImage();
        QAction* entry = entries.addAction(GlyphIcon(glyph), options->Options.at(i));
        entry->setCheckable(true);
        entry->setToolTip(options->Options.at(i));
        group->addAction(entry);
        QObject::connect(entry, &QAction::triggered, &entries, [options, i] { options->ChooseOption(i); });
    }
}

void AddMember(QMenu& menu, TCommandInstance& instance) {
    TVexalCommand* command = instance.Command;
    if (!command) return;
    QAction* action = nullptr;
    if (auto* list = dynamic_cast<TCommandList*>(command)) {
        QMenu* sub = menu.addMenu(GlyphIcon(instance.Glyph), instance.Caption);
        FillList(*sub, *list);
        action = sub->menuAction();
    } else if (auto* color = dynamic_cast<TVXColorCommand*>(command)) {
        QMenu* cells = menu.addMenu(instance.Caption);
        AddColorCells(*cells, color);
        action = cells->menuAction();
    } else if (auto* options = dynamic_cast<TVXOptionsCommand*>(command)) {
        QMenu* entries = menu.addMenu(instance.Caption);
        AddOptionEntries(*entries, options);
        action = entries->menuAction();
    } else {
        action = menu.addAction(GlyphIcon(instance.Glyph), instance.Caption);
        action->setToolTip(command->Caption);
        action->setCheckable(dynamic_cast<TVXToggleCommand*>(command) || dynamic_cast<TToolCommand*>(command));
        const QKeySequence keys = KeysOf(command->CommandID);
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            // The surface keeps its own keys while it has the focus.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        TCommandInstance* placement = &instance;
        QObject::connect(action, &QAction::triggered, &menu, [command, placement] { command->Execute(placement); });
    }
    action->setObjectName(ActionName(*command));
    instance.SetMenuItem(new TActionView(action));
}

TCommandList* ListWithId(TCadInterface& cad, int id) {
    std::vector<TVexalCommand*> found;
    cad.CommandsWithID(found, id);
    for (TVexalCommand* command : found)
        if (auto* list = dynamic_cast<TCommandList*>(command)) return list;
    return nullptr;
}

void AddToolBar(QMainWindow& window, QMenu& menu, TCadInterface& cad, int category, const QString& name) {
    auto* bar = new QToolBar(name, &window);
    bar->setObjectName(name);
    bar->setIconSize(QSize(kToolIconSize, kToolIconSize));
    window.addToolBar(Qt::LeftToolBarArea, bar);
    for (const auto& owned : cad.Commands()) {
        auto* tool = dynamic_cast<TToolCommand*>(owned.get());
        if (!tool || tool->Category != category) continue;
        TCommandInstance* placement = tool->CreateInstance();
        QAction* action = menu.addAction(GlyphIcon(placement->Glyph), placement->Caption);
        action->setToolTip(tool->Caption);
        action->setCheckable(true);
        action->setObjectName(ActionName(*tool));
        QObject::connect(action, &QAction::triggered, &menu, [tool, placement] { tool->Execute(placement); });
        bar->addAction(action);
        placement->SetMenuItem(new TActionView(action));
    }
}

} // namespace

QString PaletteColorName(int value) {
    if (value == PaletteColor::LayerDefault) return QStringLiteral("Hauptlayer");
    if (value == PaletteColor::MoreColors) return QStringLiteral("mehr Farben");
    return ScreenColor(value).name();
}

void BuildCatalogueMenus(QMainWindow& window, QMenuBar& bar, TCadInterface& cad) {
    for (const int id : kCatalogueMenuIds) {
        TCommandList* list = ListWithId(cad, id);
        if (!list) continue;
        QMenu* menu = bar.addMenu(list->Caption);
        menu->setObjectName(QStringLiteral("menu%1").arg(id));
        menu->setToolTipsVisible(true);
        FillList(*menu, *list);
        if (id == 101) {
            // The tools follow the arrangement, as in the bars.
            QMenu* tools = bar.addMenu(QStringLiteral("Werkzeug"));
            tools->setObjectName(QStringLiteral("menuWerkzeug"));
            AddToolBar(window, *tools, cad, CommandCategory::Werkzeug, QStringLiteral("Werkzeug"));
            tools->addSeparator();
            AddToolBar(window, *tools, cad, CommandCategory::Transform, QStringLiteral("Transform"));
        }
    }
    cad.UpdateToolStates();
}
