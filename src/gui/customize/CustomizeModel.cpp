// The editing rules of the customise dialog.
#include "gui/customize/CustomizeModel.h"

#include "gui/CadInterface.h"
#include "platform/UiServices.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

template <class TList> bool InRange(const TList& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

// Why a definition name cannot be used; empty when it can. The name becomes
// the component name of the bar and its section in the settings, so it must
// keep a letter or digit and must not be another definition's.
QString NameProblem(const TCadInterface& cad, const QString& name, int ownIndex) {
    const QString component = StrippedComponentName(name);
    if (component.isEmpty())
        return QStringLiteral("Der Name einer ToolBar braucht einen Buchstaben (A–Z) oder eine Ziffer.");
    for (int i = 0; i < cad.ToolbarDefCount(); ++i)
        if (i != ownIndex && StrippedComponentName(cad.ToolbarDefAt(i)->Name) == component)
            return QStringLiteral("Es gibt schon eine ToolBar mit dem Namen \"%1\".").arg(cad.ToolbarDefAt(i)->Name);
    return {};
}

// Asks for a definition name; false when cancelled, empty or unusable.
bool AskToolbarName(const TCadInterface& cad, const QString& caption, const QString& prompt, int ownIndex,
                    QString& name) {
    QString answer = name;
    if (!UiServices().InputText(caption, prompt, answer)) return false;
    if (answer.trimmed().isEmpty()) return false;
    const QString problem = NameProblem(cad, answer, ownIndex);
    if (!problem.isEmpty()) {
        UiServices().MessageBox(problem, caption, TMessageKind::Warning);
        return false;
    }
    name = answer;
    return true;
}

// True when `list` is `target` or holds it, at any depth.
bool Reaches(const TCommandList* list, const TCommandList* target, std::vector<const TCommandList*>& seen) {
    if (list == target) return true;
    if (std::find(seen.begin(), seen.end(), list) != seen.end()) return false;
    seen.push_back(list);
    for (const TVexalCommand* member : list->Commands)
        if (auto* inner = dynamic_cast<const TCommandList*>(member))
            if (Reaches(inner, target, seen)) return true;
    return false;
}

} // namespace

// --- "Kategorien" and "Befehle" ---

QStringList TCustomizeModel::CategoryRows() const {
    QStringList rows = FCad.Categories;
    rows << QStringLiteral("Alle Kommandos");
    return rows;
}

std::vector<TVexalCommand*> TCustomizeModel::CommandsOfRow(int row) const {
    std::vector<TVexalCommand*> commands;
    const int categories = static_cast<int>(FCad.Categories.size());
    if (row < 0 || row > categories) return commands;
    for (const auto& command : FCad.Commands())
        if (row == categories || command->Category == row) commands.push_back(command.get());
    return commands;
}

QString TCustomizeModel::DisplayCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                shown.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        shown.append(caption.at(i));
    }
    return shown;
}

int TCustomizeModel::PreviewCell(const TVexalCommand& command) {
    if (dynamic_cast<const TVXBrushStyleCommand*>(&command)) return 0;
    if (dynamic_cast<const TVXPenStyleCommand*>(&command)) return 1;
    if (dynamic_cast<const TVXPenWidthCommand*>(&command)) return 2;
    if (dynamic_cast<const TVXRowStyleCommand*>(&command)) return 3;
    if (dynamic_cast<const TVXFontNameCommand*>(&command)) return 4;
    if (dynamic_cast<const TVXTextSizeCommand*>(&command)) return 5;
    return -1;
}

TRowMark TCustomizeModel::MarkOf(const TVexalCommand& command) {
    if (PreviewCell(command) >= 0) return TRowMark::Preview;
    if (dynamic_cast<const TVXColorCommand*>(&command) || dynamic_cast<const TVXOptionsCommand*>(&command) ||
        dynamic_cast<const TCommandList*>(&command))
        return TRowMark::Triangle;
    return TRowMark::None;
}

// --- "ToolBars" ---

bool TCustomizeModel::IsShown(int defIndex) const {
    const TToolbarDef* def = FCad.ToolbarDefAt(defIndex);
    if (!def) return false;
    if (auto* bar = qobject_cast<QWidget*>(def->Control.data())) return !bar->isHidden();
    return def->Visible;
}

bool TCustomizeModel::NewToolbar() {
    QString name;
    if (!AskToolbarName(FCad, QStringLiteral("New Toolbar"), QStringLiteral("Enter the name for the Toolbar"), -1,
                        name))
        return false;
    FCad.AddToolbarDef(name)->Visible = true;
    return true;
}

bool TCustomizeModel::CanDeleteToolbar(int defIndex) const {
    return defIndex >= 3 && defIndex < FCad.ToolbarDefCount();
}

bool TCustomizeModel::DeleteToolbar(int defIndex) {
    if (!CanDeleteToolbar(defIndex)) return false;
    FCad.RemoveToolbarDef(FCad.ToolbarDefAt(defIndex));
    return true;
}

bool TCustomizeModel::RenameToolbar(int defIndex) {
    TToolbarDef* def = FCad.ToolbarDefAt(defIndex);
    if (!def) return false;
    QString name = def->Name;
    if (!AskToolbarName(FCad, QStringLiteral("New Caption"), QStringLiteral("Enter the New Caption for the Toolbar"),
                        defIndex, name))
        return false;
    def->Name = name;
    return true;
}

TCommandInstance* TCustomizeModel::AppendToToolbar(int defIndex, TVexalCommand* command) {
    if (!command) return nullptr;
    return FCad.AddToToolbar(defIndex, command, false);
}

TCommandInstance* TCustomizeModel::ToolbarItem(int defIndex, int itemIndex) const {
    const TToolbarDef* def = FCad.ToolbarDefAt(defIndex);
    if (!def || !InRange(def->Items, itemIndex)) return nullptr;
    return def->Items[static_cast<std::size_t>(itemIndex)].get();
}

int TCustomizeModel::MoveToolbarItem(int defIndex, int itemIndex, int delta) {
    TToolbarDef* def = FCad.ToolbarDefAt(defIndex);
    if (!def || !InRange(def->Items, itemIndex) || !InRange(def->Items, itemIndex + delta)) return -1;
    std::swap(def->Items[static_cast<std::size_t>(itemIndex)], def->Items[static_cast<std::size_t>(itemIndex + delta)]);
    return itemIndex + delta;
}

bool TCustomizeModel::RemoveToolbarItem(int defIndex, int itemIndex) {
    TCommandInstance* item = ToolbarItem(defIndex, itemIndex);
    if (!item) return false;
    FCad.RemoveInstance(defIndex, item);
    return true;
}

// --- "Menüs" ---

std::vector<TCommandList*> TCustomizeModel::MenuLists() const {
    std::vector<TCommandList*> lists;
    for (const auto& command : FCad.Commands())
        if (auto* list = dynamic_cast<TCommandList*>(command.get())) lists.push_back(list);
    return lists;
}

TCommandList* TCustomizeModel::NewMenu() {
    QString name;
    if (!UiServices().InputText(QStringLiteral("New Menu"), QStringLiteral("Enter the name for the Menu"), name))
        return nullptr;
    if (name.trimmed().isEmpty()) return nullptr;
    auto* list = FCad.New<TCommandList>(name, 0, QImage(), CommandCategory::Menus);
    list->UserDefined = true;
    return list;
}

bool TCustomizeModel::DeleteMenu(TCommandList* list) {
    const auto lists = MenuLists();
    if (!list || std::find(lists.begin(), lists.end(), list) == lists.end()) return false;
    FCad.DeleteCommand(list);
    return true;
}

bool TCustomizeModel::CanAppendToMenu(const TCommandList* list, const TVexalCommand* command) const {
    if (!list || !command || command == list || !command->AllowInMenu) return false;
    if (auto* inner = dynamic_cast<const TCommandList*>(command)) {
        std::vector<const TCommandList*> seen;
        if (Reaches(inner, list, seen)) return false;
    }
    return true;
}

bool TCustomizeModel::AppendToMenu(TCommandList* list, TVexalCommand* command) {
    if (!CanAppendToMenu(list, command)) return false;
    FCad.AddToList(list, command, false);
    return true;
}

TCommandInstance* TCustomizeModel::MenuItem(const TCommandList* list, int itemIndex) {
    if (!list || !InRange(list->Items, itemIndex)) return nullptr;
    return list->Items[static_cast<std::size_t>(itemIndex)].get();
}

int TCustomizeModel::MoveMenuItem(TCommandList* list, int itemIndex, int delta) {
    if (!list || !InRange(list->Items, itemIndex) || !InRange(list->Items, itemIndex + delta) ||
        list->Commands.size() != list->Items.size())
        return -1;
    const auto a = static_cast<std::size_t>(itemIndex);
    const auto b = static_cast<std::size_t>(itemIndex + delta);
    std::swap(list->Commands[a], list->Commands[b]);
    std::swap(list->Items[a], list->Items[b]);
    return itemIndex + delta;
}

bool TCustomizeModel::RemoveMenuItem(TCommandList* list, int itemIndex) {
    if (!list || !InRange(list->Items, itemIndex) || !InRange(list->Commands, itemIndex)) return false;
    // By place, not by command: a command may be a member twice.
    list->Commands.erase(list->Commands.begin() + itemIndex);
    list->Items.erase(list->Items.begin() + itemIndex);
    return true;
}

// --- the item menu ---

void TCustomizeModel::ToggleGroup(TCommandInstance* item) {
    if (item) item->BeginGroup = !item->BeginGroup;
}

bool TCustomizeModel::RenameItem(TCommandInstance* item) {
    if (!item) return false;
    QString caption = item->Caption;
    if (!UiServices().InputText(QStringLiteral("New Caption"), QStringLiteral("Enter the New Caption for the Button"),
                                caption))
        return false;
    item->Caption = caption;
    return true;
}

TPictureActions TCustomizeModel::PictureActionsFor(const TCommandInstance* item, bool clipboardHasBitmap) {
    TPictureActions actions;
    if (!item || dynamic_cast<const TVXOptionsCommand*>(item->Command)) return actions;
    const bool hasGlyph = !item->Glyph.isNull();
    actions.Assign = true;
    actions.Copy = hasGlyph;
    actions.Delete = hasGlyph;
    actions.Paste = clipboardHasBitmap;
    return actions;
}

bool TCustomizeModel::ClipboardHasBitmap() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasImage();
}

void TCustomizeModel::CopyImage(const TCommandInstance* item) {
    if (!item || item->Glyph.isNull()) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(item->Glyph);
}

bool TCustomizeModel::PasteImage(TCommandInstance* item) {
    if (!item || !ClipboardHasBitmap()) return false;
    const QImage picture = QGuiApplication::clipboard()->image();
    if (picture.isNull()) return false;
    PasteImage(item, picture);
    return true;
}

void TCustomizeModel::PasteImage(TCommandInstance* item, const QImage& picture) {
    if (!item) return;
    if (item->Glyph.isNull()) {
        item->Glyph = QImage(16, 16, QImage::Format_ARGB32);
        item->Glyph.fill(Qt::transparent);
    } else if (item->Glyph.format() != QImage::Format_ARGB32 &&
               item->Glyph.format() != QImage::Format_ARGB32_Premultiplied) {
        item->Glyph = item->Glyph.convertToFormat(QImage::Format_ARGB32);
    }
    {
        QPainter painter(&item->Glyph);
        painter.drawImage(0, 0, picture);
    }
    item->CustomGlyph = true;
}

void TCustomizeModel::DeleteImage(TCommandInstance* item) {
    if (!item) return;
    item->Glyph = QImage();
    item->CustomGlyph = true;
}

// --- closing ---

void TCustomizeModel::Finish(const std::vector<bool>& checked) {
    for (int i = 0; i < FCad.ToolbarDefCount() && i < static_cast<int>(checked.size()); ++i)
        FCad.ToolbarDefAt(i)->Visible = checked[static_cast<std::size_t>(i)];
    UiServices().MessageBox(RestartMessage(), QCoreApplication::applicationName(), TMessageKind::Information);
}

QString TCustomizeModel::RestartMessage() {
    return QStringLiteral(" sollten das Programm neu starten um alle Menüs ") + QLatin1Char('\r') +
           QString(11, QLatin1Char(' ')) + QStringLiteral("und Toolbars zu aktivieren!");
}
