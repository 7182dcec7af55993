// Executing commands: what each class hands to the drawing control (the
// parameter it sets and the command number), tools, radio groups, dialogs,
// plug-in commands and the MDI events.
#include "gui/CadInterface.h"

#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

namespace {

// One command as the control received it, with the parameters at that moment.
struct TSent {
    // Command number the interface passed to BeforeSend; a command sent by caption arrives here as
    // -1, as the named-command test expects.
    int Id;
    QString Caption;
    // The control's current parameters, copied when the command is sent, so a later command cannot
    // overwrite what an earlier one set before the test reads it.
    std::int32_t Color;
    int Style;
    QString String;
    int Flag;
    double Value;
    QString FileName;
    // The command's Listening flag at the moment of sending. The toggle and options tests expect
    // it false here and true afterwards: a command stops following the control's channels while
    // its own value goes out.
    bool Listening;
};

// Every command executed here passes BeforeSend, so Sent holds one entry for each command number
// that reached Drawing, in order.
class CommandExecutionTest : public ::testing::Test {
protected:
    CommandExecutionTest() {
        Cad.AddDefaultCategories();
        // The control is bound before BuildCatalogue, so each command is created already pointing
        // at Drawing; CommandBinding checks this for every command.
        Cad.SetCadControl(&Drawing);
        Cad.BuildCatalogue();
        // The lambda reads Drawing's Current* fields, so each entry shows the parameter the
        // command set just before its number went out.
        Cad.BeforeSend = [this](TVexalCommand* command, int id) {
            Sent.push_back({id, command->Caption, Drawing.CurrentColor, Drawing.CurrentStyle, Drawing.CurrentString,
                            Drawing.CurrentFlag, Drawing.CurrentValue, Drawing.CurrentFileName,
                            command->Listening});
        };
    }
    // Looks up the exact caption and casts to T. A missing caption and a command of another class
    // both give nullptr and a non-fatal failure naming the caption.
    template <class T = TVexalCommand>
    T* Find(const char* caption) {
        auto* command = dynamic_cast<T*>(Cad.FindCommand(QString::fromUtf8(caption)));
        EXPECT_NE(command, nullptr) << caption;
        return command;
    }

    // The control runs what it is sent: its questions and dialogs are answered
    // here (cancelled), never shown.
    TScriptedUiServices Ui;
    // Members are built in declaration order, so the scripted services are installed before
    // Drawing and Cad exist and are removed only after both are destroyed.
    TUiServicesScope UiScope{Ui};
    TVexal Drawing;
    // Declared after Drawing, so the interface is destroyed before the control it is bound to.
    TCadInterface Cad;
    std::vector<TSent> Sent;
};

TEST_F(CommandExecutionTest, PlainCommandsSendTheirNumberWithTheTagAsValue) {
    TVexalCommand* undo = Find("Rückgängig");
    // Any tag works; it is expected back as the sent Value, 17 giving 17.0.
    undo->Tag = 17;
    undo->Execute(nullptr);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Id, 21);
    EXPECT_EQ(Sent[0].Value, 17.0);
    // A command whose tag is never set sends 0 as its value.
    Find("Zoom 125%")->Execute(nullptr);
    EXPECT_EQ(Sent.back().Id, 80);
    EXPECT_EQ(Sent.back().Value, 0.0);
}

TEST_F(CommandExecutionTest, NamedCommandsGoToTheHostByCaption) {
    QStringList names;
    Drawing.OnCustomCommand = [&names](TVexal*, const QString& name) { names << name; };
    // Number -1 gives a command with no command number: executing it hands the caption to
    // OnCustomCommand.
    TVexalCommand* own = Cad.NewCommand(QStringLiteral("Mein Befehl"), -1, QImage(), -1);
    own->Execute(nullptr);
    EXPECT_EQ(names, QStringList{QStringLiteral("Mein Befehl")});
    // The send still passes BeforeSend once, carrying -1 as its number.
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Id, -1);
}

TEST_F(CommandExecutionTest, ToggleExecutedTwiceComesBackAndSendsBothStates) {
    auto* bold = Find<TVXToggleCommand>("Fett");
    // The starting state is read rather than assumed, so the expectations hold whatever default
    // the catalogue gives.
    const bool first = bold->State;
    bold->Execute(nullptr);
    bold->Execute(nullptr);
    EXPECT_EQ(bold->State, first);
    ASSERT_EQ(Sent.size(), 2u);
    EXPECT_EQ(Sent[0].Id, 28);
    // Flag carries the state after the change: starting from false the first execute sends 1 and
    // the second sends 0.
    EXPECT_EQ(Sent[0].Flag, first ? 0 : 1);
    EXPECT_EQ(Sent[1].Flag, first ? 1 : 0);
    EXPECT_FALSE(Sent[0].Listening);
    // Listening is restored once the send is over, so the toggle follows the control again.
    EXPECT_TRUE(bold->Listening);
}

TEST_F(CommandExecutionTest, OptionsSendTheChosenIndexAndKeepIt) {
    auto* brush = Find<TVXOptionsCommand>("Pinselart");
    // ChooseOption sends directly, with no pop-up, and the index travels as Style.
    brush->ChooseOption(5);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Id, 95);
    EXPECT_EQ(Sent[0].Style, 5);
    EXPECT_FALSE(Sent[0].Listening);
    EXPECT_EQ(brush->ItemIndex, 5);
    EXPECT_TRUE(brush->Listening);
    // Through the pop-up: the chooser picks the option; none picks nothing.
    int answer = 2;
    // Replaces the pop-up: its return value is the index picked, and -1 stands for no pick.
    Cad.PopupChooser = [&answer](TVexalCommand*, TCommandInstance*) { return answer; };
    auto* layout = Find<TVXOptionsCommand>("Seitenlayout");
    layout->Execute(nullptr);
    EXPECT_EQ(Sent.back().Id, 147);
    EXPECT_EQ(Sent.back().Style, 2);
    answer = -1;
    layout->Execute(nullptr);
    answer = 12; // beyond the twelve options
    layout->Execute(nullptr);
    // Two sends in all: brush's option 5 and layout's option 2. The -1 and out-of-range picks
    // added nothing.
    EXPECT_EQ(Sent.size(), 2u);
}

TEST_F(CommandExecutionTest, ColoursSendThePickedValue) {
    auto* pen = Find<TVXColorCommand>("Stiftfarbe");
    int cell = 45; // column 5, row 6: FF0000
    // The chooser returns a palette cell index; the command maps it to a colour and sends that as
    // Color.
    Cad.PopupChooser = [&cell](TVexalCommand*, TCommandInstance*) { return cell; };
    pen->Execute(nullptr);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Id, 92);
    EXPECT_EQ(Sent[0].Color, 0xFF0000);
    EXPECT_EQ(pen->Color, 0xFF0000);
    // The cell picked is kept, so the palette can mark it again.
    EXPECT_EQ(pen->PopUpIndex, 45);
    // "More colours" asks the dialog, preset to the current colour.
    std::int32_t preset = 0;
    std::optional<std::int32_t> dialogAnswer = 0x123456;
    // The dialog gets the current colour as its preset; an empty optional means cancelled.
    Cad.ColorDialog = [&](std::int32_t current) {
        preset = current;
        return dialogAnswer;
    };
    // -500 does not go out as a colour: it opens the dialog, and the dialog's answer is sent and
    // kept instead.
    pen->PickColor(-500);
    EXPECT_EQ(preset, 0xFF0000);
    EXPECT_EQ(Sent.back().Color, 0x123456);
    EXPECT_EQ(pen->Color, 0x123456);
    // PopUpIndex becomes -1 because a colour from the dialog has no palette cell.
    EXPECT_EQ(pen->PopUpIndex, -1);
    // A cancelled dialog reports the unchanged colour; −500 is never kept.
    dialogAnswer.reset();
    pen->PickColor(-500);
    EXPECT_EQ(Sent.back().Color, 0x123456);
    EXPECT_EQ(pen->Color, 0x123456);
    // The layer default.
    cell = 0;
    pen->Execute(nullptr);
    EXPECT_EQ(Sent.back().Color, -255);
}

TEST_F(CommandExecutionTest, ValueControlsSendTheirValues) {
    auto* font = Find<TVXFontNameCommand>("Schriftart");
    font->Choose(QStringLiteral("Courier"));
    EXPECT_EQ(Sent.back().Id, 98);
    EXPECT_EQ(Sent.back().String, QStringLiteral("Courier"));
    auto* size = Find<TVXTextSizeCommand>("Schriftgröße");
    // The text is read as a number: "22" goes out as Value 22.0 and is kept in TextSize.
    size->Choose(QStringLiteral("22"));
    EXPECT_EQ(Sent.back().Id, 126);
    EXPECT_EQ(Sent.back().Value, 22.0);
    EXPECT_EQ(size->TextSize, 22.0);
    // The count before the call lets the test see that a rejected entry sends nothing.
    const std::size_t before = Sent.size();
    size->Choose(QStringLiteral("groß")); // no number: nothing happens
    EXPECT_EQ(Sent.size(), before);
    EXPECT_EQ(size->TextSize, 22.0);
    // New builds a command outside the catalogue; its number 94 is what the pen style sends with
    // the chosen index as Style.
    auto* style = Cad.New<TVXPenStyleCommand>(QStringLiteral("Stil"), 94, QImage(), 4);
    style->Choose(3);
    EXPECT_EQ(Sent.back().Id, 94);
    EXPECT_EQ(Sent.back().Style, 3);
}

// Up and Down walk every line typed, newest first, as a shell does.
TEST_F(CommandExecutionTest, CommandLineKeepsAHistory) {
    auto* line = Find<TEditCommand>("Kommandos");
    // Not a command of the line: refused (the edit keeps it), but kept in the history.
    EXPECT_FALSE(line->Enter(QStringLiteral("zoom 200")));
    EXPECT_EQ(Sent.back().Id, 169);
    EXPECT_EQ(Sent.back().String, QStringLiteral("zoom 200"));
    EXPECT_TRUE(line->Enter(QStringLiteral("line 0 0 10 10")));
    line->Enter(QStringLiteral("rect 0 0 5 5"));
    EXPECT_EQ(line->History, QStringList({QStringLiteral("zoom 200"), QStringLiteral("line 0 0 10 10"),
                                          QStringLiteral("rect 0 0 5 5")}));
    // On a fresh line the index equals History.size(), 3 here: one past the newest entry.
    EXPECT_EQ(line->HistoryIndex, 3);
    // Down on the fresh line has nothing newer.
    EXPECT_EQ(line->KeyDown(), QStringLiteral("rect 0 0 5 5"));
    EXPECT_EQ(line->HistoryIndex, 3);
    // Each step presses Up or Down and checks the text shown. Up gives rect, then line, then zoom,
    // and stays on zoom at the oldest. Down comes back through line and rect, and one step past
    // the newest shows an empty line.
    const struct {
        bool Up;
        const char* Shown;
    } walk[] = {{true, "rect 0 0 5 5"},   {true, "line 0 0 10 10"}, {true, "zoom 200"},
                {true, "zoom 200"},       {false, "line 0 0 10 10"}, {false, "rect 0 0 5 5"},
                {false, ""},              {true, "rect 0 0 5 5"}};
    for (const auto& step : walk) {
        SCOPED_TRACE(step.Shown);
        EXPECT_EQ(step.Up ? line->KeyUp() : line->KeyDown(), QString::fromUtf8(step.Shown));
    }
    // A line run again straight from the history is not kept twice in a
    // row; empty lines are not kept at all.
    line->Enter(QStringLiteral("rect 0 0 5 5"));
    line->Enter(QStringLiteral("   "));
    EXPECT_EQ(line->History.size(), 3);
    EXPECT_EQ(line->KeyUp(), QStringLiteral("rect 0 0 5 5"));
}

TEST_F(CommandExecutionTest, ToolCommandsSetTheToolAndOnlyTheirsIsActive) {
    auto* rectangle = Find<TToolCommand>("Rechteck");
    auto* select = Find<TToolCommand>("Selektionstool");
    rectangle->Execute(nullptr);
    // Executing a tool command sets the control's tool; ToolInfo reports the class name the
    // command carries.
    EXPECT_EQ(Drawing.ToolIdx(), 4);
    EXPECT_EQ(Drawing.ToolInfo(), QStringLiteral("TRectangle"));
    EXPECT_TRUE(rectangle->Active);
    EXPECT_FALSE(select->Active);
    auto* rotate = Find<TToolCommand>("Rotieren");
    rotate->Execute(nullptr);
    EXPECT_EQ(Drawing.ToolIdx(), 5);
    EXPECT_EQ(Drawing.ToolInfo(), QStringLiteral("TRotate"));
    EXPECT_FALSE(rectangle->Active);
    EXPECT_TRUE(rotate->Active);
    // Counting across the whole catalogue shows exclusivity, not just the two tools checked above.
    int active = 0;
    for (const auto& command : Cad.Commands())
        if (auto* tool = dynamic_cast<TToolCommand*>(command.get()); tool && tool->Active) ++active;
    EXPECT_EQ(active, 1);
    // The control changing the tool itself (Esc, a finished transform) is followed.
    Drawing.SetTool(ToolKind::Figure, QStringLiteral("TLine"));
    EXPECT_TRUE(Find<TToolCommand>("Linie")->Active);
    EXPECT_FALSE(rotate->Active);
    Drawing.SetTool(ToolKind::Select, QString());
    EXPECT_TRUE(select->Active);
    // Block files use their full path as the class.
    auto* block = Cad.New<TToolCommand>(QStringLiteral("tür.qlb"), 128, QImage(), 11);
    // A block-file command carries a file path as its class, not a figure class name.
    block->ToolKind = ToolKind::BlockFile;
    block->ToolClass = QStringLiteral("/blocks/tür.qlb");
    block->Execute(nullptr);
    EXPECT_EQ(Drawing.ToolIdx(), 3);
    EXPECT_TRUE(block->Active);
    EXPECT_FALSE(select->Active);
}

TEST_F(CommandExecutionTest, GroupMembersAreActiveOneAtATime) {
    TGroupList* group = Cad.AddGroupList(QStringLiteral("Makros"), 0);
    auto* a = Cad.New<TVXFileNameCommand>(QStringLiteral("a.cmf"), 119, QImage(), 10);
    auto* b = Cad.New<TToolCommand>(QStringLiteral("b"), 0, QImage(), 10);
    auto* c = Cad.New<TToolCommand>(QStringLiteral("c"), 0, QImage(), 10);
    a->FileName = QStringLiteral("/makros/a.cmf");
    for (TVexalCommand* member : {static_cast<TVexalCommand*>(a), static_cast<TVexalCommand*>(b),
                                  static_cast<TVexalCommand*>(c)})
        TCadInterface::SetGroup(member, group);
    // Both are forced active first, so the test shows that executing any member, even one that is
    // not a tool, clears the others.
    b->Active = true;
    c->Active = true;
    a->Execute(nullptr);
    EXPECT_EQ(Sent.back().Id, 119);
    EXPECT_EQ(Sent.back().FileName, QStringLiteral("/makros/a.cmf"));
    EXPECT_FALSE(b->Active);
    EXPECT_FALSE(c->Active);
    // Leaving the group with the command's end.
    Cad.DeleteCommand(b);
    EXPECT_EQ(group->Members.size(), 2u);
}

// Records what the plug-in commands ask of the dialog. Execute only counts runs, and each
// ExecutePluginCommand call keeps its plug-in and command pair.
class TRecordingDialog : public TPluginDialog {
public:
    void Execute() override { ++Runs; }
    int PluginCount() const override { return 0; }
    QString PluginName(int) const override { return {}; }
    QStringList PluginCommands(int) const override { return {}; }
    void ExecutePluginCommand(int plugin, int command) override { Calls.emplace_back(plugin, command); }
    int Runs = 0;
    std::vector<std::pair<int, int>> Calls;
};

// Counts how often a file-list dialog is opened.
class TRunDialog : public TFileListDialog {
public:
    void Execute() override { ++Runs; }
    QStringList Files() const override { return {}; }
    int Runs = 0;
};

TEST_F(CommandExecutionTest, DialogAndPluginCommands) {
    TRecordingDialog plugins;
    TRunDialog layers, blocks, macros;
    int customised = 0;
    Cad.OnCustomize = [&customised](TCadInterface*) { ++customised; };
    // Unbound dialogs do nothing.
    Find("Layer Dialog")->Execute(nullptr);
    Cad.PluginDialog = &plugins;
    Cad.LayerDialog = &layers;
    Cad.BlockDialog = &blocks;
    Cad.MacroDialog = &macros;
    Find("Layer Dialog")->Execute(nullptr);
    Find("Shapemanager")->Execute(nullptr);
    Find("Macromanager")->Execute(nullptr);
    Find("Pluginmanager")->Execute(nullptr);
    // The customise command calls OnCustomize instead of sending anything to the control.
    Find("benutzerdefiniert")->Execute(nullptr);
    EXPECT_EQ(layers.Runs, 1);
    EXPECT_EQ(blocks.Runs, 1);
    EXPECT_EQ(macros.Runs, 1);
    EXPECT_EQ(plugins.Runs, 1);
    EXPECT_EQ(customised, 1);
    // None of the dialog commands sent a command number.
    EXPECT_TRUE(Sent.empty());
    // Tag 2003: command 2 of plug-in 1, both counted from 0.
    TVexalCommand* verb = Cad.NewCommand(QStringLiteral("Verb"), 171, QImage(), 12);
    verb->Tag = 2003;
    verb->Execute(nullptr);
    ASSERT_EQ(plugins.Calls.size(), 1u);
    EXPECT_EQ(plugins.Calls[0], std::make_pair(1, 2));
    // A tag that names no plug-in command is not run.
    for (const int tag : {0, 999, 1000, 2000, -1001}) {
        verb->Tag = tag;
        verb->Execute(nullptr);
    }
    EXPECT_EQ(plugins.Calls.size(), 1u);
    EXPECT_TRUE(Sent.empty());
}

TEST_F(CommandExecutionTest, MdiFileCommandsFireTheirEventsOnly) {
    Cad.MDIApp = true;
    // No handler: "Neu" does nothing at all.
    Find("Neu")->Execute(nullptr);
    EXPECT_TRUE(Sent.empty());
    QStringList events;
    Cad.OnMDINewFile = [&events](TCommandInstance*) { events << QStringLiteral("new"); };
    // No file name is chosen here, so the open event gets an empty name, as the expected "open:"
    // shows.
    Cad.OnMDIOpenFile = [&events](TCommandInstance*, const QString& name) { events << QStringLiteral("open:") + name; };
    Cad.OnMDIExit = [&events](TCommandInstance*) { events << QStringLiteral("exit"); };
    Find("Neu")->Execute(nullptr);
    Find("Öffnen")->Execute(nullptr);
    Find("Beenden")->Execute(nullptr);
    EXPECT_EQ(events, QStringList({"new", "open:", "exit"}));
    EXPECT_TRUE(Sent.empty());
    // The other file commands go to the control.
    Find("Speichern")->Execute(nullptr);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Id, 3);
    // Without MDI the control gets 1, 2 and 5.
    Cad.MDIApp = false;
    Find("Neu")->Execute(nullptr);
    Find("Beenden")->Execute(nullptr);
    EXPECT_EQ(Sent.back().Id, 5);
    // The events stay at three: without MDI the handlers are not called.
    EXPECT_EQ(events.size(), 3);
}

// The interface is never bound, so every command runs with no control behind it.
TEST(CommandExecutionUnbound, NothingReachesAControlThatIsNotThere) {
    TCadInterface cad;
    cad.AddDefaultCategories();
    cad.BuildCatalogue();
    int sent = 0;
    cad.BeforeSend = [&sent](TVexalCommand*, int) { ++sent; };
    for (const auto& command : cad.Commands())
        if (!dynamic_cast<TCommandList*>(command.get())) command->Execute(nullptr);
    static_cast<TVXColorCommand*>(cad.FindCommand(QStringLiteral("Stiftfarbe")))->PickColor(0xFF);
    static_cast<TVXOptionsCommand*>(cad.FindCommand(QStringLiteral("Stiftart")))->ChooseOption(2);
    // BeforeSend never ran: an unbound command sends nothing.
    EXPECT_EQ(sent, 0);
    // The command keeps the value the user chose.
    EXPECT_EQ(static_cast<TVXColorCommand*>(cad.FindCommand(QStringLiteral("Stiftfarbe")))->Color, 0xFF);
}

} // namespace
