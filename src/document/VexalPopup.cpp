// TVexal: the pop-up menu of a right click with the selection tool: zoom,
// order, grouping, rotation handles, locking, welding and dimensions, the
// selected figure's own entries and the host's custom entries.
#include "document/Vexal.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <memory>
#include <vector>

namespace {
// Tags of the built-in entries.
// Tags 0 and 2 belong to the headings "Zoom" and "Order", which do nothing.
namespace PopupTag {
// Tags link the entries BuildPopupMenu adds to the cases PopupItemClicked runs; figure entries are
// numbered from FirstFigureTag and custom entries from FirstCustomTag, so a tag of 500 or more is
// always read as a custom entry.
constexpr int ToFront = 3;
constexpr int ToBack = 4;
constexpr int Forward = 5;
constexpr int Backward = 6;
constexpr int Group = 7;
constexpr int Rotate = 8;
constexpr int Lock = 9;
constexpr int Unlock = 10;
constexpr int Weld = 11;
constexpr int ZoomIn = 12;
constexpr int ZoomOut = 13;
constexpr int ActualSize = 14;
constexpr int Fit = 15;
constexpr int Zoom50 = 16;
constexpr int Zoom200 = 17;
constexpr int AddDimensions = 18;
constexpr int RemoveDimensions = 19;
constexpr int FirstFigureTag = 20;
constexpr int FirstCustomTag = 500;
} // namespace PopupTag

// Builds a QMenu with sub-menus; remembers which action stands for which tag.
class TQMenuBuilder : public TPopupMenuBuilder {
public:
    // FMenus is a stack of the menus being filled: the root at the bottom, the innermost open
    // sub-menu at the back.
    explicit TQMenuBuilder(QMenu& menu) : FMenus{&menu} {}
    void AddItem(const QString& caption, int tag, bool checked, bool enabled) override {
        // An empty caption or a lone dash becomes a separator; its tag, check and enabled state
        // are dropped.
        if (caption.isEmpty() || caption == QLatin1String("-")) {
            FMenus.back()->addSeparator();
            return;
        }
        QAction* action = FMenus.back()->addAction(caption);
        // The tag rides in the action's data, where ShowPopupMenu reads it back after the menu
        // closes.
        action->setData(tag);
        action->setEnabled(enabled);
        if (checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    void BeginSubMenu(const QString& caption) override { FMenus.push_back(FMenus.back()->addMenu(caption)); }
    void EndSubMenu() override {
        // The root is never popped, so an extra EndSubMenu leaves later entries in the root menu.
        if (FMenus.size() > 1) FMenus.pop_back();
    }

private:
    std::vector<QMenu*> FMenus;
};

// Counts what a figure adds, so that a lone separator can be left out.
class TCountingBuilder : public TPopupMenuBuilder {
public:
    explicit TCountingBuilder(TPopupMenuBuilder& target) : FTarget(target) {}
    void AddItem(const QString& caption, int tag, bool checked, bool enabled) override {
        // The first entry a figure adds is preceded by one separator; a figure that adds nothing
        // leaves no separator behind.
        if (!FSeparatorDone) {
            FTarget.AddItem(QString(), -1, false, true);
            FSeparatorDone = true;
        }
        FTarget.AddItem(caption, tag, checked, enabled);
    }
    void BeginSubMenu(const QString& caption) override {
        // Each sub-menu is preceded by an empty entry; because it goes through AddItem, it also
        // brings the leading separator when it comes first.
        AddItem(QString(), -1, false, true);
        FTarget.BeginSubMenu(caption);
    }
    void EndSubMenu() override { FTarget.EndSubMenu(); }

private:
    TPopupMenuBuilder& FTarget;
    bool FSeparatorDone = false;
};
} // namespace

void TVexal::BuildPopupMenu(TPopupMenuBuilder& menu) {
    // Figure entries start at FirstFigureTag on each build; PopupItemClicked accepts figure tags
    // only below FNextPopupTag as it stands after the build.
    FNextPopupTag = PopupTag::FirstFigureTag;
    // Built-in and figure entries appear only in the standard style; custom entries appear in
    // every style.
    if (FPopStyle == TPopStyle::psStandart) {
        if (FDrawingPop) {
            menu.BeginSubMenu(QStringLiteral("Zoom"));
            menu.AddItem(QStringLiteral("Zoom In"), PopupTag::ZoomIn);
            menu.AddItem(QStringLiteral("Zoom Out"), PopupTag::ZoomOut);
            menu.AddItem(QStringLiteral("Orginalgröße"), PopupTag::ActualSize);
            menu.AddItem(QStringLiteral("auf Bildschirm anpassen"), PopupTag::Fit);
            menu.AddItem(QStringLiteral("Zoom 50%"), PopupTag::Zoom50);
            menu.AddItem(QStringLiteral("Zoom 200%"), PopupTag::Zoom200);
            menu.EndSubMenu();
            const bool selected = HasSelection() && SelectedCount() > 0;
            // Reordering is offered only when something is selected and the drawing holds more
            // than one figure.
            if (selected && FigureCount() > 1) {
                menu.BeginSubMenu(QStringLiteral("Order"));
                menu.AddItem(QStringLiteral("nach vorne setzen"), PopupTag::ToFront);
                menu.AddItem(QStringLiteral("nach hinten setzen"), PopupTag::ToBack);
                menu.AddItem(QStringLiteral("eine Ebene höher"), PopupTag::Forward);
                menu.AddItem(QStringLiteral("eine Ebene tiefer"), PopupTag::Backward);
                menu.EndSubMenu();
            }
            if (SelectedCount() > 1) menu.AddItem(QStringLiteral("gruppieren"), PopupTag::Group);
            if (selected) {
                menu.AddItem(QStringLiteral("Rotieren"), PopupTag::Rotate);
                menu.AddItem(QStringLiteral("Selektion sperren"), PopupTag::Lock);
                menu.AddItem(QStringLiteral("Selektion entsperren"), PopupTag::Unlock);
            }
            if (SelectionCounts().Lines > 0)
                menu.AddItem(QStringLiteral("zu einer Polyline zusammenfügen"), PopupTag::Weld);
            menu.AddItem(QStringLiteral("bemaßen"), PopupTag::AddDimensions);
            menu.AddItem(QStringLiteral("Bemaßung löschen"), PopupTag::RemoveDimensions);
        }
        // Figure entries need exactly one selected figure and do not depend on FDrawingPop. The
        // figure is kept in FPopupFigure so that a click on one of its entries can reach it.
        if (SelectedCount() == 1) {
            FPopupFigure = Selection().front();
            TCountingBuilder figureItems(menu);
            FPopupFigure->AddPopupItems(figureItems, FNextPopupTag);
        }
    }
    if (!CustomPopItems.isEmpty()) {
        // Custom entries follow a separator; entry i of the comma list gets tag 500 + i. Example:
        // "Copy,,Paste" gives tags 500, 501 and 502, the empty middle one shows as a separator,
        // and Paste is reported as index 2.
        menu.AddItem(QString(), -1);
        const QStringList captions = CustomPopItems.split(QLatin1Char(','));
        for (int i = 0; i < captions.size(); ++i)
            menu.AddItem(captions[i], PopupTag::FirstCustomTag + i);
    }
}

void TVexal::PopupItemClicked(int tag) {
    switch (tag) {
    case PopupTag::ToFront:
        OrderSelection(1);
        break;
    case PopupTag::ToBack:
        OrderSelection(0);
        break;
    case PopupTag::Forward:
        OrderSelection(3);
        break;
    case PopupTag::Backward:
        OrderSelection(2);
        break;
    case PopupTag::Group:
        GroupSelection();
        break;
    case PopupTag::Rotate: {
        // The figure selected last turns with rotation handles.
        TFigure* last = nullptr;
        // The highest FSelectOrder wins; on a tie, the figure met first in Selection stays.
        for (TFigure* figure : Selection())
            if (!last || figure->FSelectOrder > last->FSelectOrder) last = figure;
        if (last) last->SelectAsRotate();
        break;
    }
    case PopupTag::Lock:
        LockSelectionToMove(true);
        LockSelectionToModify(true);
        break;
    case PopupTag::Unlock:
        LockSelectionToMove(false);
        LockSelectionToModify(false);
        break;
    case PopupTag::Weld:
        WeldIntoPolyline();
        break;
    case PopupTag::ZoomIn:
        ZoomIn();
        break;
    case PopupTag::ZoomOut:
        ZoomOut();
        break;
    case PopupTag::ActualSize:
        ActualSize();
        break;
    case PopupTag::Fit:
        FitToWindow();
        break;
    case PopupTag::Zoom50:
        SetZoomScale(50);
        break;
    case PopupTag::Zoom200:
        SetZoomScale(200);
        break;
    case PopupTag::AddDimensions:
        AddDimensionsToSelection();
        break;
    case PopupTag::RemoveDimensions:
        RemoveDimensionsOfSelection();
        break;
    default:
        if (tag >= PopupTag::FirstCustomTag) {
            // The host receives the zero-based index into CustomPopItems.
            if (OnPopMenuClicked) OnPopMenuClicked(this, tag - PopupTag::FirstCustomTag);
        } else if (tag >= PopupTag::FirstFigureTag && tag < FNextPopupTag && FPopupFigure &&
                   IndexOfFigure(FPopupFigure) >= 0) {
            // A figure tag is run only while the figure remembered at build time is still in the
            // drawing; RecordModify runs before the figure handles the click.
            RecordModify(FPopupFigure);
            FPopupFigure->PopupItemClicked(tag);
        }
        break;
    }
    // Every tag, the unused heading tags 0 and 2 included, ends by forgetting the figure and
    // repainting.
    FPopupFigure = nullptr;
    Refresh();
}

void TVexal::ShowPopupMenu() {
    // A host chooser replaces the Qt menu; a negative tag means nothing was chosen.
    if (PopupChooser) {
        const int tag = PopupChooser(this);
        if (tag >= 0) PopupItemClicked(tag);
        return;
    }
    QMenu menu(this);
    TQMenuBuilder builder(menu);
    BuildPopupMenu(builder);
    // With no entries, nothing is shown and the tool keeps its pending press.
    if (menu.isEmpty()) return;
    // The menu takes the mouse: nothing may stay pending behind it.
    FPressed = false;
    FTool->Cancel();
    // exec blocks until the menu closes; a dismissed menu returns null and runs nothing.
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen && chosen->data().isValid() && chosen->data().toInt() >= 0)
        PopupItemClicked(chosen->data().toInt());
}
