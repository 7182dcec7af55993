// quellin [IN.qld] --command … --exec … --save OUT.qld [--list]: the control's
// commands run in the order given without a display.
#include "QuellinProcess.h"
#include "app/BatchOptions.h"
#include "app/CommandBatch.h"
#include "document/Vexal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TBatchCase {
    const char* Name;
    QStringList Commands; // each one --command
    // What --list prints for the figures (lines starting with "figure"), with
    // the names cut off; the messages on stderr; the exit status.
    QStringList Figures;
    QStringList Messages;
    int Status;
};

// "figure 0 TLine "Line…" layer 0 points (100,100) (200,100)" → "TLine (100,100) (200,100)"
QStringList FigureLines(const QByteArray& listing) {
    QStringList figures;
    for (const QString& line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("figure "))) continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        const qsizetype points = parts.indexOf(QStringLiteral("points"));
        QStringList kept{parts.value(2)};
        if (points > 0) kept << parts.mid(points + 1);
        figures << kept.join(QLatin1Char(' '));
    }
    return figures;
}

QStringList ErrLines(const QByteArray& err) {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(err).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("quellin: "))) lines << line.mid(9);
    return lines;
}

TEST(CommandBatch, TheCommandLineCasesRunInOrderAndReportTheirErrors) {
    const std::vector<TBatchCase> cases = {
        {"a line in centimetres", {"line 10,10,20,10"}, {"TLine (100,100) (200,100)"}, {}, 0},
        {"millimetres, then on from the last point",
         {"line 10,10,20,10", "mm", "line 5,5"},
         {"TLine (100,100) (200,100)", "TLine (20,10) (5,5)"},
         {},
         0},
        {"relative x", {"mm", "line 10,10,20,10", "LINE >5,0"}, {"TLine (10,10) (20,10)", "TLine (20,10) (25,10)"}, {}, 0},
        {"rot with two numbers", {"mm", "line 0,0,10,0", "rot 45,1"}, {"TLine (0,0) (10,0)"}, {"falscher Parameter für diese Kommando"}, 1},
        {"real scale divides", {"rsc 100", "mm", "line 0,0,1000,500"}, {"TLine (0,0) (10,5)"}, {}, 0},
        {"a polyline needs pairs", {"polyline 0,0,10"}, {}, {"falscher Parameter für diese Kommando"}, 1},
        {"a closed triangle",
         {"mm", "polygon 0,0,10,0,10,10"},
         {"TPolyline (0,0) (10,0) (10,10)"},
         {},
         0},
        {"an unknown verb, and the run goes on",
         {"hello", "mm", "circ 5,5,2"},
         {"TCircle"},
         {"unbekanntes Kommando"},
         1},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TBatchCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList args;
        for (const QString& command : c.Commands) args << QStringLiteral("--command") << command;
        const QString out = dir.filePath(QStringLiteral("out.qld"));
        args << QStringLiteral("--save") << out << QStringLiteral("--list");
        const TRun run = RunQuellin(args);
        EXPECT_EQ(run.Status, c.Status) << run.Err.constData();
        const QStringList figures = FigureLines(run.Out);
        ASSERT_EQ(figures.size(), c.Figures.size()) << run.Out.constData();
        for (qsizetype i = 0; i < figures.size(); ++i) EXPECT_TRUE(figures[i].startsWith(c.Figures[i])) << figures[i].toStdString();
        EXPECT_EQ(ErrLines(run.Err), c.Messages);
    }
}

TEST(CommandBatch, NumberedCommandsTakeTheirValueAndWorkOnTheOpenedDrawing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("a.qld"));
    const QString second = dir.filePath(QStringLiteral("b.qld"));
    // The pen colour command (92) with a colour, then a line, then the grid toggle.
    TRun run = RunQuellin({QStringLiteral("--exec"), QStringLiteral("92=0x0000FF"), QStringLiteral("--command"),
                           QStringLiteral("line 1,1,2,2"), QStringLiteral("--save"), first});
    ASSERT_EQ(run.Status, 0) << run.Err.constData();
    // Opened again: select all (112) and delete the selection (26).
    run = RunQuellin({first, QStringLiteral("--exec"), QStringLiteral("112"), QStringLiteral("--exec"),
                      QStringLiteral("26"), QStringLiteral("--save"), second, QStringLiteral("--list")});
    ASSERT_EQ(run.Status, 0) << run.Err.constData();
    EXPECT_TRUE(FigureLines(run.Out).isEmpty()) << run.Out.constData();

    // A value the command cannot take, a number that is no command, an input
    // the run cannot answer: each one line, status 1, the rest still done.
    run = RunQuellin({QStringLiteral("--exec"), QStringLiteral("92=rot"), QStringLiteral("--exec"),
                      QStringLiteral("x"), QStringLiteral("--exec"), QStringLiteral("172"), QStringLiteral("--command"),
                      QStringLiteral("line 1,1,2,2"), QStringLiteral("--save"), second, QStringLiteral("--list")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(ErrLines(run.Err).size(), 3) << run.Err.constData();
    EXPECT_EQ(FigureLines(run.Out).size(), 1);

    // A drawing that cannot be opened: nothing is written.
    const QString missing = dir.filePath(QStringLiteral("fehlt.qld"));
    const QString third = dir.filePath(QStringLiteral("c.qld"));
    run = RunQuellin({missing, QStringLiteral("--save"), third});
    EXPECT_EQ(run.Status, 1);
    EXPECT_FALSE(QFile::exists(third));
}

TEST(CommandBatch, ParametersFollowTheCommandThatReadsThem) {
    TVexal control;
    const struct {
        int Id;
        const char* Value;
        bool Ok;
    } cases[] = {
        {92, "255", true},   {92, "-255", true}, {92, "0x1000000", false}, {94, "3", true},    {94, "256", false},
        {28, "true", true},  {28, "ja", false},  {126, "12.5", true},      {126, "inf", false}, {98, "Arial", true},
        {12, "", true},      {12, "5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(SetCommandParameter(control, c.Id, QString::fromLatin1(c.Value)).isEmpty(), c.Ok);
    }
    EXPECT_EQ(control.CurrentColor, -255);
    EXPECT_EQ(control.CurrentStyle, 3);
    EXPECT_EQ(control.CurrentFlag, 1);
    EXPECT_EQ(control.CurrentValue, 12.5);
    EXPECT_EQ(control.CurrentString, QStringLiteral("Arial"));
}

TEST(CommandBatch, TheCommandLineKeepsTheStepsInOrder) {
    const TCommandLine line = ParseCommandLine({QStringLiteral("in.qld"), QStringLiteral("--command"), QStringLiteral("mm"),
                                               QStringLiteral("--exec"), QStringLiteral("112"), QStringLiteral("--command"),
                                               QStringLiteral("line -1,-2"), QStringLiteral("--save"),
                                               QStringLiteral("out.qld"), QStringLiteral("--list")});
    ASSERT_TRUE(line.Error.isEmpty()) << line.Error.toStdString();
    EXPECT_EQ(line.Call.Input, QStringLiteral("in.qld"));
    EXPECT_TRUE(line.Call.Has(QStringLiteral("--list")));
    const std::vector<std::pair<QString, QString>> expected = {{QStringLiteral("--command"), QStringLiteral("mm")},
                                                              {QStringLiteral("--exec"), QStringLiteral("112")},
                                                              {QStringLiteral("--command"), QStringLiteral("line -1,-2")}};
    EXPECT_EQ(line.Call.Steps, expected);
    // Without --save the steps have no command to belong to.
    EXPECT_FALSE(ParseCommandLine({QStringLiteral("--command"), QStringLiteral("mm")}).Error.isEmpty());
    EXPECT_FALSE(ParseCommandLine({QStringLiteral("a.qld"), QStringLiteral("b.qld"), QStringLiteral("--save"),
                                   QStringLiteral("c.qld")})
                     .Error.isEmpty());
}

} // namespace
