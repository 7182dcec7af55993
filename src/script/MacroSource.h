#pragma once
// Macro files as the engine reads them.

#include <QByteArray>
#include <string>

// Macro text for the engine: a file in UTF-8 (the usual case on Linux) is
// converted to the engine's Windows-1252 bytes; any other file is taken as
// Windows-1252 already.
std::string MacroSourceFromBytes(const QByteArray& bytes);
