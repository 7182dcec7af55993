// The information box of a source (from "Quelle wählen": Info or F1) and the
// credits box reached from it.
#pragma once

#include "twaindsm/Dsm.h"

class QWidget;

namespace acq {

// Shows the box for entry modally; without an entry the box "Keine Quellen.".
void ShowSourceInfo(QWidget* parent, const TSourceEntry* entry);

} // namespace acq
