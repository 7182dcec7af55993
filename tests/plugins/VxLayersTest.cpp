// Layers as plug-ins handle them by number and name (vxNewLayer …
// vxGetLayerNbr) and the undo history (vxUnDo, vxReDo, vxClearUndoList).
#include "plugins/VxSupport.h"

#include <QString>
#include <string>

namespace {

// The states of all layers, one letter each: V visible, H hidden, G grayed.
std::string VxLayersStates() {
    // The letters come from the plug-in getters, not from TLayer::State, so they show the layers
    // as a plug-in reads them. The visible flag is tested first, so a layer that reports visible 0
    // reads H whatever its grayed flag says. Only a visible layer that also reports grayed reads
    // G.
    std::string states;
    for (int i = 0; i < vxGetPropLayerCount(); ++i) {
        const bool visible = vxGetLayerVisible(i) != 0;
        const bool grayed = vxGetLayerGrayed(i) != 0;
        states += !visible ? 'H' : grayed ? 'G' : 'V';
    }
    return states;
}

// A visibility operation, the layer states it starts from and those it leaves.
struct VxLayersStateCase {
    // Labels the case in SCOPED_TRACE, so a failure names the operation that failed.
    const char* Name;
    // A captureless lambda converts to this plain function pointer, which is why each case's
    // operation has no captures.
    void (*Operation)();
    // One letter per layer index, in VxLayersStates' alphabet; VxLayersSetStates writes these
    // letters before the operation runs.
    const char* Start;
    const char* Expected;
};

// Writes the states straight onto the document's layers, bypassing plug-in calls, so each case
// starts from a known state. The string must not be longer than the layer count, because
// LayerAt(i) is dereferenced for every letter. Any letter other than H or G sets Visible.
void VxLayersSetStates(TVexal& doc, const char* states) {
    for (int i = 0; states[i] != '\0'; ++i) {
        TLayer* layer = doc.LayerAt(i);
        layer->State = states[i] == 'H'   ? TLayerState::Hidden
                       : states[i] == 'G' ? TLayerState::Grayed
                                          : TLayerState::Visible;
    }
}

// Every case runs on the three layers made by AddTwoLayers. In the ExGrayLayer case,
// vxExGrayLayer(1) turns VVH into GVH: layer 0 goes from V to G, layer 1 stays V and the hidden
// layer 2 stays H. In the ExHideLayer case, a grayed layer is hidden too, so VGV becomes HHV.
const VxLayersStateCase kVxLayersStateCases[] = {
    {"ShowLayer", [] { vxShowLayer(1); }, "HHG", "HVG"},
    {"ShowLayer grayed", [] { vxShowLayer(2); }, "HHG", "HHV"},
    {"HideLayer", [] { vxHideLayer(1); }, "VVG", "VHG"},
    {"HideLayer base", [] { vxHideLayer(0); }, "VVV", "HVV"},
    {"GrayLayer", [] { vxGrayLayer(2); }, "VVV", "VVG"},
    {"GrayLayer leaves a hidden layer hidden", [] { vxGrayLayer(1); }, "VHV", "VHV"},
    {"ExGrayLayer", [] { vxExGrayLayer(1); }, "VVH", "GVH"},
    {"ExHideLayer", [] { vxExHideLayer(2); }, "VGV", "HHV"},
    {"HideAllLayers", [] { vxHideAllLayers(); }, "VGV", "HHH"},
    {"ShowAllLayers", [] { vxShowAllLayers(); }, "HGH", "VVV"},
    // Numbers outside the layers change nothing.
    {"ShowLayer 3", [] { vxShowLayer(3); }, "HHH", "HHH"},
    {"ShowLayer -1", [] { vxShowLayer(-1); }, "HHH", "HHH"},
    {"HideLayer 3", [] { vxHideLayer(3); }, "VVV", "VVV"},
    {"HideLayer -1", [] { vxHideLayer(-1); }, "VVV", "VVV"},
    {"GrayLayer 7", [] { vxGrayLayer(7); }, "VVV", "VVV"},
    {"ExGrayLayer -2", [] { vxExGrayLayer(-2); }, "VVV", "VVV"},
    {"ExHideLayer 3", [] { vxExHideLayer(3); }, "VGV", "VGV"},
};

} // namespace

// Doc starts out bound for plug-in calls; only the unbound test detaches it, through
// vxSetControlForPlugins(nullptr).
class VxLayersTest : public VxTest {
protected:
    // Base Layer plus "Möbel" (1) and "Wände" (2).
    void AddTwoLayers() {
        // vxNewLayer returns the new layer's number, one past the last. Later tests use the
        // numbers 1 and 2, so these are asserted rather than just expected.
        ASSERT_EQ(vxNewLayer("Möbel"), 1);
        ASSERT_EQ(vxNewLayer("Wände"), 2);
    }
    // Adds a 10 by 10 diagonal line starting at (x, 0) on the given layer, with x keeping figures
    // apart. The handle is reinterpreted as TFigure* so tests can read FSelected and FLayer.
    TFigure* AddLine(int layer, double x = 0) {
        return reinterpret_cast<TFigure*>(Doc.Line(layer, x, 0, x + 10, 10, 1, 0, 0, 0, false));
    }
};

TEST_F(VxLayersTest, NewLayersAreNumberedAndFoundByName) {
    ASSERT_EQ(vxGetPropLayerCount(), 1);
    // The flag is cleared first, so the check that follows proves that adding layers through
    // plug-in calls marks the drawing as changed.
    Doc.SetUpdated(false);
    AddTwoLayers();
    EXPECT_TRUE(Doc.Updated());
    EXPECT_EQ(vxGetPropLayerCount(), 3);
    EXPECT_EQ(Doc.GetLayerName(1), QStringLiteral("Möbel"));

    EXPECT_STREQ(vxGetLayerName(0), "Base Layer");
    EXPECT_STREQ(vxGetLayerName(2), "Wände");
    EXPECT_EQ(vxGetLayerNbr("Wände"), 2);
    EXPECT_EQ(vxGetLayerNbr("Base Layer"), 0);
    // While every layer has a name, both an unknown name and a null name give -1.
    EXPECT_EQ(vxGetLayerNbr("Keller"), -1);
    EXPECT_EQ(vxGetLayerNbr(nullptr), -1);

    // A layer without a name: a null text reads as empty.
    EXPECT_EQ(vxNewLayer(nullptr), 3);
    EXPECT_STREQ(vxGetLayerName(3), "");
    EXPECT_EQ(vxGetLayerNbr(""), 3);
    // Earlier, a null name found no layer. Now it finds layer 3, because null is read as the empty
    // name that layer carries.
    EXPECT_EQ(vxGetLayerNbr(nullptr), 3);
}

TEST_F(VxLayersTest, LayerHandlesAreTheDrawingsLayers) {
    AddTwoLayers();
    for (int i = 0; i < 3; ++i) {
        // A VXLAYER handle is the drawing's own TLayer pointer, so plug-ins can compare handles
        // with the document's layers.
        EXPECT_EQ(vxGetLayerHandle(i), static_cast<VXLAYER>(Doc.LayerAt(i))) << i;
        EXPECT_NE(vxGetLayerHandle(i), nullptr) << i;
    }
    EXPECT_EQ(vxGetLayerHandle(3), nullptr);
    EXPECT_EQ(vxGetLayerHandle(-1), nullptr);
    // With three layers the count is 3, which is one past the last valid number.
    EXPECT_EQ(vxGetLayerHandle(vxGetPropLayerCount()), nullptr);
}

// Queries of a layer that does not exist: empty, not null, while bound.
TEST_F(VxLayersTest, QueriesOutOfRangeGiveTheEmptyValue) {
    // A fresh drawing has only layer 0, so 1 is already out of range.
    for (int32_t layer : {1, -1, 100}) {
        EXPECT_STREQ(vxGetLayerName(layer), "") << layer;
        EXPECT_EQ(vxGetLayerVisible(layer), 0) << layer;
        EXPECT_EQ(vxGetLayerGrayed(layer), 0) << layer;
    }
    // In contrast, the base layer that does exist reports visible as 1.
    EXPECT_EQ(vxGetLayerVisible(0), 1);
}

TEST_F(VxLayersTest, VisibilityOperations) {
    AddTwoLayers();
    // The cases share one drawing. Each one forces its Start states first, so the result of one
    // case cannot leak into the next.
    for (const VxLayersStateCase& c : kVxLayersStateCases) {
        SCOPED_TRACE(c.Name);
        VxLayersSetStates(Doc, c.Start);
        // Confirms that the reader agrees with the writer before the operation runs, so a later
        // mismatch comes from the operation itself.
        ASSERT_EQ(VxLayersStates(), c.Start);
        c.Operation();
        EXPECT_EQ(VxLayersStates(), c.Expected);
    }
}

// Hiding a layer deselects its figures, and only those.
TEST_F(VxLayersTest, HidingDeselectsTheLayersFigures) {
    AddTwoLayers();
    TFigure* onBase = AddLine(0);
    TFigure* onFurniture = AddLine(1, 20);
    TFigure* onWalls = AddLine(2, 40);
    Doc.SelectAll(0); // every layer
    ASSERT_TRUE(onBase->FSelected && onFurniture->FSelected && onWalls->FSelected);

    // Only the figure on layer 1 loses its selection.
    vxHideLayer(1);
    EXPECT_FALSE(onFurniture->FSelected);
    EXPECT_TRUE(onBase->FSelected);
    EXPECT_TRUE(onWalls->FSelected);

    // Hiding every layer except 2 hides the base layer, so its figure is deselected too, while the
    // figure on layer 2 stays selected.
    vxExHideLayer(2);
    EXPECT_FALSE(onBase->FSelected);
    EXPECT_TRUE(onWalls->FSelected);
}

TEST_F(VxLayersTest, DeletingALayerDeletesItsFigures) {
    AddTwoLayers();
    AddLine(0);
    AddLine(2, 20);
    AddLine(2, 40);
    // Each added line records an undo step. This makes sure there is history for the deletion to
    // empty.
    ASSERT_GT(Doc.UndoStepCount(), 0);

    // Returns 1 on success. Both lines on layer 2 go with it, leaving only the base line, so the
    // figure count is 1.
    EXPECT_EQ(vxDeleteLayerWithNbr(2), 1);
    EXPECT_EQ(vxGetPropLayerCount(), 2);
    EXPECT_EQ(vxGetPropFigureCount(), 1);
    EXPECT_EQ(vxGetLayerNbr("Wände"), -1);
    // The history may hold figures of the layer: it is emptied.
    EXPECT_EQ(Doc.UndoStepCount(), 0);

    // The layer named here holds no figures, so the figure count stays at 1.
    EXPECT_EQ(vxDeleteLayer("Möbel"), 1);
    EXPECT_EQ(vxGetPropLayerCount(), 1);
    EXPECT_EQ(vxGetPropFigureCount(), 1);
}

// The base layer stays, and names and numbers that name no layer delete nothing.
TEST_F(VxLayersTest, DeletingRefusesTheBaseLayerAndUnknownLayers) {
    AddTwoLayers();
    AddLine(0);
    // The base layer 0, a negative number, 3 (one past the last) and a far number each return 0.
    for (int32_t layer : {0, -1, 3, 1000}) {
        EXPECT_EQ(vxDeleteLayerWithNbr(layer), 0) << layer;
    }
    EXPECT_EQ(vxDeleteLayer("Base Layer"), 0);
    EXPECT_EQ(vxDeleteLayer("Keller"), 0);
    EXPECT_EQ(vxDeleteLayer(nullptr), 0);
    EXPECT_EQ(vxGetPropLayerCount(), 3);
    EXPECT_EQ(vxGetPropFigureCount(), 1);
}

TEST_F(VxLayersTest, DeleteAllUserLayersKeepsTheBaseLayerAndItsFigures) {
    AddTwoLayers();
    TFigure* onBase = AddLine(0);
    AddLine(1, 20);
    AddLine(2, 40);
    // The active layer is one that is about to be deleted; afterwards it falls back to 0.
    vxSetPropActiveLayer(2);

    vxDeleteAllUserLayers();
    EXPECT_EQ(vxGetPropLayerCount(), 1);
    ASSERT_EQ(vxGetPropFigureCount(), 1);
    // The remaining figure is the very same object as before, not a new one.
    EXPECT_EQ(Doc.GetFigure(0), onBase);
    EXPECT_EQ(vxGetPropActiveLayer(), 0);
}

TEST_F(VxLayersTest, MergeAllLayersMovesEveryFigureToTheBaseLayer) {
    AddTwoLayers();
    AddLine(0);
    AddLine(1, 20);
    AddLine(2, 40);
    // Layer 2 is hidden to show that merging all layers also takes in hidden layers.
    vxHideLayer(2);

    vxMergeAllLayers();
    EXPECT_EQ(vxGetPropLayerCount(), 1);
    ASSERT_EQ(vxGetPropFigureCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Doc.GetFigure(i)->FLayer, Doc.LayerAt(0)) << i;
}

// The visible layers join the first visible one; hidden layers keep their figures.
TEST_F(VxLayersTest, MergeVisibleLayersJoinsOnlyVisibleLayers) {
    AddTwoLayers();
    TFigure* onBase = AddLine(0);
    TFigure* onFurniture = AddLine(1, 20);
    TFigure* onWalls = AddLine(2, 40);
    // The pointer is kept because layer numbers shift once the merge removes a layer.
    TLayer* furniture = Doc.LayerAt(1);
    vxHideLayer(1);

    // Layers 0 and 2 are visible and layer 1 is hidden. Layer 2 joins layer 0 and is removed, so
    // the count drops from 3 to 2 and the hidden layer keeps the number 1.
    vxMergeVisibleLayers();
    EXPECT_EQ(vxGetPropLayerCount(), 2);
    EXPECT_EQ(vxGetPropFigureCount(), 3);
    EXPECT_EQ(onBase->FLayer, Doc.LayerAt(0));
    EXPECT_EQ(onWalls->FLayer, Doc.LayerAt(0));
    EXPECT_EQ(onFurniture->FLayer, furniture);
    EXPECT_EQ(vxGetLayerNbr("Möbel"), 1);
    EXPECT_EQ(vxGetLayerNbr("Wände"), -1);
}

TEST_F(VxLayersTest, UndoAndRedoWalkTheHistory) {
    int beforeUndo = 0;
    // Counts the callbacks that fire before an undo takes effect.
    Doc.OnBeforeUndo = [&](TDrawingDocument*) { ++beforeUndo; };
    AddLine(0);
    AddLine(0, 20);
    ASSERT_EQ(vxGetPropFigureCount(), 2);

    vxUnDo();
    EXPECT_EQ(vxGetPropFigureCount(), 1);
    EXPECT_EQ(beforeUndo, 1);
    vxUnDo();
    EXPECT_EQ(vxGetPropFigureCount(), 0);
    vxUnDo(); // nothing left to undo
    EXPECT_EQ(vxGetPropFigureCount(), 0);
    // Three undo calls but only two callbacks: an undo with an empty history does not fire the
    // callback.
    EXPECT_EQ(beforeUndo, 2);

    vxReDo();
    EXPECT_EQ(vxGetPropFigureCount(), 1);
    vxReDo();
    EXPECT_EQ(vxGetPropFigureCount(), 2);
    vxReDo(); // nothing left to redo
    EXPECT_EQ(vxGetPropFigureCount(), 2);
    EXPECT_FALSE(Doc.CanRedo());
}

TEST_F(VxLayersTest, ClearUndoListForgetsTheHistory) {
    AddLine(0);
    AddLine(0, 20);
    // After one undo there is a step to undo and a step to redo.
    vxUnDo();
    ASSERT_TRUE(Doc.CanUndo());
    ASSERT_TRUE(Doc.CanRedo());

    vxClearUndoList();
    EXPECT_EQ(Doc.UndoStepCount(), 0);
    vxUnDo();
    // Neither direction acts after clearing: the undone line is not restored, and the remaining
    // line is not removed.
    EXPECT_EQ(vxGetPropFigureCount(), 1);
    vxReDo();
    EXPECT_EQ(vxGetPropFigureCount(), 1);
}

// Unbound, nothing is read and no layer or step changes.
TEST_F(VxLayersTest, UnboundReadsNothingAndChangesNothing) {
    AddTwoLayers();
    AddLine(0);
    AddLine(1, 20);
    AddLine(2, 40);
    // Leaves two figures and one undone step, so both undo and redo would have something to do if
    // they ran.
    vxUnDo();
    VxLayersSetStates(Doc, "VHG");
    const int steps = Doc.UndoStepCount();
    const int undone = Doc.UndoPosition();
    // vxSetControlForPlugins returns the control now bound, which is null here.
    ASSERT_EQ(vxSetControlForPlugins(nullptr), nullptr);

    EXPECT_EQ(vxNewLayer("Neu"), 0);
    EXPECT_EQ(vxDeleteLayer("Möbel"), 0);
    EXPECT_EQ(vxDeleteLayerWithNbr(1), 0);
    vxDeleteAllUserLayers();
    vxMergeAllLayers();
    vxMergeVisibleLayers();
    // These checks use Doc's own accessors, because the plug-in getters read nothing while
    // unbound.
    EXPECT_EQ(Doc.LayerCount(), 3);
    EXPECT_EQ(Doc.FigureCount(), 2);

    vxShowLayer(1);
    vxHideLayer(0);
    vxGrayLayer(0);
    vxExGrayLayer(0);
    vxExHideLayer(0);
    vxShowAllLayers();
    vxHideAllLayers();
    EXPECT_EQ(Doc.LayerAt(0)->State, TLayerState::Visible);
    EXPECT_EQ(Doc.LayerAt(1)->State, TLayerState::Hidden);
    EXPECT_EQ(Doc.LayerAt(2)->State, TLayerState::Grayed);

    // Unbound, the name getter gives null. A bound control gives an empty string for a layer that
    // does not exist.
    EXPECT_EQ(vxGetLayerName(0), nullptr);
    EXPECT_EQ(vxGetLayerHandle(0), nullptr);
    EXPECT_EQ(vxGetLayerVisible(0), 0);
    EXPECT_EQ(vxGetLayerGrayed(2), 0);
    // Unbound, the lookup gives 0, not the -1 that a bound control gives for an unknown name.
    EXPECT_EQ(vxGetLayerNbr("Wände"), 0);

    vxUnDo();
    EXPECT_EQ(Doc.UndoPosition(), undone);
    vxReDo();
    EXPECT_EQ(Doc.UndoPosition(), undone);
    vxClearUndoList();
    EXPECT_EQ(Doc.UndoStepCount(), steps);
    EXPECT_EQ(Doc.FigureCount(), 2);
}
