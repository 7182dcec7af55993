#pragma once
// The two process-wide settings of dimension texts: the number format of an
// automatic value and its unit, given as the divisor of millimetres. Every
// dimension of every drawing reads them at its next draw; the settings
// window and the batch options set them. They are not stored.

#include <QString>

// "0", "0.0", "0.00" or "0.000" (0 to 3 decimals); initially "0".
QString DimensionFormat();
// Refuses (false, nothing changed) any other format.
bool SetDimensionFormat(const QString& format);
// 1 (millimetres), 10 (centimetres), 100 (decimetres) or 1000 (metres); initially 1.
int DimensionDivisor();
// Refuses (false, nothing changed) any other divisor.
bool SetDimensionDivisor(int divisor);
// The decimals of the current format (0 to 3).
int DimensionDecimals();
// The format of 0 to 3 decimals; refuses any other count.
bool SetDimensionDecimals(int decimals);
// The divisor of a unit name "mm", "cm", "dm" or "m"; 0 for any other name.
int DimensionDivisorOfUnit(const QString& unit);
