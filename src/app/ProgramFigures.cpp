#include "app/ProgramFigures.h"

#include "model/figures/FigureClass.h"
#include "model/figures/Text.h"

void RegisterProgramFigureClasses() {
    // The striped text: a text drawn with a stripe through it.
    RegisterFigureClass(TStripedText::StaticClass());
}
