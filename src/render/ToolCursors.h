#pragma once
// The mouse cursors of the drawing control by number: the standard ones
// (negative numbers, as the control's events report them) and the control's
// own tool cursors, drawn here: 30 zoom, 31 move the drawing, 32 pick, 33 delete.

#include <QCursor>

namespace CursorNumber {
constexpr int Default = 0;
constexpr int Cross = -3;
constexpr int HSplit = -14;
constexpr int VSplit = -15;
constexpr int Hand = -21;
constexpr int SizeAll = -22;
constexpr int Zoom = 30;
constexpr int MoveAll = 31;
constexpr int Pick = 32;
constexpr int Delete = 33;
} // namespace CursorNumber

// The cursor shown for a cursor number; the arrow for unknown numbers.
QCursor CursorOfNumber(int number);
