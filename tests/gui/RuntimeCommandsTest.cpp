// Commands made at run time for macro files, block files and plug-ins: made
// once per caption, refreshed, and dropped with their plug-in.
#include "gui/CadInterface.h"

#include "document/Vexal.h"

#include <gtest/gtest.h>

namespace {

class TFiles : public TFileListDialog {
public:
    void Execute() override {}
    QStringList Files() const override { return List; }
    QStringList List;
};

class TPlugins : public TPluginDialog {
public:
    void Execute() override {}
    int PluginCount() const override { return static_cast<int>(Names.size()); }
    QString PluginName(int plugin) const override { return Names.at(plugin); }
    QStringList PluginCommands(int plugin) const override { return Verbs.at(plugin); }
    void ExecutePluginCommand(int plugin, int command) override { Calls.emplace_back(plugin, command); }
    QStringList Names;
    std::vector<QStringList> Verbs;
    std::vector<std::pair<int, int>> Calls;
};

TEST(RuntimeCommands, MacroFilesBecomeFileNameCommands) {
    TCadInterface cad;
    cad.AddMacroCommands(); // no dialog: nothing
    EXPECT_EQ(cad.CommandCount(), 0);
    TFiles macros;
    macros.List = {QStringLiteral("/m/eins.cmf"), QStringLiteral("/m/zwei.cmf")};
    cad.MacroDialog = &macros;
    cad.AddMacroCommands();
    ASSERT_EQ(cad.CommandCount(), 2);
    auto* first = dynamic_cast<TVXFileNameCommand*>(cad.FindCommand(QStringLiteral("eins.cmf")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CommandID, 119);
    EXPECT_EQ(first->Category, CommandCategory::Macros);
    EXPECT_EQ(first->FileName, QStringLiteral("/m/eins.cmf"));
    EXPECT_FALSE(first->Glyph.isNull());
    // The same caption from another folder reuses the command; vanished files stay.
    macros.List = {QStringLiteral("/neu/eins.cmf")};
    cad.AddMacroCommands();
    EXPECT_EQ(cad.CommandCount(), 2);
    EXPECT_EQ(first->FileName, QStringLiteral("/neu/eins.cmf"));
    // Running one hands its path to the control.
    TVexal drawing;
    cad.SetCadControl(&drawing);
    std::pair<int, QString> sent;
    cad.BeforeSend = [&](TVexalCommand*, int id) { sent = {id, drawing.CurrentFileName}; };
    first->Execute(nullptr);
    EXPECT_EQ(sent, std::make_pair(119, QStringLiteral("/neu/eins.cmf")));
}

TEST(RuntimeCommands, BlockFilesBecomeBlockTools) {
    TCadInterface cad;
    TFiles blocks;
    blocks.List = {QStringLiteral("/b/tür.qlb")};
    cad.BlockDialog = &blocks;
    cad.AddBlockCommands();
    auto* door = dynamic_cast<TToolCommand*>(cad.FindCommand(QStringLiteral("tür.qlb")));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->CommandID, 128);
    EXPECT_EQ(door->Category, CommandCategory::Bibliotheken);
    EXPECT_EQ(door->ToolKind, 3);
    EXPECT_EQ(door->ToolClass, QStringLiteral("/b/tür.qlb"));
    EXPECT_TRUE(door->Glyph == TCadInterface::CommandGlyph(6, 7));
    blocks.List = {QStringLiteral("/c/tür.qlb")};
    cad.AddBlockCommands();
    EXPECT_EQ(cad.CommandCount(), 1);
    EXPECT_EQ(door->ToolClass, QStringLiteral("/c/tür.qlb"));
}

TEST(RuntimeCommands, PluginsBecomeListsOfNumberedCommands) {
    TCadInterface cad;
    TPlugins plugins;
    plugins.Names = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    plugins.Verbs = {{QStringLiteral("a1"), QStringLiteral("a2")},
                     {QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")}};
    cad.PluginDialog = &plugins;
    cad.AddPluginCommands();
    auto* beta = dynamic_cast<TCommandList*>(cad.FindCommand(QStringLiteral("Beta")));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->CommandID, 180);
    EXPECT_EQ(beta->Category, CommandCategory::Plugins);
    EXPECT_EQ(beta->Tag, 0);
    ASSERT_EQ(beta->Commands.size(), 3u);
    TVexalCommand* b3 = beta->Commands[2];
    EXPECT_EQ(b3->Caption, QStringLiteral("b3"));
    EXPECT_EQ(b3->CommandID, 171);
    EXPECT_EQ(b3->Tag, 2003);
    EXPECT_EQ(cad.FindCommand(QStringLiteral("a1"))->Tag, 1001);
    b3->Execute(nullptr);
    ASSERT_EQ(plugins.Calls.size(), 1u);
    EXPECT_EQ(plugins.Calls[0], std::make_pair(1, 2));

    // Alpha is gone and Beta lost b1: their commands go; a refresh keeps the rest.
    plugins.Names = {QStringLiteral("Beta")};
    plugins.Verbs = {{QStringLiteral("b2"), QStringLiteral("b3"), QStringLiteral("b4")}};
    cad.AddPluginCommands();
    EXPECT_EQ(cad.FindCommand(QStringLiteral("Alpha")), nullptr);
    EXPECT_EQ(cad.FindCommand(QStringLiteral("a1")), nullptr);
    EXPECT_EQ(cad.FindCommand(QStringLiteral("b1")), nullptr);
    ASSERT_EQ(cad.FindCommand(QStringLiteral("Beta")), beta);
    QStringList members;
    for (TVexalCommand* member : beta->Commands) members << member->Caption;
    EXPECT_EQ(members, QStringList({"b2", "b3", "b4"}));
    EXPECT_EQ(cad.FindCommand(QStringLiteral("b2"))->Tag, 1001);
    EXPECT_EQ(cad.FindCommand(QStringLiteral("b4"))->Tag, 1003);
    EXPECT_EQ(cad.CommandCount(), 4);
}

} // namespace
