// State feedback: binding a control enables and registers the commands, the
// control's channels set their values, placements show them, and views and
// instances forget each other whichever goes first.
#include "gui/CadInterface.h"

#include "document/Vexal.h"
#include "model/figures/Text.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Records what a placement was told to show.
class TRecordingView : public TInstanceView {
public:
    // The optional counter is bumped in the destructor, so a test can see which views were
    // destroyed.
    explicit TRecordingView(int* destroyed = nullptr) : FDestroyed(destroyed) {}
    ~TRecordingView() override {
        if (FDestroyed) ++*FDestroyed;
    }
    // Each cast is checked on its own and copies the value that kind of command shows. An info
    // command shows empty text while it is disabled.
    void ShowState(const TVexalCommand& command) override {
        ++Shown;
        Enabled = command.Enabled;
        if (auto* toggle = dynamic_cast<const TVXToggleCommand*>(&command)) Checked = toggle->State;
        if (auto* tool = dynamic_cast<const TToolCommand*>(&command)) Checked = tool->Active;
        if (auto* color = dynamic_cast<const TVXColorCommand*>(&command)) Color = color->Color;
        if (auto* info = dynamic_cast<const TInfoCommand*>(&command)) Text = command.Enabled ? info->Text : QString();
    }
    int Shown = 0;
    bool Enabled = false;
    bool Checked = false;
    std::int32_t Color = 0;
    QString Text;

private:
    int* FDestroyed = nullptr;
};

// Command numbers that the binding test expects to stay enabled with no control; twelve in all.
const int kKeptIds[] = {1, 2, 5, 84, 99, 100, 101, 105, 106, 107, 129, 133};

bool Kept(int id) {
    return std::find(std::begin(kKeptIds), std::end(kKeptIds), id) != std::end(kKeptIds);
}

TEST(CommandBinding, WithoutAControlOnlyFileCustomiseAndMenusStayEnabled) {
    TVexal drawing;
    TCadInterface cad;
    cad.AddDefaultCategories();
    cad.SetCadControl(&drawing);
    cad.BuildCatalogue();
    for (const auto& command : cad.Commands()) {
        EXPECT_EQ(command->CadControl, &drawing);
        // Every channel the catalogue listens to exists at the control.
        if (command->EventID != 0) {
            EXPECT_NE(command->EventItem, nullptr) << command->Caption.toStdString();
        }
    }
    // Unbinding clears both the control and the channel of every command and disables all but the
    // kept numbers.
    cad.SetCadControl(nullptr);
    int kept = 0;
    for (const auto& command : cad.Commands()) {
        SCOPED_TRACE(command->Caption.toStdString());
        EXPECT_EQ(command->CadControl, nullptr);
        EXPECT_EQ(command->EventItem, nullptr);
        EXPECT_EQ(command->Enabled, Kept(command->CommandID));
        if (Kept(command->CommandID)) ++kept;
    }
    // "Neu", "Öffnen", "Beenden", "benutzerdefiniert" and the eight menu lists.
    EXPECT_EQ(kept, 12);
    // Binding again enables them, each as its channel says: nothing is
    // selected, so grouping is not possible.
    cad.SetCadControl(&drawing);
    EXPECT_TRUE(cad.FindCommand(QStringLiteral("Rückgängig"))->Enabled);
    EXPECT_TRUE(cad.FindCommand(QStringLiteral("Stiftfarbe"))->Enabled);
    // RefreshSelection pushes the selection state through the channels. With nothing selected,
    // grouping is off, and binding again leaves it off, so binding takes each channel's state
    // instead of enabling everything.
    drawing.RefreshSelection();
    EXPECT_FALSE(cad.FindCommand(QStringLiteral("gruppieren"))->Enabled);
    cad.SetCadControl(nullptr);
    cad.SetCadControl(&drawing);
    EXPECT_FALSE(cad.FindCommand(QStringLiteral("gruppieren"))->Enabled);
}

TEST(CommandBinding, ChannelsLeaveTheOldControl) {
    TVexal first;
    TVexal second;
    TCadInterface cad;
    cad.SetCadControl(&first);
    auto* pen = cad.New<TVXColorCommand>(QStringLiteral("Stiftfarbe"), 92, QImage(), 4);
    // Counted before Listen, so the single subscription Listen adds can be seen.
    const int before = first.FindEventEngine(92)->SubscriberCount();
    cad.Listen(pen, 92);
    EXPECT_EQ(first.FindEventEngine(92)->SubscriberCount(), before + 1);
    // Rebinding moves the channel: the first control loses the subscriber, its colour changes no
    // longer reach pen, and the second control's changes do.
    cad.SetCadControl(&second);
    EXPECT_EQ(first.FindEventEngine(92)->SubscriberCount(), before);
    first.SetDefaultPenColor(0x0000FF);
    EXPECT_NE(pen->Color, 0x0000FF);
    second.SetDefaultPenColor(0x00FF00);
    EXPECT_EQ(pen->Color, 0x00FF00);
}

TEST(CommandBinding, ADestroyedControlLeavesTheInterfaceUnbound) {
    TCadInterface cad;
    cad.AddDefaultCategories();
    {
        TVexal drawing;
        cad.SetCadControl(&drawing);
        cad.BuildCatalogue();
    }
    EXPECT_EQ(cad.CadControl(), nullptr);
    int sent = 0;
    cad.BeforeSend = [&sent](TVexalCommand*, int) { ++sent; };
    cad.FindCommand(QStringLiteral("Rückgängig"))->Execute(nullptr);
    cad.FindCommand(QStringLiteral("Linie"))->Execute(nullptr);
    EXPECT_EQ(sent, 0);
    // Afterwards the commands are in the unbound state: Rückgängig is disabled and Neu stays
    // enabled.
    EXPECT_FALSE(cad.FindCommand(QStringLiteral("Rückgängig"))->Enabled);
    EXPECT_TRUE(cad.FindCommand(QStringLiteral("Neu"))->Enabled);
}

class CommandStateTest : public ::testing::Test {
protected:
    CommandStateTest() {
        Cad.AddDefaultCategories();
        Cad.SetCadControl(&Drawing);
        Cad.BuildCatalogue();
    }
    template <class T = TVexalCommand>
    T* Find(const char* caption) {
        return dynamic_cast<T*>(Cad.FindCommand(QString::fromUtf8(caption)));
    }
    // The placement owns the view once it is moved in; the raw pointer stays valid while the
    // placement lives.
    TRecordingView* Show(TVexalCommand* command) {
        auto view = std::make_unique<TRecordingView>();
        TRecordingView* shown = view.get();
        command->CreateInstance()->SetControl(std::move(view));
        return shown;
    }

    TVexal Drawing;
    TCadInterface Cad;
};

TEST_F(CommandStateTest, PenColourOfTheControlReachesTheCommandAndItsPlacements) {
    auto* pen = Find<TVXColorCommand>("Stiftfarbe");
    TRecordingView* view = Show(pen);
    Drawing.SetDefaultPenColor(0x00FF00);
    EXPECT_EQ(pen->Color, 0x00FF00);
    EXPECT_EQ(view->Color, 0x00FF00);
    // The palette cell follows a colour set from the control side.
    EXPECT_EQ(pen->PopUpIndex, ColorPalette::CellOf(0x00FF00));
    // While the command executes itself it does not listen.
    pen->Listening = false;
    Drawing.SetDefaultPenColor(0x0000FF);
    EXPECT_EQ(pen->Color, 0x00FF00);
}

TEST_F(CommandStateTest, SelectingATextShowsItsFontStyle) {
    auto* bold = Find<TVXToggleCommand>("Fett");
    auto* name = Find<TVXFontNameCommand>("Schriftart");
    auto* size = Find<TVXTextSizeCommand>("Schriftgröße");
    TRecordingView* view = Show(bold);
    auto* text = reinterpret_cast<TFigure*>(Drawing.TextOut(0, 10, 10, 0, 12, 0, QStringLiteral("Hallo"),
                                                            QStringLiteral("Courier"), 0, 0, true));
    ASSERT_NE(text, nullptr);
    // Bold is set while the new text is still selected. Deselecting then shows bold off, and
    // selecting the text again brings back its bold state, font name and size of 12.
    Drawing.ModifyFontBold(true);
    Drawing.DeselectAll(0);
    Drawing.RefreshSelection();
    EXPECT_FALSE(bold->State);
    Drawing.SelectFigure(text);
    Drawing.RefreshSelection();
    EXPECT_TRUE(bold->State);
    EXPECT_TRUE(view->Checked);
    EXPECT_EQ(name->FontName, QStringLiteral("Courier"));
    EXPECT_EQ(size->TextSize, 12.0);
}

TEST_F(CommandStateTest, OptionsAndTogglesFollowTheSurface) {
    auto* grid = Find<TVXToggleCommand>("Gitter zeigen");
    auto* layout = Find<TVXOptionsCommand>("Seitenlayout");
    auto* guide = Find<TVXOptionsCommand>("Winkel-Hilfslinie");
    // Grids are flipped twice, so the toggle is checked following the control in both directions.
    Drawing.SetGrids(!Drawing.Grids());
    EXPECT_EQ(grid->State, Drawing.Grids());
    Drawing.SetGrids(!Drawing.Grids());
    EXPECT_EQ(grid->State, Drawing.Grids());
    Drawing.SetPageLayout(TPageLayout::plA3);
    // ItemIndex is the enum's integer value, and the option text at that index names the layout.
    EXPECT_EQ(layout->ItemIndex, static_cast<int>(TPageLayout::plA3));
    EXPECT_EQ(layout->Options.at(layout->ItemIndex), QStringLiteral("A3"));
    Drawing.SetGuideTrace(TGuideTraces::gtFortyFive);
    EXPECT_EQ(guide->Options.at(guide->ItemIndex), QStringLiteral("45 Degrees"));
}

TEST_F(CommandStateTest, StatusTextsAndDisabledInfoCommands) {
    auto* message = Find<TInfoCommand>("Systemnachrichten");
    TRecordingView* view = Show(message);
    Drawing.PrintMessage(QStringLiteral("Bereit"));
    EXPECT_EQ(message->Text, QStringLiteral("Bereit"));
    EXPECT_EQ(view->Text, QStringLiteral("Bereit"));
    // Event 168 is delivered straight to the command, with no control call; the test expects it to
    // disable the command.
    Cad.HandleEvent(message, 168, 0, QStringLiteral("aus"), 0, false);
    EXPECT_FALSE(message->Enabled);
    // The view got the disabled state, so the recording view blanks the text.
    EXPECT_EQ(view->Text, QString());
}

TEST_F(CommandStateTest, ToolStatesFollowSetToolAndTheSelectionToolStaysActiveWhilePicking) {
    auto* select = Find<TToolCommand>("Selektionstool");
    auto* circle = Find<TToolCommand>("Kreis");
    TRecordingView* view = Show(circle);
    Drawing.SetTool(ToolKind::Figure, QStringLiteral("TCircle"));
    EXPECT_TRUE(circle->Active);
    EXPECT_TRUE(view->Checked);
    EXPECT_FALSE(select->Active);
    Drawing.SetTool(ToolKind::Select, QString());
    EXPECT_FALSE(view->Checked);
    EXPECT_TRUE(select->Active);
    // Picking a figure names its class at the control; the tool is still the selection.
    Drawing.Line(0, 0, 0, 50, 50, 1, 0, 0, 0, true);
    // SetToolState names the picked figure's class under the selection kind. UpdateToolStates
    // re-reads it, and the selection tool stays active while the line tool is not.
    Drawing.SetToolState(ToolKind::Select, QStringLiteral("TLine"));
    Cad.UpdateToolStates();
    EXPECT_TRUE(select->Active);
    TToolCommand* line = Find<TToolCommand>("Linie");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->Active);
}

TEST_F(CommandStateTest, ViewsAndInstancesForgetEachOther) {
    TVexalCommand* undo = Find("Rückgängig");
    int destroyed = 0;
    TCommandInstance* placement = undo->CreateInstance();
    auto control = std::make_unique<TRecordingView>(&destroyed);
    TRecordingView* shownControl = control.get();
    placement->SetControl(std::move(control));
    auto menuItem = std::make_unique<TRecordingView>(&destroyed);
    // The link runs both ways: the menu item reports its placement through Instance().
    placement->SetMenuItem(menuItem.get());
    EXPECT_EQ(menuItem->Instance(), placement);
    EXPECT_GT(shownControl->Shown, 0);
    // The menu item goes first: the placement forgets it.
    menuItem.reset();
    EXPECT_EQ(placement->MenuItem(), nullptr);
    undo->UpdateState();
    // A menu item that outlives its placement is only forgotten; the control goes with it.
    auto survivor = std::make_unique<TRecordingView>(&destroyed);
    placement->SetMenuItem(survivor.get());
    const std::size_t placements = undo->Instances.size();
    // Deleting the placement removes it from the command's Instances, clears the surviving menu
    // item's link and destroys the control it owns.
    delete placement;
    EXPECT_EQ(undo->Instances.size(), placements - 1);
    EXPECT_EQ(survivor->Instance(), nullptr);
    EXPECT_EQ(destroyed, 2); // the first menu item and the control
    // Deleting a command frees its placements, those in lists too.
    TCommandList* edit = Find<TCommandList>("Ändern");
    const std::size_t members = edit->Commands.size();
    // Deleting a command removes it from every list that holds it, from both Commands and Items.
    Cad.DeleteCommand(undo);
    EXPECT_EQ(edit->Commands.size(), members - 1);
    EXPECT_EQ(edit->Items.size(), members - 1);
    EXPECT_EQ(Cad.FindCommand(QStringLiteral("Rückgängig")), nullptr);
}

TEST_F(CommandStateTest, DeletingAListAndCategories) {
    TCommandList* order = Find<TCommandList>("Order");
    TCommandList* arrange = Find<TCommandList>("Anordnen");
    const int count = Cad.CommandCount();
    // Deleting a list removes only the list: the count drops by one and the parent list no longer
    // holds it.
    Cad.DeleteCommand(order);
    EXPECT_EQ(Cad.CommandCount(), count - 1);
    EXPECT_EQ(std::find(arrange->Commands.begin(), arrange->Commands.end(), order), arrange->Commands.end());
    // The members live on.
    EXPECT_NE(Cad.FindCommand(QStringLiteral("nach vorne setzen")), nullptr);

    // Format is deleted and 13 categories remain. Later categories move down by one, so Rotieren
    // goes to 4, while commands of the deleted category get -1 and earlier ones such as Neu keep
    // their index.
    Cad.DeleteCategory(CommandCategory::Format);
    EXPECT_EQ(Cad.Categories.size(), 13);
    EXPECT_EQ(Cad.Categories.at(4), QStringLiteral("Transform"));
    EXPECT_EQ(Find("Stiftfarbe")->Category, -1);
    EXPECT_EQ(Find("Rotieren")->Category, 4);
    EXPECT_EQ(Find("Neu")->Category, 0);
    // The last category can go too; an index that is none changes nothing.
    Cad.DeleteCategory(12);
    EXPECT_EQ(Cad.Categories.size(), 12);
    EXPECT_EQ(Find("Datei")->Category, -1);
    // With 12 categories, index 12 is out of range, like -1.
    Cad.DeleteCategory(12);
    Cad.DeleteCategory(-1);
    EXPECT_EQ(Cad.Categories.size(), 12);
    EXPECT_EQ(Find("Neu")->Category, 0);
}

} // namespace
