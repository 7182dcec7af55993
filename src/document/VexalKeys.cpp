// The control's keys: Esc, arrows, Del and the Ctrl shortcuts.
#include "document/Vexal.h"

namespace {

constexpr int kEscape = 0x1B;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kDelete = 0x2E;
constexpr double kArrowStep = 1.0;
constexpr double kArrowCtrlStep = 20.0;

// The upper-case letter a key code stands for (the letter's own code or the
// code 32 higher); 0 for other keys.
char LetterOf(int key) {
    if (key >= 'A' && key <= 'Z') return static_cast<char>(key);
    if (key >= 'a' && key <= 'z') return static_cast<char>(key - 32);
    return 0;
}

} // namespace

bool TVexal::HandleKeyStroke(int key, TShiftState shift) {
    if (!KeyCommands()) return false;
    if (OnKeyStroke) {
        bool canHandle = true;
        OnKeyStroke(this, key, shift, canHandle);
        if (!canHandle) return false;
    }
    const bool ctrl = (shift & Shift::ssCtrl) != 0;
    switch (key) {
    case kEscape:
        CancelActions();
        return true;
    case kDelete:
        RemoveSelection();
        return true;
    case kLeft:
    case kUp:
    case kRight:
    case kDown: {
        const double step = ctrl ? kArrowCtrlStep : kArrowStep;
        // Screen directions: y grows downwards with the zero at the top, x
        // grows leftwards with the zero at the right.
        const double down = VerticalZero() == TVertZero::vzTop ? step : -step;
        const double right = HorizontalZero() == THorzZero::vzLeft ? step : -step;
        double dx = 0;
        double dy = 0;
        if (key == kLeft) dx = -right;
        if (key == kRight) dx = right;
        if (key == kUp) dy = -down;
        if (key == kDown) dy = down;
        bool canMove = true;
        if (OnMoveByArrows) OnMoveByArrows(this, dx, dy, canMove);
        if (canMove) MoveSelection(dx, dy);
        return true;
    }
    default:
        break;
    }
    if (!ctrl) return false;
    switch (key) {
    case '0': SetGuideTrace(TGuideTraces::gtNone); return true;
    case '3': SetGuideTrace(TGuideTraces::gtThirty); return true;
    case '4': SetGuideTrace(TGuideTraces::gtFortyFive); return true;
    case '6': SetGuideTrace(TGuideTraces::gtSixty); return true;
    case '9': SetGuideTrace(TGuideTraces::gtNinty); return true;
    default: break;
    }
    switch (LetterOf(key)) {
    case 'A': SelectAll(ActiveLayer()); return true;
    case 'B': lower(); return true;
    case 'F': raise(); return true;
    case 'C': CopyToClipBoard(); return true;
    case 'X': CutToClipBoard(); return true;
    case 'V': PasteFromClipBoard(ActiveLayer()); return true;
    case 'D': ExecuteTBCommand(189); return true;
    case 'G':
        if ((shift & Shift::ssShift) != 0)
            UngroupSelection();
        else
            GroupSelection();
        return true;
    case 'I': InterBreakSelection(); return true;
    case 'M': ExecuteTBCommand(59); return true;
    case 'N': NewDrawing(); return true;
    case 'O': OpenDrawing(); return true;
    case 'S': SaveDrawing(); return true;
    case 'P': ExecuteTBCommand(6); return true;
    case 'Q': SetDetailWindow(!DetailWindow()); return true;
    case 'R': ExecuteTBCommand(190); return true;
    case 'W': WeldIntoPolyline(); return true;
    case 'Y': ReDo(); return true;
    case 'Z': UnDo(); return true;
    default: return false;
    }
}
