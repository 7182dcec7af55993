// Menus and bars built from the default layout, their controls and their state.
#include "BarsFixture.h"

#include "gui/bars/BarLook.h"
#include "gui/bars/CommandButton.h"
#include "gui/bars/CommandPanel.h"
#include "gui/bars/StyleCombos.h"
#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>

namespace {

using BarBuilder = BarsFixture;

TEST_F(BarBuilder, MainMenuHasTheEightListsOfTheMenuDefinition) {
    QMenuBar* bar = Window.menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("Hauptmen"));
    EXPECT_EQ(bar->property("Tag").toInt(), 0);
    EXPECT_EQ(Cad.ToolbarDefAt(0)->Control.data(), bar);
    QStringList titles;
    for (QAction* action : bar->actions()) {
        ASSERT_NE(action->menu(), nullptr) << action->text().toStdString();
        titles << action->text();
    }
    EXPECT_EQ(titles, QString::fromUtf8("Datei;Ändern;Anordnen;Format;Ansicht;Einfügen;Optionen;Tools").split(';'));
    // "Einfügen" is the insert list, not the paste command.
    QStringList insert;
    for (QAction* action : bar->actions().at(5)->menu()->actions()) insert << action->text();
    EXPECT_EQ(insert, QStringList({"Bild", "shape", "RichText", "Ole Object", "Math Graph"}));
}

TEST_F(BarBuilder, FileMenuHasSeparatorsBeforeGroupsAndKeys) {
    QMenu* file = Window.menuBar()->actions().at(0)->menu();
    QStringList entries;
    for (QAction* action : file->actions()) entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(entries.join(';'), QString::fromUtf8("Neu;Öffnen;Speichern;Speichern unter...;|;Drucken;"
                                                   "Drucker einrichten;Druckvorschau;|;Import...;Export...;|;Beenden"));
    EXPECT_EQ(file->actions().at(0)->shortcut(), QKeySequence(QKeySequence::New));
}

TEST_F(BarBuilder, EightBarsWithNamesDocksAndTags) {
    struct Row {
        const char* Object;
        const char* Title;
        Qt::ToolBarArea Area;
        int Tag;
    };
    const Row rows[] = {
        {"Werkzeug", "Werkzeug", Qt::LeftToolBarArea, 1},   {"Datei", "Datei", Qt::TopToolBarArea, 2},
        {"ndern", "Ändern", Qt::TopToolBarArea, 3},         {"Format", "Format", Qt::TopToolBarArea, 4},
        {"Transform", "Transform", Qt::LeftToolBarArea, 5}, {"Anordnen", "Anordnen", Qt::TopToolBarArea, 6},
        {"CommandBar", "Command Bar", Qt::BottomToolBarArea, 7},
        {"StatusBar", "Status Bar", Qt::BottomToolBarArea, 8},
    };
    EXPECT_EQ(OfficeBars(Window).size(), 8);
    for (const Row& row : rows) {
        TVXOfficeBar* bar = Bar(row.Object);
        ASSERT_NE(bar, nullptr) << row.Object;
        EXPECT_EQ(bar->windowTitle(), QString::fromUtf8(row.Title));
        EXPECT_EQ(Window.toolBarArea(bar), row.Area) << row.Object;
        EXPECT_EQ(bar->property("Tag").toInt(), row.Tag) << row.Object;
        EXPECT_EQ(Cad.ToolbarDefAt(row.Tag)->Control.data(), bar);
    }
    // The command bar sits in the row above the status bar.
    ShowWindow();
    EXPECT_LT(Bar("CommandBar")->y(), Bar("StatusBar")->y());
    EXPECT_LT(Bar("Datei")->y(), Bar("Format")->y());
}

TEST_F(BarBuilder, ControlsFollowThePlacementsWithSeparators) {
    // Each bar: its controls are the placements' controls, a separator before each group.
    for (const auto& def : Cad.ToolbarDefs()) {
        if (def->IsMenu) continue;
        auto* bar = dynamic_cast<TVXOfficeBar*>(def->Control.data());
        ASSERT_NE(bar, nullptr);
        QList<QWidget*> expected;
        for (const auto& item : def->Items) {
            if (item->BeginGroup) {
                ASSERT_NE(item->Separator(), nullptr);
                expected << dynamic_cast<QWidget*>(item->Separator());
            } else {
                EXPECT_EQ(item->Separator(), nullptr);
            }
            expected << dynamic_cast<QWidget*>(item->Control());
        }
        EXPECT_EQ(bar->Controls(), expected) << def->Name.toStdString();
        EXPECT_FALSE(expected.contains(nullptr));
    }
    const QList<QWidget*> file = Bar("Datei")->Controls();
    ASSERT_EQ(file.size(), 6);
    EXPECT_NE(dynamic_cast<TBarSeparator*>(file.at(3)), nullptr);
    EXPECT_EQ(file.at(3)->width(), 10);
}

TEST_F(BarBuilder, ControlKindsAndSizes) {
    struct Row {
        const char* Caption;
        const char* Kind;
        int MinWidth;
        int MaxWidth;
        int Height; // 0: any
    };
    const Row rows[] = {
        {"Neu", "TCommandButton", 22, 22, 22},
        {"Linie", "TCommandButton", 22, 22, 22},
        {"Lineale zeigen", "TCommandButton", 22, 22, 22},
        {"Stiftfarbe", "TColorCommandButton", 48, 48, 22},
        {"Stiftart", "TOptionsCommandButton", 48, 48, 22}, // 32-wide pictures + 16
        {"Bogenstyle", "TOptionsCommandButton", 32, 32, 22},
        {"Schriftart", "TFontCommandCombo", 140, 140, 0},
        {"Schriftgröße", "TTextSizeCommandCombo", 45, 45, 0},
        {"Cursor Position", "TCommandPanel", 120, 120, 18},
    };
    for (const Row& row : rows) {
        QWidget* control = ControlOf(row.Caption);
        ASSERT_NE(control, nullptr) << row.Caption;
        const QString kind = QString::fromLatin1(row.Kind);
        bool kindOk = false;
        if (kind == "TCommandButton") kindOk = dynamic_cast<TCommandButton*>(control) &&
                                                !dynamic_cast<TColorCommandButton*>(control) &&
                                                !dynamic_cast<TOptionsCommandButton*>(control);
        if (kind == "TColorCommandButton") kindOk = dynamic_cast<TColorCommandButton*>(control);
        if (kind == "TOptionsCommandButton") kindOk = dynamic_cast<TOptionsCommandButton*>(control);
        if (kind == "TFontCommandCombo") kindOk = dynamic_cast<TFontCommandCombo*>(control);
        if (kind == "TTextSizeCommandCombo") kindOk = dynamic_cast<TTextSizeCommandCombo*>(control);
        if (kind == "TCommandPanel") kindOk = dynamic_cast<TCommandPanel*>(control);
        EXPECT_TRUE(kindOk) << row.Caption;
        EXPECT_GE(control->width(), row.MinWidth) << row.Caption;
        EXPECT_LE(control->width(), row.MaxWidth) << row.Caption;
        if (row.Height) {
            EXPECT_EQ(control->height(), row.Height) << row.Caption;
        }
    }
    // The list "Order": 10 + 22 (glyph) + caption + 8.
    auto* order = ControlOf<TListCommandButton>("Order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->width(), 40 + BarLook::TextWidth(QStringLiteral("Order")));
    EXPECT_FALSE(order->MenuBarLook());
    // Panels and the edit carry their command number.
    EXPECT_EQ(ControlOf("Systemnachrichten")->property("Tag").toInt(), 168);
    EXPECT_EQ(ControlOf("Kommandos")->property("Tag").toInt(), 169);
    // Text sizes and fonts.
    auto* sizes = ControlOf<TTextSizeCommandCombo>("Schriftgröße");
    ASSERT_NE(sizes, nullptr);
    QStringList entries;
    for (int i = 0; i < sizes->count(); ++i) entries << sizes->itemText(i);
    EXPECT_EQ(entries.join(','), QStringLiteral("4,5,6,7,8,9,10,11,12,13,14,15,20,22,24,28,30,36,38,40"));
    auto* fonts = ControlOf<TFontCommandCombo>("Schriftart");
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(ControlOf("Systemnachrichten"), nullptr);
    ASSERT_NE(ControlOf("Kommandos"), nullptr);
    EXPECT_EQ(fonts->findText(QStringLiteral("Default")), -1);
    EXPECT_EQ(fonts->maxVisibleItems(), 16);
}

TEST_F(BarBuilder, CommandEditStretchesInTheBottomDockOnly) {
    ShowWindow();
    auto* edit = ControlOf<TCommandEdit>("Kommandos");
    auto* panel = ControlOf<TCommandPanel>("Systemnachrichten");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(edit->width(), 600);
    EXPECT_GT(panel->width(), 300);
    // A wider window widens the panel.
    const int before = panel->width();
    Window.resize(1200, 700);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_GE(panel->width(), before + 150);
    // In the top dock the edit keeps its own width.
    Window.addToolBar(Qt::TopToolBarArea, Bar("CommandBar"));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    Bar("CommandBar")->UpdateStretch();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(edit->width(), TCommandEdit::kWidth);
    EXPECT_EQ(ControlOf("Cursor Position")->width(), TCommandPanel::kWidth);
}

TEST_F(BarBuilder, StatusBarStaysOutOfTheSideDocks) {
    TVXOfficeBar* status = Bar("StatusBar");
    EXPECT_FALSE(status->isAreaAllowed(Qt::LeftToolBarArea));
    EXPECT_FALSE(status->isAreaAllowed(Qt::RightToolBarArea));
    EXPECT_TRUE(status->isAreaAllowed(Qt::TopToolBarArea));
    EXPECT_TRUE(status->isAreaAllowed(Qt::BottomToolBarArea));
    EXPECT_FALSE(status->CanDockLeftRight());
    EXPECT_TRUE(Bar("Format")->isAreaAllowed(Qt::LeftToolBarArea));
}

TEST_F(BarBuilder, RebuildKeepsControlsAndReorders) {
    TToolbarDef* def = Def("Datei");
    auto* bar = Bar("Datei");
    TCommandInstance* first = def->Items.at(0).get();
    TCommandInstance* printing = def->Items.at(3).get(); // "Drucken", begins a group
    QWidget* firstControl = dynamic_cast<QWidget*>(first->Control());
    QWidget* printControl = dynamic_cast<QWidget*>(printing->Control());
    QWidget* separator = dynamic_cast<QWidget*>(printing->Separator());
    // "Drucken" first, no group; "Neu" now begins one.
    std::swap(def->Items.at(0), def->Items.at(3));
    printing->BeginGroup = false;
    first->BeginGroup = true;
    Cad.RebuildUI();
    EXPECT_EQ(Bar("Datei"), bar);
    EXPECT_EQ(dynamic_cast<QWidget*>(first->Control()), firstControl);
    EXPECT_EQ(dynamic_cast<QWidget*>(printing->Control()), printControl);
    EXPECT_EQ(printing->Separator(), nullptr);
    ASSERT_NE(first->Separator(), nullptr);
    const QList<QWidget*> controls = bar->Controls();
    ASSERT_EQ(controls.size(), 6);
    EXPECT_EQ(controls.at(0), printControl);
    EXPECT_EQ(controls.at(3), dynamic_cast<QWidget*>(first->Separator()));
    EXPECT_EQ(controls.at(4), firstControl);
    EXPECT_FALSE(controls.contains(separator));
    // A new placement gets a new control at its place.
    Cad.AddToToolbar(2, Cad.FindCommand(QStringLiteral("Beenden")), false);
    Cad.RebuildUI();
    EXPECT_EQ(bar->Controls().size(), 7);
    EXPECT_EQ(bar->Controls().last(), dynamic_cast<QWidget*>(def->Items.back()->Control()));
    // A removed placement takes its control along.
    Cad.RemoveInstance(2, printing);
    Cad.RebuildUI();
    EXPECT_EQ(bar->Controls().size(), 6);
    EXPECT_FALSE(bar->Controls().contains(printControl));
}

TEST_F(BarBuilder, RebuildKeepsTheMenuBarAndAddsNewBars) {
    QMenuBar* menu = Window.menuBar();
    Cad.AddToToolbar(Cad.AddToolbarDef(QStringLiteral("Extra")) ? Cad.ToolbarDefCount() - 1 : -1,
                     Cad.FindCommand(QStringLiteral("Zoom In")), false);
    Cad.RebuildUI();
    EXPECT_EQ(Window.menuBar(), menu);
    EXPECT_EQ(menu->actions().size(), 8);
    TVXOfficeBar* extra = Bar("Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Window.toolBarArea(extra), Qt::TopToolBarArea);
    EXPECT_EQ(extra->Controls().size(), 1);
    EXPECT_EQ(OfficeBars(Window).size(), 9);
}

TEST_F(BarBuilder, StatesReachButtonsAndMenuEntries) {
    auto* rulers = dynamic_cast<TVXToggleCommand*>(CommandNamed("Lineale zeigen"));
    ASSERT_NE(rulers, nullptr);
    ASSERT_NE(ControlOf<TCommandButton>("Lineale zeigen"), nullptr);
    ASSERT_NE(ControlOf<TCommandButton>("Linie"), nullptr);
    ASSERT_NE(ControlOf<TCommandButton>("Neu"), nullptr);
    rulers->State = true;
    rulers->UpdateState();
    EXPECT_TRUE(ControlOf<TCommandButton>("Lineale zeigen")->isChecked());
    QMenu* options = Window.menuBar()->actions().at(6)->menu();
    EXPECT_TRUE(options->actions().at(0)->isChecked());
    rulers->State = false;
    rulers->UpdateState();
    EXPECT_FALSE(ControlOf<TCommandButton>("Lineale zeigen")->isChecked());
    EXPECT_FALSE(options->actions().at(0)->isChecked());

    auto* line = dynamic_cast<TToolCommand*>(CommandNamed("Linie"));
    ASSERT_NE(line, nullptr);
    line->Active = true;
    line->UpdateState();
    EXPECT_TRUE(ControlOf<TCommandButton>("Linie")->isChecked());
    EXPECT_TRUE(ControlOf<TCommandButton>("Linie")->Latching());
    EXPECT_FALSE(ControlOf<TCommandButton>("Neu")->Latching());

    auto* pen = dynamic_cast<TVXColorCommand*>(CommandNamed("Stiftfarbe"));
    ASSERT_NE(pen, nullptr);
    pen->Color = 0xFF0000; // blue in BBGGRR
    pen->UpdateState();
    auto* swatch = ControlOf<TColorCommandButton>("Stiftfarbe");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->ShownColor(), 0xFF0000);
    const QImage face = swatch->grab().toImage();
    const QPoint centre = swatch->SwatchRect().center();
    EXPECT_EQ(QColor(face.pixel(centre * face.devicePixelRatio())).name(), QStringLiteral("#0000ff"));

    auto* style = dynamic_cast<TVXOptionsCommand*>(CommandNamed("Stiftart"));
    ASSERT_NE(style, nullptr);
    style->ItemIndex = 2;
    style->UpdateState();
    auto* picture = ControlOf<TOptionsCommandButton>("Stiftart");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ShownPicture(), style->OptionGlyphs.at(2));
    style->ItemIndex = 200;
    style->UpdateState();
    EXPECT_TRUE(picture->ShownPicture().isNull());

    auto* cursor = dynamic_cast<TInfoCommand*>(CommandNamed("Cursor Position"));
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(ControlOf<QLabel>("Cursor Position"), nullptr);
    cursor->Text = QStringLiteral("12,5 : 7");
    cursor->UpdateState();
    EXPECT_EQ(ControlOf<QLabel>("Cursor Position")->text(), QStringLiteral("12,5 : 7"));
    cursor->Enabled = false;
    cursor->UpdateState();
    EXPECT_EQ(ControlOf<QLabel>("Cursor Position")->text(), QString());
    EXPECT_FALSE(ControlOf<QLabel>("Cursor Position")->isEnabled());

    auto* size = dynamic_cast<TVXTextSizeCommand*>(CommandNamed("Schriftgröße"));
    ASSERT_NE(size, nullptr);
    ASSERT_NE(ControlOf<QComboBox>("Schriftgröße"), nullptr);
    size->TextSize = 10.5;
    size->UpdateState();
    EXPECT_EQ(ControlOf<QComboBox>("Schriftgröße")->currentText(), QStringLiteral("10.5"));
}

TEST_F(BarBuilder, ClickingAToggleButtonRunsTheCommand) {
    auto* grid = dynamic_cast<TVXToggleCommand*>(CommandNamed("Gitter zeigen"));
    auto* button = ControlOf<TCommandButton>("Gitter zeigen");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(button, nullptr);
    // Without a drawing control the toggle still flips its state.
    button->click();
    EXPECT_TRUE(grid->State);
    EXPECT_TRUE(button->isChecked());
    button->click();
    EXPECT_FALSE(grid->State);
    EXPECT_FALSE(button->isChecked());
    // A tool without a drawing control does not stay down.
    auto* line = ControlOf<TCommandButton>("Linie");
    ASSERT_NE(line, nullptr);
    line->click();
    EXPECT_FALSE(line->isChecked());
}

TEST_F(BarBuilder, CommandEditRunsLinesAndWalksTheHistory) {
    auto* edit = ControlOf<TCommandEdit>("Kommandos");
    auto* command = dynamic_cast<TEditCommand*>(CommandNamed("Kommandos"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(command, nullptr);
    edit->setText(QStringLiteral("LINE 0 0 10 10"));
    auto key = [edit](int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    };
    key(Qt::Key_Return);
    EXPECT_EQ(command->History, QStringList({"LINE 0 0 10 10"}));
    EXPECT_EQ(edit->text(), QString());
    edit->setText(QStringLiteral("MM"));
    key(Qt::Key_Return);
    key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("MM"));
    key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("LINE 0 0 10 10"));
    key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("MM"));
    key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), QString());
}

// A line the drawing refuses stays in the edit, selected, to be corrected;
// a line that ran leaves the edit empty.
TEST_F(BarBuilder, RefusedCommandLineStaysForCorrection) {
    TScriptedUiServices ui;
    TUiServicesScope scope(ui);
    TVexal drawing;
    Cad.SetCadControl(&drawing);
    auto* edit = ControlOf<TCommandEdit>("Kommandos");
    ASSERT_NE(edit, nullptr);
    const auto enter = [edit](const QString& line) {
        edit->setText(line);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    };
    const struct {
        const char* Line;
        const char* Message; // empty: the line ran
    } cases[] = {{"hallo 1,2", "unbekanntes Kommando"},
                 {"line 1,2,3", "falscher Parameter für diese Kommando"},
                 {"mm", ""},
                 {"line 0,0,10,10", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        ui.Reset();
        enter(QString::fromUtf8(c.Line));
        if (*c.Message) {
            EXPECT_EQ(ui.Messages(), std::vector<QString>{QString::fromUtf8(c.Message)});
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.Line));
            EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.Line));
        } else {
            EXPECT_TRUE(ui.Messages().empty());
            EXPECT_EQ(edit->text(), QString());
        }
    }
    EXPECT_EQ(drawing.FigureCount(), 1);
    Cad.SetCadControl(nullptr);
}

TEST_F(BarBuilder, DestroyingTheWindowLeavesTheInterfaceSound) {
    auto window = std::make_unique<QMainWindow>();
    TCadInterface cad;
    cad.AddDefaultCategories();
    cad.BuildCatalogue();
    cad.BuildDefaultLayout();
    InstallWidgetUi(cad, *window);
    cad.RebuildUI();
    window.reset();
    for (const auto& def : cad.ToolbarDefs()) {
        EXPECT_EQ(def->Control.data(), nullptr);
        for (const auto& item : def->Items) EXPECT_EQ(item->Control(), nullptr);
    }
    // The hooks do nothing without the window; states still go out.
    cad.RebuildUI();
    cad.FindCommand(QStringLiteral("Lineale zeigen"))->UpdateState();
}

TEST(BarLookTest, GlyphsStaySharpAtTwiceTheResolution) {
    QImage glyph(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) glyph.setPixel(x, y, ((x + y) % 2) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QPixmap pixmap = BarLook::GlyphPixmap(glyph, 2.0);
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16));
    const QImage image = pixmap.toImage();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, glyph.pixel(x / 2, y / 2) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(BarLook::GlyphPixmap(glyph, 1.0).size(), QSize(16, 16));
}

} // namespace

namespace {

// The window with the default bars; KELDRA_SCREENSHOT names a file to keep the picture in.
TEST_F(BarBuilder, DefaultBarsPaintTheirGlyphs) {
    ShowWindow();
    const QImage image = Window.grab().toImage();
    const QString keep = qEnvironmentVariable("KELDRA_SCREENSHOT");
    if (!keep.isEmpty()) image.save(keep);
    // The "Neu" button shows its glyph: pixels other than the bar's background.
    auto* button = ControlOf("Neu");
    ASSERT_NE(button, nullptr);
    const QImage face = button->grab().toImage();
    const QRgb background = face.pixel(1, 1);
    int drawn = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) drawn += face.pixel(x, y) != background;
    EXPECT_GT(drawn, 20);
}

} // namespace
