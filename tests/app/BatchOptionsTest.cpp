// The command line of quellin: one option table for the parser and --help;
// a wrong command line never starts the window. The real program runs with
// no display and no platform chosen: a window start could not succeed.
#include "app/BatchOptions.h"
#include "app/QuellinProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Within this time a batch command has ended; a window would wait for ever
// (RunQuellin gives up after a minute and reports status −1).
constexpr qint64 kQuickMs = 15000;

struct TTimedRun {
    TRun Run;
    qint64 Ms = 0;
};

TTimedRun Timed(const QStringList& args) {
    QElapsedTimer timer;
    timer.start();
    TTimedRun result{RunQuellin(args), 0};
    result.Ms = timer.elapsed();
    return result;
}

} // namespace

TEST(QuellinOptions, WrongCommandLinesGiveOneGermanLineAndStatusTwo) {
    struct Case {
        const char* Name;
        QStringList Args;
        const char* Mentions;
    } const cases[] = {
        {"unknown option", {QStringLiteral("--dimension-decimal")}, "unbekannte Option \"--dimension-decimal\""},
        {"misspelt option before a valid one",
         {QStringLiteral("--dimension-decimal"), QStringLiteral("1"), QStringLiteral("--list"),
          QStringLiteral("F")},
         "unbekannte Option \"--dimension-decimal\""},
        {"decimals without a number", {QStringLiteral("--dimension-decimals")}, "\"--dimension-decimals\" erwartet N"},
        {"decimals out of range",
         {QStringLiteral("--list"), QStringLiteral("a.qld"), QStringLiteral("--dimension-decimals"),
          QStringLiteral("4")},
         "\"4\" ist für \"--dimension-decimals\" nicht erlaubt (erlaubt: 0, 1, 2, 3)"},
        {"unknown unit",
         {QStringLiteral("--convert"), QStringLiteral("a.qld"), QStringLiteral("b.png"),
          QStringLiteral("--dimension-unit"), QStringLiteral("km")},
         "\"km\" ist für \"--dimension-unit\" nicht erlaubt (erlaubt: mm, cm, dm, m)"},
        {"unit with a macro",
         {QStringLiteral("--macro"), QStringLiteral("m.pas"), QStringLiteral("--dimension-unit"),
          QStringLiteral("cm")},
         "\"--dimension-unit\" gilt nur zusammen mit \"--list\" oder \"--convert\""},
        {"decimals with the window",
         {QStringLiteral("a.qld"), QStringLiteral("--dimension-decimals"), QStringLiteral("2")},
         "\"--dimension-decimals\" gilt nur zusammen mit \"--list\" oder \"--convert\""},
        {"misspelt list", {QStringLiteral("--lst"), QStringLiteral("a.qld")}, "unbekannte Option \"--lst\""},
        {"single dash", {QStringLiteral("-x")}, "unbekannte Option \"-x\""},
        {"list without file", {QStringLiteral("--list")}, "\"--list\" erwartet DATEI"},
        {"convert without output",
         {QStringLiteral("--convert"), QStringLiteral("a.qld")},
         "\"--convert\" erwartet EINGABE AUSGABE"},
        {"option in place of an argument",
         {QStringLiteral("--list"), QStringLiteral("--help")},
         "\"--list\" erwartet DATEI"},
        {"max-steps not a number",
         {QStringLiteral("--macro"), QStringLiteral("m.pas"), QStringLiteral("--max-steps"),
          QStringLiteral("viele")},
         "\"viele\" ist für \"--max-steps\" keine gültige Zahl"},
        {"max-steps zero",
         {QStringLiteral("--macro"), QStringLiteral("m.pas"), QStringLiteral("--max-steps"),
          QStringLiteral("0")},
         "\"0\" ist für \"--max-steps\" keine gültige Zahl"},
        {"max-steps without macro",
         {QStringLiteral("--max-steps"), QStringLiteral("5")},
         "\"--max-steps\" gilt nur zusammen mit \"--macro\""},
        {"max-steps with eval",
         {QStringLiteral("--eval"), QStringLiteral("1"), QStringLiteral("--max-steps"), QStringLiteral("5")},
         "\"--max-steps\" gilt nur zusammen mit \"--macro\""},
        {"max-steps twice",
         {QStringLiteral("--macro"), QStringLiteral("m.pas"), QStringLiteral("--max-steps"),
          QStringLiteral("5"), QStringLiteral("--max-steps"), QStringLiteral("6")},
         "\"--max-steps\" ist doppelt angegeben"},
        {"two commands",
         {QStringLiteral("--list"), QStringLiteral("a.qld"), QStringLiteral("--eval"), QStringLiteral("1")},
         "\"--list\" und \"--eval\" können nicht zusammen angegeben werden"},
        {"extra argument",
         {QStringLiteral("--list"), QStringLiteral("a.qld"), QStringLiteral("b.qld")},
         "überzähliges Argument \"b.qld\""},
        {"two drawings for the window",
         {QStringLiteral("a.qld"), QStringLiteral("b.qld")},
         "überzähliges Argument \"b.qld\""},
        {"option after the window's drawing",
         {QStringLiteral("a.qld"), QStringLiteral("--zoom")},
         "unbekannte Option \"--zoom\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTimedRun timed = Timed(c.Args);
        EXPECT_LT(timed.Ms, kQuickMs);
        EXPECT_EQ(timed.Run.Status, 2);
        EXPECT_TRUE(timed.Run.Out.isEmpty()) << timed.Run.Out.toStdString();
        const QString message = QString::fromUtf8(timed.Run.Err);
        EXPECT_EQ(message.count(QLatin1Char('\n')), 1) << timed.Run.Err.toStdString();
        EXPECT_TRUE(message.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Mentions))) << timed.Run.Err.toStdString();
    }
}

TEST(QuellinOptions, HelpListsEveryOptionWithItsDescription) {
    const TTimedRun timed = Timed({QStringLiteral("--help")});
    EXPECT_LT(timed.Ms, kQuickMs);
    ASSERT_EQ(timed.Run.Status, 0) << timed.Run.Err.toStdString();
    EXPECT_TRUE(timed.Run.Err.isEmpty());
    const QString help = QString::fromUtf8(timed.Run.Out);
    EXPECT_EQ(help, HelpText());
    const QStringList lines = help.split(QLatin1Char('\n'));
    const QStringList expected = {QStringLiteral("--list"),  QStringLiteral("--convert"),
                                  QStringLiteral("--macro"), QStringLiteral("--max-steps"),
                                  QStringLiteral("--eval"),  QStringLiteral("--demo"),
                                  QStringLiteral("--help"),  QStringLiteral("--version")};
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return l.trimmed().startsWith(name + QLatin1Char(' ')) || l.trimmed() == name;
        });
        EXPECT_NE(line, lines.end()) << help.toStdString();
    }
    // Every entry of the table, each with its own description.
    for (const TBatchOption& option : BatchOptions()) {
        SCOPED_TRACE(option.Name);
        EXPECT_TRUE(help.contains(QString::fromUtf8(option.Description))) << option.Description;
        for (const TOptionArgument& argument : option.Arguments)
            EXPECT_TRUE(help.contains(QString::fromUtf8(argument.Placeholder)));
    }
    EXPECT_TRUE(help.contains(QStringLiteral("quellin [DATEI.qld]")));
    EXPECT_TRUE(help.contains(QStringLiteral("--macro DATEI")));
    EXPECT_TRUE(help.contains(QStringLiteral("--max-steps N")));
    EXPECT_TRUE(help.contains(QStringLiteral("--convert EINGABE AUSGABE")));
    EXPECT_TRUE(help.contains(QStringLiteral("(nur mit \"--list\" oder \"--convert\")")));
}

TEST(QuellinOptions, VersionIsTheProjectVersion) {
    const TTimedRun timed = Timed({QStringLiteral("--version")});
    EXPECT_LT(timed.Ms, kQuickMs);
    EXPECT_EQ(timed.Run.Status, 0);
    EXPECT_EQ(timed.Run.Out.toStdString(), "quellin " KELDRA_PROJECT_VERSION "\n");
    EXPECT_TRUE(timed.Run.Err.isEmpty());
}

TEST(QuellinOptions, ModifiersMayComeFirstAndArgumentsMayLookLikeOptions) {
    QTemporaryDir dir;
    const QString macro = dir.filePath(QStringLiteral("endlos.pas"));
    {
        QFile file(macro);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("var i: integer;\nbegin while True do i := i + 1; end.\n");
    }
    const TTimedRun limited =
        Timed({QStringLiteral("--max-steps"), QStringLiteral("1000"), QStringLiteral("--macro"), macro});
    EXPECT_EQ(limited.Run.Status, 1);
    EXPECT_EQ(limited.Run.Err, "Macro stopped after too many steps\n");
    // A negative number is an expression, not an option.
    const TTimedRun negative = Timed({QStringLiteral("--eval"), QStringLiteral("-7 + 2")});
    EXPECT_EQ(negative.Run.Status, 0) << negative.Run.Err.toStdString();
    EXPECT_EQ(negative.Run.Out, "-5\n");
}

TEST(QuellinOptions, DemoSheetIsABatchCommand) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("blatt.png"));
    const TTimedRun timed = Timed({QStringLiteral("--demo"), target});
    EXPECT_LT(timed.Ms, kQuickMs);
    EXPECT_EQ(timed.Run.Status, 0) << timed.Run.Err.toStdString();
    EXPECT_FALSE(QImage(target).isNull());
    const TTimedRun missing = Timed({QStringLiteral("--demo")});
    EXPECT_EQ(missing.Run.Status, 2);
}

// The parser itself: what it hands to the command.
TEST(CommandLine, CommandArgumentsAndModifiers) {
    TCommandLine line = ParseCommandLine({});
    ASSERT_TRUE(line.Error.isEmpty());
    ASSERT_NE(line.Command, nullptr);
    EXPECT_EQ(line.Command->Run, nullptr); // the window
    EXPECT_TRUE(line.Call.Arguments.isEmpty());

    line = ParseCommandLine({QStringLiteral("plan.qld")});
    ASSERT_NE(line.Command, nullptr);
    EXPECT_EQ(line.Command->Run, nullptr);
    EXPECT_EQ(line.Call.Arguments, QStringList{QStringLiteral("plan.qld")});

    line = ParseCommandLine({QStringLiteral("--macro"), QStringLiteral("m.pas"),
                             QStringLiteral("--max-steps"), QStringLiteral("250")});
    ASSERT_TRUE(line.Error.isEmpty()) << line.Error.toStdString();
    ASSERT_NE(line.Command, nullptr);
    EXPECT_STREQ(line.Command->Name, "--macro");
    EXPECT_EQ(line.Call.Arguments, QStringList{QStringLiteral("m.pas")});
    EXPECT_EQ(line.Call.Count(QStringLiteral("--max-steps")), 250);

    line = ParseCommandLine({QStringLiteral("--convert"), QStringLiteral("a.qld")});
    EXPECT_EQ(line.Command, nullptr);
    EXPECT_FALSE(line.Error.isEmpty());
}
