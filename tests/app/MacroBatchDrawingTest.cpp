// quellin [IN.qld] --macro FILE [--answers FILE] [--save OUT.qld] [--list]:
// macros run on a drawing without a window; the sample macros on the sample
// floor plan give the drawings they promise.
#include "app/QuellinProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pastes the name onto the sample folder; KELDRA_SAMPLES has to expand to a string literal, since
// it is joined with "/" at compile time.
QString Sample(const char* name) { return QStringLiteral(KELDRA_SAMPLES "/") + QLatin1String(name); }

// Writes the bytes under the temporary folder and returns the full path; the QFile is closed when
// the function returns, so the text is on disk before the path reaches a quellin process.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// Splits the output into its non-empty lines and keeps those the pattern matches anywhere, so the
// tests anchor with "^"; the default "." keeps every line. For "Figuren: 2\nfigure a\n" and
// "^Figuren" the result is {"Figuren: 2"}.
QStringList Lines(const QByteArray& bytes, const QString& pattern = QStringLiteral(".")) {
    return QString::fromUtf8(bytes)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .filter(QRegularExpression(pattern));
}

// One macro draws a line and a circle. The runs check what it prints and what --list shows, that
// --save writes the same figures, and that the steps follow the order of the arguments.
TEST(MacroBatchDrawing, AMacroDrawsOnTheDrawingAndTheRunSavesAndLists) {
    QTemporaryDir dir;
    const QString macro = WriteFile(dir, QStringLiteral("zwei.cmf"),
                                    "var f: integer;\n"
                                    "begin\n"
                                    "  f := Line(0, 10, 10, 60, 40, 2, psDash, clRed, rsNone, False);\n"
                                    "  DrawCircle(0, 50, 50, 20, 1, psSolid, clBlue, bsClear, clWhite, False);\n"
                                    "  Print('Figuren: ', IntToStr(FigureCount));\n"
                                    "end.\n");
    const QString out = dir.filePath(QStringLiteral("aus.qld"));
    // The macro first, then --save: the macro is a step of the save.
    const TRun saved = RunQuellin({QStringLiteral("--macro"), macro, QStringLiteral("--save"), out, QStringLiteral("--list")});
    // ASSERT stops the test before the output checks if the run failed, and shows the process's
    // error text.
    ASSERT_EQ(saved.Status, 0) << saved.Err.toStdString();
    // The run starts from an empty drawing, so FigureCount is 2 after the Line and DrawCircle
    // calls; Print joins its two arguments without a space.
    EXPECT_EQ(Lines(saved.Out, QStringLiteral("^Figuren")), QStringList{QStringLiteral("Figuren: 2")});
    // --list prints one line starting with "figure" for each figure.
    EXPECT_EQ(Lines(saved.Out, QStringLiteral("^figure")).size(), 2);
    const TRun listed = RunQuellin({QStringLiteral("--list"), out});
    // Listing the saved file gives the very lines the first run listed, so the save kept every
    // listed attribute of both figures.
    EXPECT_EQ(Lines(listed.Out, QStringLiteral("^figure")), Lines(saved.Out, QStringLiteral("^figure")));

    // On an existing drawing, in order with a command, without saving.
    const TRun onDrawing = RunQuellin({out, QStringLiteral("--save"), dir.filePath(QStringLiteral("b.qld")),
                                       QStringLiteral("--command"), QStringLiteral("circ 10,10,5"),
                                       QStringLiteral("--macro"), macro});
    ASSERT_EQ(onDrawing.Status, 0) << onDrawing.Err.toStdString();
    // Without --list the macro's Print is the only output. 5 = the 2 figures in the file + the
    // circle from --command + the macro's 2, so the command had run before the macro.
    EXPECT_EQ(Lines(onDrawing.Out), QStringList{QStringLiteral("Figuren: 5")});
    const TRun unsaved = RunQuellin({out, QStringLiteral("--macro"), macro, QStringLiteral("--list")});
    ASSERT_EQ(unsaved.Status, 0) << unsaved.Err.toStdString();
    // 4 = the file's 2 figures + the macro's 2.
    EXPECT_EQ(Lines(unsaved.Out, QStringLiteral("^figure")).size(), 4);
    // A fresh listing of the file still finds 2 figures, so the macro's figures stayed in the
    // process.
    EXPECT_EQ(Lines(RunQuellin({QStringLiteral("--list"), out}).Out, QStringLiteral("^figure")).size(), 2)
        << "without --save the file stays as it was";
}

// A macro that asks with InputBox takes its answers from the --answers file, one a line; with no
// answer left, or no readable file, the run ends with status 1.
TEST(MacroBatchDrawing, QuestionsWithoutAnswersFailWithAClearError) {
    QTemporaryDir dir;
    // The third argument of InputBox is not taken as the answer: without an answers file the run
    // fails instead of printing it.
    const QString macro = WriteFile(dir, QStringLiteral("frage.cmf"),
                                    "begin Print(InputBox('T', 'Breite in mm', '10')); end.\n");
    const TRun none = RunQuellin({QStringLiteral("--macro"), macro});
    EXPECT_EQ(none.Status, 1);
    // Err is compared byte for byte, the final newline included.
    EXPECT_EQ(none.Err,
              "No answer is left for \"Breite in mm\" (answers are read from --answers FILE, one a line)\n");
    const TRun missing = RunQuellin({QStringLiteral("--macro"), macro, QStringLiteral("--answers"),
                                     dir.filePath(QStringLiteral("fehlt.txt"))});
    // A missing answers file also gives status 1; only one word of the message is checked, not its
    // whole text.
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(QString::fromUtf8(missing.Err).contains(QStringLiteral("Antwortdatei"))) << missing.Err.toStdString();
    const TRun answered = RunQuellin({QStringLiteral("--macro"), macro, QStringLiteral("--answers"),
                                      WriteFile(dir, QStringLiteral("a.txt"), "25,5\n")});
    EXPECT_EQ(answered.Status, 0) << answered.Err.toStdString();
    // The answer is printed as it stands, comma and all, with the newline Print adds.
    EXPECT_EQ(answered.Out, "25,5\n");
}

// The title block sample reads its sizes and its title from the answers; its report shows that the
// first two answers are the width and the height in mm.
TEST(MacroBatchDrawing, TitleBlockSampleDrawsFromItsAnswers) {
    QTemporaryDir dir;
    const QString answers = WriteFile(dir, QStringLiteral("a.txt"), "120\n30\n50\nGrundriss EG\n");
    const QString out = dir.filePath(QStringLiteral("aus.qld"));
    const TRun run = RunQuellin({Sample("grundriss.qld"), QStringLiteral("--macro"), Sample("macros/schriftfeld.cmf"),
                                 QStringLiteral("--answers"), answers, QStringLiteral("--save"), out,
                                 QStringLiteral("--list")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // Out begins with the macro's report; the --list lines come after it.
    EXPECT_TRUE(run.Out.startsWith("Schriftfeld 120 x 30 mm gezeichnet\n")) << run.Out.toStdString();
    // The page is 297 x 210 mm: the frame 10 mm inside its lower right corner.
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^layer 5")), QStringList{QStringLiteral("layer 5 \"Schriftfeld\" visible")});
    // The space after "layer 5" keeps figures on layers such as 50 out of the block.
    const QStringList block = Lines(run.Out, QStringLiteral("^figure .* layer 5 "));
    // 8 = the frame, 4 texts and 3 lines; the last two counts are checked below.
    ASSERT_EQ(block.size(), 8) << run.Out.toStdString();
    // The frame has to be the first figure listed on layer 5.
    EXPECT_TRUE(block[0].contains(QStringLiteral("TRectangle"))) << block[0].toStdString();
    // Worked from the page: 297 - 10 = 287 and 210 - 10 = 200 give the corner (287,200); the 120 x
    // 30 frame then starts at (287 - 120, 200 - 30) = (167,170).
    EXPECT_TRUE(block[0].contains(QStringLiteral("(167,170)"))) << block[0].toStdString();
    EXPECT_TRUE(block[0].contains(QStringLiteral("(287,200)"))) << block[0].toStdString();
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^figure .* TText .* layer 5 ")).size(), 4);
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^figure .* TLine .* layer 5 ")).size(), 3);
}

// The parts list sample prints, for each layer, a count for each kind of figure and a subtotal,
// then a grand total, and draws each printed line as a text on layer 5.
TEST(MacroBatchDrawing, PartsListSampleCountsTheFiguresOfEachLayer) {
    const TRun run = RunQuellin({Sample("grundriss.qld"), QStringLiteral("--macro"), Sample("macros/stueckliste.cmf"),
                                 QStringLiteral("--list")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // Each subtotal adds up its kinds (Türen 3 + 3 = 6, Maße 3 + 3 = 6), and the total is 5 + 6 +
    // 6 + 4 = 21: the sample's figures, without the list's own texts.
    const QStringList expected{
        QStringLiteral("Ebene / Figurenart: Anzahl"), QStringLiteral("Wände / Polyline: 5"),
        QStringLiteral("Wände zusammen: 5"),          QStringLiteral("Türen / Arc: 3"),
        QStringLiteral("Türen / Line: 3"),            QStringLiteral("Türen zusammen: 6"),
        QStringLiteral("Maße / Line: 3"),             QStringLiteral("Maße / Text: 3"),
        QStringLiteral("Maße zusammen: 6"),           QStringLiteral("Raumnamen / Text: 4"),
        QStringLiteral("Raumnamen zusammen: 4"),      QStringLiteral("Figuren insgesamt: 21")};
    // The negative lookahead keeps the lines that do not start with figure, layer or page, that is
    // what the macro printed, in its order.
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^(?!figure|layer|page)")), expected);
    // One text on the list's own layer for each line.
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^figure .* TText .* layer 5 ")).size(), expected.size());
}

// The renumbering sample gives the texts that begin with a number the new numbers 1, 2, 3, leaves
// the other texts alone and reports how many it changed.
TEST(MacroBatchDrawing, RenumberingSampleNumbersTextsThatStartWithANumber) {
    QTemporaryDir dir;
    const QString drawing = dir.filePath(QStringLiteral("raeume.qld"));
    // A drawing of four texts with a line among them: three texts begin with a number, "Flur" does
    // not, and the line is no text at all.
    const QString build = WriteFile(dir, QStringLiteral("raeume.cmf"),
                                    "begin\n"
                                    "  TextOut(0, 10, 10, 0, 5, 0, '7 Wohnen', 'Arial', 0, clBlack, False);\n"
                                    "  TextOut(0, 10, 20, 0, 5, 0, 'Flur', 'Arial', 0, clBlack, False);\n"
                                    "  TextOut(0, 10, 30, 0, 5, 0, '12. Bad', 'Arial', 0, clBlack, False);\n"
                                    "  Line(0, 0, 0, 5, 5, 1, psSolid, clBlack, rsNone, False);\n"
                                    "  TextOut(0, 10, 40, 0, 5, 0, '3 Küche', 'Arial', 0, clBlack, False);\n"
                                    "end.\n");
    // This run has no input drawing, so the saved file holds just these five figures.
    ASSERT_EQ(RunQuellin({QStringLiteral("--macro"), build, QStringLiteral("--save"), drawing}).Status, 0);
    const QString out = dir.filePath(QStringLiteral("aus.qld"));
    const TRun run = RunQuellin({drawing, QStringLiteral("--macro"), Sample("macros/nummern.cmf"),
                                 QStringLiteral("--save"), out});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // 3: only the texts with a leading number are counted.
    EXPECT_EQ(run.Out, "3 Texte neu nummeriert\n");
    // A helper macro that prints the text of every TText in figure order and skips the other
    // classes.
    const QString texts = WriteFile(dir, QStringLiteral("texte.cmf"),
                                    "var i: integer;\n"
                                    "begin for i := 0 to FigureCount - 1 do\n"
                                    "  if FigureGetClass(FigureGetHandle(i)) = 'TText' then Print(FigureGetText(FigureGetHandle(i)));\n"
                                    "end.\n");
    const TRun listed = RunQuellin({out, QStringLiteral("--macro"), texts});
    // Taken in the order they were drawn, 7, 12 and 3 become 1, 2 and 3; the "." after 12 and the
    // words stay, and "Flur" is unchanged.
    EXPECT_EQ(QString::fromUtf8(listed.Out), QStringLiteral("1 Wohnen\nFlur\n2. Bad\n3 Küche\n"));
}

} // namespace

// The form sample takes each "Name=value" line as an entry in a control of its form and a bare
// name as a press of that button. The checks below match the frame and texts of the title block
// above.
TEST(MacroBatchDrawing, TitleBlockFormSampleDrawsFromTheAnswersToItsForm) {
    QTemporaryDir dir;
    const QString answers = WriteFile(dir, QStringLiteral("a.txt"),
                                      "EditTitel=Grundriss EG\nEditMassstab=50\nEditBearbeiter=M. Muster\nButtonOK\n");
    const QString out = dir.filePath(QStringLiteral("aus.qld"));
    const TRun run = RunQuellin({Sample("grundriss.qld"), QStringLiteral("--macro"),
                                 Sample("macros/formular_schriftfeld.cmf"), QStringLiteral("--answers"), answers,
                                 QStringLiteral("--save"), out, QStringLiteral("--list")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // The title from EditTitel appears quoted in the report.
    EXPECT_TRUE(run.Out.startsWith("Schriftfeld \"Grundriss EG\" gezeichnet\n")) << run.Out.toStdString();
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^layer 5")), QStringList{QStringLiteral("layer 5 \"Schriftfeld\" visible")});
    // A frame, three lines and four texts, 10 mm inside the page's lower right corner.
    const QStringList block = Lines(run.Out, QStringLiteral("^figure .* layer 5 "));
    ASSERT_EQ(block.size(), 8) << run.Out.toStdString();
    // The frame is checked only by its corner at (297 - 10, 210 - 10) = (287,200).
    EXPECT_TRUE(block[0].contains(QStringLiteral("TRectangle")) && block[0].contains(QStringLiteral("(287,200)")))
        << block[0].toStdString();
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^figure .* TText .* layer 5 ")).size(), 4);
    // Without the OK the form is not finished: the run says what it waited for.
    const QString unfinished = WriteFile(dir, QStringLiteral("b.txt"), "EditTitel=Halb\n");
    const TRun half = RunQuellin({Sample("grundriss.qld"), QStringLiteral("--macro"),
                                  Sample("macros/formular_schriftfeld.cmf"), QStringLiteral("--answers"), unfinished});
    // Any non-zero status passes, but the error has to name the form.
    EXPECT_NE(half.Status, 0);
    EXPECT_TRUE(half.Err.contains("Formular Schriftfeld")) << half.Err.toStdString();
}

// The layer list sample hides the layers picked in its list. "ListEbenen=Maße" picks an entry by
// its text and "ListEbenen=#1" by its position, each followed by a press of ButtonAusblenden, and
// ButtonSchliessen ends the form.
TEST(MacroBatchDrawing, LayerListSampleHidesTheLayersChosenInItsList) {
    QTemporaryDir dir;
    const QString answers = WriteFile(dir, QStringLiteral("a.txt"),
                                      "ListEbenen=Maße\nButtonAusblenden\nListEbenen=#1\nButtonAusblenden\n"
                                      "ButtonSchliessen\n");
    const TRun run = RunQuellin({Sample("grundriss.qld"), QStringLiteral("--macro"), Sample("macros/ebenenliste.cmf"),
                                 QStringLiteral("--answers"), answers, QStringLiteral("--list")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // There is one report for each press, in the order of the presses; the "#1" pick turns out to
    // be Wände.
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^Ebene ")),
              (QStringList{QStringLiteral("Ebene Maße ausgeblendet"), QStringLiteral("Ebene Wände ausgeblendet")}));
    // After the run, layers 1 and 3 are hidden and the others are visible; nothing is saved here.
    EXPECT_EQ(Lines(run.Out, QStringLiteral("^layer ")),
              (QStringList{QStringLiteral("layer 0 \"Base Layer\" visible"), QStringLiteral("layer 1 \"Wände\" hidden"),
                           QStringLiteral("layer 2 \"Türen\" visible"), QStringLiteral("layer 3 \"Maße\" hidden"),
                           QStringLiteral("layer 4 \"Raumnamen\" visible")}));
}
