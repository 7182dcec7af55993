// quellin --print: the real program prints a sample drawing into a PDF file,
// read back with poppler's tools.
#include "app/QuellinProcess.h"
#include "support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifndef KELDRA_SAMPLES
#define KELDRA_SAMPLES ""
#endif

namespace {

// 297 × 210 mm: two sheets of A4 portrait, one of A4 landscape or A3.
QString FloorPlan() { return QDir(QStringLiteral(KELDRA_SAMPLES)).filePath(QStringLiteral("grundriss.qld")); }

class PrintBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QFile::exists(FloorPlan()));
    }
    QTemporaryDir Dir;
};

TEST_F(PrintBatchTest, SheetsFollowPaperOrientationAndTiling) {
    if (!PdfTools::Available()) GTEST_SKIP() << PdfTools::kMissing;
    struct TCase {
        const char* Name;
        QStringList Extra;
        int Sheets;
    } const cases[] = {
        {"a4 portrait tiles", {}, 2},
        {"landscape", {QStringLiteral("--landscape")}, 1},
        {"a3", {QStringLiteral("--paper"), QStringLiteral("A3")}, 1},
        {"no tiling", {QStringLiteral("--no-tiling")}, 1},
        {"a5 landscape", {QStringLiteral("--paper"), QStringLiteral("A5"), QStringLiteral("--landscape")}, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString pdf = Dir.filePath(QString::fromLatin1(c.Name).replace(QLatin1Char(' '), QLatin1Char('-')) +
                                         QStringLiteral(".pdf"));
        const TRun run =
            RunQuellin(QStringList{QStringLiteral("--print"), FloorPlan(), QStringLiteral("--pdf"), pdf} + c.Extra);
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        const QString expected = QStringLiteral("%1 %2 gedruckt: %3\n")
                                     .arg(c.Sheets)
                                     .arg(c.Sheets == 1 ? QStringLiteral("Blatt") : QStringLiteral("Blätter"), pdf);
        EXPECT_EQ(QString::fromUtf8(run.Out), expected);
        EXPECT_EQ(PdfTools::PageCount(pdf), c.Sheets);
    }
}

TEST_F(PrintBatchTest, CropMarksTintTheSharedBand) {
    if (!PdfTools::Available()) GTEST_SKIP() << PdfTools::kMissing;
    const QString pdf = Dir.filePath(QStringLiteral("marks.pdf"));
    const TRun run = RunQuellin({QStringLiteral("--print"), FloorPlan(), QStringLiteral("--pdf"), pdf,
                                 QStringLiteral("--crop-marks")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QImage first = PdfTools::PageImage(pdf, 1, 50);
    ASSERT_FALSE(first.isNull());
    // 209 mm at 50 dots per inch, in the empty lower part of the plan.
    EXPECT_EQ(QColor(first.pixel(411, 400)), QColor(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(QColor(first.pixel(380, 400)), QColor(Qt::white));
}

TEST_F(PrintBatchTest, WrongCallsAndFailuresGiveOneGermanLine) {
    const QString pdf = Dir.filePath(QStringLiteral("out.pdf"));
    struct TCase {
        const char* Name;
        QStringList Args;
        int Status;
        const char* Says;
    } const cases[] = {
        {"no pdf", {QStringLiteral("--print"), FloorPlan()}, 2, "--pdf"},
        {"pdf alone", {QStringLiteral("--pdf"), pdf}, 2, "--print"},
        {"unknown paper",
         {QStringLiteral("--print"), FloorPlan(), QStringLiteral("--pdf"), pdf, QStringLiteral("--paper"),
          QStringLiteral("B5")},
         2,
         "nicht erlaubt"},
        {"missing drawing",
         {QStringLiteral("--print"), Dir.filePath(QStringLiteral("fehlt.qld")), QStringLiteral("--pdf"), pdf},
         1,
         "nicht gefunden"},
        {"unwritable pdf",
         {QStringLiteral("--print"), FloorPlan(), QStringLiteral("--pdf"),
          Dir.filePath(QStringLiteral("kein/ordner.pdf"))},
         1,
         "wurde nicht gedruckt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunQuellin(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        const QString message = QString::fromUtf8(run.Err);
        EXPECT_EQ(message.count(QLatin1Char('\n')), 1) << run.Err.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Says))) << run.Err.toStdString();
    }
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
