#include "platform/InputCodes.h"

namespace InputCodes {

int VirtualKeyOf(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Minus: return 0x6D;
    // The keys of a German keyboard that type letters and signs.
    case Qt::Key_Udiaeresis: return 0xBA;  // VK_OEM_1
    case Qt::Key_Comma: return 0xBC;       // VK_OEM_COMMA
    case Qt::Key_Period: return 0xBE;      // VK_OEM_PERIOD
    case Qt::Key_NumberSign: return 0xBF;  // VK_OEM_2
    case Qt::Key_Odiaeresis: return 0xC0;  // VK_OEM_3
    case Qt::Key_ssharp: return 0xDB;      // VK_OEM_4
    case Qt::Key_AsciiCircum: return 0xDC; // VK_OEM_5
    case Qt::Key_Adiaeresis: return 0xDE;  // VK_OEM_7
    case Qt::Key_Less: return 0xE2;        // VK_OEM_102
    default: return 0;
    }
}

unsigned ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    unsigned shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

} // namespace InputCodes
