// Layers by number and name (vxNewLayer … vxGetLayerNbr) and the undo
// history (vxUnDo, vxReDo, vxClearUndoList). The document's layer operations
// ignore numbers out of range themselves and never delete the base layer.
#include "document/Vexal.h"
#include "plugins/PluginHost.h"

using namespace PluginHost;

extern "C" {

// The number NewLayer returns reaches the plug-in unchanged. Both int32_t functions in this file
// hand 0 to Guard as their fallback.
int32_t vxNewLayer(const char *name) {
    return Guard<int32_t>(0, [&](TVexal& c) { return c.NewLayer(FromUtf8(name)); });
}

// AsBool turns the document's answer into the unsigned char that the C interface returns. Every
// flag function in this file does the same.
unsigned char vxDeleteLayer(const char *name) {
    return Guard<unsigned char>(0, [&](TVexal& c) { return AsBool(c.DeleteLayer(FromUtf8(name))); });
}

unsigned char vxDeleteLayerWithNbr(int32_t layer) {
    return Guard<unsigned char>(0, [&](TVexal& c) { return AsBool(c.DeleteLayerWithNbr(layer)); });
}

void vxDeleteAllUserLayers(void) {
    Run([](TVexal& c) { c.DeleteAllUserLayers(); });
}

void vxShowLayer(int32_t layer) {
    Run([&](TVexal& c) { c.ShowLayer(layer); });
}

void vxHideLayer(int32_t layer) {
    Run([&](TVexal& c) { c.HideLayer(layer); });
}

void vxHideAllLayers(void) {
    Run([](TVexal& c) { c.HideAllLayers(); });
}

void vxShowAllLayers(void) {
    Run([](TVexal& c) { c.ShowAllLayers(); });
}

void vxGrayLayer(int32_t layer) {
    Run([&](TVexal& c) { c.GrayLayer(layer); });
}

void vxExGrayLayer(int32_t layer) {
    Run([&](TVexal& c) { c.ExGrayLayer(layer); });
}

void vxExHideLayer(int32_t layer) {
    Run([&](TVexal& c) { c.ExHideLayer(layer); });
}

void vxMergeAllLayers(void) {
    Run([](TVexal& c) { c.MergeAllLayers(); });
}

void vxMergeVisibleLayers(void) {
    Run([](TVexal& c) { c.MergeVisibleLayers(); });
}

// The name goes into this function's own static slot, and the pointer returned refers to that
// slot. The next call of vxGetLayerName, for any layer number, reuses the slot, so a caller that
// needs the text longer must copy it first.
const char *vxGetLayerName(int32_t layer) {
    static std::string slot;
    return Guard<const char*>(nullptr, [&](TVexal& c) { return Keep(slot, c.GetLayerName(layer)); });
}

// The explicit -> VXLAYER fixes the lambda's return type, so Guard is instantiated with the same
// type as its nullptr fallback.
VXLAYER vxGetLayerHandle(int32_t layer) {
    return Guard<VXLAYER>(nullptr, [&](TVexal& c) -> VXLAYER { return c.GetLayerHandle(layer); });
}

unsigned char vxGetLayerVisible(int32_t layer) {
    return Guard<unsigned char>(0, [&](TVexal& c) { return AsBool(c.GetLayerVisible(layer)); });
}

unsigned char vxGetLayerGrayed(int32_t layer) {
    return Guard<unsigned char>(0, [&](TVexal& c) { return AsBool(c.GetLayerGrayed(layer)); });
}

int32_t vxGetLayerNbr(const char *name) {
    return Guard<int32_t>(0, [&](TVexal& c) { return c.GetLayerNbr(FromUtf8(name)); });
}

// Undo and redo go straight to the document with no check in this file. What happens on an empty
// history is left to UnDo and ReDo.
void vxUnDo(void) {
    Run([](TVexal& c) { c.UnDo(); });
}

void vxReDo(void) {
    Run([](TVexal& c) { c.ReDo(); });
}

void vxClearUndoList(void) {
    Run([](TVexal& c) { c.ClearUndoList(); });
}

} // extern "C"
