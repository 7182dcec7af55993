#pragma once
// Key and mouse input as Windows-style programs (the drawing surface, macros,
// plug-ins) see it: virtual-key codes and the shift state bit set.

#include <Qt>

namespace InputCodes {

// Bits of a shift state: the modifier keys and the mouse buttons held, and
// ssDouble for a double click.
constexpr unsigned ssShift = 1;
constexpr unsigned ssAlt = 2;
constexpr unsigned ssCtrl = 4;
constexpr unsigned ssLeft = 8;
constexpr unsigned ssRight = 16;
constexpr unsigned ssMiddle = 32;
constexpr unsigned ssDouble = 64;

// Windows virtual-key code of a Qt key; 0 when there is none.
int VirtualKeyOf(int qtKey);

// The shift state of modifiers and buttons.
unsigned ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

} // namespace InputCodes
