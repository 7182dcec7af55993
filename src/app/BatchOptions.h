#pragma once
// The command line of quellin: one table of options, read by the parser and
// printed by --help. Every option but the plain window start works without a
// window and without a display. A wrong command line (unknown option,
// missing argument, bad number) is one German line on stderr and exit
// status 2; the window is never opened then.

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QTextStream;

// Exit status of a command line that cannot be understood.
constexpr int kUsageErrorStatus = 2;

enum class TArgumentKind { Text, PositiveCount };

struct TOptionArgument {
    const char* Placeholder;
    TArgumentKind Kind = TArgumentKind::Text;
    // Only trailing arguments may be left out.
    bool Optional = false;
    // The values allowed, separated by "|"; none: any value of the kind.
    const char* Choices = nullptr;
};

// What the command was given: its own arguments and the modifiers that came
// with it (by option name, with their arguments).
struct TBatchCall {
    QStringList Arguments;
    QHash<QString, QStringList> Modifiers;
    // The repeatable modifiers in the order given: option name and argument.
    std::vector<std::pair<QString, QString>> Steps;
    // The drawing named without an option, for a command that opens one.
    QString Input;

    bool Has(const QString& modifier) const { return Modifiers.contains(modifier); }
    // A modifier's argument; empty when the modifier was not given.
    QString Value(const QString& modifier) const;
    // A modifier's checked argument; 0 when the modifier was not given.
    qlonglong Count(const QString& modifier) const;
};

using TBatchRun = int (*)(const TBatchCall& call, QTextStream& out, QTextStream& err);

struct TBatchOption {
    // "--list"; empty for the window start (plain arguments).
    const char* Name;
    std::vector<TOptionArgument> Arguments;
    // German, one line, for --help.
    const char* Description;
    // A modifier belongs to the commands named here (separated by spaces)
    // and is given with one of them.
    const char* ModifierOf = nullptr;
    // The command; none opens the program window (and for modifiers).
    TBatchRun Run = nullptr;
    // False for commands that need no application object (help, version).
    bool NeedsApplication = true;
    // A modifier that may be given any number of times (kept in order in Steps).
    bool Repeatable = false;
    // A command that opens a drawing named as a plain argument (optional).
    bool TakesDrawing = false;
    // A command after which --list prints the drawing it wrote.
    bool ListsResult = false;
    // A command that, given together with the command named here, is one
    // of its steps (kept in Steps in the order given).
    const char* StepOf = nullptr;
};

// Every option, in the order --help prints them.
const std::vector<TBatchOption>& BatchOptions();

struct TCommandLine {
    // The window start when nothing else is asked for.
    const TBatchOption* Command = nullptr;
    TBatchCall Call;
    // Not empty when the command line is wrong: the German message.
    QString Error;
};

// `args` without the program name.
TCommandLine ParseCommandLine(const QStringList& args);

// The text of --help.
QString HelpText();
