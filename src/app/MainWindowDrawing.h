#pragma once
// The settings the main window gives its drawing control "Vexal1".

class TVexal;

void ApplyMainWindowDrawingSettings(TVexal& drawing);

// The custom entries of the drawing's pop-up menu, in their order.
inline constexpr const char* kMainWindowPopItems =
    "Kompass,gestrichelter Text,Hilfslienie löschen,Interbreak,Eigenschaften,Über uns";
