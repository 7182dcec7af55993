// The customise dialog's widgets.
#include "gui/customize/CustomizeDialog.h"

#include "gui/CadInterface.h"
#include "gui/customize/CommandRows.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

QPushButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setText(arrow == Qt::UpArrow ? QStringLiteral("▲") : QStringLiteral("▼"));
    button->setFixedWidth(32);
    return button;
}

} // namespace

TfrmCustom::TfrmCustom(TCadInterface& cad, QWidget* parent) : QDialog(parent), FModel(cad) {
    setObjectName(QStringLiteral("frmCustom"));
    setWindowTitle(QStringLiteral("Benutzerdefiniert"));
    setModal(true);
    resize(640, 440);

    auto* main = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    main->addLayout(columns, 1);

    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);
    left->addWidget(new QLabel(QStringLiteral("Kategorien"), this));
    FCategories = new QListWidget(this);
    FCategories->setObjectName(QStringLiteral("Kategorien"));
    FCategories->addItems(FModel.CategoryRows());
    left->addWidget(FCategories, 2);
    left->addWidget(new QLabel(QStringLiteral("Befehle"), this));
    FCommands = new TCommandSourceList(cad, this);
    FCommands->setObjectName(QStringLiteral("Befehle"));
    FCommands->setMinimumWidth(260);
    left->addWidget(FCommands, 3);

    FPages = new QTabWidget(this);
    columns->addWidget(FPages, 1);

    // A page: the definitions or lists with their "new" button, and the items with the arrows.
    auto makePage = [this](const QString& title, const QString& newText, QListWidget*& owners,
                           TCommandDropList*& items, QPushButton*& newButton) {
        auto* page = new QWidget(FPages);
        auto* layout = new QVBoxLayout(page);
        owners = new QListWidget(page);
        owners->setContextMenuPolicy(Qt::CustomContextMenu);
        layout->addWidget(owners, 2);
        newButton = new QPushButton(newText, page);
        layout->addWidget(newButton, 0, Qt::AlignLeft);
        auto* row = new QHBoxLayout;
        items = new TCommandDropList(FModel.Cad(), page);
        items->setContextMenuPolicy(Qt::CustomContextMenu);
        row->addWidget(items, 1);
        auto* arrows = new QVBoxLayout;
        QPushButton* up = ArrowButton(Qt::UpArrow, page);
        QPushButton* down = ArrowButton(Qt::DownArrow, page);
        arrows->addWidget(up);
        arrows->addWidget(down);
        arrows->addStretch(1);
        row->addLayout(arrows);
        layout->addLayout(row, 3);
        connect(up, &QPushButton::clicked, this, [this] { MoveItem(-1); });
        connect(down, &QPushButton::clicked, this, [this] { MoveItem(1); });
        connect(owners, &QWidget::customContextMenuRequested, this, [this, owners](const QPoint& at) {
            if (auto menu = DefinitionMenu()) menu->exec(owners->viewport()->mapToGlobal(at));
        });
        connect(items, &QWidget::customContextMenuRequested, this, [this, items](const QPoint& at) {
            if (auto menu = ItemMenu()) menu->exec(items->viewport()->mapToGlobal(at));
        });
        FPages->addTab(page, title);
    };
    QPushButton* newBar = nullptr;
    QPushButton* newMenu = nullptr;
    makePage(QStringLiteral("ToolBars"), QStringLiteral("Neue ToolBar"), FBars, FBarItems, newBar);
    makePage(QStringLiteral("Menüs"), QStringLiteral("Neues Menü"), FMenus, FMenuItems, newMenu);
    FBars->setObjectName(QStringLiteral("ToolBars"));
    FBarItems->setObjectName(QStringLiteral("ToolBarItems"));
    FMenus->setObjectName(QStringLiteral("Menues"));
    FMenuItems->setObjectName(QStringLiteral("MenuItems"));
    connect(newBar, &QPushButton::clicked, this, [this] { NewToolbar(); });
    connect(newMenu, &QPushButton::clicked, this, [this] { NewMenu(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setDefault(true);
    buttons->addWidget(close);
    main->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    connect(FCategories, &QListWidget::currentRowChanged, this, [this] { FillCommands(); });
    connect(FBars, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling) FillBarItems(-1);
    });
    connect(FBars, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (FFilling) return;
        if (const TToolbarDef* def = FModel.Cad().ToolbarDefAt(FBars->row(item)))
            FChecks[def] = item->checkState() == Qt::Checked;
    });
    connect(FMenus, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling) FillMenuItems(-1);
    });
    FBarItems->OnDropCommand = [this](TVexalCommand* command) {
        const int bar = SelectedBar();
        if (!FModel.AppendToToolbar(bar, command)) return false;
        FillBarItems(FModel.Cad().ToolbarDefAt(bar) ? static_cast<int>(FModel.Cad().ToolbarDefAt(bar)->Items.size()) - 1
                                                    : -1);
        return true;
    };
    FMenuItems->OnDropCommand = [this](TVexalCommand* command) {
        TCommandList* list = SelectedMenu();
        if (!FModel.AppendToMenu(list, command)) return false;
        FillMenuItems(static_cast<int>(list->Items.size()) - 1);
        return true;
    };

    FillBars(0);
    FillMenus(nullptr);
    FCategories->setCurrentRow(0);
}

bool TfrmCustom::OnMenusPage() const {
    return FPages->currentIndex() == 1;
}

int TfrmCustom::SelectedBar() const {
    return FBars->currentRow();
}

TCommandList* TfrmCustom::SelectedMenu() const {
    const auto lists = FModel.MenuLists();
    const int row = FMenus->currentRow();
    return row >= 0 && row < static_cast<int>(lists.size()) ? lists[static_cast<std::size_t>(row)] : nullptr;
}

TCommandDropList* TfrmCustom::ItemList() const {
    return OnMenusPage() ? FMenuItems : FBarItems;
}

TCommandInstance* TfrmCustom::SelectedItem() const {
    const int row = ItemList()->currentRow();
    return OnMenusPage() ? TCustomizeModel::MenuItem(SelectedMenu(), row) : FModel.ToolbarItem(SelectedBar(), row);
}

void TfrmCustom::FillCommands() {
    FCommands->SetCommands(FModel.CommandsOfRow(FCategories->currentRow()));
}

void TfrmCustom::FillBars(int select) {
    FFilling = true;
    FBars->clear();
    TCadInterface& cad = FModel.Cad();
    for (int i = 0; i < cad.ToolbarDefCount(); ++i) {
        const TToolbarDef* def = cad.ToolbarDefAt(i);
        auto* item = new QListWidgetItem(def->Name, FBars);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        auto known = FChecks.find(def);
        const bool checked = known != FChecks.end() ? known->second : FModel.IsShown(i);
        FChecks[def] = checked;
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    if (select >= FBars->count()) select = FBars->count() - 1;
    FBars->setCurrentRow(select);
    FFilling = false;
    FillBarItems(-1);
}

void TfrmCustom::FillBarItems(int select) {
    FBarItems->clear();
    if (const TToolbarDef* def = FModel.Cad().ToolbarDefAt(SelectedBar()))
        for (const auto& item : def->Items)
            FBarItems->addItem(CommandRow::MakeItem(*item->Command, item->Caption, item->Glyph));
    if (select >= 0 && select < FBarItems->count()) FBarItems->setCurrentRow(select);
}

void TfrmCustom::FillMenus(const TCommandList* select) {
    FFilling = true;
    FMenus->clear();
    int row = FMenus->currentRow();
    const auto lists = FModel.MenuLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        FMenus->addItem(TCustomizeModel::DisplayCaption(lists[i]->Caption));
        if (lists[i] == select) row = static_cast<int>(i);
    }
    if (row < 0 && !lists.empty()) row = 0;
    FMenus->setCurrentRow(row);
    FFilling = false;
    FillMenuItems(-1);
}

void TfrmCustom::FillMenuItems(int select) {
    FMenuItems->clear();
    if (const TCommandList* list = SelectedMenu())
        for (const auto& item : list->Items)
            FMenuItems->addItem(CommandRow::MakeItem(*item->Command, item->Caption, item->Glyph));
    if (select >= 0 && select < FMenuItems->count()) FMenuItems->setCurrentRow(select);
}

void TfrmCustom::RefreshItems(int select) {
    if (OnMenusPage())
        FillMenuItems(select);
    else
        FillBarItems(select);
}

void TfrmCustom::NewToolbar() {
    if (FModel.NewToolbar()) FillBars(FModel.Cad().ToolbarDefCount() - 1);
}

void TfrmCustom::NewMenu() {
    if (TCommandList* list = FModel.NewMenu()) {
        FillMenus(list);
        FillCommands();
    }
}

void TfrmCustom::MoveItem(int delta) {
    const int row = ItemList()->currentRow();
    const int moved = OnMenusPage() ? FModel.MoveMenuItem(SelectedMenu(), row, delta)
                                    : FModel.MoveToolbarItem(SelectedBar(), row, delta);
    if (moved >= 0) RefreshItems(moved);
}

std::unique_ptr<QMenu> TfrmCustom::DefinitionMenu() {
    auto menu = std::make_unique<QMenu>(this);
    QAction* rename = menu->addAction(QStringLiteral("Bezeichnung ändern"));
    QAction* remove = menu->addAction(QStringLiteral(" Item löschen"));
    if (OnMenusPage()) {
        rename->setEnabled(false);
        TCommandList* list = SelectedMenu();
        remove->setEnabled(list != nullptr);
        connect(remove, &QAction::triggered, this, [this, list] {
            if (FModel.DeleteMenu(list)) {
                FillMenus(nullptr);
                FillCommands();
                FillBars(SelectedBar());
            }
        });
    } else {
        const int bar = SelectedBar();
        rename->setEnabled(FModel.Cad().ToolbarDefAt(bar) != nullptr);
        remove->setEnabled(FModel.CanDeleteToolbar(bar));
        connect(rename, &QAction::triggered, this, [this, bar] {
            if (FModel.RenameToolbar(bar)) FillBars(bar);
        });
        connect(remove, &QAction::triggered, this, [this, bar] {
            const TToolbarDef* def = FModel.Cad().ToolbarDefAt(bar);
            if (FModel.DeleteToolbar(bar)) {
                FChecks.erase(def);
                FillBars(bar);
            }
        });
    }
    return menu;
}

std::unique_ptr<QMenu> TfrmCustom::ItemMenu() {
    auto menu = std::make_unique<QMenu>(this);
    TCommandInstance* item = SelectedItem();
    const int row = ItemList()->currentRow();
    const bool onMenus = OnMenusPage();
    QAction* group = menu->addAction(QStringLiteral("neue Gruppe"));
    group->setCheckable(true);
    group->setChecked(item && item->BeginGroup);
    QAction* rename = menu->addAction(QStringLiteral("Bezeichnung ändern"));
    menu->addSeparator();
    QAction* assign = menu->addAction(QStringLiteral("Assign Image"));
    QAction* copy = menu->addAction(QStringLiteral("Bild copieren"));
    QAction* paste = menu->addAction(QStringLiteral("Bild einfügen"));
    QAction* erase = menu->addAction(QStringLiteral("Bild löschen"));
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Befehl entfernen"));

    const TPictureActions pictures = TCustomizeModel::PictureActionsFor(item, TCustomizeModel::ClipboardHasBitmap());
    group->setEnabled(item != nullptr);
    rename->setEnabled(item != nullptr);
    assign->setEnabled(pictures.Assign);
    copy->setEnabled(pictures.Copy);
    paste->setEnabled(pictures.Paste);
    erase->setEnabled(pictures.Delete);
    remove->setEnabled(item != nullptr);

    connect(group, &QAction::triggered, this, [this, item, row] {
        TCustomizeModel::ToggleGroup(item);
        RefreshItems(row);
    });
    connect(rename, &QAction::triggered, this, [this, item, row] {
        if (FModel.RenameItem(item)) RefreshItems(row);
    });
    connect(copy, &QAction::triggered, this, [item] { TCustomizeModel::CopyImage(item); });
    connect(paste, &QAction::triggered, this, [this, item, row] {
        if (TCustomizeModel::PasteImage(item)) RefreshItems(row);
    });
    connect(erase, &QAction::triggered, this, [this, item, row] {
        TCustomizeModel::DeleteImage(item);
        RefreshItems(row);
    });
    connect(remove, &QAction::triggered, this, [this, row, onMenus] {
        const bool removed = onMenus ? FModel.RemoveMenuItem(SelectedMenu(), row)
                                     : FModel.RemoveToolbarItem(SelectedBar(), row);
        if (removed) RefreshItems(std::min(row, ItemList()->count() - 2));
    });
    return menu;
}

std::vector<bool> TfrmCustom::CheckStates() const {
    std::vector<bool> states;
    for (int i = 0; i < FBars->count(); ++i) states.push_back(FBars->item(i)->checkState() == Qt::Checked);
    return states;
}

void TfrmCustom::done(int result) {
    if (!FFinished) {
        FFinished = true;
        FModel.Finish(CheckStates());
    }
    QDialog::done(result);
}

void InstallCustomizeDialog(TCadInterface& cad, QWidget* parent) {
    cad.CustomizeDialog = [owner = QPointer<QWidget>(parent)](TCadInterface& target) {
        TfrmCustom dialog(target, owner.data());
        dialog.exec();
    };
}
