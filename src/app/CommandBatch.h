#pragma once
// Running the drawing control's commands without a display:
//   quellin [IN.qld] --command "TEXT" … --exec ID[=VALUE] … --macro FILE … --scan … --save OUT.qld [--list]
// opens IN (or starts a new drawing), runs every command-line text, every
// numbered command, every macro and every scan in the order given, saves, and with --list prints the
// result. What the control would show in a message box goes to stderr, one
// line each; a question is answered "Nein"/"Abbrechen" and an input or file
// dialog is cancelled, each with a line on stderr. A failing command leaves
// the drawing as the control leaves it and the run goes on; the exit status
// is 1 when any command reported an error or the drawing could not be
// opened or saved.

#include <QString>

class QTextStream;
class TVexal;
struct TBatchCall;

// The command parameter a numbered command reads.
enum class TCommandParameter { None, Color, Style, Flag, Text, Value, FileName };
TCommandParameter CommandParameterOf(int id);

// Sets the parameter command `id` reads from `value` (a number, true/false,
// or a text); an empty text on success, else the German message.
QString SetCommandParameter(TVexal& control, int id, const QString& value);

int RunDrawingCommands(const TBatchCall& call, QTextStream& out, QTextStream& err);
// The same with the output named apart; none: the drawing is not saved
// (--list then prints it as the steps left it).
int RunDrawingSteps(const TBatchCall& call, const QString& output, QTextStream& out, QTextStream& err);
