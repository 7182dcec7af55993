/* Sample plug-in "Zahnrad": draws a spur gear as one closed polyline in the
   middle of the page. The verbs choose the number of teeth; the module (the
   tooth size in millimetres) is the drawing's text height divided by four, so
   the draftsman sets it in the text size box before running a verb.

   Build:  cc -std=c99 -shared -fPIC -I<sdk> zahnrad.c -o zahnrad.so -lm
   Install: copy zahnrad.so into the plug-ins folder and reload the plug-ins. */
#include "keldra_plugin.h"

#include <dlfcn.h>
#include <math.h>
#include <stdlib.h>

static VXFIGURE (*PolyLine)(int32_t, const double *, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int, int);
static double (*PageWidth)(void);
static double (*PageHeight)(void);
static double (*TextHeight)(void);
static int32_t (*ActiveLayer)(void);
static void (*PrintMessage)(const char *);

static char name[] = "Zahnrad";
static char description[] = "Zeichnet ein Stirnrad (Evolventen angenähert) in die Mitte der Seite";
static char company[] = "KELDRA-Beispiele";
static char version[] = "1.0";

#define FIND(variable, symbol) *(void **)(&variable) = dlsym(host, symbol)

void Init(void *host) {
    FIND(PolyLine, "vxPolyLine");
    FIND(PageWidth, "vxGetPropWorkWidth");
    FIND(PageHeight, "vxGetPropWorkHeight");
    FIND(TextHeight, "vxGetPropDefaultTextHeight");
    FIND(ActiveLayer, "vxGetPropActiveLayer");
    FIND(PrintMessage, "vxPrintMessage");
}

void GetName(char **text) { *text = name; }
void GetDesc(char **text) { *text = description; }
void GetCompany(char **text) { *text = company; }
void GetVersion(char **text) { *text = version; }
const char *GetVerbs(void) { return "Zahnrad mit 12 Zähnen\nZahnrad mit 24 Zähnen\nZahnrad mit 36 Zähnen\n"; }

/* The outline: per tooth the root circle, the flank up, the tip, the flank
   down; six points a tooth. */
void DoVerb(int index) {
    static const int teeth_of_verb[] = {12, 24, 36};
    if (index < 0 || index > 2 || !PolyLine || !PageWidth || !PageHeight) return;
    const int teeth = teeth_of_verb[index];
    double module = TextHeight ? TextHeight() / 4.0 : 2.0;
    if (!(module > 0.2) || module > 20) module = 2.0;
    const double pi = 3.14159265358979323846;
    const double pitch = module * teeth / 2.0;       /* pitch circle radius */
    const double tip = pitch + module;               /* addendum */
    const double root = pitch - 1.25 * module;       /* dedendum */
    const double cx = PageWidth() / 2.0, cy = PageHeight() / 2.0;
    const int count = teeth * 6;
    double *points = malloc(sizeof(double) * 2 * (size_t)count);
    if (!points) return;
    for (int t = 0; t < teeth; ++t) {
        const double step = 2.0 * pi / teeth;
        const double a = t * step;
        /* root, flank start, tip start, tip end, flank end, root */
        const double angles[6] = {a, a + 0.15 * step, a + 0.32 * step, a + 0.50 * step, a + 0.67 * step, a + 0.85 * step};
        const double radii[6] = {root, root, tip, tip, root, root};
        for (int k = 0; k < 6; ++k) {
            points[2 * (t * 6 + k)] = cx + radii[k] * cos(angles[k]);
            points[2 * (t * 6 + k) + 1] = cy + radii[k] * sin(angles[k]);
        }
    }
    const int32_t layer = ActiveLayer ? ActiveLayer() : 0;
    /* One figure, so that one undo takes the gear back. */
    PolyLine(layer, points, count, 1, 0, 0, 0, 1, 0, 1, 1);
    free(points);
    if (PrintMessage) PrintMessage("Zahnrad gezeichnet");
}
