// The control's keys: Esc, arrows, Del and the Ctrl shortcuts.
#include "document/Vexal.h"

namespace {

// Key codes compared with the key KeyStepOf receives; the four arrow codes are consecutive: Left,
// Up, Right, Down.
constexpr int kEscape = 0x1B;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kDelete = 0x2E;
// Distance of one arrow press, passed as dx or dy to MoveSelection; Ctrl+arrow takes the larger
// step, so Ctrl+Right moves 20 instead of 1.
constexpr double kArrowStep = 1.0;
constexpr double kArrowCtrlStep = 20.0;

// The upper-case letter a key code stands for (the letter's own code or the
// code 32 higher); 0 for other keys.
char LetterOf(int key) {
    // Both cases map to the upper-case letter: 'g' is 32 above 'G', so both give 'G'. Digits and
    // all other keys give 0, which matches no letter case below.
    if (key >= 'A' && key <= 'Z') return static_cast<char>(key);
    if (key >= 'a' && key <= 'z') return static_cast<char>(key - 32);
    return 0;
}


// What a key of the table does. A Ctrl command answers to the plain Ctrl key
// only: with Shift or Alt held as well it is another key (Ctrl+Shift+S is not
// Ctrl+S), apart from the three Shift variants the table names.
enum class TKeyStep {
    None, Cancel, Delete, Arrow, GuideTrace, SelectLayer, Lower, Raise, Copy, Cut, Paste, Offset, Group,
    Ungroup, InterBreak, MakeBlock, New, Open, Save, SaveAs, Print, Detail, ToBezier, Weld, Redo, Undo
};

// Esc, Del and the arrows are matched before any modifier test, so Shift+Left or Alt+Del still
// count; only the letter and digit commands need Ctrl alone.
TKeyStep KeyStepOf(int key, TShiftState shift) {
    switch (key) {
    case kEscape: return TKeyStep::Cancel;
    case kDelete: return TKeyStep::Delete;
    case kLeft:
    case kUp:
    case kRight:
    case kDown: return TKeyStep::Arrow;
    default: break;
    }
    // Example: Ctrl+Alt+S and a plain S both end here as None.
    if ((shift & Shift::ssCtrl) == 0 || (shift & Shift::ssAlt) != 0) return TKeyStep::None;
    // With Shift held the digits are never reached, so Ctrl+Shift+3 is None rather than a guide
    // trace.
    if ((shift & Shift::ssShift) != 0) {
        switch (LetterOf(key)) {
        case 'G': return TKeyStep::Ungroup;
        case 'S': return TKeyStep::SaveAs;
        case 'Z': return TKeyStep::Redo;
        default: return TKeyStep::None;
        }
    }
    switch (key) {
    // Digit keys are compared by code, because LetterOf gives 0 for them; Ctrl+0 sets the trace to
    // gtNone through GuideTraceOf.
    case '0':
    case '3':
    case '4':
    case '6':
    case '9': return TKeyStep::GuideTrace;
    default: break;
    }
    switch (LetterOf(key)) {
    case 'A': return TKeyStep::SelectLayer;
    case 'B': return TKeyStep::Lower;
    case 'F': return TKeyStep::Raise;
    case 'C': return TKeyStep::Copy;
    case 'X': return TKeyStep::Cut;
    case 'V': return TKeyStep::Paste;
    case 'D': return TKeyStep::Offset;
    case 'G': return TKeyStep::Group;
    case 'I': return TKeyStep::InterBreak;
    case 'M': return TKeyStep::MakeBlock;
    case 'N': return TKeyStep::New;
    case 'O': return TKeyStep::Open;
    case 'S': return TKeyStep::Save;
    case 'P': return TKeyStep::Print;
    case 'Q': return TKeyStep::Detail;
    case 'R': return TKeyStep::ToBezier;
    case 'W': return TKeyStep::Weld;
    // Ctrl+Y and Ctrl+Shift+Z both redo.
    case 'Y': return TKeyStep::Redo;
    case 'Z': return TKeyStep::Undo;
    default: return TKeyStep::None;
    }
}

TGuideTraces GuideTraceOf(int key) {
    switch (key) {
    case '3': return TGuideTraces::gtThirty;
    case '4': return TGuideTraces::gtFortyFive;
    case '6': return TGuideTraces::gtSixty;
    case '9': return TGuideTraces::gtNinty;
    default: return TGuideTraces::gtNone;
    }
}

} // namespace

// Uses the same table as HandleKeyStroke but never asks OnKeyStroke, so a key reported here may
// still be refused there.
bool TVexal::TakesKeyStroke(int key, TShiftState shift) const {
    return KeyCommands() && KeyStepOf(key, shift) != TKeyStep::None;
}

bool TVexal::HandleKeyStroke(int key, TShiftState shift) {
    if (!KeyCommands()) return false;
    // The host handler runs before the table lookup, for every key, and can stop the stroke by
    // clearing canHandle; the result is then false.
    if (OnKeyStroke) {
        bool canHandle = true;
        OnKeyStroke(this, key, shift, canHandle);
        if (!canHandle) return false;
    }
    switch (KeyStepOf(key, shift)) {
    case TKeyStep::None: return false;
    case TKeyStep::Cancel: CancelActions(); break;
    case TKeyStep::Delete: RemoveSelection(); break;
    case TKeyStep::Arrow: MoveByArrow(key, (shift & Shift::ssCtrl) != 0); break;
    case TKeyStep::GuideTrace: SetGuideTrace(GuideTraceOf(key)); break;
    case TKeyStep::SelectLayer: SelectAll(ActiveLayer()); break;
    case TKeyStep::Lower: lower(); break;
    case TKeyStep::Raise: raise(); break;
    case TKeyStep::Copy: CopyToClipBoard(); break;
    case TKeyStep::Cut: CutToClipBoard(); break;
    case TKeyStep::Paste: PasteFromClipBoard(ActiveLayer()); break;
    case TKeyStep::Offset: ExecuteTBCommand(189); break;
    case TKeyStep::Group: GroupSelection(); break;
    case TKeyStep::Ungroup: UngroupSelection(); break;
    case TKeyStep::InterBreak: InterBreakSelection(); break;
    case TKeyStep::MakeBlock: ExecuteTBCommand(59); break;
    case TKeyStep::New: NewDrawing(); break;
    case TKeyStep::Open: OpenDrawing(); break;
    case TKeyStep::Save: SaveDrawing(); break;
    case TKeyStep::SaveAs: SaveDrawingAs(); break;
    case TKeyStep::Print: ExecuteTBCommand(6); break;
    case TKeyStep::Detail: SetDetailWindow(!DetailWindow()); break;
    case TKeyStep::ToBezier: ExecuteTBCommand(190); break;
    case TKeyStep::Weld: WeldIntoPolyline(); break;
    case TKeyStep::Redo: ReDo(); break;
    case TKeyStep::Undo: UnDo(); break;
    }
    // True only when a table step ran; None, disabled key commands and a refused stroke all return
    // false.
    return true;
}

// Example: Ctrl+Right with the zero at the top and at the left gives dx = 20, dy = 0; with the
// zero at the right dx becomes −20. The host handler may refuse the move through canMove.
void TVexal::MoveByArrow(int key, bool ctrl) {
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
}
