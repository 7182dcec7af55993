// Numbered commands: each number runs its operation with the command
// parameters the command framework wrote first.
#include "VexalSupport.h"

#include "model/figures/Polyline.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

struct TToolCase {
    int Id;
    int Kind;
    const char* Class;
};

// Every tool number sets its kind and class.
TEST_F(VexalTest, ToolNumbersSetKindAndClass) {
    const TToolCase cases[] = {
        {12, ToolKind::Select, ""},          {13, ToolKind::Figure, "TLine"},
        {14, ToolKind::Figure, "TRectangle"}, {15, ToolKind::Figure, "TCircle"},
        {16, ToolKind::Figure, "TEllipse"},  {17, ToolKind::Figure, "TArc"},
        {18, ToolKind::Figure, "TPolyline"}, {19, ToolKind::Figure, "TVertex"},
        {20, ToolKind::Figure, "TText"},     {32, ToolKind::FigureOnce, "TMove"},
        {33, ToolKind::FigureOnce, "TDuplicate"}, {34, ToolKind::FigureOnce, "TRotate"},
        {35, ToolKind::FigureOnce, "TMirror"}, {36, ToolKind::FigureOnce, "TArrayPol"},
        {37, ToolKind::FigureOnce, "TArrayRect"}, {57, ToolKind::Figure, "TBmpObject"},
        {58, ToolKind::BlockDialog, ""},     {85, ToolKind::Figure, "TRichText"},
        {86, ToolKind::Figure, "TOleObject"}, {87, ToolKind::Figure, "TMathGraph"},
        {117, ToolKind::ZoomArea, ""},       {122, ToolKind::Figure, "THDimLine"},
        {123, ToolKind::Figure, "TVDimLine"}, {124, ToolKind::Figure, "TADimLine"},
        {187, ToolKind::Figure, "TCDimLine"}, {188, ToolKind::Figure, "TArcDimLine"},
        {191, ToolKind::FigureOnce, "TDuplicateAsBezier"}, {192, ToolKind::Figure, "TElpArc"},
        {194, ToolKind::FigureOnce, "TKnife"}, {195, ToolKind::Figure, "TFreehand"},
    };
    for (const TToolCase& c : cases) {
        SCOPED_TRACE(c.Id);
        Doc.SetTool(ToolKind::MoveAll, QString());
        Doc.ExecuteTBCommand(c.Id);
        EXPECT_EQ(Doc.ToolIdx(), c.Kind);
        EXPECT_EQ(Doc.ToolInfo(), QString::fromLatin1(c.Class));
    }
    // 118 inserts the block the framework named.
    Doc.CurrentFileName = QStringLiteral("/blocks/tisch.qlb");
    Doc.ExecuteTBCommand(118);
    EXPECT_EQ(Doc.ToolIdx(), ToolKind::BlockFile);
    EXPECT_EQ(Doc.ToolInfo(), QStringLiteral("/blocks/tisch.qlb"));
}

struct TStateCase {
    int Id;
    std::function<void(TVexal&)> Prepare; // writes the command parameters
    std::function<void(const TVexal&)> Check;
};

TEST_F(VexalTest, SettingNumbersTakeTheCommandParameters) {
    const TStateCase cases[] = {
        {75, nullptr, [](const TVexal& d) { EXPECT_EQ(d.ZoomScale(), 50); }},
        {76, nullptr, [](const TVexal& d) { EXPECT_EQ(d.ZoomScale(), 75); }},
        {77, nullptr, [](const TVexal& d) { EXPECT_EQ(d.ZoomScale(), 25); }},
        {78, nullptr, [](const TVexal& d) { EXPECT_EQ(d.ZoomScale(), 150); }},
        {79, nullptr, [](const TVexal& d) { EXPECT_EQ(d.ZoomScale(), 200); }},
        {80, nullptr, [](const TVexal& d) { EXPECT_EQ(d.ZoomScale(), 125); }},
        {81, nullptr, [](const TVexal& d) { EXPECT_EQ(d.ZoomScale(), 175); }},
        {73, nullptr, [](const TVexal& d) { EXPECT_EQ(d.ZoomScale(), 100); }},
        {92, [](TVexal& d) { d.CurrentColor = 0x0000FF; }, [](const TVexal& d) { EXPECT_EQ(d.DefaultPenColor(), 0x0000FF); }},
        {93, [](TVexal& d) { d.CurrentColor = 0x00FF00; }, [](const TVexal& d) { EXPECT_EQ(d.DefaultBrushColor(), 0x00FF00); }},
        {94, [](TVexal& d) { d.CurrentStyle = 2; }, [](const TVexal& d) { EXPECT_EQ(d.DefaultPenStyle(), TPenStyle::psDot); }},
        {95, [](TVexal& d) { d.CurrentStyle = 0; }, [](const TVexal& d) { EXPECT_EQ(d.DefaultBrushStyle(), TBrushStyle::bsSolid); }},
        {96, [](TVexal& d) { d.CurrentStyle = 3; }, [](const TVexal& d) { EXPECT_EQ(d.DefaultRowStyle(), TRowStyle::rsBothSolid); }},
        {97, [](TVexal& d) { d.CurrentStyle = 2; }, [](const TVexal& d) { EXPECT_EQ(d.DefaultPenWidth(), 3); }},
        {104, [](TVexal& d) { d.CurrentStyle = 1; }, [](const TVexal& d) { EXPECT_EQ(d.DefaultArcStyle(), TArcStyle::asPie); }},
        {126, [](TVexal& d) { d.CurrentValue = 12.5; }, [](const TVexal& d) { EXPECT_DOUBLE_EQ(d.DefaultTextHeight(), 12.5); }},
        {56, [](TVexal& d) { d.CurrentFlag = 1; }, [](const TVexal& d) { EXPECT_TRUE(d.DefaultPLineClosed()); }},
        {56, [](TVexal& d) { d.CurrentFlag = 0; }, [](const TVexal& d) { EXPECT_FALSE(d.DefaultPLineClosed()); }},
        {140, [](TVexal& d) { d.CurrentColor = 0x112233; }, [](const TVexal& d) { EXPECT_EQ(d.GridColor(), 0x112233); }},
        {141, [](TVexal& d) { d.CurrentColor = 0x445566; }, [](const TVexal& d) { EXPECT_EQ(d.GuideColor(), 0x445566); }},
        {149, [](TVexal& d) { d.CurrentColor = 0x778899; }, [](const TVexal& d) { EXPECT_EQ(d.BackGround(), 0x778899); }},
        {170, [](TVexal& d) { d.CurrentColor = 0x0A0B0C; }, [](const TVexal& d) { EXPECT_EQ(d.PageColor(), 0x0A0B0C); }},
        {142, [](TVexal& d) { d.CurrentStyle = 3; }, [](const TVexal& d) { EXPECT_EQ(d.GuideTrace(), TGuideTraces::gtFortyFive); }},
        {148, [](TVexal& d) { d.CurrentStyle = 0; }, [](const TVexal& d) { EXPECT_EQ(d.PageOrient(), TPageOrient::poLandscape); }},
        {147, [](TVexal& d) { d.CurrentStyle = 4; }, [](const TVexal& d) { EXPECT_EQ(d.PageLayout(), TPageLayout::plA4); }},
        {185, [](TVexal& d) { d.CurrentStyle = 1; }, [](const TVexal& d) { EXPECT_EQ(d.RulerMode(), TRulerMode::rmWorld); }},
        {186, [](TVexal& d) { d.CurrentStyle = 2; }, [](const TVexal& d) { EXPECT_EQ(d.GridType(), TGridType::grtCross); }},
        {143, [](TVexal& d) { d.CurrentStyle = 1; }, [](const TVexal& d) { EXPECT_EQ(d.RulerSystem(), TRulerSystem::rsWhitworth); }},
        // An option index the list does not have changes nothing.
        {147, [](TVexal& d) { d.CurrentStyle = 200; }, [](const TVexal& d) { EXPECT_EQ(d.PageLayout(), TPageLayout::plA4); }},
        {94, [](TVexal& d) { d.CurrentStyle = 99; }, [](const TVexal& d) { EXPECT_EQ(d.DefaultPenStyle(), TPenStyle::psDot); }},
        {142, [](TVexal& d) { d.CurrentStyle = 5; }, [](const TVexal& d) { EXPECT_EQ(d.GuideTrace(), TGuideTraces::gtFortyFive); }},
        {169, [](TVexal& d) { d.CurrentString = QStringLiteral("circle 1,2,3"); },
         [](const TVexal& d) { EXPECT_EQ(d.FigureCount(), 1); }},
    };
    for (const TStateCase& c : cases) {
        SCOPED_TRACE(c.Id);
        if (c.Prepare) c.Prepare(Doc);
        Doc.ExecuteTBCommand(c.Id);
        c.Check(Doc);
    }
    EXPECT_TRUE(Ui.Calls().empty());
}

TEST_F(VexalTest, ToggleNumbersFlipTheirSwitch) {
    const struct {
        int Id;
        std::function<bool(const TVexal&)> Get;
    } cases[] = {
        {134, [](const TVexal& d) { return d.Grids(); }},
        {135, [](const TVexal& d) { return d.RulerVisible(); }},
        {136, [](const TVexal& d) { return d.GuidesVisible(); }},
        {137, [](const TVexal& d) { return d.SnapToGrids(); }},
        {138, [](const TVexal& d) { return d.SnapToGuides(); }},
        {139, [](const TVexal& d) { return d.SnapToNearPointEnabled(); }},
        {181, [](const TVexal& d) { return d.CenterGuide(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        const bool before = c.Get(Doc);
        Doc.ExecuteTBCommand(c.Id);
        EXPECT_EQ(c.Get(Doc), !before);
        Doc.ExecuteTBCommand(c.Id);
        EXPECT_EQ(c.Get(Doc), before);
    }
}

TEST_F(VexalTest, EditingNumbersRunTheSelectionOperations) {
    TFigure* a = AddLine(10, 10, 20, 10);
    TFigure* b = AddLine(10, 30, 40, 30);
    EXPECT_EQ(SelectedFlags(), 2);
    Doc.ExecuteTBCommand(113); // deselect all
    EXPECT_EQ(SelectedFlags(), 0);
    Doc.ExecuteTBCommand(112); // select all
    EXPECT_EQ(SelectedFlags(), 2);
    Doc.ExecuteTBCommand(38); // group
    ASSERT_EQ(Doc.FigureCount(), 1);
    Doc.ExecuteTBCommand(39); // ungroup
    EXPECT_EQ(Doc.FigureCount(), 2);
    Doc.DeselectAll(0);
    Doc.SelectFigure(Doc.GetFigure(0));
    Doc.ExecuteTBCommand(40); // to front
    EXPECT_EQ(SelectedFlags(), 1);
    EXPECT_TRUE(Doc.GetFigure(1)->FSelected);
    Doc.ExecuteTBCommand(41); // to back
    EXPECT_TRUE(Doc.GetFigure(0)->FSelected);
    Doc.ExecuteTBCommand(114); // invert
    EXPECT_TRUE(Doc.GetFigure(1)->FSelected);
    EXPECT_FALSE(Doc.GetFigure(0)->FSelected);
    Doc.ExecuteTBCommand(26); // remove
    EXPECT_EQ(Doc.FigureCount(), 1);
    Doc.ExecuteTBCommand(21); // undo
    EXPECT_EQ(Doc.FigureCount(), 2);
    Doc.ExecuteTBCommand(22); // redo
    EXPECT_EQ(Doc.FigureCount(), 1);
    Doc.ExecuteTBCommand(27); // clear, no undo
    EXPECT_EQ(Doc.FigureCount(), 0);
    (void)a;
    (void)b;

    // Aligning to the left edge (63).
    AddLine(10, 10, 20, 10);
    AddLine(30, 30, 50, 30);
    Doc.ExecuteTBCommand(63);
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    Doc.GetFigure(1)->GetBounds(maxX, maxY, minX, minY);
    EXPECT_NEAR(minX, 10.0, 1e-9);
}

TEST_F(VexalTest, UnlistedNumbersDoNothing) {
    AddLine(10, 10, 20, 10);
    const bool updated = Doc.Updated();
    for (int id : {0, 11, 68, 84, 99, 150, 171, 196, 999, -1}) Doc.ExecuteTBCommand(id);
    EXPECT_EQ(Doc.FigureCount(), 1);
    EXPECT_EQ(Doc.Updated(), updated);
    EXPECT_TRUE(Ui.Calls().empty());
}

// The number inputs: caption, prompt and preset; cancelled, nothing changes.
TEST_F(VexalTest, NumberInputsAskWithTheirTextsAndPresets) {
    Doc.SetGridStep(5.0);
    Ui.EnterFloat(2.5);
    Doc.ExecuteTBCommand(172);
    EXPECT_DOUBLE_EQ(Doc.GridStep(), 2.5);
    Ui.Cancel();
    Doc.ExecuteTBCommand(172);
    EXPECT_DOUBLE_EQ(Doc.GridStep(), 2.5);

    Doc.SetMapScale(20);
    Ui.EnterInteger(50);
    Doc.ExecuteTBCommand(173);
    EXPECT_EQ(Doc.MapScale(), 50);

    Doc.SetWorkWidth(150);
    Ui.EnterFloat(297);
    Doc.ExecuteTBCommand(183);
    EXPECT_DOUBLE_EQ(Doc.WorkWidth(), 297);
    Ui.EnterFloat(210);
    Doc.ExecuteTBCommand(184);
    EXPECT_DOUBLE_EQ(Doc.WorkHeight(), 210);

    const std::vector<TUiCall> calls = Ui.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].Caption, QStringLiteral("Gittergröße..."));
    EXPECT_EQ(calls[0].Text, QStringLiteral("rechne in mm um "));
    EXPECT_EQ(calls[0].Kind, TUiCallKind::InputFloat);
    EXPECT_EQ(calls[2].Caption, QStringLiteral("Maßstab..."));
    EXPECT_EQ(calls[2].Text, QStringLiteral("rechne in 1/X um"));
    EXPECT_EQ(calls[2].Kind, TUiCallKind::InputInteger);
    EXPECT_EQ(calls[2].Detail, QStringLiteral("20"));
    EXPECT_EQ(calls[3].Caption, QStringLiteral("Seitenbreite..."));
    EXPECT_EQ(calls[3].Text, QStringLiteral("rechne in mm um "));
    EXPECT_EQ(calls[4].Caption, QStringLiteral("Seitenhöhe..."));

    // Inches: the page width is shown and typed in inches.
    Ui.Reset();
    Doc.SetRulerSystem(TRulerSystem::rsWhitworth);
    Ui.EnterFloat(10);
    Doc.ExecuteTBCommand(183);
    EXPECT_NEAR(Doc.WorkWidth(), 254.0, 1e-9);
    Ui.Cancel();
    Doc.ExecuteTBCommand(172);
    ASSERT_EQ(Ui.Calls().size(), 2u);
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("rechne in inch um"));
    EXPECT_EQ(Ui.Calls()[1].Text, QStringLiteral("rechne in 1/16 inch um"));

    // A grid step that is not positive would never end drawing: refused.
    Ui.Reset();
    const double step = Doc.GridStep();
    Ui.EnterFloat(0);
    Doc.ExecuteTBCommand(172);
    EXPECT_DOUBLE_EQ(Doc.GridStep(), step);
}

TEST_F(VexalTest, OffsetAsksForTheDistance) {
    Doc.Rectangle(0, 10, 10, 30, 30, 1, 0, 0, 1, 0, true);
    Ui.EnterFloat(2.0);
    Doc.ExecuteTBCommand(189);
    ASSERT_EQ(Ui.Calls().size(), 1u);
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("Rand..."));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("rechne in mm um "));
    EXPECT_EQ(Ui.Calls()[0].Detail, FormatUiFloat(3.0));
    EXPECT_EQ(Doc.FigureCount(), 2);
}

TEST_F(VexalTest, PrintPreviewAndSetupGoToTheHostsDialogs) {
    int asked = 0, previews = 0, setups = 0;
    Doc.OnPrintDialog = [&](TVexal*) {
        ++asked;
        return false;
    };
    Doc.OnPrintPreview = [&](TVexal*) { ++previews; };
    Doc.OnPrinterSetup = [&](TVexal*) { ++setups; };
    Doc.ExecuteTBCommand(6);
    Doc.ExecuteTBCommand(7);
    Doc.ExecuteTBCommand(8);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(Doc.PrintJobActive());
}

// 59: a block of the selection in the block folder, named by the user; a
// name that leaves the folder is refused.
TEST_F(VexalTest, MakeBlockWritesIntoTheBlockFolder) {
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    RegWriteSetting(QStringLiteral("BlockDir"), Dir.path(), kKeldraSettingsKey);
    AddLine(10, 10, 20, 20);
    Ui.EnterText(QStringLiteral("tisch"));
    Doc.ExecuteTBCommand(59);
    Ui.EnterText(QStringLiteral("../weg"));
    Doc.ExecuteTBCommand(59);
    qputenv("XDG_CONFIG_HOME", previous);

    ASSERT_GE(Ui.Calls().size(), 2u);
    EXPECT_EQ(Ui.Calls()[0].Caption, QStringLiteral("Shape erstellen"));
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Shapename"));
    EXPECT_TRUE(QFileInfo::exists(QDir(Dir.path()).filePath(QStringLiteral("tisch.qlb"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(Dir.path()).filePath(QStringLiteral("../weg.qlb"))));
    EXPECT_EQ(Ui.Messages().size(), 1u);
}

TEST_F(VexalTest, CustomCommandsGoToTheHost) {
    QString name;
    Doc.ExecuteCustomCommand(QStringLiteral("ohne"));
    Doc.OnCustomCommand = [&](TVexal* sender, const QString& command) {
        EXPECT_EQ(sender, &Doc);
        name = command;
    };
    Doc.ExecuteCustomCommand(QStringLiteral("Makro1"));
    EXPECT_EQ(name, QStringLiteral("Makro1"));
}

} // namespace

namespace {

// The font numbers change the selected text with the command parameters.
TEST_F(VexalTest, FontNumbersChangeTheSelectedText) {
    Doc.TextOut(0, 10, 10, 0, 5, 0, QStringLiteral("Hallo"), QStringLiteral("Arial"), 0, 0, true);
    Doc.RefreshSelection();
    Doc.CurrentFlag = 1;
    for (int id : {28, 29, 30, 31}) Doc.ExecuteTBCommand(id);
    Doc.CurrentString = QStringLiteral("Courier");
    Doc.ExecuteTBCommand(98);
    Doc.CurrentColor = 0x0000FF;
    Doc.ExecuteTBCommand(91);
    Doc.RefreshSelection();
    TFontSpec font = Doc.GetSlcFont();
    EXPECT_TRUE(font.Bold);
    EXPECT_TRUE(font.Italic);
    EXPECT_TRUE(font.Underline);
    EXPECT_TRUE(font.StrikeOut);
    EXPECT_EQ(font.Name, QStringLiteral("Courier"));
    EXPECT_EQ(font.Color, 0x0000FF);
    Doc.CurrentFlag = 0;
    Doc.ExecuteTBCommand(28);
    Doc.RefreshSelection();
    font = Doc.GetSlcFont();
    EXPECT_FALSE(font.Bold);
    EXPECT_TRUE(font.Italic);
}

TEST_F(VexalTest, ZoomAndClipboardNumbers) {
    Doc.SetZoomScale(100);
    Doc.ExecuteTBCommand(82);
    const int zoomedIn = Doc.ZoomScale();
    EXPECT_GT(zoomedIn, 100);
    Doc.ExecuteTBCommand(83);
    EXPECT_LT(Doc.ZoomScale(), zoomedIn);

    AddLine(10, 10, 20, 10);
    Doc.ExecuteTBCommand(24); // copy
    Doc.DeselectAll(0);
    Doc.ExecuteTBCommand(25); // paste, selected
    EXPECT_EQ(Doc.FigureCount(), 2);
    Doc.ExecuteTBCommand(23); // cut the pasted copy
    EXPECT_EQ(Doc.FigureCount(), 1);
}

} // namespace
