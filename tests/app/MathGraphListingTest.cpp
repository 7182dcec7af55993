// Function plots in the batch commands: the listing shows the formula, and a
// plot saved in a drawing file comes back with it.
#include "app/BatchCommands.h"
#include "app/DocumentIO.h"
#include "document/VXDrawing.h"
#include "model/pictures/MathGraph.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Renders the batch listing of the drawing into a string, so that expectations can compare text.
QString Listing(const TVXDrawing& doc) {
    QString text;
    QTextStream out(&text);
    ListDrawing(doc, out);
    return text;
}

// The expected line lists the four corners of the box from (10,20) to (50,40) and then its centre,
// (30,30). The quotes inside the expression are escaped with backslashes. The same line must
// reappear after a write and a re-read; both I/O calls return an empty string on success.
TEST(MathGraphListing, ShowsTheFormulaAndSurvivesTheDrawingFile) {
    TVXDrawing doc;
    auto plot = TMathGraph::Create(1, 0, 0, 0, 1, &doc, true, doc.LayerAt(0), 10, 20, 50, 40);
    // The embedded double quotes exercise escaping, both in the listing and in the file round
    // trip.
    plot->SetExpression(QStringLiteral("sin(x)*\"2\""));
    plot->FName = QStringLiteral("Plot1");
    doc.AddFigure(std::move(plot), false, TInsertReason::irCreate, kNoUndoStep);
    const QString expected = QStringLiteral(
        "figure 0 TMathGraph \"Plot1\" layer 0 points (10,20) (50,20) (50,40) (10,40) (30,30) "
        "expression \"sin(x)*\\\"2\\\"\"\n");
    EXPECT_TRUE(Listing(doc).endsWith(expected)) << Listing(doc).toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plot.qld"));
    ASSERT_EQ(WriteDrawingFile(doc, path), QString());
    TVXDrawing reread;
    ASSERT_EQ(ReadDrawingFile(reread, path), QString());
    ASSERT_EQ(reread.FigureCount(), 1);
    const auto* back = dynamic_cast<const TMathGraph*>(reread.GetFigure(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FExpression, QStringLiteral("sin(x)*\"2\""));
    EXPECT_TRUE(Listing(reread).endsWith(expected)) << Listing(reread).toStdString();
}

} // namespace
