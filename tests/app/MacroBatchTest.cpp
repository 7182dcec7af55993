// quellin --macro and --eval: the real program runs macros without a window.
#include "app/MacroBatch.h"
#include "app/QuellinProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the macro text under the temporary folder and returns its path. The QFile is closed on
// return, and WriteOnly truncates, so reusing a name replaces the earlier text.
QString WriteMacro(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace

// Print lines go to stdout and PrintError lines to stderr, each with a newline. The UTF-8 "Größe"
// comes back as UTF-8, although the engine gets Windows-1252 (see SourceInUtf8BecomesWindows1252).
TEST(MacroBatch, PrintGoesToStandardOutputAndPrintErrorToStandardError) {
    QTemporaryDir dir;
    const QString macro = WriteMacro(dir, QStringLiteral("hallo.pas"),
                                     "var i: integer;\n"
                                     "begin\n"
                                     "  for i := 1 to 3 do Print('Zeile ', IntToStr(i));\n"
                                     "  PrintError('Größe');\n"
                                     "end.\n");
    const TRun run = RunQuellin({QStringLiteral("--macro"), macro});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // Print joins 'Zeile ' and IntToStr(i) with no separator.
    EXPECT_EQ(run.Out, "Zeile 1\nZeile 2\nZeile 3\n");
    EXPECT_EQ(QString::fromUtf8(run.Err), QStringLiteral("Größe\n"));
}

// Compile and run-time failures print the engine's message to stderr unchanged and end with status
// 1, with nothing on stdout.
TEST(MacroBatch, ErrorsPrintTheEnginesMessageAndGiveStatusOne) {
    QTemporaryDir dir;
    struct Case {
        const char* Name;
        QByteArray Text;
        const char* Message;
    } const cases[] = {
        {"compile error", "begin\n  x := 1\nend.\n", "Syntax error in  (2): \r\nVariable <X> not defined.\n"},
        {"division by zero", "var a: integer;\nbegin a := 0; a := 1 div a; end.\n", "Division by zero\n"},
        {"conversion", "begin Print('x = ', 5); end.\n",
         "Could not convert variant of type (String) into type (Double)\n"},
    };
    // Each case reuses m.pas; WriteMacro truncates it, so no text from an earlier case is left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run =
            RunQuellin({QStringLiteral("--macro"), WriteMacro(dir, QStringLiteral("m.pas"), c.Text)});
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        // The whole message is compared, including the \r\n and the doubled space the engine puts
        // into the compile error.
        EXPECT_EQ(run.Err.toStdString(), c.Message);
    }
    // A macro file that does not exist gives status 1 with some message; its wording is not fixed.
    const TRun missing = RunQuellin({QStringLiteral("--macro"), dir.filePath(QStringLiteral("fehlt.pas"))});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_FALSE(missing.Err.isEmpty());
}

// --max-steps caps the work a macro may do; a loop that never ends stops with status 1 and a fixed
// message.
TEST(MacroBatch, StepLimitStopsAnEndlessMacro) {
    QTemporaryDir dir;
    const QString macro = WriteMacro(dir, QStringLiteral("endlos.pas"),
                                     "var i: integer;\nbegin while True do i := i + 1; end.\n");
    const TRun run = RunQuellin(
        {QStringLiteral("--macro"), macro, QStringLiteral("--max-steps"), QStringLiteral("100000")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "Macro stopped after too many steps\n");
}

// --eval prints the value of one expression with a newline. From the cases: 4 / 2 prints 2 with no
// decimals, 1 = 1.0 is False, '5' + 3 adds as numbers while '5' + '3' joins, True + 1 gives 0,
// $0FF and 0xff are both 255 (510 together), the doubled quote in 'it''s' leaves no quote, -7 mod
// 3 keeps the sign of -7, and 1.0 / 3 shows 15 digits.
TEST(MacroBatch, EvalPrintsTheValueAsText) {
    struct Case {
        const char* Expression;
        const char* Output;
    } const cases[] = {
        {"1+2", "3\n"},
        {"7 / 2", "3.5\n"},
        {"4 / 2", "2\n"},
        {"1 = 1.0", "False\n"},
        {"'5' + 3", "8\n"},
        {"'5' + '3'", "53\n"},
        {"True + 1", "0\n"},
        {"1 < 1.5", "True\n"},
        {"$0FF + 0xff", "510\n"},
        {"'it''s'", "its\n"},
        {"#65#66", "AB\n"},
        {"-7 mod 3", "-1\n"},
        {"1.0 / 3", "0.333333333333333\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expression);
        const TRun run = RunQuellin({QStringLiteral("--eval"), QString::fromUtf8(c.Expression)});
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out.toStdString(), c.Output);
    }
}

// UTF-8 source is turned into Windows-1252: ö and ß, two bytes each in UTF-8, become one byte
// each. Bytes that are not valid UTF-8 pass through unchanged.
TEST(MacroBatch, SourceInUtf8BecomesWindows1252) {
    EXPECT_EQ(MacroSourceFromBytes(QByteArray("Gr\xc3\xb6\xc3\x9f"
                                              "e")),
              std::string("Gr\xf6\xdf"
                          "e"));
    // Not UTF-8: taken as Windows-1252 already.
    EXPECT_EQ(MacroSourceFromBytes(QByteArray("Gr\xf6\xdf"
                                              "e")),
              std::string("Gr\xf6\xdf"
                          "e"));
}

// The samples that only print (those that draw: MacroBatchDrawingTest).
TEST(MacroBatch, TheSampleMacrosRun) {
    // KELDRA_SAMPLES is pasted onto "/macros" at compile time.
    const QDir samples(QStringLiteral(KELDRA_SAMPLES "/macros"));
    for (const QString& name : {QStringLiteral("hallo.cmf"), QStringLiteral("tabelle.cmf")}) {
        SCOPED_TRACE(name.toStdString());
        const TRun run = RunQuellin({QStringLiteral("--macro"), samples.filePath(name)});
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty());
        // Only the run is checked, not its text: no error output and at least three lines.
        EXPECT_GE(run.Out.count('\n'), 3);
    }
}
