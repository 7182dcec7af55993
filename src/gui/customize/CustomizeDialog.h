#pragma once
// The customise dialog: categories and their commands on the left, the tool
// bar definitions and the menu lists on two pages at the right. What each
// action does to the interface is TCustomizeModel's; the dialog shows the
// lists and hands the user's choices on.

#include "gui/customize/CustomizeModel.h"

#include <QDialog>
#include <map>
#include <memory>

class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class TCadInterface;
class TCommandDropList;
class TCommandSourceList;

class TfrmCustom : public QDialog {
public:
    TfrmCustom(TCadInterface& cad, QWidget* parent = nullptr);

    TCustomizeModel& Model() { return FModel; }

    // The widgets, for the window system's tests.
    QListWidget* Categories() const { return FCategories; }
    TCommandSourceList* Commands() const { return FCommands; }
    QTabWidget* Pages() const { return FPages; }
    QListWidget* Bars() const { return FBars; }
    TCommandDropList* BarItems() const { return FBarItems; }
    QListWidget* Menus() const { return FMenus; }
    TCommandDropList* MenuItems() const { return FMenuItems; }

    // The menu of the definition list (or the menu list) of the page shown,
    // for its selected row; and the menu of its item list, for the selected
    // item. The caller owns them; their actions run at once when triggered.
    std::unique_ptr<QMenu> DefinitionMenu();
    std::unique_ptr<QMenu> ItemMenu();

    // Actions of the pages, as the buttons run them.
    void NewToolbar();
    void NewMenu();
    void MoveItem(int delta);

    // The check state of every definition, in order.
    std::vector<bool> CheckStates() const;

    void done(int result) override;

private:
    bool OnMenusPage() const;
    int SelectedBar() const;
    TCommandList* SelectedMenu() const;
    TCommandInstance* SelectedItem() const;
    TCommandDropList* ItemList() const;

    void FillCommands();
    void FillBars(int select);
    void FillBarItems(int select);
    void FillMenus(const TCommandList* select);
    void FillMenuItems(int select);
    void RefreshItems(int select);

    TCustomizeModel FModel;
    QListWidget* FCategories = nullptr;
    TCommandSourceList* FCommands = nullptr;
    QTabWidget* FPages = nullptr;
    QListWidget* FBars = nullptr;
    TCommandDropList* FBarItems = nullptr;
    QListWidget* FMenus = nullptr;
    TCommandDropList* FMenuItems = nullptr;
    std::map<const TToolbarDef*, bool> FChecks;
    bool FFilling = false;
    bool FFinished = false;
};

// Makes TfrmCustom the interface's customise dialog, shown modally over `parent`.
void InstallCustomizeDialog(TCadInterface& cad, QWidget* parent);
