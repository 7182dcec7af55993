#pragma once
// Aligned controls (alTop … alClient): the client area of a parent is handed
// out to its aligned children, first to the ones at the top, then bottom,
// left, right, and what is left to the client-aligned ones; children of one
// alignment in the order their alignments were set. The layout is done
// again when the parent is resized and when an aligned child changes its
// size, visibility, parent or alignment.

class QWidget;
class TScriptControl;

namespace ControlAlign {

// Lays out the aligned controls on `client` (a control's ClientWidget()).
void Realign(QWidget* client);

// The control's alignment, visibility or size changed: its parent is laid
// out again, and both are watched for later changes.
void ControlChanged(TScriptControl& control);

} // namespace ControlAlign
