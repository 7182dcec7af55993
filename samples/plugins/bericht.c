/* Sample plug-in "Bericht": walks the layers, the figures and the selection
   of the drawing and writes a report into the program's message area, one
   line at a time. A start for plug-ins that read a drawing.

   Build:  cc -std=c99 -shared -fPIC -I<sdk> bericht.c -o bericht.so
   Install: copy bericht.so into the plug-ins folder and reload the plug-ins. */
#include "keldra_plugin.h"

#include <dlfcn.h>
#include <stdio.h>

static int32_t (*LayerCount)(void);
static const char *(*LayerName)(int32_t);
static unsigned char (*LayerVisible)(int32_t);
static int32_t (*FigureCount)(void);
static VXFIGURE (*FigureHandle)(int32_t);
static const char *(*FigureClass)(VXFIGURE);
static VXLAYER (*FigureLayer)(VXFIGURE);
static VXLAYER (*LayerHandle)(int32_t);
static int32_t (*SelectedCount)(void);
static void (*PrintMessage)(const char *);

static char name[] = "Bericht";
static char description[] = "Schreibt Ebenen, Figuren und Auswahl der Zeichnung in den Meldungsbereich";

#define FIND(variable, symbol) *(void **)(&variable) = dlsym(host, symbol)

void Init(void *host) {
    FIND(LayerCount, "vxGetPropLayerCount");
    FIND(LayerName, "vxGetLayerName");
    FIND(LayerVisible, "vxGetLayerVisible");
    FIND(FigureCount, "vxGetPropFigureCount");
    FIND(FigureHandle, "vxFigureGetHandle");
    FIND(FigureClass, "vxFigureGetClass");
    FIND(FigureLayer, "vxFigureGetLayerHandle");
    FIND(LayerHandle, "vxGetLayerHandle");
    FIND(SelectedCount, "vxGetPropSelectedCount");
    FIND(PrintMessage, "vxPrintMessage");
}

void GetName(char **text) { *text = name; }
void GetDesc(char **text) { *text = description; }
const char *GetVerbs(void) { return "Bericht schreiben\n"; }

void DoVerb(int index) {
    char line[512];
    if (index != 0 || !PrintMessage || !LayerCount || !FigureCount) return;
    const int32_t layers = LayerCount();
    const int32_t figures = FigureCount();
    snprintf(line, sizeof line, "Bericht: %d Ebenen, %d Figuren, %d ausgewählt", (int)layers, (int)figures,
             SelectedCount ? (int)SelectedCount() : 0);
    PrintMessage(line);
    for (int32_t l = 0; l < layers; ++l) {
        /* Figures of this layer, counted by walking all figures once per layer. */
        int on_layer = 0;
        const VXLAYER handle = LayerHandle ? LayerHandle(l) : NULL;
        for (int32_t i = 0; i < figures && FigureHandle && FigureLayer; ++i)
            if (FigureLayer(FigureHandle(i)) == handle) ++on_layer;
        snprintf(line, sizeof line, "Ebene %d \"%s\"%s: %d Figuren", (int)l, LayerName ? LayerName(l) : "",
                 LayerVisible && LayerVisible(l) ? "" : " (ausgeblendet)", on_layer);
        PrintMessage(line);
    }
    for (int32_t i = 0; i < figures && i < 50 && FigureHandle && FigureClass; ++i) {
        snprintf(line, sizeof line, "Figur %d: %s", (int)i, FigureClass(FigureHandle(i)));
        PrintMessage(line);
    }
}
