// Menus built from command placements.
#include "gui/bars/MenuBuilder.h"

#include "gui/CadInterface.h"
#include "gui/bars/BarLook.h"
#include "gui/bars/PalettePopUp.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>
#include <functional>

namespace {

// Keys of the commands that have them. Beenden has no key (Ctrl+Q belongs
// to the drawing's detail window) and neither has "alles selektieren" (Ctrl+A
// selects the active layer in the drawing).
QList<QKeySequence> KeysOf(int id) {
    switch (id) {
    case 1: return {QKeySequence::New};
    case 2: return {QKeySequence::Open};
    case 3: return {QKeySequence::Save};
    case 4: return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
    case 21: return {QKeySequence::Undo};
    case 22: return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    case 23: return {QKeySequence(Qt::CTRL | Qt::Key_X)};
    case 24: return {QKeySequence(Qt::CTRL | Qt::Key_C)};
    case 25: return {QKeySequence(Qt::CTRL | Qt::Key_V)};
    case 26: return {QKeySequence::Delete};
    case 38: return {QKeySequence(Qt::CTRL | Qt::Key_G)};
    case 39: return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)};
    default: return {};
    }
}

QIcon GlyphIcon(const QImage& glyph) {
    if (glyph.isNull()) return {};
    QIcon icon;
    icon.addPixmap(BarLook::GlyphPixmap(glyph, 1));
    icon.addPixmap(BarLook::GlyphPixmap(glyph, 2));
    return icon;
}

QIcon SwatchIcon(std::int32_t value) {
    QPixmap swatch(QSize(16, 16) * 2);
    swatch.setDevicePixelRatio(2);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    BarLook::DrawSwatch(painter, QRect(3, 3, 10, 10), value);
    return QIcon(swatch);
}

// The entry of one placement, kept in step with its command.
class TMenuItemView : public QObject, public TInstanceView {
public:
    TMenuItemView(QAction* action, TPaletteGrid* palette, TOptionsGrid* options)
        : QObject(action), FAction(action), FPalette(palette), FOptions(options) {}

    void ShowState(const TVexalCommand& command) override {
        if (!FAction) return;
        FAction->setEnabled(command.Enabled);
        if (auto* toggle = dynamic_cast<const TVXToggleCommand*>(&command)) FAction->setChecked(toggle->State);
        if (auto* tool = dynamic_cast<const TToolCommand*>(&command)) FAction->setChecked(tool->Active);
        if (auto* color = dynamic_cast<const TVXColorCommand*>(&command)) {
            FAction->setIcon(SwatchIcon(color->Color));
            if (FPalette) FPalette->SetChecked(ColorPalette::CellOf(color->Color));
        }
        if (auto* options = dynamic_cast<const TVXOptionsCommand*>(&command)) {
            // An index beyond the options counts as the first.
            const std::size_t index = options->ItemIndex < options->Options.size() ? options->ItemIndex : 0;
            if (index < options->OptionGlyphs.size()) FAction->setIcon(GlyphIcon(options->OptionGlyphs[index]));
            if (FOptions) FOptions->SetChecked(static_cast<int>(index));
        }
    }

private:
    QPointer<QAction> FAction;
    QPointer<TPaletteGrid> FPalette;
    QPointer<TOptionsGrid> FOptions;
};

TMenuItemView* Attach(TCommandInstance& instance, QAction* action, TMenuViews views, TPaletteGrid* palette = nullptr,
                      TOptionsGrid* options = nullptr) {
    auto* view = new TMenuItemView(action, palette, options);
    if (views == TMenuViews::Keep)
        instance.SetMenuItem(view);
    else if (instance.Command)
        view->ShowState(*instance.Command);
    return view;
}

// The command behind an entry: through its kept view (which forgets a
// placement that goes away) or, in a passing menu, the placement itself.
std::function<TVexalCommand*()> Resolver(TMenuItemView* view, TCommandInstance& instance, TMenuViews views) {
    if (views == TMenuViews::Passing) {
        TCommandInstance* placement = &instance;
        return [placement] { return placement->Command; };
    }
    QPointer<TMenuItemView> guard(view);
    return [guard]() -> TVexalCommand* {
        TMenuItemView* alive = guard.data();
        if (!alive) return nullptr;
        TCommandInstance* placement = alive->Instance();
        return placement ? placement->Command : nullptr;
    };
}

// Picks in a palette or options grid go to the entry's command.
void WirePicks(TPaletteGrid* palette, TOptionsGrid* options, const std::function<TVexalCommand*()>& resolve) {
    if (palette)
        palette->OnPick = [resolve](int cell) {
            CloseOpenPopUps();
            if (auto* color = dynamic_cast<TVXColorCommand*>(resolve())) color->PickColor(ColorPalette::CellValue(cell));
        };
    if (options)
        options->OnPick = [resolve](int index) {
            CloseOpenPopUps();
            if (auto* option = dynamic_cast<TVXOptionsCommand*>(resolve())) option->ChooseOption(index);
        };
}

QMenu* PaletteMenu(QWidget* parent, const QString& caption, TVXColorCommand* color, TPaletteGrid*& grid) {
    auto* menu = new QMenu(caption, parent);
    grid = new TPaletteGrid(true, menu);
    grid->SetChecked(ColorPalette::CellOf(color->Color));
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(grid);
    menu->addAction(holder);
    return menu;
}

QMenu* OptionsMenu(QWidget* parent, const QString& caption, TVXOptionsCommand* options, TOptionsGrid*& grid) {
    auto* menu = new QMenu(caption, parent);
    grid = new TOptionsGrid(*options, menu);
    grid->SetChecked(options->ItemIndex);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(grid);
    menu->addAction(holder);
    return menu;
}

// A sub-menu for lists, colours and options; none for other commands.
QMenu* SubMenuOf(QWidget* parent, TCommandInstance& instance, TMenuViews views, TPaletteGrid*& palette,
                 TOptionsGrid*& options) {
    TVexalCommand* command = instance.Command;
    QMenu* sub = nullptr;
    if (auto* list = dynamic_cast<TCommandList*>(command)) {
        sub = new QMenu(instance.Caption, parent);
        sub->setIcon(GlyphIcon(instance.Glyph));
        FillListMenu(*sub, *list, views);
    } else if (auto* color = dynamic_cast<TVXColorCommand*>(command)) {
        sub = PaletteMenu(parent, instance.Caption, color, palette);
    } else if (auto* option = dynamic_cast<TVXOptionsCommand*>(command)) {
        sub = OptionsMenu(parent, instance.Caption, option, options);
    }
    if (sub) sub->setToolTipsVisible(true);
    return sub;
}

// Runs the entry's command when chosen.
void WireRun(QAction* action, TMenuItemView* view, TCommandInstance& instance, TMenuViews views) {
    QPointer<TMenuItemView> guard(view);
    TCommandInstance* passing = views == TMenuViews::Passing ? &instance : nullptr;
    QObject::connect(action, &QAction::triggered, action, [guard, passing] {
        TCommandInstance* placement = passing;
        if (!placement) {
            if (TMenuItemView* alive = guard.data()) placement = alive->Instance();
        }
        if (placement && placement->Command) placement->Command->Execute(placement);
    });
}

QAction* PlainAction(QObject* owner, TCommandInstance& instance, TMenuViews views, int chooseIndex) {
    TVexalCommand* command = instance.Command;
    auto* action = new QAction(GlyphIcon(instance.Glyph), instance.Caption, owner);
    action->setToolTip(command->Caption);
    action->setCheckable(dynamic_cast<TVXToggleCommand*>(command) || dynamic_cast<TToolCommand*>(command));
    action->setProperty("CommandID", command->CommandID);
    if (chooseIndex >= 0) {
        action->setData(chooseIndex);
        return action;
    }
    const QList<QKeySequence> keys = KeysOf(command->CommandID);
    if (views == TMenuViews::Keep && !keys.isEmpty()) {
        action->setShortcuts(keys);
        // The drawing keeps its own keys while it has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    return action;
}

} // namespace

QAction* AddMenuEntry(QMenu& menu, TCommandInstance& instance, TMenuViews views, int chooseIndex) {
    if (!instance.Command) return nullptr;
    TPaletteGrid* palette = nullptr;
    TOptionsGrid* options = nullptr;
    // Kept entries are named by their command's number ("cmd38", "menu129"),
    // so that scripts and tests find them.
    const bool named = views == TMenuViews::Keep;
    if (QMenu* sub = SubMenuOf(&menu, instance, views, palette, options)) {
        if (named) sub->setObjectName(QStringLiteral("menu%1").arg(instance.Command->CommandID));
        menu.addMenu(sub);
        TMenuItemView* view = Attach(instance, sub->menuAction(), views, palette, options);
        WirePicks(palette, options, Resolver(view, instance, views));
        return sub->menuAction();
    }
    QAction* action = PlainAction(&menu, instance, views, chooseIndex);
    if (named) action->setObjectName(QStringLiteral("cmd%1").arg(instance.Command->CommandID));
    menu.addAction(action);
    TMenuItemView* view = Attach(instance, action, views);
    if (chooseIndex < 0) WireRun(action, view, instance, views);
    return action;
}

void FillListMenu(QMenu& menu, TCommandList& list, TMenuViews views) {
    menu.setToolTipsVisible(true);
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
        TCommandInstance& item = *list.Items[i];
        if (item.BeginGroup && !menu.actions().isEmpty()) menu.addSeparator();
        AddMenuEntry(menu, item, views);
    }
}

QMenuBar* BuildMainMenu(QMainWindow& window, TCadInterface& cad, int index) {
    TToolbarDef* def = cad.ToolbarDefAt(index);
    if (!def) return nullptr;
    auto* bar = qobject_cast<QMenuBar*>(def->Control.data());
    if (!bar) {
        bar = new QMenuBar(&window);
        def->Control = bar;
    } else {
        // The old menus may be the ones whose entry asked for this rebuild.
        for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            old->menuAction()->setVisible(false);
            old->deleteLater();
        }
        bar->clear();
    }
    bar->setObjectName(StrippedComponentName(def->Name));
    bar->setProperty("Tag", index);
    if (window.menuBar() != bar) window.setMenuBar(bar);
    for (const auto& held : def->Items) {
        TCommandInstance& instance = *held;
        if (!instance.Command) continue;
        TPaletteGrid* palette = nullptr;
        TOptionsGrid* options = nullptr;
        if (QMenu* sub = SubMenuOf(bar, instance, TMenuViews::Keep, palette, options)) {
            sub->setObjectName(QStringLiteral("menu%1").arg(instance.Command->CommandID));
            bar->addMenu(sub);
            TMenuItemView* view = Attach(instance, sub->menuAction(), TMenuViews::Keep, palette, options);
            WirePicks(palette, options, Resolver(view, instance, TMenuViews::Keep));
        } else {
            // A plain command on the menu bar itself runs when chosen.
            QAction* action = PlainAction(bar, instance, TMenuViews::Keep, -1);
            bar->addAction(action);
            TMenuItemView* view = Attach(instance, action, TMenuViews::Keep);
            WireRun(action, view, instance, TMenuViews::Keep);
        }
    }
    return bar;
}
