// Figures that operations add take names of their own: plug-ins and macros
// find figures by name, so no two may answer to one name (ignoring case).
// Undo and redo bring figures back with the names they had.
#include "DocumentFixture.h"
#include "UndoTestSupport.h"

#include "model/figures/Group.h"

#include <QSet>
#include <functional>
#include <map>
#include <numbers>

namespace {

void CollectNames(const TFigure* figure, std::vector<std::pair<const TFigure*, QString>>& names) {
    names.emplace_back(figure, figure->FName);
    if (const auto* group = dynamic_cast<const TFigureGrp*>(figure))
        for (int i = 0; i < group->Count(); ++i)
            CollectNames(group->Member(i), names);
}

// Every figure of the drawing and of its groups with its name.
std::vector<std::pair<const TFigure*, QString>> AllNames(const TVXDrawing& doc) {
    std::vector<std::pair<const TFigure*, QString>> names;
    for (int i = 0; i < doc.FigureCount(); ++i)
        CollectNames(doc.GetFigure(i), names);
    return names;
}

// The names used more than once, ignoring case.
QStringList Repeated(const TVXDrawing& doc) {
    QSet<QString> seen;
    QStringList repeated;
    for (const auto& [figure, name] : AllNames(doc)) {
        const QString key = name.toCaseFolded();
        if (seen.contains(key)) repeated << name;
        seen.insert(key);
    }
    return repeated;
}

struct TNamingCase {
    const char* Name;
    std::function<void(TVXDrawing&)> Operation;
};

void PrintTo(const TNamingCase& c, std::ostream* out) {
    *out << c.Name;
}

class NewFigureNames : public DocumentTest, public ::testing::WithParamInterface<TNamingCase> {
protected:
    // Two lines named by the user (one name differs from a third figure's
    // only in case) and a group whose members carry names too.
    void Build() {
        TFigure* wall = AddLine(0, 0, 0, 10, 0, 0, true);
        wall->SetName(QStringLiteral("Wand"));
        TFigure* other = AddLine(0, 0, 5, 10, 5, 0, false);
        other->SetName(QStringLiteral("wand2"));
        TFigure* door = AddLine(0, 20, 0, 30, 0, 0, true);
        door->SetName(QStringLiteral("Tür"));
        TFigure* frame =
            AddPolyline(0, {DoublePoint(20, 10), DoublePoint(30, 10), DoublePoint(30, 20)}, true);
        frame->SetName(QStringLiteral("Rahmen"));
        Doc.DeselectAll(0);
        Doc.SelectFigure(door);
        Doc.SelectFigure(frame);
        Doc.RefreshSelection();
        auto* group = reinterpret_cast<TFigure*>(Doc.GroupSelection());
        group->SetName(QStringLiteral("Öffnung"));
        Doc.SelectFigure(wall);
        Doc.RefreshSelection();
        Doc.ClearUndoList();
    }
};

TEST_P(NewFigureNames, EveryNameIsUniqueAndUndoRedoKeepsThem) {
    Build();
    const auto before = AllNames(Doc);
    ASSERT_TRUE(Repeated(Doc).isEmpty());
    const int count = Doc.FigureCount();

    GetParam().Operation(Doc);
    ASSERT_GT(Doc.FigureCount(), count);
    EXPECT_TRUE(Repeated(Doc).isEmpty()) << Repeated(Doc).join(QStringLiteral(", ")).toStdString();
    // The sources keep their names.
    for (const auto& [figure, name] : before)
        for (const auto& [now, nowName] : AllNames(Doc))
            if (now == figure) {
                EXPECT_EQ(nowName, name);
            }
    // A new figure finds its name as any other.
    for (const auto& [figure, name] : AllNames(Doc))
        if (Doc.IndexOfFigure(figure) >= 0) {
            EXPECT_EQ(Doc.FindFigureByName(name), figure) << name.toStdString();
        }

    const auto after = AllNames(Doc);
    const auto undoAll = [this] {
        while (Doc.CanUndo())
            Doc.UnDo();
    };
    const auto redoAll = [this] {
        while (Doc.CanRedo())
            Doc.ReDo();
    };
    undoAll();
    EXPECT_EQ(AllNames(Doc), before);
    redoAll();
    EXPECT_EQ(AllNames(Doc), after);
    undoAll();
    redoAll();
    EXPECT_EQ(AllNames(Doc), after);
}

const TNamingCase kNamingCases[] = {
    {"Duplicate", [](TVXDrawing& d) { d.DuplicateSelection(5, 5); }},
    {"DuplicateTwice",
     [](TVXDrawing& d) {
         d.DuplicateSelection(5, 5);
         d.SelectAll(0);
         d.DuplicateSelection(5, 5);
     }},
    {"ArrayRect", [](TVXDrawing& d) { d.ArrayRectSelection(3, 2, 40, 40); }},
    {"ArrayPolar", [](TVXDrawing& d) { d.ArrayPolarSelection(DoublePoint(0, 0), std::numbers::pi / 3); }},
    {"MirrorCopy", [](TVXDrawing& d) { d.MirrorSelection(DoublePoint(0, 0), DoublePoint(0, 1), true); }},
    {"Offset", [](TVXDrawing& d) { d.OffSetSelection(2); }},
    {"DuplicateAsBezier", [](TVXDrawing& d) { d.DuplicateSelectionAsBezier(5, 5); }},
};

INSTANTIATE_TEST_SUITE_P(Operations, NewFigureNames, ::testing::ValuesIn(kNamingCases),
                         [](const ::testing::TestParamInfo<TNamingCase>& param) {
                             return std::string(param.param.Name);
                         });

// With the group selected as well, its copies' members take names of their own.
TEST_F(NewFigureNames, MembersOfCopiedGroupsTakeNamesOfTheirOwn) {
    Build();
    Doc.SelectAll(0);
    Doc.RefreshSelection();
    Doc.ArrayRectSelection(3, 3, 50, 50);
    EXPECT_EQ(Doc.FigureCount(), 9 * 3);
    EXPECT_TRUE(Repeated(Doc).isEmpty()) << Repeated(Doc).join(QStringLiteral(", ")).toStdString();
    // Ungrouping every copy lifts the members into the figure list: still no name twice.
    Doc.SelectAll(0);
    Doc.UngroupSelection();
    EXPECT_EQ(Doc.FigureCount(), 9 * 4);
    EXPECT_TRUE(Repeated(Doc).isEmpty());
    std::map<QString, int> found;
    for (int i = 0; i < Doc.FigureCount(); ++i)
        ++found[Doc.GetFigure(i)->FName];
    EXPECT_EQ(found[QStringLiteral("Tür")], 1);
    EXPECT_EQ(found[QStringLiteral("Rahmen")], 1);
}

} // namespace
