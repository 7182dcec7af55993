#pragma once
// The figure classes of the program itself (beside the drawing component's
// own): registered once for the window and for batch mode alike, so that a
// drawing reads, lists and draws the same in both.

void RegisterProgramFigureClasses();
