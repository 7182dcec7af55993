// The built-in commands, in the order in which they are made: look-ups by
// caption return the first match, so the order decides which of two equal
// captions is found.
#include "gui/CadInterface.h"

#include "document/Vexal.h"

namespace {

QImage C(int col, int row) {
    return TCadInterface::CommandGlyph(col, row);
}

QImage O(int col, int row) {
    return TCadInterface::OptionGlyph(col, row);
}

constexpr bool kGroup = true;
constexpr bool kNoGroup = false;

} // namespace

TCommandList* TCadInterface::NewList(int id, const QString& caption, const QImage& glyph, int category) {
    return New<TCommandList>(caption, id, glyph, category);
}

void TCadInterface::BuildCatalogue() {
    using namespace CommandCategory;
    AddGroupList(QStringLiteral("Tools"), kToolChannel);

    // A plain command as a list member.
    auto member = [this](TCommandList* list, int id, const char* caption, const QImage& glyph, int category,
                         bool beginGroup, int eventId = 0) {
        TVexalCommand* command = NewCommand(QString::fromUtf8(caption), id, glyph, category);
        if (eventId != 0) Listen(command, eventId);
        AddToList(list, command, beginGroup);
        return command;
    };
    auto toggle = [this](TCommandList* list, int id, const char* caption, const QImage& glyph, int category,
                         bool beginGroup, int eventId) {
        auto* command = New<TVXToggleCommand>(QString::fromUtf8(caption), id, glyph, category);
        Listen(command, eventId);
        AddToList(list, command, beginGroup);
        return command;
    };
    auto color = [this](TCommandList* list, int id, const char* caption, const QImage& glyph, int category,
                        bool beginGroup, int eventId) {
        auto* command = New<TVXColorCommand>(QString::fromUtf8(caption), id, glyph, category);
        Listen(command, eventId);
        AddToList(list, command, beginGroup);
        return command;
    };
    auto options = [this](TCommandList* list, int id, const char* caption, int category, bool beginGroup,
                          int eventId, bool showCaptions) {
        auto* command = New<TVXOptionsCommand>(QString::fromUtf8(caption), id, QImage(), category);
        command->ShowCaptions = showCaptions;
        Listen(command, eventId);
        AddToList(list, command, beginGroup);
        return command;
    };
    auto option = [this](TVXOptionsCommand* command, const QImage& glyph, const char* caption) {
        AddOption(command, glyph, QString::fromUtf8(caption));
    };
    auto tool = [this](int kind, const char* className, const char* caption, const QImage& glyph,
                       int category) {
        auto* command = New<TToolCommand>(QString::fromUtf8(caption), kToolChannel, glyph, category);
        command->ToolKind = static_cast<std::uint8_t>(kind);
        command->ToolClass = QString::fromUtf8(className);
        return command;
    };

    // 1. Datei.
    TCommandList* file = NewList(99, QStringLiteral("Datei"), QImage(), Menus);
    member(file, 1, "Neu", C(1, 1), Datei, kNoGroup);
    member(file, 2, "Öffnen", C(2, 1), Datei, kNoGroup);
    member(file, 3, "Speichern", C(3, 1), Datei, kNoGroup);
    member(file, 4, "Speichern unter...", QImage(), Datei, kNoGroup);
    member(file, 6, "Drucken", C(4, 1), Datei, kGroup);
    member(file, 8, "Drucker einrichten", C(5, 1), Datei, kNoGroup);
    member(file, 7, "Druckvorschau", C(6, 1), Datei, kNoGroup);
    member(file, 10, "Import...", QImage(), Datei, kGroup);
    member(file, 9, "Export...", QImage(), Datei, kNoGroup);
    member(file, 5, "Beenden", QImage(), Datei, kGroup);

    // 2. The drawing tools.
    tool(ToolKind::Select, "", "Selektionstool", C(8, 1), Werkzeug);
    tool(ToolKind::Figure, "TLine", "Linie", C(9, 1), Werkzeug);
    tool(ToolKind::Figure, "TRectangle", "Rechteck", C(10, 1), Werkzeug);
    tool(ToolKind::Figure, "TEllipse", "Ellipse", C(1, 2), Werkzeug);
    tool(ToolKind::Figure, "TCircle", "Kreis", C(2, 2), Werkzeug);
    tool(ToolKind::Figure, "TArc", "Bogen", C(3, 2), Werkzeug);
    tool(ToolKind::Figure, "TElpArc", "eliptischer Bogen", C(6, 13), Werkzeug);
    tool(ToolKind::Figure, "TPolyline", "Polyline", C(4, 2), Werkzeug);
    tool(ToolKind::Figure, "TFreehand", "freihändig ", C(8, 12), Werkzeug);
    tool(ToolKind::Figure, "TVertex", "Punkt", C(5, 2), Werkzeug);
    tool(ToolKind::Figure, "TText", "Text", C(6, 2), Werkzeug);
    tool(ToolKind::Figure, "TKnife", "Messer", C(8, 13), Werkzeug);
    tool(ToolKind::Figure, "THDimline", "Horizontale Bemaßung", C(2, 9), Werkzeug);
    tool(ToolKind::Figure, "TVDimline", "Vertikale Bemaßung", C(1, 9), Werkzeug);
    tool(ToolKind::Figure, "TADimline", "freie Bemaßung", C(3, 9), Werkzeug);
    tool(ToolKind::Figure, "TCDimline", "Kreis-Durchmesser", C(4, 13), Werkzeug);
    tool(ToolKind::Figure, "TArcDimline", "Winkelmesser", C(5, 13), Werkzeug);

    // 3. Ändern.
    TCommandList* edit = NewList(100, QStringLiteral("Ändern"), QImage(), Menus);
    member(edit, 21, "Rückgängig", C(9, 2), Bearbeiten, kNoGroup);
    member(edit, 22, "Wiederrufen", C(10, 2), Bearbeiten, kNoGroup);
    member(edit, 23, "Ausschneiden", C(1, 3), Bearbeiten, kGroup);
    member(edit, 24, "Kopieren", C(2, 3), Bearbeiten, kNoGroup);
    member(edit, 25, "Einfügen", C(3, 3), Bearbeiten, kNoGroup);
    member(edit, 26, "Löschen", C(4, 3), Bearbeiten, kGroup);
    member(edit, 27, "alles löschen", QImage(), Bearbeiten, kNoGroup);
    member(edit, 112, "alles selektieren", QImage(), Bearbeiten, kGroup);
    member(edit, 113, "Auswahl aufheben", QImage(), Bearbeiten, kNoGroup);
    member(edit, 114, "Selektion umkehren", QImage(), Bearbeiten, kNoGroup);

    // 4. Anordnen.
    TCommandList* arrange = NewList(101, QStringLiteral("Anordnen"), QImage(), Menus);
    member(arrange, 38, "gruppieren", C(5, 3), Anordnen, kNoGroup, 179);
    member(arrange, 39, "Gruppe aufheben", C(6, 3), Anordnen, kNoGroup, 178);
    member(arrange, 190, "zu Bezier konvertieren", C(10, 13), Anordnen, kNoGroup, 179);
    member(arrange, 193, "InterBreak", C(9, 13), Anordnen, kNoGroup, 179);
    member(arrange, 189, "Rand...", C(7, 13), Anordnen, kNoGroup, 179);
    TCommandList* order = NewList(102, QStringLiteral("Order"), C(7, 3), Menus);
    AddToList(arrange, order, kGroup);
    member(order, 40, "nach vorne setzen", C(7, 3), Anordnen, kNoGroup);
    member(order, 41, "nach hinten setzen", C(8, 3), Anordnen, kNoGroup);
    member(order, 42, "eine Ebene höher", C(9, 3), Anordnen, kNoGroup);
    member(order, 43, "eine Ebene tiefer", C(10, 3), Anordnen, kNoGroup);
    TCommandList* align = NewList(103, QStringLiteral("Ausrichtung"), C(1, 6), Menus);
    AddToList(arrange, align, kNoGroup);
    member(align, 60, "Ausrichtung oben", C(1, 6), Anordnen, kNoGroup);
    member(align, 61, "Ausrichtung unten", C(2, 6), Anordnen, kNoGroup);
    member(align, 65, "Ausrichtung X center", C(3, 6), Anordnen, kNoGroup);
    member(align, 66, "Distribute X Centers", C(4, 6), Anordnen, kNoGroup);
    member(align, 63, "Ausrichtung links", C(5, 6), Anordnen, kGroup);
    member(align, 64, "Ausrichtung rechts", C(6, 6), Anordnen, kNoGroup);
    member(align, 62, "Ausrichtung Y Center", C(7, 6), Anordnen, kNoGroup);
    member(align, 67, "Distrubute Y Center", C(8, 6), Anordnen, kNoGroup);
    member(arrange, 44, "Bogenauschnitt umkehren", C(1, 4), Anordnen, kGroup, 174);
    TVXOptionsCommand* arcStyle = options(arrange, 104, "Bogenstyle", Anordnen, kNoGroup, 104, false);
    option(arcStyle, C(2, 4), "Bogenart offen");
    option(arcStyle, C(3, 4), "Bogenart Ausschnitt");
    option(arcStyle, C(4, 4), "Bogenart Sehne");
    NewCommand(QStringLiteral("Bogenart offen"), 45, C(2, 4), Anordnen);
    NewCommand(QStringLiteral("Bogenart Ausschnitt"), 46, C(3, 4), Anordnen);
    NewCommand(QStringLiteral("Bogenart Sehne"), 47, C(4, 4), Anordnen);
    toggle(arrange, 50, "Bild transparent", C(3, 8), Anordnen, kGroup, 50);
    toggle(arrange, 51, "Bildausschnitt", C(4, 8), Anordnen, kNoGroup, 51);
    member(arrange, 48, "horizontal spiegeln", C(5, 4), Anordnen, kNoGroup, 175);
    member(arrange, 49, "vertikal spiegeln", C(6, 4), Anordnen, kNoGroup, 175);
    toggle(arrange, 52, "Linie/Polyline verbinden", C(5, 8), Anordnen, kGroup, 52);
    member(arrange, 53, "zu einer Polyline zusammenfügen", C(6, 8), Anordnen, kNoGroup, 176);
    member(arrange, 54, "alle Segmente linear", C(7, 8), Anordnen, kNoGroup, 177);
    member(arrange, 55, "alle Segmente runden", C(8, 8), Anordnen, kNoGroup, 177);
    toggle(arrange, 56, "Polyline schließen", C(9, 8), Anordnen, kNoGroup, 56);

    // 5. Format.
    TCommandList* format = NewList(129, QStringLiteral("Format"), QImage(), Menus);
    TVXOptionsCommand* penStyle = options(format, 94, "Stiftart", Format, kNoGroup, 94, false);
    option(penStyle, O(1, 1), "Solid Pen");
    option(penStyle, O(1, 2), "Dash Pen");
    option(penStyle, O(1, 3), "Dot Pen");
    option(penStyle, O(1, 4), "DashDot Pen");
    option(penStyle, O(1, 5), "DashDotDot Pen");
    option(penStyle, O(1, 6), "Clear Pen");
    color(format, 92, "Stiftfarbe", C(7, 4), Format, kNoGroup, 92);
    TVXOptionsCommand* penWidth = options(format, 97, "Stiftbreite", Format, kNoGroup, 97, false);
    for (int width = 1; width <= 8; ++width)
        AddOption(penWidth, O(4, width), QStringLiteral("%1 Pixel").arg(width));
    TVXOptionsCommand* rowStyle = options(format, 96, "Row Style", Format, kNoGroup, 96, false);
    option(rowStyle, O(2, 1), "No Row");
    option(rowStyle, O(2, 2), "rechts Solid");
    option(rowStyle, O(2, 3), "links Solid");
    option(rowStyle, O(2, 4), "beide Solid");
    option(rowStyle, O(2, 5), "rechts Light");
    option(rowStyle, O(2, 6), "links Light");
    option(rowStyle, O(2, 7), "beide Light");
    color(format, 93, "Pinselfarbe", C(8, 4), Format, kGroup, 93);
    TVXOptionsCommand* brushStyle = options(format, 95, "Pinselart", Format, kNoGroup, 95, false);
    option(brushStyle, O(3, 1), "Solid");
    option(brushStyle, O(3, 2), "Clear");
    option(brushStyle, O(3, 3), "horizontal");
    option(brushStyle, O(3, 4), "vertkal");
    option(brushStyle, O(3, 5), "FDiagonal");
    option(brushStyle, O(3, 6), "BDiagonal ");
    option(brushStyle, O(3, 7), "Cross ");
    option(brushStyle, O(3, 8), "DiagCross ");
    color(format, 91, "Schriftfarbe", C(3, 5), Format, kGroup, 91);
    Listen(New<TVXFontNameCommand>(QStringLiteral("Schriftart"), 98, QImage(), Format), 98);
    Listen(New<TVXTextSizeCommand>(QStringLiteral("Schriftgröße"), 126, QImage(), Format), 126);
    TVXOptionsCommand* charset = options(format, 125, "Schriftart", Format, kNoGroup, 125, true);
    for (const char* name : {"ANSI", "DEFAULT", "SYMBOL", "SHIFTJIS", "GB2312", "HANGEUL", "CHINESEBIG5", "OEM",
                             "JOHAB", "HEBREW", "ARABIC", "GREEK", "TURKISH", "THAI", "EASTEUROPE", "RUSSIAN",
                             "MAC", "BALTIC"})
        option(charset, C(5, 12), name);
    TCommandList* fontStyle = NewList(130, QStringLiteral("Schriftstyle"), QImage(), Menus);
    AddToList(format, fontStyle, kNoGroup);
    toggle(fontStyle, 28, "Fett", C(9, 4), Format, kNoGroup, 28);
    toggle(fontStyle, 29, "kursiv", C(10, 4), Format, kNoGroup, 29);
    toggle(fontStyle, 30, "unterstrichen", C(1, 5), Format, kNoGroup, 30);
    toggle(fontStyle, 31, "durchgestrichen", C(2, 5), Format, kNoGroup, 31);

    // 6. The transform tools.
    tool(ToolKind::FigureOnce, "TMove", "Selektion löschen", C(5, 5), Transform);
    tool(ToolKind::FigureOnce, "TDuplicate", "Selektion duplizieren", C(6, 5), Transform);
    tool(ToolKind::FigureOnce, "TDuplicateAsBezier", "als Bezier duplizieren", C(10, 13), Transform);
    tool(ToolKind::FigureOnce, "TRotate", "Rotieren", C(7, 5), Transform);
    tool(ToolKind::FigureOnce, "TMirror", "Selktion um Achse spiegeln", C(8, 5), Transform);
    tool(ToolKind::FigureOnce, "TArrayRect", "Rechteck Array", C(9, 5), Transform);
    tool(ToolKind::FigureOnce, "TArrayPol", "Kreis Array", C(10, 5), Transform);
    NewCommand(QStringLiteral("Transform Dialog"), 132, C(7, 5), Transform);

    // 7. Einfügen.
    TCommandList* insert = NewList(105, QStringLiteral("Einfügen"), QImage(), Menus);
    AddToList(insert, tool(ToolKind::Figure, "TBmpObject", "Bild", C(10, 6), Einfuegen), kNoGroup);
    AddToList(insert, tool(ToolKind::BlockDialog, "", "shape", C(1, 7), Einfuegen), kNoGroup);
    AddToList(insert, tool(ToolKind::Figure, "TRichText", "RichText", C(7, 2), Einfuegen), kNoGroup);
    AddToList(insert, tool(ToolKind::Figure, "TOleObject", "Ole Object", C(8, 2), Einfuegen), kNoGroup);
    AddToList(insert, tool(ToolKind::Figure, "TMathGraph", "Math Graph", C(9, 6), Einfuegen), kNoGroup);

    // 8. Ansicht.
    TCommandList* view = NewList(106, QStringLiteral("Ansicht"), QImage(), Menus);
    member(view, 69, "Layer Dialog", C(4, 7), Ansicht, kNoGroup);
    member(view, 73, "Orginalgröße", C(8, 7), Ansicht, kNoGroup);
    member(view, 74, "auf Bildschirm anpassen", C(9, 7), Ansicht, kNoGroup);
    member(view, 82, "Zoom In", C(10, 7), Ansicht, kNoGroup);
    member(view, 83, "Zoom Out", C(1, 8), Ansicht, kNoGroup);
    AddToList(view, tool(ToolKind::ZoomArea, "", "auf Selektion einzoomen", C(2, 8), Ansicht), kNoGroup);
    TCommandList* zoom = NewList(108, QStringLiteral("Zoom"), QImage(), Ansicht);
    AddToList(view, zoom, kNoGroup);
    member(zoom, 75, "Zoom 50%", QImage(), Ansicht, kNoGroup);
    member(zoom, 76, "Zoom 75%", QImage(), Ansicht, kNoGroup);
    member(zoom, 77, "Zoom 25%", QImage(), Ansicht, kNoGroup);
    member(zoom, 78, "Zoom 150%", QImage(), Ansicht, kNoGroup);
    member(zoom, 79, "Zoom 200%", QImage(), Ansicht, kNoGroup);
    member(zoom, 80, "Zoom 125%", QImage(), Ansicht, kNoGroup);
    member(zoom, 81, "Zoom 175%", QImage(), Ansicht, kNoGroup);

    // 9. Tools.
    TCommandList* tools = NewList(107, QStringLiteral("Tools"), QImage(), Menus);
    member(tools, 71, "Shapemanager", C(6, 7), Tools, kNoGroup);
    member(tools, 72, "Macromanager", C(7, 7), Tools, kNoGroup);
    member(tools, 182, "Pluginmanager", C(6, 12), Tools, kNoGroup);
    member(tools, 84, "benutzerdefiniert", QImage(), Tools, kNoGroup);
    member(tools, 59, "Shape erstellen", C(8, 10), Tools, kNoGroup);

    // 10. Optionen.
    TCommandList* settings = NewList(133, QStringLiteral("Optionen"), QImage(), Menus);
    toggle(settings, 135, "Lineale zeigen", C(4, 9), Optionen, kNoGroup, 135);
    toggle(settings, 134, "Gitter zeigen", C(5, 9), Optionen, kNoGroup, 134);
    TVXOptionsCommand* gridType = options(settings, 186, "Gitterart", Optionen, kNoGroup, 186, true);
    option(gridType, C(9, 12), "Liniengitter");
    option(gridType, C(10, 12), "Punktgitter");
    option(gridType, C(3, 13), "Kreuzgitter");
    toggle(settings, 181, "Zentralkreuz zeigen", C(7, 12), Optionen, kNoGroup, 181);
    toggle(settings, 136, "Show Hilfslinie", C(6, 9), Optionen, kNoGroup, 136);
    toggle(settings, 137, "am Raster fangen", C(7, 9), Optionen, kNoGroup, 137);
    toggle(settings, 138, "An den Hilfslinien fangen", C(8, 9), Optionen, kNoGroup, 138);
    toggle(settings, 139, "nächstes Objekt fangen", C(9, 9), Optionen, kNoGroup, 139);
    color(settings, 140, "Gitterfarbe", C(5, 9), Optionen, kNoGroup, 140);
    color(settings, 141, "Hilfslinienfarbe", C(6, 9), Optionen, kNoGroup, 141);
    color(settings, 149, "Hintergrundfarbe", C(10, 10), Optionen, kNoGroup, 149);
    color(settings, 170, "Seitenfarbe", C(9, 10), Optionen, kNoGroup, 170);
    TVXOptionsCommand* guide = options(settings, 142, "Winkel-Hilfslinie", Optionen, kNoGroup, 142, true);
    option(guide, C(4, 10), "Keine");
    option(guide, C(10, 9), "90 Degrees");
    option(guide, C(2, 10), "30 Degrees");
    option(guide, C(1, 10), "45 Degrees");
    option(guide, C(3, 10), "60 Degrees");
    TVXOptionsCommand* rulers = options(settings, 143, "Lineale", Optionen, kNoGroup, 143, true);
    option(rulers, C(6, 10), "Metric (mm)");
    option(rulers, C(7, 10), "Witworth (Inch)");
    TVXOptionsCommand* rulerMode = options(settings, 185, "Linealmodus", Optionen, kNoGroup, 185, true);
    option(rulerMode, C(2, 13), "Page");
    option(rulerMode, C(1, 13), "World");
    TVXOptionsCommand* layout = options(settings, 147, "Seitenlayout", Optionen, kNoGroup, 147, false);
    option(layout, C(6, 11), "A0");
    option(layout, C(7, 11), "A1");
    option(layout, C(8, 11), "A2");
    option(layout, C(9, 11), "A3");
    option(layout, C(5, 11), "A4");
    option(layout, C(4, 11), "A5");
    option(layout, C(3, 11), "A6");
    option(layout, C(10, 11), "B4");
    option(layout, C(1, 12), "B5");
    option(layout, C(2, 12), "Tabloid");
    option(layout, C(3, 12), "Letter");
    option(layout, C(4, 12), "benutzerdefiniert");
    TVXOptionsCommand* orient = options(settings, 148, "Seitenorientierung", Optionen, kNoGroup, 148, true);
    option(orient, C(2, 11), "Querformat");
    option(orient, C(1, 11), "Hochformat");
    member(settings, 172, "Gittergröße...", QImage(), Optionen, kGroup);
    member(settings, 173, "Maßstab...", QImage(), Optionen, kNoGroup);
    member(settings, 183, "Seitenbreite...", QImage(), Optionen, kNoGroup);
    member(settings, 184, "Seitenhöhe...", QImage(), Optionen, kNoGroup);

    // 11. The status and command bars.
    Listen(New<TInfoCommand>(QStringLiteral("Cursor Position"), 166, QImage(), Optionen), 166);
    Listen(New<TInfoCommand>(QStringLiteral("Object Dimension"), 167, QImage(), Optionen), 167);
    Listen(New<TInfoCommand>(QStringLiteral("Systemnachrichten"), 168, QImage(), Optionen), 168);
    New<TEditCommand>(QStringLiteral("Kommandos"), 169, QImage(), Optionen);
}
