// OnGUIEvent relays every state channel; OnRefresh follows every Refresh.
#include "VexalSupport.h"

#include <memory>
#include <tuple>
#include <vector>

namespace {

using TSeen = std::tuple<int, int, QString, double, bool>;

TEST_F(VexalTest, GuiEventRelaysEveryChannel) {
    std::vector<TSeen> seen;
    Doc.SetOnGUIEvent([&](TVexal* sender, int id, int num, const QString& text, double dbl, bool enabled) {
        EXPECT_EQ(sender, &Doc);
        seen.emplace_back(id, num, text, dbl, enabled);
    });
    // Assigning reports each channel once, in channel order, with its state.
    const TEventEngineList& channels = Doc.EventEngines();
    ASSERT_EQ(static_cast<int>(seen.size()), channels.Count());
    for (int i = 0; i < channels.Count(); ++i) {
        const TEventEngine* c = channels.At(i);
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], TSeen(c->EventId, c->Numval, c->StrVal, c->DblVal, c->CEnable));
    }
    // The channels of the surface, the document and the control all come through.
    for (int id : {134, 143, 92, 126, 128, 166, 167, 168}) EXPECT_NE(Doc.FindEventEngine(id), nullptr) << id;

    seen.clear();
    Doc.SetGrids(!Doc.Grids());
    Doc.SetDefaultPenColor(0x0000FF);
    Doc.PrintMessage(QStringLiteral("Hallo"));
    const auto has = [&](int id, int num) {
        for (const TSeen& s : seen)
            if (std::get<0>(s) == id && std::get<1>(s) == num) return true;
        return false;
    };
    EXPECT_TRUE(has(134, Doc.Grids() ? 1 : 0));
    EXPECT_TRUE(has(92, 0x0000FF));
    bool message = false;
    for (const TSeen& s : seen) message |= std::get<0>(s) == 168 && std::get<2>(s) == QStringLiteral("Hallo");
    EXPECT_TRUE(message);

    // Unassigned, nothing is called.
    Doc.SetOnGUIEvent(nullptr);
    seen.clear();
    Doc.SetGrids(!Doc.Grids());
    EXPECT_TRUE(seen.empty());
}

TEST_F(VexalTest, RefreshFiresOnRefresh) {
    int refreshes = 0;
    Doc.OnRefresh = [&](TVexal* sender) {
        EXPECT_EQ(sender, &Doc);
        ++refreshes;
    };
    Doc.Refresh();
    EXPECT_EQ(refreshes, 1);
}

// While a control is destroyed its document still publishes (the selection
// goes away); the relay of the half-destroyed control must not be called.
TEST(VexalLifetime, DestroyedControlsCallNoRelay) {
    int calls = 0;
    auto control = std::make_unique<TVexal>();
    control->SetOnGUIEvent([&](TVexal*, int, int, const QString&, double, bool) { ++calls; });
    control->Line(0, 0, 0, 10, 10, 1, 0, 0, 0, true);
    EXPECT_GT(calls, 0);
    const int before = calls;
    control.reset();
    EXPECT_EQ(calls, before);
}

} // namespace
