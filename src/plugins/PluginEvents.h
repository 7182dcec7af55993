#pragma once
// The event callbacks plug-ins set with vxSetEvent…: one slot per event. A
// set callback is called where the bound control fires the event of the
// same name, after the handler the program installed there, and only while
// that control is bound and alive.

class TVexal;

namespace PluginEvents {

// Forgets every callback (the loader calls it before unloading the
// libraries): none of them is called afterwards.
void ClearAll();

// Chains the relays of the set callbacks onto the control's events and takes
// those of cleared ones off again. Setting a callback does this for the
// control bound at that moment; binding another control should do it for
// that one. Null or a control that no longer lives: nothing.
void Attach(TVexal* control);

} // namespace PluginEvents
