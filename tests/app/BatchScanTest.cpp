// quellin --scan: the command line, and one page from a source of the real
// source manager into a saved drawing.
#include "app/BatchOptions.h"
#include "app/QuellinProcess.h"
#include "support/ScanTestPlaces.h"

#include "document/Vexal.h"
#include "model/pictures/BMPObject.h"
#include "scan/Scanners.h"
#include "scan/Twain.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ScanCommandLine, ScanIsAStepOfSaveWithItsModifiers) {
    // Both rows hold the same words in a different order; each must parse to the same call, so the
    // position of --scan and its modifiers against --save does not matter.
    for (const QStringList& args :
         {QStringList{"in.qld", "--scan", "--source", "KELDRA Virtueller Scanner", "--dpi", "300", "--save", "out.qld"},
          QStringList{"in.qld", "--save", "out.qld", "--dpi", "300", "--scan", "--source", "KELDRA Virtueller Scanner"}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        // --save is the command and out.qld its only argument, in.qld is the input, --source and
        // --dpi are modifiers read by name, and --scan is the single step run before the save.
        const TCommandLine line = ParseCommandLine(args);
        ASSERT_TRUE(line.Error.isEmpty()) << line.Error.toStdString();
        EXPECT_EQ(QLatin1String(line.Command->Name), QLatin1String("--save"));
        EXPECT_EQ(line.Call.Arguments, QStringList{"out.qld"});
        EXPECT_EQ(line.Call.Input, QStringLiteral("in.qld"));
        EXPECT_EQ(line.Call.Value(QStringLiteral("--source")), QStringLiteral("KELDRA Virtueller Scanner"));
        // Count gives the modifier as a number, so "300" arrives as the integer 300.
        EXPECT_EQ(line.Call.Count(QStringLiteral("--dpi")), 300);
        ASSERT_EQ(line.Call.Steps.size(), 1u);
        EXPECT_EQ(line.Call.Steps[0].first, QStringLiteral("--scan"));
    }
}

// Each row is a misuse that parsing must reject; only a fragment of the German message is checked,
// so the wording around it may change.
TEST(ScanCommandLine, WrongUses) {
    const struct {
        QStringList Args;
        const char* Mentions;
    } rows[] = {
        {{"--source", "X", "--save", "out.qld"}, "gilt nur zusammen mit \"--scan\""},
        {{"--scan", "--dpi", "0", "--save", "out.qld"}, "keine gültige Zahl"},
        {{"--scan", "--dpi", "dreihundert", "--save", "out.qld"}, "keine gültige Zahl"},
        {{"--scan", "--source", "--save", "out.qld"}, "erwartet NAME"},
        {{"a.qld", "b.qld", "--scan", "--save", "out.qld"}, "überzähliges Argument \"b.qld\""},
    };
    // Rows in order: --source without --scan; a --dpi of zero; a --dpi that is not digits;
    // --source followed by another option, so its NAME is missing; a second input file beyond the
    // one allowed.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Args.join(QLatin1Char(' ')).toStdString());
        const TCommandLine line = ParseCommandLine(row.Args);
        EXPECT_TRUE(line.Error.contains(QString::fromUtf8(row.Mentions))) << line.Error.toStdString();
    }
    // The help text must document both scan modifiers with their placeholders.
    EXPECT_TRUE(HelpText().contains(QStringLiteral("--source NAME")));
    EXPECT_TRUE(HelpText().contains(QStringLiteral("--dpi N")));
}

namespace {

// The drawing quellin saved, read back.
struct TSavedScan {
    // Counts every figure loaded, not just pictures.
    int Figures = 0;
    // Stays a null image, and both sizes stay 0, when the file cannot be loaded or holds no
    // picture.
    QImage Pixels;
    double WidthMm = 0, HeightMm = 0;
};

TSavedScan ReadSavedScan(const QString& path) {
    TSavedScan saved;
    TVexal control;
    // On a failed load the zeroed result goes back, so a following Figures check fails rather than
    // crashing.
    if (!control.LoadDrawingFile(path)) return saved;
    saved.Figures = control.FigureCount();
    // If there are several pictures, the last one overwrites the earlier ones.
    for (int i = 0; i < control.FigureCount(); ++i)
        if (const auto* picture = dynamic_cast<const TBMPObject*>(control.GetFigure(i))) {
            saved.Pixels = picture->Bitmap();
            // Width is the x distance from point 1 to point 2, height the y distance from point 2
            // to point 3; either can be negative depending on the axis direction, which is why the
            // tests compare absolute values.
            saved.WidthMm = picture->GetPoint(2).X - picture->GetPoint(1).X;
            saved.HeightMm = picture->GetPoint(3).Y - picture->GetPoint(2).Y;
        }
    return saved;
}

} // namespace

// The alpha.ds fixture scans a 4 × 2 pixel picture; its width in the drawing is 4 pixels at 300
// dpi, 4 × 25.4 / 300 ≈ 0.3387 mm.
TEST(BatchScan, FixtureSourceIntoASavedDrawing) {
    TScanTestPlaces places({QStringLiteral(KELDRA_TWAIN_FIXTURES "/alpha.ds")});
    const QString out = places.Folder(QStringLiteral("out.qld"));
    const TRun run = RunQuellin({QStringLiteral("--scan"), QStringLiteral("--source"), QStringLiteral("Alpha Scanner"),
                                 QStringLiteral("--save"), out});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const TSavedScan saved = ReadSavedScan(out);
    EXPECT_EQ(saved.Figures, 1);
    EXPECT_EQ(saved.Pixels.size(), QSize(4, 2));
    EXPECT_NEAR(std::abs(saved.WidthMm), 4 * 25.4 / 300, 1e-6);
    // The default source, when none is named.
    const TRun byDefault = RunQuellin({QStringLiteral("--scan"), QStringLiteral("--save"), out});
    ASSERT_EQ(byDefault.Status, 0) << byDefault.Err.toStdString();
    EXPECT_EQ(ReadSavedScan(out).Figures, 1);
}

TEST(BatchScan, FailuresAreGermanLinesAndNothingIsScanned) {
    TScanTestPlaces places({QStringLiteral(KELDRA_TWAIN_FIXTURES "/alpha.ds")});
    const QString out = places.Folder(QStringLiteral("out.qld"));
    // An unknown name fails with exit status 1, and the message lists the names that do exist,
    // here only Alpha Scanner.
    const TRun unknown = RunQuellin({QStringLiteral("--scan"), QStringLiteral("--source"), QStringLiteral("Gamma"),
                                     QStringLiteral("--save"), out});
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_EQ(unknown.Err.toStdString(),
              "quellin: Die Quelle \"Gamma\" gibt es nicht; vorhanden: Alpha Scanner.\n");
    // A source root without sources.
    TScanTestPlaces empty;
    // With no source at all, opening the source fails in the manager; the error is passed on with
    // its prefix and nothing after the first line is checked.
    const TRun none = RunQuellin({QStringLiteral("--scan"), QStringLiteral("--save"), out});
    EXPECT_EQ(none.Status, 1);
    EXPECT_TRUE(none.Err.startsWith("quellin: Scannen fehlgeschlagen: DSM Error at TWOpenDS: ")) << none.Err.toStdString();
    // Exactly one newline: the whole failure is reported as one line.
    EXPECT_EQ(none.Err.count('\n'), 1);
}

namespace {

// A SANE configuration with only the "test" backend, as the tests use it.
QString WriteSaneTestConfig(const QString& folder) {
    // mkpath creates any missing parent folders and does nothing if the folder is already there.
    QDir().mkpath(folder);
    QFile list(QDir(folder).filePath(QStringLiteral("dll.conf")));
    // dll.conf lists the backends SANE loads; only "test" is named, so no real hardware is probed.
    if (list.open(QIODevice::WriteOnly)) list.write("test\n");
    // SANE's own settings of the backend, with a picture that has something to compare.
    QFile system(QStringLiteral("/etc/sane.d/test.conf"));
    // If the system file cannot be read, settings stays empty, the replace below changes nothing,
    // and an empty test.conf is written.
    QByteArray settings = system.open(QIODevice::ReadOnly) ? system.readAll() : QByteArray();
    settings.replace("test-picture \"Solid black\"", "test-picture \"Color pattern\"");
    QFile own(QDir(folder).filePath(QStringLiteral("test.conf")));
    if (own.open(QIODevice::WriteOnly)) own.write(settings);
    // The folder is returned so the caller can hand it straight to SANE_CONFIG_DIR.
    return folder;
}

} // namespace

TEST(BatchScan, VirtualScannerPageAt300Dpi) {
    // Uses the real virtual source instead of a test fixture.
    TScanTestPlaces places({QStringLiteral(KELDRA_TWAIN_SOURCES "/keldra_virtual.ds")});
    const QString out = places.Folder(QStringLiteral("out.qld"));
    const TRun run = RunQuellin({QStringLiteral("--scan"), QStringLiteral("--source"),
                                 QStringLiteral("KELDRA Virtueller Scanner"), QStringLiteral("--dpi"),
                                 QStringLiteral("300"), QStringLiteral("--save"), out});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const TSavedScan saved = ReadSavedScan(out);
    ASSERT_EQ(saved.Figures, 1);
    // An A4 page: 210 × 297 mm at 300 dots per inch ...
    EXPECT_NEAR(saved.Pixels.width(), 210 / 25.4 * 300, 1);
    EXPECT_NEAR(saved.Pixels.height(), 297 / 25.4 * 300, 1);
    // ... inserted at 180 dpi and scaled by 0.6: its own size again.
    EXPECT_NEAR(std::abs(saved.WidthMm), saved.Pixels.width() / 180.0 * 25.4 * 0.6, 1e-6);
    EXPECT_NEAR(std::abs(saved.HeightMm), saved.Pixels.height() / 180.0 * 25.4 * 0.6, 1e-6);
}

TEST(BatchScan, SaneBridgeGivesWhatScanimageGives) {
    TScanTestPlaces places({QStringLiteral(KELDRA_TWAIN_SOURCES "/keldra_sane.ds")});
    // The environment variable only applies while sane is in scope, so the bridge and scanimage
    // below both read the configuration written here.
    TScopedEnv sane("SANE_CONFIG_DIR", QFile::encodeName(WriteSaneTestConfig(places.Folder(QStringLiteral("sane")))));
    // The bridge's first device, as the manager lists it.
    QString first;
    {
        TTwain client;
        client.SetLibraryPath(QStringLiteral(KELDRA_ACQMGR));
        // Zero-initialised; only the address is given to OpenDSM.
        TW_POSTTARGET target{};
        client.OpenDSM(&target);
        const QStringList names = ScannerNames(client);
        client.Shutdown();
        ASSERT_FALSE(names.isEmpty());
        first = names.front();
    }
    const QString out = places.Folder(QStringLiteral("out.qld"));
    const TRun run = RunQuellin({QStringLiteral("--scan"), QStringLiteral("--source"), first, QStringLiteral("--dpi"),
                                 QStringLiteral("100"), QStringLiteral("--save"), out});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const TSavedScan saved = ReadSavedScan(out);
    ASSERT_EQ(saved.Figures, 1);
    // The same device with the same resolution through scanimage.
    QProcess scanimage;
    scanimage.start(QStringLiteral("scanimage"), {QStringLiteral("-d"), QStringLiteral("test:0"),
                                                  QStringLiteral("--resolution"), QStringLiteral("100"),
                                                  // the bridge's defaults: colour, the whole bed
                                                  QStringLiteral("--mode"), QStringLiteral("Color"),
                                                  QStringLiteral("-l"), QStringLiteral("0"), QStringLiteral("-t"),
                                                  QStringLiteral("0"), QStringLiteral("-x"), QStringLiteral("200"),
                                                  QStringLiteral("-y"), QStringLiteral("200"),
                                                  QStringLiteral("--format=pnm")});
    // Waits up to 60 seconds; if scanimage does not finish in time, the test stops here.
    ASSERT_TRUE(scanimage.waitForFinished(60000));
    ASSERT_EQ(scanimage.exitCode(), 0) << scanimage.readAllStandardError().toStdString();
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(scanimage.readAllStandardOutput(), "PNM"));
    EXPECT_EQ(saved.Pixels.size(), expected.size());
    // Both images are converted to RGB32 because the saved picture and the PNM output can be in
    // different formats; after that, every pixel must match.
    EXPECT_EQ(saved.Pixels.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}
