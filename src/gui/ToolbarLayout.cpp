// The tool bar definitions of the interface and the default layout.
#include "gui/CadInterface.h"

#include <algorithm>

TToolbarDef* TCadInterface::ToolbarDefAt(int index) const {
    if (index < 0 || index >= ToolbarDefCount()) return nullptr;
    return FToolbarDefs[static_cast<std::size_t>(index)].get();
}

int TCadInterface::IndexOfToolbarDef(const TToolbarDef* def) const {
    for (int i = 0; i < ToolbarDefCount(); ++i)
        if (FToolbarDefs[static_cast<std::size_t>(i)].get() == def) return i;
    return -1;
}

TToolbarDef* TCadInterface::AddToolbarDef(const QString& name) {
    FToolbarDefs.push_back(std::make_unique<TToolbarDef>(name));
    return FToolbarDefs.back().get();
}

TCommandInstance* TCadInterface::AddToToolbar(int index, TVexalCommand* command, bool beginGroup) {
    TToolbarDef* def = ToolbarDefAt(index);
    if (!def || !command) return nullptr;
    TCommandInstance* instance = command->CreateInstance();
    instance->BeginGroup = beginGroup;
    instance->OwnedByList = true;
    def->Items.emplace_back(instance);
    return instance;
}

void TCadInterface::RemoveInstance(int index, TCommandInstance* instance) {
    if (TToolbarDef* def = ToolbarDefAt(index)) def->RemoveItem(instance);
}

void TCadInterface::RemoveToolbarDef(TToolbarDef* def) {
    std::erase_if(FToolbarDefs, [def](const auto& held) { return held.get() == def; });
}

void TCadInterface::ClearToolbarDefs() {
    FToolbarDefs.clear();
}

TVexalCommand* TCadInterface::FindCommandFor(const QString& caption, bool forMenu) const {
    if (forMenu) {
        for (const auto& command : FCommands)
            if (command->Caption == caption && dynamic_cast<const TCommandList*>(command.get())) return command.get();
    }
    return FindCommand(caption);
}

namespace {

struct TDefaultBar {
    const char* Name;
    bool IsMenu;
    std::optional<TDockPosition> Dock;
    int Row;
    int Pos;
    // Captions; "|" starts a group with the next one.
    std::vector<const char*> Items;
};

const std::vector<TDefaultBar>& DefaultBars() {
    using enum TDockPosition;
    static const std::vector<TDefaultBar> bars = {
        {"Hauptmenü", true, std::nullopt, 0, 0,
         {"Datei", "Ändern", "Anordnen", "Format", "Ansicht", "Einfügen", "Optionen", "Tools"}},
        {"Werkzeug", false, dpLeft, 0, 0,
         {"Selektionstool", "|", "Linie", "Rechteck", "Ellipse", "Kreis", "Bogen", "eliptischer Bogen", "Polyline",
          "freihändig ", "Punkt", "Text", "Messer", "|", "Horizontale Bemaßung", "Vertikale Bemaßung",
          "freie Bemaßung", "Kreis-Durchmesser", "Winkelmesser"}},
        {"Datei", false, dpTop, 0, 0, {"Neu", "Öffnen", "Speichern", "|", "Drucken", "Druckvorschau"}},
        {"Ändern", false, dpTop, 0, 40, {"Rückgängig", "|", "Kopieren", "Ausschneiden", "Einfügen", "Löschen"}},
        {"Format", false, dpTop, 1, 0,
         {"Stiftfarbe", "|", "Stiftart", "|", "Stiftbreite", "|", "Row Style", "|", "Pinselfarbe", "|", "Pinselart",
          "|", "Schriftfarbe", "Schriftart", "Schriftgröße", "|", "Fett", "kursiv", "unterstrichen"}},
        {"Transform", false, dpLeft, 0, 100,
         {"Selektion löschen", "Selektion duplizieren", "als Bezier duplizieren", "Rotieren",
          "Selktion um Achse spiegeln", "Rechteck Array", "Kreis Array"}},
        {"Anordnen", false, dpTop, 0, 0,
         {"gruppieren", "Gruppe aufheben", "zu Bezier konvertieren", "Rand...", "InterBreak", "|", "Order", "|",
          "Bogenauschnitt umkehren", "Bogenstyle", "|", "horizontal spiegeln", "vertikal spiegeln", "Bild transparent",
          "Bildausschnitt", "|", "zu einer Polyline zusammenfügen", "alle Segmente linear", "alle Segmente runden",
          "Polyline schließen"}},
        {"Command Bar", false, dpBottom, 0, 0, {"Kommandos"}},
        {"Status Bar", false, dpBottom, 1, 0,
         {"Lineale zeigen", "Gitter zeigen", "Show Hilfslinie", "am Raster fangen", "An den Hilfslinien fangen",
          "nächstes Objekt fangen", "Cursor Position", "Object Dimension", "Systemnachrichten", "Zoom In", "Zoom Out",
          "auf Selektion einzoomen", "Orginalgröße", "auf Bildschirm anpassen"}},
    };
    return bars;
}

} // namespace

void TCadInterface::BuildDefaultLayout() {
    for (const TDefaultBar& bar : DefaultBars()) {
        TToolbarDef* def = AddToolbarDef(QString::fromUtf8(bar.Name));
        def->IsMenu = bar.IsMenu;
        def->Dock = bar.Dock;
        def->DockRow = bar.Row;
        def->DockPos = bar.Pos;
        const int index = ToolbarDefCount() - 1;
        bool group = false;
        for (const char* item : bar.Items) {
            const QString caption = QString::fromUtf8(item);
            if (caption == QLatin1String("|")) {
                group = true;
                continue;
            }
            AddToToolbar(index, FindCommandFor(caption, bar.IsMenu), group);
            group = false;
        }
    }
}

void TCadInterface::RebuildUI() {
    if (RebuildHook) RebuildHook(*this);
}

void TCadInterface::Customize() {
    if (CustomizeDialog) CustomizeDialog(*this);
    if (!FFileName.isEmpty()) SaveToFile(FFileName);
    RebuildUI();
    if (OnCustomize) OnCustomize(this);
}

void TCadInterface::SetEnabled(bool enabled) {
    FEnabled = enabled;
    if (enabled) return;
    ClearToolbarDefs();
    ClearCommands();
    Categories.clear();
}
