#pragma once
// The macro commands of quellin's batch mode (no window, no display;
// options: BatchOptions.h):
//   quellin [IN.qld] --macro FILE [--max-steps N] [--answers FILE] [--save OUT.qld] [--list]
//       runs the macro on the drawing IN (a new empty drawing when none is
//       given), then saves it and lists it when asked
//   quellin --eval EXPRESSION              prints the expression's value
// Print writes its text as one line to standard output, PrintError to
// standard error, a message box's text goes to standard output; input boxes
// and questions take the lines of --answers in turn. A compile or run-time
// error prints the engine's message to standard error and gives exit
// status 1.

#include "script/MacroSource.h" // MacroSourceFromBytes: the macro text of a file

#include <QString>
#include <QStringList>
#include <string>

class QTextStream;
class TVexal;
struct TBatchCall;

// --macro FILE without --save: runs the macro on the drawing, lists it with --list.
int RunMacroCommand(const TBatchCall& call, QTextStream& out, QTextStream& err);
// One macro file on the control, with the call's --max-steps and --answers;
// false (and the message on err) when it could not be read or failed.
bool RunMacroOnDrawing(TVexal& control, const QString& path, const TBatchCall& call, QTextStream& out,
                       QTextStream& err);
// --eval EXPRESSION: prints the expression's value.
int EvaluateExpression(const QString& expression, QTextStream& out, QTextStream& err);
