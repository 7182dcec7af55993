#pragma once
// The records of the scanner protocol are packed on 2-byte boundaries, so a
// reference to one of their 4- or 8-byte fields may be misaligned. The test
// macros take their arguments by reference: compare a copy of the value.
template <typename T>
constexpr T PackedValue(T value)
{
    return value;
}
