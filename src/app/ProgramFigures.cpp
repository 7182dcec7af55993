#include "app/ProgramFigures.h"

#include "model/FigureClass.h"
#include "model/Text.h"

void RegisterProgramFigureClasses() {
    // The striped text: a text drawn with a stripe through it.
    RegisterFigureClass(TStripedText::StaticClass());
}
