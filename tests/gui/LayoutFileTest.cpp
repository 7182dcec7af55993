// The layout file: byte layout, round trips, what reading restores, and
// damaged files that must leave the interface as it was.
#include "gui/CadInterface.h"

#include "document/Vexal.h"
#include "platform/Cp1252.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Save(const TCadInterface& cad) {
    TMemoryStream stream;
    cad.SaveToStream(stream);
    return stream.Data();
}

void Load(TCadInterface& cad, const Bytes& bytes) {
    TMemoryStream stream(bytes);
    cad.LoadFromStream(stream);
}

void BuildDefault(TCadInterface& cad) {
    cad.AddDefaultCategories();
    cad.BuildCatalogue();
    cad.BuildDefaultLayout();
}

const Bytes& DefaultFile() {
    static const Bytes bytes = [] {
        TCadInterface cad;
        BuildDefault(cad);
        return Save(cad);
    }();
    return bytes;
}

Bytes Cp(const char* utf8) {
    const std::string text = Cp1252::Encode(QString::fromUtf8(utf8));
    return Bytes(text.begin(), text.end());
}

// A Windows-1252 string with its terminator.
Bytes Z(const char* utf8) {
    Bytes bytes = Cp(utf8);
    bytes.push_back(0);
    return bytes;
}

Bytes I32(std::int32_t v) {
    Bytes out(4);
    std::memcpy(out.data(), &v, 4);
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Offset of the first occurrence of `pattern` at or after `from`; −1 none.
std::ptrdiff_t Find(const Bytes& bytes, const Bytes& pattern, std::size_t from = 0) {
    const auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), pattern.begin(),
                                pattern.end());
    return it == bytes.end() ? -1 : it - bytes.begin();
}

void PutI32(Bytes& bytes, std::ptrdiff_t at, std::int32_t v) {
    std::memcpy(&bytes[static_cast<std::size_t>(at)], &v, 4);
}

std::uint32_t GetU32(const Bytes& bytes, std::ptrdiff_t at) {
    std::uint32_t v;
    std::memcpy(&v, &bytes[static_cast<std::size_t>(at)], 4);
    return v;
}

// Offset just past the zero that ends the string starting at `at`.
std::ptrdiff_t PastString(const Bytes& bytes, std::ptrdiff_t at) {
    while (bytes[static_cast<std::size_t>(at)] != 0) ++at;
    return at + 1;
}

QImage Glyph(QRgb color, int width = 16) {
    QImage image(width, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < width - 2; ++x) image.setPixel(x, y, color);
    return image;
}

QStringList ItemCaptions(const TToolbarDef& def) {
    QStringList out;
    for (const auto& item : def.Items) out << (item->BeginGroup ? QStringLiteral("|") : QString()) + item->Caption;
    return out;
}

QStringList MemberCaptions(const TCommandList& list) {
    QStringList out;
    for (const auto& item : list.Items) out << (item->BeginGroup ? QStringLiteral("|") : QString()) + item->Caption;
    return out;
}

// A small layout with one command of each stored shape: a tool in a group,
// an options command, a toggle with an event, a list with a custom member
// glyph, the main menu and a bar with a renamed item.
void BuildSmall(TCadInterface& cad) {
    cad.Categories = {QStringLiteral("Datei"), QStringLiteral("Werkzeug")};
    TGroupList* tools = cad.AddGroupList(QStringLiteral("Tools"), kToolChannel);
    cad.AddGroupList(QStringLiteral("Radio"), 135);
    auto* tool = cad.New<TToolCommand>(QStringLiteral("Linie"), kToolChannel, Glyph(0xFF0000FF), 1);
    tool->ToolKind = 4;
    tool->ToolClass = QStringLiteral("TLine");
    TCadInterface::SetGroup(tool, tools);
    auto* options = cad.New<TVXOptionsCommand>(QStringLiteral("Stiftart"), 94, QImage(), 1);
    cad.AddOption(options, Glyph(0xFF000000, 32), QStringLiteral("Solid Pen"));
    cad.AddOption(options, Glyph(0xFF808080, 32), QStringLiteral("Dash Pen"));
    cad.Listen(options, 94);
    auto* toggle = cad.New<TVXToggleCommand>(QStringLiteral("Gitter zeigen"), 134, Glyph(0xFF00FF00), 1);
    cad.Listen(toggle, 134);
    auto* list = cad.New<TCommandList>(QStringLiteral("Datei"), 99, QImage(), 0);
    cad.AddToList(list, tool, false);
    cad.AddToList(list, toggle, true);
    list->Items.back()->CustomGlyph = true;
    list->Items.back()->Glyph = Glyph(0xFFFFFF00);
    cad.AddToolbarDef(QStringLiteral("Hauptmenü"))->IsMenu = true;
    cad.AddToToolbar(0, list, false);
    cad.AddToolbarDef(QStringLiteral("Werkzeug"));
    cad.AddToToolbar(1, tool, false);
    cad.AddToToolbar(1, options, true)->Caption = QStringLiteral("Stift");
}

const Bytes& SmallFile() {
    static const Bytes bytes = [] {
        TCadInterface cad;
        BuildSmall(cad);
        return Save(cad);
    }();
    return bytes;
}

// --- layout and round trips ---

TEST(LayoutFileWrite, BeginsWithTheFlagsTheCategoriesTheGroupsAndTheFirstList) {
    const Bytes& file = DefaultFile();
    const Bytes categories = Z("Datei\r\nWerkzeug\r\nBearbeiten\r\nAnordnen\r\nFormat\r\nTransform\r\nAnsicht\r\n"
                               "Einfügen\r\nOptionen\r\nTools\r\nMacros\r\nBibliotheken\r\nPlugins\r\nMenus\r\n");
    TCadInterface cad;
    BuildDefault(cad);
    const auto count = static_cast<std::uint16_t>(cad.CommandCount());
    // The "Datei" list: id 99, category 13, no event, no group, no glyph,
    // ten members, the first "Neu" (id 1) without a group mark or glyph.
    const Bytes expected = Cat({{0x01, 0x01}, categories, I32(1), Z("Tools"), I32(128),
                                {static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)},
                                Z("TCommandList"), Z("Datei"), I32(99), I32(13), I32(0), Z(""), {0x00}, I32(10),
                                I32(1), Z("Neu"), Z("Neu"), {0x00, 0x00, 0x00}});
    ASSERT_GE(file.size(), expected.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

TEST(LayoutFileWrite, AGlyphIsAWholeBitmapFileAfterByteOne) {
    // "Neu" as a tool bar item of "Datei" carries no glyph; the command
    // record of "Selektionstool" carries its 16 × 16 glyph.
    const Bytes& file = DefaultFile();
    const std::ptrdiff_t at = Find(file, Cat({Z("TToolCommand"), Z("Selektionstool"), I32(128), I32(1), I32(0), Z("")}));
    ASSERT_GE(at, 0);
    const std::ptrdiff_t flag = at + static_cast<std::ptrdiff_t>(Z("TToolCommand").size() + Z("Selektionstool").size()) + 13;
    EXPECT_EQ(file[static_cast<std::size_t>(flag)], 1);
    EXPECT_EQ(file[static_cast<std::size_t>(flag + 1)], 'B');
    EXPECT_EQ(file[static_cast<std::size_t>(flag + 2)], 'M');
    const std::uint32_t size = GetU32(file, flag + 3);
    EXPECT_EQ(size, 14u + 40u + 16u * 16u * 3u);
    // Kind 0, not active, empty class.
    const auto after = static_cast<std::size_t>(flag + 1 + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(after), file.begin() + static_cast<std::ptrdiff_t>(after) + 3),
              Bytes({0x00, 0x00, 0x00}));
}

TEST(LayoutFileRoundTrip, TheDefaultReadIntoAFreshInterfaceWritesTheSameBytes) {
    const Bytes& first = DefaultFile();
    TCadInterface cad;
    Load(cad, first);
    EXPECT_EQ(Save(cad), first);

    TCadInterface built;
    BuildDefault(built);
    ASSERT_EQ(cad.CommandCount(), built.CommandCount());
    ASSERT_EQ(cad.ToolbarDefCount(), built.ToolbarDefCount());
    EXPECT_EQ(cad.Categories, built.Categories);
    for (int i = 0; i < cad.CommandCount(); ++i) {
        const TVexalCommand& read = *cad.Command(i);
        const TVexalCommand& made = *built.Command(i);
        SCOPED_TRACE(made.Caption.toStdString());
        EXPECT_EQ(read.ClassName(), made.ClassName());
        EXPECT_EQ(read.Caption, made.Caption);
        EXPECT_EQ(read.CommandID, made.CommandID);
        EXPECT_EQ(read.EventID, made.EventID);
        EXPECT_EQ(read.AllowInMenu, made.AllowInMenu);
        EXPECT_TRUE(read.UserDefined);
        EXPECT_EQ(read.Glyph.isNull(), made.Glyph.isNull());
        if (auto* list = dynamic_cast<const TCommandList*>(&made)) {
            EXPECT_EQ(MemberCaptions(dynamic_cast<const TCommandList&>(read)), MemberCaptions(*list));
        }
        if (auto* options = dynamic_cast<const TVXOptionsCommand*>(&made)) {
            const auto& back = dynamic_cast<const TVXOptionsCommand&>(read);
            EXPECT_EQ(back.Options, options->Options);
            EXPECT_EQ(back.ShowCaptions, options->ShowCaptions);
            EXPECT_EQ(back.OptionGlyphs.size(), options->OptionGlyphs.size());
            EXPECT_EQ(back.GlyphWidth, options->GlyphWidth);
        }
        if (auto* tool = dynamic_cast<const TToolCommand*>(&made)) {
            EXPECT_EQ(dynamic_cast<const TToolCommand&>(read).ToolKind, tool->ToolKind);
            EXPECT_EQ(dynamic_cast<const TToolCommand&>(read).ToolClass, tool->ToolClass);
        }
    }
    for (int i = 0; i < cad.ToolbarDefCount(); ++i) {
        EXPECT_EQ(ItemCaptions(*cad.ToolbarDefAt(i)), ItemCaptions(*built.ToolbarDefAt(i)));
        for (std::size_t k = 0; k < built.ToolbarDefAt(i)->Items.size(); ++k)
            EXPECT_EQ(cad.ToolbarDefAt(i)->Items[k]->Command->CommandID,
                      built.ToolbarDefAt(i)->Items[k]->Command->CommandID);
    }
}

TEST(LayoutFileRoundTrip, GlyphsKeepTheirTransparency) {
    TCadInterface cad;
    Load(cad, DefaultFile());
    TCadInterface built;
    BuildDefault(built);
    const QImage read = cad.FindCommand(QStringLiteral("Neu"))->Glyph.convertToFormat(QImage::Format_ARGB32);
    const QImage made = built.FindCommand(QStringLiteral("Neu"))->Glyph.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(read.size(), made.size());
    int transparent = 0;
    for (int y = 0; y < made.height(); ++y)
        for (int x = 0; x < made.width(); ++x) {
            const QRgb m = made.pixel(x, y);
            if (qAlpha(m) < 128) {
                ++transparent;
                EXPECT_EQ(qAlpha(read.pixel(x, y)), 0) << x << "," << y;
            } else {
                EXPECT_EQ(read.pixel(x, y), m | 0xFF000000u) << x << "," << y;
            }
        }
    EXPECT_GT(transparent, 0);
}

TEST(LayoutFileRoundTrip, ReadingPlacesTheDefinitionsByName) {
    using enum TDockPosition;
    TCadInterface cad;
    Load(cad, DefaultFile());
    struct Row {
        const char* Name;
        std::optional<TDockPosition> Dock;
        int Row;
        int Pos;
    };
    const Row rows[] = {
        {"Hauptmenü", std::nullopt, 0, 0}, {"Werkzeug", dpLeft, 0, 0},     {"Datei", dpTop, 0, 0},
        {"Ändern", dpTop, 0, 100},         {"Format", dpTop, 1, 0},        {"Transform", dpLeft, 0, 100},
        {"Anordnen", dpTop, 0, 200},       {"Command Bar", dpBottom, 0, 0}, {"Status Bar", dpBottom, 1, 0},
    };
    ASSERT_EQ(cad.ToolbarDefCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const TToolbarDef& def = *cad.ToolbarDefAt(i);
        SCOPED_TRACE(rows[i].Name);
        EXPECT_EQ(def.Name, QString::fromUtf8(rows[i].Name));
        EXPECT_EQ(def.Dock, rows[i].Dock);
        EXPECT_EQ(def.DockRow, rows[i].Row);
        EXPECT_EQ(def.DockPos, rows[i].Pos);
        EXPECT_EQ(def.IsMenu, i == 0);
    }
    // The main menu holds the menu list "Einfügen", the edit bar the paste command.
    EXPECT_NE(dynamic_cast<TCommandList*>(cad.ToolbarDefAt(0)->Items[5]->Command), nullptr);
    EXPECT_EQ(cad.ToolbarDefAt(3)->Items[3]->Command->CommandID, 25);
}

TEST(LayoutFileRoundTrip, VisibleAndMenuFlagsComeFromTheFile) {
    TCadInterface cad;
    BuildSmall(cad);
    cad.ToolbarDefAt(1)->Visible = false;
    cad.AddToolbarDef(QStringLiteral("Eigene"))->IsMenu = false;
    cad.ToolbarDefAt(2)->Dock = TDockPosition::dpRight;
    TCadInterface read;
    Load(read, Save(cad));
    EXPECT_FALSE(read.ToolbarDefAt(1)->Visible);
    EXPECT_TRUE(read.ToolbarDefAt(0)->Visible);
    EXPECT_TRUE(read.ToolbarDefAt(0)->IsMenu);
    // Any other name starts without a dock.
    EXPECT_EQ(read.ToolbarDefAt(2)->Dock, std::nullopt);
}

// --- what reading restores ---

TEST(LayoutFileRead, AToolbarItemWhoseCommandIsGoneVanishesAndLaterBarsStillLoad) {
    // The file without the command record of "Rechteck", which the tool
    // bar "Werkzeug" still names.
    Bytes file = DefaultFile();
    const std::ptrdiff_t start = Find(file, Cat({Z("TToolCommand"), Z("Rechteck")}));
    ASSERT_GT(start, 0);
    std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(Z("TToolCommand").size() + Z("Rechteck").size()) + 12;
    at = PastString(file, at); // group
    ASSERT_EQ(file[static_cast<std::size_t>(at)], 1);
    at += 1 + static_cast<std::ptrdiff_t>(GetU32(file, at + 3));
    at = PastString(file, at + 2); // kind, active, class
    file.erase(file.begin() + start, file.begin() + at);
    // The command count sits after the two flags, the categories and the one group.
    const std::ptrdiff_t countAt = Find(file, Cat({Z("Tools"), I32(128)})) + 10;
    std::uint16_t count;
    std::memcpy(&count, &file[static_cast<std::size_t>(countAt)], 2);
    --count;
    std::memcpy(&file[static_cast<std::size_t>(countAt)], &count, 2);

    TCadInterface cad;
    Load(cad, file);
    TCadInterface built;
    BuildDefault(built);
    EXPECT_EQ(cad.FindCommand(QStringLiteral("Rechteck")), nullptr);
    ASSERT_EQ(cad.ToolbarDefCount(), 9);
    QStringList tools = ItemCaptions(*built.ToolbarDefAt(1));
    tools.removeAll(QStringLiteral("Rechteck"));
    EXPECT_EQ(ItemCaptions(*cad.ToolbarDefAt(1)), tools);
    for (int i = 2; i < 9; ++i) EXPECT_EQ(ItemCaptions(*cad.ToolbarDefAt(i)), ItemCaptions(*built.ToolbarDefAt(i)));
}

TEST(LayoutFileRead, AnEnabledByteOtherThanOneGivesAnEmptyInterface) {
    for (const Bytes& file : {Bytes{0x00}, Bytes{0x02, 0x01}, Bytes{0xFF}, Cat({{0x00}, DefaultFile()})}) {
        TCadInterface cad;
        BuildDefault(cad);
        Load(cad, file);
        EXPECT_FALSE(cad.Enabled());
        EXPECT_EQ(cad.CommandCount(), 0);
        EXPECT_EQ(cad.ToolbarDefCount(), 0);
        EXPECT_TRUE(cad.Categories.isEmpty());
        EXPECT_TRUE(cad.GroupLists().empty());
        // The empty interface writes its flag and empty lists, and reads back alike.
        const Bytes empty = Cat({{0x00, 0x01, 0x00}, I32(0), {0x00, 0x00, 0x00}});
        EXPECT_EQ(Save(cad), empty);
        // A later good file enables it again.
        Load(cad, SmallFile());
        EXPECT_TRUE(cad.Enabled());
        EXPECT_EQ(cad.CommandCount(), 4);
    }
}

TEST(LayoutFileRead, CustomGlyphsAndCaptionsOfPlacementsSurvive) {
    TCadInterface cad;
    BuildDefault(cad);
    // A bar item with its own caption and picture; one opaque pixel has
    // exactly the colour that stands for transparency in the file.
    QImage custom = Glyph(0xFFC00000);
    custom.setPixel(3, 3, 0xFFFF00FF);
    TCommandInstance* item = cad.ToolbarDefAt(2)->Items[0].get();
    item->Caption = QStringLiteral("Neu anlegen");
    item->CustomGlyph = true;
    item->Glyph = custom;
    // A list member whose picture was removed.
    auto* file = dynamic_cast<TCommandList*>(cad.FindCommand(QStringLiteral("Datei")));
    file->Items[1]->CustomGlyph = true;
    file->Items[1]->Glyph = QImage();
    file->Items[1]->Caption = QStringLiteral("Öffnen …");

    const Bytes first = Save(cad);
    TCadInterface read;
    Load(read, first);
    const TCommandInstance& back = *read.ToolbarDefAt(2)->Items[0];
    EXPECT_EQ(back.Caption, QStringLiteral("Neu anlegen"));
    EXPECT_TRUE(back.CustomGlyph);
    const QImage glyph = back.Glyph.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(glyph.size(), QSize(16, 16));
    EXPECT_EQ(glyph.pixel(5, 5), 0xFFC00000u);
    EXPECT_EQ(qAlpha(glyph.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(glyph.pixel(3, 3)), 255);
    // The command keeps its own picture.
    EXPECT_NE(back.Command->Glyph.convertToFormat(QImage::Format_ARGB32).pixel(5, 5), 0xFFC00000u);

    const auto& list = dynamic_cast<const TCommandList&>(*read.FindCommand(QStringLiteral("Datei")));
    EXPECT_TRUE(list.Items[1]->CustomGlyph);
    EXPECT_TRUE(list.Items[1]->Glyph.isNull());
    EXPECT_FALSE(list.Items[1]->Command->Glyph.isNull());
    EXPECT_EQ(list.Items[1]->Caption, QStringLiteral("Öffnen …"));
    // A member without its own picture shows the command's.
    EXPECT_FALSE(list.Items[0]->CustomGlyph);
    EXPECT_FALSE(list.Items[0]->Glyph.isNull());
    EXPECT_TRUE(list.PendingItems.empty());
    EXPECT_EQ(Save(read), first);
}

TEST(LayoutFileRead, GroupListsAndEventsAreRegisteredWithTheBoundControl) {
    TCadInterface source;
    BuildSmall(source);
    Bytes file = Save(source);
    // "Tools" stored with another number still listens to the tool channel.
    const std::ptrdiff_t tools = Find(file, Z("Tools"));
    ASSERT_GT(tools, 0);
    PutI32(file, tools + 6, 5);
    TVexal drawing;
    TCadInterface cad;
    cad.SetCadControl(&drawing);
    Load(cad, file);
    ASSERT_EQ(cad.GroupLists().size(), 2u);
    const TGroupList* toolGroup = cad.FindGroupList(QStringLiteral("Tools"));
    EXPECT_EQ(toolGroup->EventID, kToolChannel);
    EXPECT_NE(toolGroup->EventItem, nullptr);
    const TGroupList* radio = cad.FindGroupList(QStringLiteral("Radio"));
    EXPECT_EQ(radio->EventID, 135);
    EXPECT_NE(radio->EventItem, nullptr);
    // The tool is back in its group; the toggle and options listen again.
    TVexalCommand* line = cad.FindCommand(QStringLiteral("Linie"));
    EXPECT_EQ(line->GroupList, toolGroup);
    EXPECT_EQ(std::count(toolGroup->Members.begin(), toolGroup->Members.end(), line), 1);
    for (const char* caption : {"Gitter zeigen", "Stiftart"}) {
        const TVexalCommand* command = cad.FindCommand(QString::fromUtf8(caption));
        EXPECT_NE(command->EventItem, nullptr) << caption;
        EXPECT_EQ(command->CadControl, &drawing);
    }
    // The tool channel reaches the tools: selecting the line tool marks it.
    drawing.SetTool(4, QStringLiteral("TLine"), 0);
    EXPECT_TRUE(dynamic_cast<TToolCommand*>(line)->Active);
}

TEST(LayoutFileRead, AUserMenuWithItsMembersSurvives) {
    TCadInterface cad;
    BuildDefault(cad);
    auto* mine = dynamic_cast<TCommandList*>(
        cad.NewCommandOfClass(QStringLiteral("Meine Befehle"), 0, QStringLiteral("TCommandList"), QImage(), 13));
    ASSERT_NE(mine, nullptr);
    mine->UserDefined = true;
    cad.AddToList(mine, cad.FindCommand(QStringLiteral("Neu")), false);
    // The paste command and the insert menu, both "Einfügen".
    cad.AddToList(mine, cad.FindCommand(QStringLiteral("Einfügen")), true);
    cad.AddToList(mine, cad.FindCommandFor(QStringLiteral("Einfügen"), true), false);
    cad.AddToList(mine, cad.FindCommand(QStringLiteral("Order")), false);
    cad.AddToToolbar(0, mine, false);
    // The insert menu also on a bar.
    cad.AddToToolbar(2, cad.FindCommandFor(QStringLiteral("Einfügen"), true), true);

    const Bytes first = Save(cad);
    TCadInterface read;
    Load(read, first);
    auto* back = dynamic_cast<TCommandList*>(read.FindCommand(QStringLiteral("Meine Befehle")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->CommandID, 0);
    EXPECT_EQ(back->Category, 13);
    EXPECT_TRUE(back->UserDefined);
    EXPECT_EQ(MemberCaptions(*back), QStringList({"Neu", "|Einfügen", "Einfügen", "Order"}));
    ASSERT_EQ(back->Commands.size(), 4u);
    EXPECT_EQ(back->Commands[1]->CommandID, 25);
    EXPECT_EQ(back->Commands[2]->CommandID, 105);
    EXPECT_EQ(read.ToolbarDefAt(0)->Items.back()->Command, back);
    EXPECT_EQ(read.ToolbarDefAt(2)->Items.back()->Command->CommandID, 105);
    EXPECT_EQ(Save(read), first);
}

TEST(LayoutFileRead, AListNeverHoldsItselfAfterReading) {
    struct Case {
        const char* Name;
        bool Self;     // A inside A
        bool Mutual;   // A inside B and B inside A
    };
    for (const Case& c : {Case{"self", true, false}, Case{"mutual", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.Name);
        TCadInterface cad;
        auto* a = cad.New<TCommandList>(QStringLiteral("A"), 0, QImage(), 0);
        auto* b = cad.New<TCommandList>(QStringLiteral("B"), 0, QImage(), 0);
        cad.AddToList(a, cad.NewCommand(QStringLiteral("x"), 7, QImage(), 0), false);
        if (c.Self) cad.AddToList(a, a, false);
        if (c.Mutual) {
            cad.AddToList(a, b, false);
            cad.AddToList(b, a, false);
        }
        TCadInterface read;
        Load(read, Save(cad));
        auto* backA = dynamic_cast<TCommandList*>(read.FindCommand(QStringLiteral("A")));
        auto* backB = dynamic_cast<TCommandList*>(read.FindCommand(QStringLiteral("B")));
        EXPECT_EQ(std::count(backA->Commands.begin(), backA->Commands.end(), backA), 0);
        EXPECT_EQ(std::count(backB->Commands.begin(), backB->Commands.end(), backA), 0);
        EXPECT_EQ(backA->Commands.front()->Caption, QStringLiteral("x"));
        EXPECT_EQ(backA->Items.size(), backA->Commands.size());
        if (c.Mutual) {
            EXPECT_EQ(backA->Commands.back(), backB);
        }
    }
}

TEST(LayoutFileWrite, ANulInACaptionDoesNotShiftTheFollowingFields) {
    TCadInterface cad;
    BuildSmall(cad);
    cad.FindCommand(QStringLiteral("Linie"))->Caption = QStringLiteral("Li") + QChar(0) + QStringLiteral("nie");
    TCadInterface read;
    Load(read, Save(cad));
    EXPECT_NE(read.FindCommand(QStringLiteral("Li?nie")), nullptr);
    EXPECT_EQ(read.CommandCount(), 4);
    EXPECT_EQ(ItemCaptions(*read.ToolbarDefAt(1)), QStringList({"Linie", "|Stift"}));
}

// --- damage ---

// Loads the bytes into an interface holding the small layout and checks
// that reading failed and changed nothing.
void ExpectRejected(const Bytes& file) {
    TCadInterface cad;
    BuildSmall(cad);
    const Bytes before = Save(cad);
    TVexalCommand* first = cad.Command(0);
    TToolbarDef* bar = cad.ToolbarDefAt(1);
    try {
        Load(cad, file);
        ADD_FAILURE() << "read without error";
    } catch (const EReadError& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Die Menüdatei ist beschädigt"))) << error.what();
    }
    EXPECT_TRUE(cad.Enabled());
    EXPECT_EQ(cad.Command(0), first);
    EXPECT_EQ(cad.ToolbarDefAt(1), bar);
    EXPECT_EQ(Save(cad), before);
}

TEST(LayoutFileDamage, EveryShortenedFileIsRejectedAndChangesNothing) {
    const Bytes& file = SmallFile();
    ASSERT_GT(file.size(), 1000u);
    TCadInterface cad;
    BuildSmall(cad);
    const Bytes before = Save(cad);
    TVexalCommand* first = cad.Command(0);
    int rejected = 0;
    for (std::size_t length = 0; length < file.size(); ++length) {
        try {
            Load(cad, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
        } catch (const EReadError&) {
            ++rejected;
        }
        if (cad.Command(0) != first || Save(cad) != before) {
            ADD_FAILURE() << "changed by the first " << length << " bytes";
            break;
        }
    }
    EXPECT_EQ(rejected, static_cast<int>(file.size()));
}

TEST(LayoutFileDamage, ShortenedDefaultFilesAreRejected) {
    const Bytes& file = DefaultFile();
    for (std::size_t length = 1; length < file.size(); length += 997) {
        SCOPED_TRACE(length);
        ExpectRejected(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
    }
}

TEST(LayoutFileDamage, CorruptedFieldsAreRejectedAndChangeNothing) {
    const Bytes& small = SmallFile();
    const std::ptrdiff_t groupsAt = Find(small, Z("Datei\r\nWerkzeug\r\n")) + 18;
    const std::ptrdiff_t bitmapAt = Find(small, Cp("BM"));
    const std::ptrdiff_t commandsAt = Find(small, Cat({Z("Radio"), I32(135)})) + 10;
    const std::ptrdiff_t optionsAt =
        Find(small, Cat({Z("Stiftart"), I32(94), I32(1), I32(94), Z(""), {0x00}})) + 9 + 12 + 2;
    const std::ptrdiff_t membersAt = Find(small, Cat({Z("Datei"), I32(99), I32(0), I32(0), Z(""), {0x00}})) + 6 + 12 + 2;
    const std::ptrdiff_t definitionsAt = Find(small, Cat({Z("Hauptmenü"), {0x01, 0x01}})) - 1;
    const std::ptrdiff_t itemsAt = Find(small, Cat({Z("Werkzeug"), {0x01, 0x00, 0x00, 0x00}})) + 9 + 4;
    ASSERT_GT(groupsAt, 0);
    ASSERT_EQ(small[static_cast<std::size_t>(itemsAt)], 2);
    ASSERT_GT(bitmapAt, 0);
    ASSERT_GT(optionsAt, 30);
    ASSERT_GT(membersAt, 30);
    ASSERT_GT(definitionsAt, 0);
    ASSERT_EQ(GetU32(small, groupsAt), 2u);
    ASSERT_EQ(GetU32(small, optionsAt), 2u);
    ASSERT_EQ(GetU32(small, membersAt), 2u);
    ASSERT_EQ(small[static_cast<std::size_t>(definitionsAt)], 2);

    struct Case {
        const char* Name;
        std::function<void(Bytes&)> Damage;
    };
    const Case cases[] = {
        {"unregistered class",
         [](Bytes& b) { b[static_cast<std::size_t>(Find(b, Cp("TVXToggleCommand")) + 5)] = 'X'; }},
        {"bitmap without its signature", [&](Bytes& b) { b[static_cast<std::size_t>(bitmapAt)] = 'X'; }},
        {"bitmap longer than the file", [&](Bytes& b) { PutI32(b, bitmapAt + 2, 0x7FFFFFFF); }},
        {"bitmap shorter than its headers", [&](Bytes& b) { PutI32(b, bitmapAt + 2, 10); }},
        {"bitmap with 7 bits per pixel", [&](Bytes& b) { b[static_cast<std::size_t>(bitmapAt + 28)] = 7; }},
        {"bitmap of huge width", [&](Bytes& b) { PutI32(b, bitmapAt + 18, 0x7FFFFFFF); }},
        {"negative group count", [&](Bytes& b) { PutI32(b, groupsAt, -1); }},
        {"group count beyond the file", [&](Bytes& b) { PutI32(b, groupsAt, 0x10000000); }},
        {"command count beyond the file",
         [&](Bytes& b) { b[static_cast<std::size_t>(commandsAt)] = b[static_cast<std::size_t>(commandsAt + 1)] = 0xFF; }},
        {"more options than names", [&](Bytes& b) { PutI32(b, optionsAt, 3); }},
        {"negative option count", [&](Bytes& b) { PutI32(b, optionsAt, -5); }},
        {"member count beyond the file", [&](Bytes& b) { PutI32(b, membersAt, 0x7FFFFFFF); }},
        {"negative member count", [&](Bytes& b) { PutI32(b, membersAt, -2); }},
        {"more definitions than stored", [&](Bytes& b) { b[static_cast<std::size_t>(definitionsAt)] = 200; }},
        {"more bar items than stored", [&](Bytes& b) { b[static_cast<std::size_t>(itemsAt)] = 0xFF; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes damaged = small;
        c.Damage(damaged);
        ASSERT_NE(damaged, small);
        ExpectRejected(damaged);
    }
}

TEST(LayoutFileFiles, SaveToFileWritesTheStreamAndRunsTheHook) {
    const QString dir = QDir::tempPath() + QStringLiteral("/keldra-layoutfile-") + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/German.dat");
    TCadInterface cad;
    BuildSmall(cad);
    int saved = 0;
    int loaded = 0;
    cad.SaveBarPositions = [&](TCadInterface&) { ++saved; };
    cad.SaveToFile(path);
    EXPECT_EQ(cad.FileName(), path);
    EXPECT_EQ(saved, 1);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray data = written.readAll();
    EXPECT_EQ(Bytes(data.begin(), data.end()), SmallFile());

    TCadInterface read;
    read.LoadBarPositions = [&](TCadInterface&) { ++loaded; };
    read.LoadFromFile(path);
    EXPECT_EQ(read.FileName(), path);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Save(read), SmallFile());

    // A file that is not there changes nothing but the name.
    TCadInterface other;
    BuildSmall(other);
    other.LoadBarPositions = [&](TCadInterface&) { ++loaded; };
    other.LoadFromFile(dir + QStringLiteral("/missing.dat"));
    EXPECT_EQ(other.FileName(), dir + QStringLiteral("/missing.dat"));
    EXPECT_EQ(Save(other), SmallFile());
    EXPECT_EQ(loaded, 1);
    QDir(dir).removeRecursively();
}

} // namespace
