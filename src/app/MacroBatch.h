#pragma once
// The macro commands of quellin's batch mode (no window, no display;
// options: BatchOptions.h):
//   quellin --macro FILE [--max-steps N]   compiles and runs a macro file
//   quellin --eval EXPRESSION              prints the expression's value
// Print writes its text as one line to standard output, PrintError to
// standard error; a compile or run-time error prints the engine's message
// to standard error and gives exit status 1.

#include <QString>
#include <QStringList>
#include <string>

class QTextStream;

// --macro FILE: runs the macro file; maxSteps 0 leaves the engine's own limit.
int RunMacroFile(const QString& path, qlonglong maxSteps, QTextStream& out, QTextStream& err);
// --eval EXPRESSION: prints the expression's value.
int EvaluateExpression(const QString& expression, QTextStream& out, QTextStream& err);

// Macro text for the engine: a file in UTF-8 (the usual case on Linux) is
// converted to the engine's Windows-1252 bytes; any other file is taken as
// Windows-1252 already.
std::string MacroSourceFromBytes(const QByteArray& bytes);
