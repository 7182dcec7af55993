// The built-in catalogue as data: every command in creation order with its
// number, class, category, state channel and glyph cell, the members of the
// menu lists with their group marks, and the look-ups by caption.
#include "gui/CadInterface.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct TRow {
    const char* Caption;
    int Id;
    const char* Class;
    int Category;
    int Event;
    int Col; // 0: no glyph
    int Row;
};

// Short class names of the table.
constexpr const char* V = "TVexalCommand";
constexpr const char* L = "TCommandList";
constexpr const char* T = "TToolCommand";
constexpr const char* G = "TVXToggleCommand";
constexpr const char* K = "TVXColorCommand";
constexpr const char* P = "TVXOptionsCommand";
constexpr const char* I = "TInfoCommand";

// Categories.
enum { Da, We, Be, An, Fo, Tr, Ansi, Ei, Op, To, Ma, Bi, Pl, Me };

const TRow kCatalogue[] = {
    {"Datei", 99, L, Me, 0, 0, 0},
    {"Neu", 1, V, Da, 0, 1, 1},
    {"Öffnen", 2, V, Da, 0, 2, 1},
    {"Speichern", 3, V, Da, 0, 3, 1},
    {"Speichern unter...", 4, V, Da, 0, 0, 0},
    {"Drucken", 6, V, Da, 0, 4, 1},
    {"Drucker einrichten", 8, V, Da, 0, 5, 1},
    {"Druckvorschau", 7, V, Da, 0, 6, 1},
    {"Import...", 10, V, Da, 0, 0, 0},
    {"Export...", 9, V, Da, 0, 0, 0},
    {"Beenden", 5, V, Da, 0, 0, 0},
    {"Selektionstool", 128, T, We, 0, 8, 1},
    {"Linie", 128, T, We, 0, 9, 1},
    {"Rechteck", 128, T, We, 0, 10, 1},
    {"Ellipse", 128, T, We, 0, 1, 2},
    {"Kreis", 128, T, We, 0, 2, 2},
    {"Bogen", 128, T, We, 0, 3, 2},
    {"eliptischer Bogen", 128, T, We, 0, 6, 13},
    {"Polyline", 128, T, We, 0, 4, 2},
    {"freihändig ", 128, T, We, 0, 8, 12},
    {"Punkt", 128, T, We, 0, 5, 2},
    {"Text", 128, T, We, 0, 6, 2},
    {"Messer", 128, T, We, 0, 8, 13},
    {"Horizontale Bemaßung", 128, T, We, 0, 2, 9},
    {"Vertikale Bemaßung", 128, T, We, 0, 1, 9},
    {"freie Bemaßung", 128, T, We, 0, 3, 9},
    {"Kreis-Durchmesser", 128, T, We, 0, 4, 13},
    {"Winkelmesser", 128, T, We, 0, 5, 13},
    {"Ändern", 100, L, Me, 0, 0, 0},
    {"Rückgängig", 21, V, Be, 0, 9, 2},
    {"Wiederrufen", 22, V, Be, 0, 10, 2},
    {"Ausschneiden", 23, V, Be, 0, 1, 3},
    {"Kopieren", 24, V, Be, 0, 2, 3},
    {"Einfügen", 25, V, Be, 0, 3, 3},
    {"Löschen", 26, V, Be, 0, 4, 3},
    {"alles löschen", 27, V, Be, 0, 0, 0},
    {"alles selektieren", 112, V, Be, 0, 0, 0},
    {"Auswahl aufheben", 113, V, Be, 0, 0, 0},
    {"Selektion umkehren", 114, V, Be, 0, 0, 0},
    {"Anordnen", 101, L, Me, 0, 0, 0},
    {"gruppieren", 38, V, An, 179, 5, 3},
    {"Gruppe aufheben", 39, V, An, 178, 6, 3},
    {"zu Bezier konvertieren", 190, V, An, 179, 10, 13},
    {"InterBreak", 193, V, An, 179, 9, 13},
    {"Rand...", 189, V, An, 179, 7, 13},
    {"Order", 102, L, Me, 0, 7, 3},
    {"nach vorne setzen", 40, V, An, 0, 7, 3},
    {"nach hinten setzen", 41, V, An, 0, 8, 3},
    {"eine Ebene höher", 42, V, An, 0, 9, 3},
    {"eine Ebene tiefer", 43, V, An, 0, 10, 3},
    {"Ausrichtung", 103, L, Me, 0, 1, 6},
    {"Ausrichtung oben", 60, V, An, 0, 1, 6},
    {"Ausrichtung unten", 61, V, An, 0, 2, 6},
    {"Ausrichtung X center", 65, V, An, 0, 3, 6},
    {"Distribute X Centers", 66, V, An, 0, 4, 6},
    {"Ausrichtung links", 63, V, An, 0, 5, 6},
    {"Ausrichtung rechts", 64, V, An, 0, 6, 6},
    {"Ausrichtung Y Center", 62, V, An, 0, 7, 6},
    {"Distrubute Y Center", 67, V, An, 0, 8, 6},
    {"Bogenauschnitt umkehren", 44, V, An, 174, 1, 4},
    {"Bogenstyle", 104, P, An, 104, 0, 0},
    {"Bogenart offen", 45, V, An, 0, 2, 4},
    {"Bogenart Ausschnitt", 46, V, An, 0, 3, 4},
    {"Bogenart Sehne", 47, V, An, 0, 4, 4},
    {"Bild transparent", 50, G, An, 50, 3, 8},
    {"Bildausschnitt", 51, G, An, 51, 4, 8},
    {"horizontal spiegeln", 48, V, An, 175, 5, 4},
    {"vertikal spiegeln", 49, V, An, 175, 6, 4},
    {"Linie/Polyline verbinden", 52, G, An, 52, 5, 8},
    {"zu einer Polyline zusammenfügen", 53, V, An, 176, 6, 8},
    {"alle Segmente linear", 54, V, An, 177, 7, 8},
    {"alle Segmente runden", 55, V, An, 177, 8, 8},
    {"Polyline schließen", 56, G, An, 56, 9, 8},
    {"Format", 129, L, Me, 0, 0, 0},
    {"Stiftart", 94, P, Fo, 94, 0, 0},
    {"Stiftfarbe", 92, K, Fo, 92, 7, 4},
    {"Stiftbreite", 97, P, Fo, 97, 0, 0},
    {"Row Style", 96, P, Fo, 96, 0, 0},
    {"Pinselfarbe", 93, K, Fo, 93, 8, 4},
    {"Pinselart", 95, P, Fo, 95, 0, 0},
    {"Schriftfarbe", 91, K, Fo, 91, 3, 5},
    {"Schriftart", 98, "TVXFontNameCommand", Fo, 98, 0, 0},
    {"Schriftgröße", 126, "TVXTextSizeCommand", Fo, 126, 0, 0},
    {"Schriftart", 125, P, Fo, 125, 0, 0},
    {"Schriftstyle", 130, L, Me, 0, 0, 0},
    {"Fett", 28, G, Fo, 28, 9, 4},
    {"kursiv", 29, G, Fo, 29, 10, 4},
    {"unterstrichen", 30, G, Fo, 30, 1, 5},
    {"durchgestrichen", 31, G, Fo, 31, 2, 5},
    {"Selektion löschen", 128, T, Tr, 0, 5, 5},
    {"Selektion duplizieren", 128, T, Tr, 0, 6, 5},
    {"als Bezier duplizieren", 128, T, Tr, 0, 10, 13},
    {"Rotieren", 128, T, Tr, 0, 7, 5},
    {"Selktion um Achse spiegeln", 128, T, Tr, 0, 8, 5},
    {"Rechteck Array", 128, T, Tr, 0, 9, 5},
    {"Kreis Array", 128, T, Tr, 0, 10, 5},
    {"Transform Dialog", 132, V, Tr, 0, 7, 5},
    {"Einfügen", 105, L, Me, 0, 0, 0},
    {"Bild", 128, T, Ei, 0, 10, 6},
    {"shape", 128, T, Ei, 0, 1, 7},
    {"RichText", 128, T, Ei, 0, 7, 2},
    {"Ole Object", 128, T, Ei, 0, 8, 2},
    {"Math Graph", 128, T, Ei, 0, 9, 6},
    {"Ansicht", 106, L, Me, 0, 0, 0},
    {"Layer Dialog", 69, V, Ansi, 0, 4, 7},
    {"Orginalgröße", 73, V, Ansi, 0, 8, 7},
    {"auf Bildschirm anpassen", 74, V, Ansi, 0, 9, 7},
    {"Zoom In", 82, V, Ansi, 0, 10, 7},
    {"Zoom Out", 83, V, Ansi, 0, 1, 8},
    {"auf Selektion einzoomen", 128, T, Ansi, 0, 2, 8},
    {"Zoom", 108, L, Ansi, 0, 0, 0},
    {"Zoom 50%", 75, V, Ansi, 0, 0, 0},
    {"Zoom 75%", 76, V, Ansi, 0, 0, 0},
    {"Zoom 25%", 77, V, Ansi, 0, 0, 0},
    {"Zoom 150%", 78, V, Ansi, 0, 0, 0},
    {"Zoom 200%", 79, V, Ansi, 0, 0, 0},
    {"Zoom 125%", 80, V, Ansi, 0, 0, 0},
    {"Zoom 175%", 81, V, Ansi, 0, 0, 0},
    {"Tools", 107, L, Me, 0, 0, 0},
    {"Shapemanager", 71, V, To, 0, 6, 7},
    {"Macromanager", 72, V, To, 0, 7, 7},
    {"Pluginmanager", 182, V, To, 0, 6, 12},
    {"benutzerdefiniert", 84, V, To, 0, 0, 0},
    {"Shape erstellen", 59, V, To, 0, 8, 10},
    {"Optionen", 133, L, Me, 0, 0, 0},
    {"Lineale zeigen", 135, G, Op, 135, 4, 9},
    {"Gitter zeigen", 134, G, Op, 134, 5, 9},
    {"Gitterart", 186, P, Op, 186, 0, 0},
    {"Zentralkreuz zeigen", 181, G, Op, 181, 7, 12},
    {"Show Hilfslinie", 136, G, Op, 136, 6, 9},
    {"am Raster fangen", 137, G, Op, 137, 7, 9},
    {"An den Hilfslinien fangen", 138, G, Op, 138, 8, 9},
    {"nächstes Objekt fangen", 139, G, Op, 139, 9, 9},
    {"Gitterfarbe", 140, K, Op, 140, 5, 9},
    {"Hilfslinienfarbe", 141, K, Op, 141, 6, 9},
    {"Hintergrundfarbe", 149, K, Op, 149, 10, 10},
    {"Seitenfarbe", 170, K, Op, 170, 9, 10},
    {"Winkel-Hilfslinie", 142, P, Op, 142, 0, 0},
    {"Lineale", 143, P, Op, 143, 0, 0},
    {"Linealmodus", 185, P, Op, 185, 0, 0},
    {"Seitenlayout", 147, P, Op, 147, 0, 0},
    {"Seitenorientierung", 148, P, Op, 148, 0, 0},
    {"Gittergröße...", 172, V, Op, 0, 0, 0},
    {"Maßstab...", 173, V, Op, 0, 0, 0},
    {"Seitenbreite...", 183, V, Op, 0, 0, 0},
    {"Seitenhöhe...", 184, V, Op, 0, 0, 0},
    {"Cursor Position", 166, I, Op, 166, 0, 0},
    {"Object Dimension", 167, I, Op, 167, 0, 0},
    {"Systemnachrichten", 168, I, Op, 168, 0, 0},
    {"Kommandos", 169, "TEditCommand", Op, 0, 0, 0},
};

bool SameImage(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() {
        Cad.AddDefaultCategories();
        Cad.BuildCatalogue();
    }
    TCommandList* List(const char* caption) {
        return dynamic_cast<TCommandList*>(Cad.FindCommand(QString::fromUtf8(caption)));
    }
    // The members' captions with a "|" before each one that begins a group.
    static QStringList Members(const TCommandList& list) {
        QStringList out;
        for (std::size_t i = 0; i < list.Commands.size(); ++i) {
            if (list.Items[i]->BeginGroup) out << QStringLiteral("|");
            out << list.Commands[i]->Caption;
        }
        return out;
    }
    static QStringList Split(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(';')); }

    TCadInterface Cad;
};

TEST_F(CatalogueTest, EveryCommandInOrderWithItsFields) {
    ASSERT_EQ(Cad.CommandCount(), static_cast<int>(std::size(kCatalogue)));
    for (int i = 0; i < Cad.CommandCount(); ++i) {
        const TRow& row = kCatalogue[i];
        const TVexalCommand* command = Cad.Command(i);
        SCOPED_TRACE(testing::Message() << i << " " << row.Caption);
        EXPECT_EQ(command->Caption, QString::fromUtf8(row.Caption));
        EXPECT_EQ(command->CommandID, row.Id);
        EXPECT_EQ(command->ClassName(), QString::fromLatin1(row.Class));
        EXPECT_EQ(command->Category, row.Category);
        EXPECT_EQ(command->EventID, row.Event);
        EXPECT_FALSE(command->UserDefined);
        EXPECT_EQ(command->CadInterface, &Cad);
        if (row.Col == 0) {
            EXPECT_TRUE(command->Glyph.isNull());
        } else {
            ASSERT_FALSE(command->Glyph.isNull());
            EXPECT_EQ(command->Glyph.size(), QSize(16, 16));
            EXPECT_TRUE(SameImage(command->Glyph, TCadInterface::CommandGlyph(row.Col, row.Row)));
        }
    }
    EXPECT_EQ(Cad.Categories,
              QStringList({"Datei", "Werkzeug", "Bearbeiten", "Anordnen", "Format", "Transform", "Ansicht",
                           "Einfügen", "Optionen", "Tools", "Macros", "Bibliotheken", "Plugins", "Menus"}));
    // The radio group of the tools listens to the tool channel.
    ASSERT_EQ(Cad.GroupLists().size(), 1u);
    EXPECT_EQ(Cad.GroupLists()[0]->Name, QStringLiteral("Tools"));
    EXPECT_EQ(Cad.GroupLists()[0]->EventID, 128);
}

TEST_F(CatalogueTest, ToolKindsAndClasses) {
    struct TTool {
        const char* Caption;
        int Kind;
        const char* Class;
    };
    const TTool tools[] = {
        {"Selektionstool", 0, ""},          {"Linie", 4, "TLine"},
        {"eliptischer Bogen", 4, "TElpArc"}, {"freihändig ", 4, "TFreehand"},
        {"Horizontale Bemaßung", 4, "THDimline"}, {"Winkelmesser", 4, "TArcDimline"},
        {"Rotieren", 5, "TRotate"},         {"Selktion um Achse spiegeln", 5, "TMirror"},
        {"als Bezier duplizieren", 5, "TDuplicateAsBezier"}, {"Kreis Array", 5, "TArrayPol"},
        {"Bild", 4, "TBmpObject"},          {"shape", 2, ""},
        {"Ole Object", 4, "TOleObject"},    {"auf Selektion einzoomen", 1, ""},
    };
    for (const TTool& tool : tools) {
        SCOPED_TRACE(tool.Caption);
        auto* command = dynamic_cast<TToolCommand*>(Cad.FindCommand(QString::fromUtf8(tool.Caption)));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->ToolKind, tool.Kind);
        EXPECT_EQ(command->ToolClass, QString::fromLatin1(tool.Class));
    }
    // Captions are exact: without the trailing blank there is no such tool.
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("freihändig")), nullptr);
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("linie")), nullptr);
}

TEST_F(CatalogueTest, MenuListsHoldTheirMembersAndGroupMarks) {
    struct TList {
        const char* Caption;
        const char* Members;
    };
    const TList lists[] = {
        {"Datei", "Neu;Öffnen;Speichern;Speichern unter...;|;Drucken;Drucker einrichten;Druckvorschau;|;"
                  "Import...;Export...;|;Beenden"},
        {"Ändern", "Rückgängig;Wiederrufen;|;Ausschneiden;Kopieren;Einfügen;|;Löschen;alles löschen;|;"
                   "alles selektieren;Auswahl aufheben;Selektion umkehren"},
        {"Anordnen", "gruppieren;Gruppe aufheben;zu Bezier konvertieren;InterBreak;Rand...;|;Order;Ausrichtung;|;"
                     "Bogenauschnitt umkehren;Bogenstyle;|;Bild transparent;Bildausschnitt;horizontal spiegeln;"
                     "vertikal spiegeln;|;Linie/Polyline verbinden;zu einer Polyline zusammenfügen;"
                     "alle Segmente linear;alle Segmente runden;Polyline schließen"},
        {"Order", "nach vorne setzen;nach hinten setzen;eine Ebene höher;eine Ebene tiefer"},
        {"Ausrichtung", "Ausrichtung oben;Ausrichtung unten;Ausrichtung X center;Distribute X Centers;|;"
                        "Ausrichtung links;Ausrichtung rechts;Ausrichtung Y Center;Distrubute Y Center"},
        {"Format", "Stiftart;Stiftfarbe;Stiftbreite;Row Style;|;Pinselfarbe;Pinselart;|;Schriftfarbe;"
                   "Schriftart;Schriftstyle"},
        {"Schriftstyle", "Fett;kursiv;unterstrichen;durchgestrichen"},
        {"Ansicht", "Layer Dialog;Orginalgröße;auf Bildschirm anpassen;Zoom In;Zoom Out;auf Selektion einzoomen;Zoom"},
        {"Zoom", "Zoom 50%;Zoom 75%;Zoom 25%;Zoom 150%;Zoom 200%;Zoom 125%;Zoom 175%"},
        {"Tools", "Shapemanager;Macromanager;Pluginmanager;benutzerdefiniert;Shape erstellen"},
        {"Optionen", "Lineale zeigen;Gitter zeigen;Gitterart;Zentralkreuz zeigen;Show Hilfslinie;am Raster fangen;"
                     "An den Hilfslinien fangen;nächstes Objekt fangen;Gitterfarbe;Hilfslinienfarbe;"
                     "Hintergrundfarbe;Seitenfarbe;Winkel-Hilfslinie;Lineale;Linealmodus;Seitenlayout;"
                     "Seitenorientierung;|;Gittergröße...;Maßstab...;Seitenbreite...;Seitenhöhe..."},
    };
    for (const TList& expected : lists) {
        SCOPED_TRACE(expected.Caption);
        TCommandList* list = List(expected.Caption);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Items.size(), list->Commands.size());
        EXPECT_EQ(Members(*list), Split(expected.Members));
        for (std::size_t i = 0; i < list->Items.size(); ++i) {
            // Each member instance is one of its command's placements, with its glyph and caption.
            const TCommandInstance& item = *list->Items[i];
            EXPECT_EQ(item.Command, list->Commands[i]);
            EXPECT_EQ(item.Caption, list->Commands[i]->Caption);
            EXPECT_TRUE(SameImage(item.Glyph, list->Commands[i]->Glyph));
            const auto& placements = list->Commands[i]->Instances;
            EXPECT_NE(std::find(placements.begin(), placements.end(), &item), placements.end());
        }
    }
    // "Einfügen" finds the paste command; the insert list is the later one.
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("Einfügen"))->CommandID, 25);
    std::vector<TVexalCommand*> inserts;
    Cad.CommandsWithID(inserts, 105);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(Members(*static_cast<TCommandList*>(inserts[0])),
              Split("Bild;shape;RichText;Ole Object;Math Graph"));
}

TEST_F(CatalogueTest, OptionsListTheirChoicesInValueOrder) {
    struct TOptions {
        int Id;
        const char* Options;
        bool ShowCaptions;
        int GlyphWidth;
    };
    const TOptions table[] = {
        {104, "Bogenart offen;Bogenart Ausschnitt;Bogenart Sehne", false, 16},
        {94, "Solid Pen;Dash Pen;Dot Pen;DashDot Pen;DashDotDot Pen;Clear Pen", false, 32},
        {97, "1 Pixel;2 Pixel;3 Pixel;4 Pixel;5 Pixel;6 Pixel;7 Pixel;8 Pixel", false, 32},
        {96, "No Row;rechts Solid;links Solid;beide Solid;rechts Light;links Light;beide Light", false, 32},
        {95, "Solid;Clear;horizontal;vertkal;FDiagonal;BDiagonal ;Cross ;DiagCross ", false, 32},
        {125, "ANSI;DEFAULT;SYMBOL;SHIFTJIS;GB2312;HANGEUL;CHINESEBIG5;OEM;JOHAB;HEBREW;ARABIC;GREEK;TURKISH;"
              "THAI;EASTEUROPE;RUSSIAN;MAC;BALTIC",
         true, 16},
        {186, "Liniengitter;Punktgitter;Kreuzgitter", true, 16},
        {142, "Keine;90 Degrees;30 Degrees;45 Degrees;60 Degrees", true, 16},
        {143, "Metric (mm);Witworth (Inch)", true, 16},
        {185, "Page;World", true, 16},
        {147, "A0;A1;A2;A3;A4;A5;A6;B4;B5;Tabloid;Letter;benutzerdefiniert", false, 16},
        {148, "Querformat;Hochformat", true, 16},
    };
    for (const TOptions& expected : table) {
        SCOPED_TRACE(expected.Id);
        std::vector<TVexalCommand*> found;
        Cad.CommandsWithID(found, expected.Id);
        ASSERT_EQ(found.size(), 1u);
        auto* options = dynamic_cast<TVXOptionsCommand*>(found[0]);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->Options, Split(expected.Options));
        EXPECT_EQ(options->ShowCaptions, expected.ShowCaptions);
        EXPECT_EQ(options->GlyphWidth, expected.GlyphWidth);
        ASSERT_EQ(options->OptionGlyphs.size(), static_cast<std::size_t>(options->Options.size()));
        for (const QImage& glyph : options->OptionGlyphs) EXPECT_EQ(glyph.size(), QSize(expected.GlyphWidth, 16));
    }
    // The pictures come from their cells.
    auto* pen = static_cast<TVXOptionsCommand*>(Cad.FindCommand(QStringLiteral("Stiftbreite")));
    EXPECT_TRUE(SameImage(pen->OptionGlyphs[7], TCadInterface::OptionGlyph(4, 8)));
    auto* layout = static_cast<TVXOptionsCommand*>(Cad.FindCommand(QStringLiteral("Seitenlayout")));
    EXPECT_TRUE(SameImage(layout->OptionGlyphs[4], TCadInterface::CommandGlyph(5, 11)));
    EXPECT_TRUE(SameImage(layout->OptionGlyphs[0], TCadInterface::CommandGlyph(6, 11)));
}

TEST_F(CatalogueTest, LookUpsAreExactAndFindTheFirst) {
    // Two commands are captioned "Schriftart": the font name, made first, is found.
    TVexalCommand* font = Cad.FindCommand(QStringLiteral("Schriftart"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->CommandID, 98);
    EXPECT_FALSE(font->AllowInMenu);
    EXPECT_FALSE(Cad.FindCommand(QStringLiteral("Schriftgröße"))->AllowInMenu);
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("schriftart")), nullptr);
    // The trailing blanks belong to the captions of the brush options, not of commands.
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("BDiagonal ")), nullptr);
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("Bogenart offen"))->CommandID, 45);
    EXPECT_EQ(Cad.FindCommand(QString()), nullptr);
    std::vector<TVexalCommand*> tools;
    Cad.CommandsWithID(tools, 128);
    EXPECT_EQ(tools.size(), 30u); // 17 drawing, 7 transform, 5 insert tools and the zoom tool
}

TEST(CommandClasses, RegistryHoldsFifteenClassesInOrder) {
    EXPECT_EQ(TCadInterface::CommandClassNames(),
              QStringList({"TVexalCommand", "TVXColorCommand", "TVXToggleCommand", "TVXFileNameCommand",
                           "TVXOptionsCommand", "TCommandList", "TVXBrushStyleCommand", "TVXPenStyleCommand",
                           "TVXRowStyleCommand", "TVXPenWidthCommand", "TVXFontNameCommand",
                           "TVXTextSizeCommand", "TToolCommand", "TInfoCommand", "TEditCommand"}));
    TCadInterface cad;
    for (const QString& name : TCadInterface::CommandClassNames()) {
        TVexalCommand* command = cad.NewCommandOfClass(QStringLiteral("x"), 7, name, QImage(), 2);
        ASSERT_NE(command, nullptr) << name.toStdString();
        EXPECT_EQ(command->ClassName(), name);
        EXPECT_EQ(command->CommandID, 7);
        EXPECT_EQ(command->Category, 2);
    }
    EXPECT_EQ(cad.NewCommandOfClass(QStringLiteral("x"), 1, QStringLiteral("TStyleCommand"), QImage(), 0), nullptr);
    EXPECT_EQ(cad.CommandCount(), 15);
}

TEST(CommandClasses, DefaultsOfTheFields) {
    TCadInterface cad;
    TVexalCommand* plain = cad.NewCommand(QStringLiteral("a"), 3, QImage(), -1);
    EXPECT_TRUE(plain->Listening);
    EXPECT_TRUE(plain->AllowInMenu);
    EXPECT_TRUE(plain->Enabled);
    EXPECT_EQ(plain->Tag, 0);
    EXPECT_EQ(plain->EventID, 0);
    EXPECT_EQ(plain->GroupList, nullptr);
    EXPECT_EQ(cad.New<TVXColorCommand>(QStringLiteral("c"), 92, QImage(), 4)->Color, -255);
    auto* options = cad.New<TVXOptionsCommand>(QStringLiteral("o"), 94, QImage(), 4);
    EXPECT_EQ(options->GlyphWidth, 16);
    EXPECT_FALSE(options->ShowCaptions);
    EXPECT_EQ(cad.New<TEditCommand>(QStringLiteral("e"), 169, QImage(), 8)->HistoryIndex, 0);
    // An option without a picture keeps the width and has none.
    cad.AddOption(options, QImage(), QStringLiteral("ohne"));
    EXPECT_EQ(options->GlyphWidth, 16);
    EXPECT_TRUE(options->OptionGlyphs.back().isNull());
    // A missing command is not added to a list.
    auto* list = cad.New<TCommandList>(QStringLiteral("l"), 0, QImage(), 13);
    cad.AddToList(list, nullptr, true);
    EXPECT_TRUE(list->Commands.empty());
    EXPECT_TRUE(list->Items.empty());
}

TEST(GlyphStrips, CellsAreCopiesOfTheirPlace) {
    const QImage first = TCadInterface::CommandGlyph(1, 1);
    EXPECT_EQ(first.size(), QSize(16, 16));
    EXPECT_EQ(TCadInterface::CommandGlyph(10, 15).size(), QSize(16, 16));
    EXPECT_TRUE(TCadInterface::CommandGlyph(11, 1).isNull());
    EXPECT_TRUE(TCadInterface::CommandGlyph(1, 16).isNull());
    EXPECT_TRUE(TCadInterface::CommandGlyph(0, 1).isNull());
    EXPECT_EQ(TCadInterface::OptionGlyph(4, 10).size(), QSize(32, 16));
    EXPECT_TRUE(TCadInterface::OptionGlyph(5, 1).isNull());
    EXPECT_TRUE(TCadInterface::OptionGlyph(1, 11).isNull());
    // Each call is a new picture: changing one leaves the strip alone.
    QImage copy = TCadInterface::CommandGlyph(1, 1);
    copy.fill(Qt::red);
    EXPECT_TRUE(SameImage(TCadInterface::CommandGlyph(1, 1), first));
    // Every cell the catalogue uses has ink, and different commands look different.
    auto inked = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) return true;
        return false;
    };
    for (const TRow& row : kCatalogue) {
        if (row.Col) {
            EXPECT_TRUE(inked(TCadInterface::CommandGlyph(row.Col, row.Row))) << row.Caption;
        }
    }
    for (int col = 1; col <= 4; ++col)
        for (int row = 1; row <= 5; ++row) EXPECT_TRUE(inked(TCadInterface::OptionGlyph(col, row)));
    EXPECT_FALSE(SameImage(TCadInterface::CommandGlyph(1, 1), TCadInterface::CommandGlyph(2, 1)));
    EXPECT_FALSE(SameImage(TCadInterface::CommandGlyph(9, 2), TCadInterface::CommandGlyph(10, 2)));
    EXPECT_FALSE(SameImage(TCadInterface::OptionGlyph(4, 1), TCadInterface::OptionGlyph(4, 2)));
    // KELDRA_GLYPH_DUMP names a folder that receives both strips, enlarged, to look at.
    const QString dump = qEnvironmentVariable("KELDRA_GLYPH_DUMP");
    if (!dump.isEmpty()) {
        QImage commands(160, 240, QImage::Format_ARGB32);
        commands.fill(Qt::white);
        for (int col = 1; col <= 10; ++col)
            for (int row = 1; row <= 15; ++row) {
                const QImage cell = TCadInterface::CommandGlyph(col, row);
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        if (qAlpha(cell.pixel(x, y)) > 0) commands.setPixel((col - 1) * 16 + x, (row - 1) * 16 + y, cell.pixel(x, y));
            }
        EXPECT_TRUE(commands.scaled(640, 960).save(dump + QStringLiteral("/COMMANDS.png")));
        QImage options(128, 160, QImage::Format_ARGB32);
        options.fill(Qt::white);
        for (int col = 1; col <= 4; ++col)
            for (int row = 1; row <= 10; ++row) {
                const QImage cell = TCadInterface::OptionGlyph(col, row);
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 32; ++x)
                        if (qAlpha(cell.pixel(x, y)) > 0) options.setPixel((col - 1) * 32 + x, (row - 1) * 16 + y, cell.pixel(x, y));
            }
        EXPECT_TRUE(options.scaled(512, 640).save(dump + QStringLiteral("/OPTIONS.png")));
    }
}

TEST(ColorPaletteTable, CellsColumnByColumnWithMarkersAndHints) {
    EXPECT_EQ(ColorPalette::CellValue(0), -255);
    EXPECT_EQ(ColorPalette::CellValue(1), 0xFFFF80); // column 1, row 2
    EXPECT_EQ(ColorPalette::CellValue(9), 0x808040); // column 1, row 10
    EXPECT_EQ(ColorPalette::CellValue(10), 0x8080FF); // column 2, row 1
    EXPECT_EQ(ColorPalette::CellValue(19), 0xC0C0C0);
    EXPECT_EQ(ColorPalette::CellValue(37), 0x400000); // column 4, row 8
    EXPECT_EQ(ColorPalette::CellValue(39), 0xFFFFFF);
    // 400040 is in two cells: the first, column 3 row 10, is checked.
    EXPECT_EQ(ColorPalette::CellOf(0x400040), 29);
    EXPECT_EQ(ColorPalette::CellValue(49), -500);
    EXPECT_EQ(ColorPalette::CellValue(45), 0xFF0000);
    EXPECT_EQ(ColorPalette::CellOf(-500), 49);
    EXPECT_EQ(ColorPalette::CellOf(0x123456), -1);
    EXPECT_EQ(ColorPalette::CellHint(0, false), QStringLiteral("Layer Default"));
    EXPECT_EQ(ColorPalette::CellHint(0, true), QStringLiteral("Hauptlayer"));
    EXPECT_EQ(ColorPalette::CellHint(49, false), QStringLiteral("More Colors"));
    EXPECT_EQ(ColorPalette::CellHint(49, true), QStringLiteral("mehr Farben"));
    EXPECT_EQ(ColorPalette::CellHint(5, true), QString());
}

} // namespace
