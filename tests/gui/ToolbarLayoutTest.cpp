// The default tool bar layout and the definition list.
#include "gui/CadInterface.h"

#include <gtest/gtest.h>

namespace {

class ToolbarLayoutTest : public ::testing::Test {
protected:
    ToolbarLayoutTest() {
        Cad.AddDefaultCategories();
        Cad.BuildCatalogue();
        Cad.BuildDefaultLayout();
    }
    // The item captions with a "|" before each one that begins a group.
    QStringList Items(int index) const {
        QStringList out;
        for (const auto& item : Cad.ToolbarDefAt(index)->Items) {
            if (item->BeginGroup) out << QStringLiteral("|");
            out << item->Command->Caption;
        }
        return out;
    }
    static QStringList Split(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(';')); }

    TCadInterface Cad;
};

TEST_F(ToolbarLayoutTest, NineDefinitionsWithTheirPlacesAndItems) {
    using enum TDockPosition;
    struct Row {
        const char* Name;
        bool IsMenu;
        std::optional<TDockPosition> Dock;
        int Row;
        int Pos;
        const char* Items;
    };
    const Row rows[] = {
        {"Hauptmenü", true, std::nullopt, 0, 0, "Datei;Ändern;Anordnen;Format;Ansicht;Einfügen;Optionen;Tools"},
        {"Werkzeug", false, dpLeft, 0, 0,
         "Selektionstool;|;Linie;Rechteck;Ellipse;Kreis;Bogen;eliptischer Bogen;Polyline;freihändig ;Punkt;Text;"
         "Messer;|;Horizontale Bemaßung;Vertikale Bemaßung;freie Bemaßung;Kreis-Durchmesser;Winkelmesser"},
        {"Datei", false, dpTop, 0, 0, "Neu;Öffnen;Speichern;|;Drucken;Druckvorschau"},
        {"Ändern", false, dpTop, 0, 40, "Rückgängig;|;Kopieren;Ausschneiden;Einfügen;Löschen"},
        {"Format", false, dpTop, 1, 0,
         "Stiftfarbe;|;Stiftart;|;Stiftbreite;|;Row Style;|;Pinselfarbe;|;Pinselart;|;Schriftfarbe;Schriftart;"
         "Schriftgröße;|;Fett;kursiv;unterstrichen"},
        {"Transform", false, dpLeft, 0, 100,
         "Selektion löschen;Selektion duplizieren;als Bezier duplizieren;Rotieren;Selktion um Achse spiegeln;"
         "Rechteck Array;Kreis Array"},
        {"Anordnen", false, dpTop, 0, 0,
         "gruppieren;Gruppe aufheben;zu Bezier konvertieren;Rand...;InterBreak;|;Order;|;Bogenauschnitt umkehren;"
         "Bogenstyle;|;horizontal spiegeln;vertikal spiegeln;Bild transparent;Bildausschnitt;|;"
         "zu einer Polyline zusammenfügen;alle Segmente linear;alle Segmente runden;Polyline schließen"},
        {"Command Bar", false, dpBottom, 0, 0, "Kommandos"},
        {"Status Bar", false, dpBottom, 1, 0,
         "Lineale zeigen;Gitter zeigen;Show Hilfslinie;am Raster fangen;An den Hilfslinien fangen;"
         "nächstes Objekt fangen;Cursor Position;Object Dimension;Systemnachrichten;Zoom In;Zoom Out;"
         "auf Selektion einzoomen;Orginalgröße;auf Bildschirm anpassen"},
    };
    ASSERT_EQ(Cad.ToolbarDefCount(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(rows[i].Name);
        const TToolbarDef& def = *Cad.ToolbarDefAt(i);
        EXPECT_EQ(def.Name, QString::fromUtf8(rows[i].Name));
        EXPECT_EQ(def.IsMenu, rows[i].IsMenu);
        EXPECT_TRUE(def.Visible);
        EXPECT_EQ(def.Dock, rows[i].Dock);
        EXPECT_EQ(def.DockRow, rows[i].Row);
        EXPECT_EQ(def.DockPos, rows[i].Pos);
        EXPECT_EQ(Items(i), Split(rows[i].Items));
    }
}

TEST_F(ToolbarLayoutTest, MainMenuTakesTheMenuListsWhereACommandSharesTheCaption) {
    // "Einfügen" is both the paste command and a menu list.
    const auto& menu = Cad.ToolbarDefAt(0)->Items;
    for (const auto& item : menu) EXPECT_NE(dynamic_cast<TCommandList*>(item->Command), nullptr) << item->Caption.toStdString();
    const auto& edit = Cad.ToolbarDefAt(3)->Items;
    EXPECT_EQ(edit[3]->Command->CommandID, 25);
}

TEST(ToolbarDefs, ComponentNamesKeepOnlyAsciiLettersAndDigits) {
    EXPECT_EQ(StrippedComponentName(QStringLiteral("Hauptmenü")), QStringLiteral("Hauptmen"));
    EXPECT_EQ(StrippedComponentName(QStringLiteral("Ändern")), QStringLiteral("ndern"));
    EXPECT_EQ(StrippedComponentName(QStringLiteral("Status Bar")), QStringLiteral("StatusBar"));
    EXPECT_EQ(StrippedComponentName(QStringLiteral("a-1_b.2")), QStringLiteral("a1b2"));
}

TEST_F(ToolbarLayoutTest, IndexOutsideAddsNothingAndRemovedPlacementsLeaveTheirCommand) {
    TVexalCommand* line = Cad.FindCommand(QStringLiteral("Linie"));
    const std::size_t placements = line->Instances.size();
    EXPECT_EQ(Cad.AddToToolbar(9, line, false), nullptr);
    EXPECT_EQ(Cad.AddToToolbar(-1, line, false), nullptr);
    EXPECT_EQ(line->Instances.size(), placements);
    TCommandInstance* added = Cad.AddToToolbar(2, line, true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(line->Instances.size(), placements + 1);
    Cad.RemoveInstance(2, added);
    EXPECT_EQ(line->Instances.size(), placements);
    EXPECT_EQ(Cad.ToolbarDefAt(2)->Items.size(), 5u);
}

TEST_F(ToolbarLayoutTest, DeletingACommandTakesItsPlacementsOffTheBars) {
    TVexalCommand* undo = Cad.FindCommand(QStringLiteral("Rückgängig"));
    Cad.DeleteCommand(undo);
    EXPECT_EQ(Items(3), Split("|;Kopieren;Ausschneiden;Einfügen;Löschen"));
    Cad.ClearCommands();
    for (const auto& def : Cad.ToolbarDefs()) EXPECT_TRUE(def->Items.empty()) << def->Name.toStdString();
}

TEST_F(ToolbarLayoutTest, DisablingEmptiesTheInterface) {
    Cad.SetEnabled(false);
    EXPECT_EQ(Cad.ToolbarDefCount(), 0);
    EXPECT_EQ(Cad.CommandCount(), 0);
    EXPECT_TRUE(Cad.Categories.isEmpty());
}

} // namespace
