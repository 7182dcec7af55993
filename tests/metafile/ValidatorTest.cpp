// Black-box checks with independent programs: Inkscape renders an enhanced
// metafile we wrote, libwmf renders an old-style metafile we read; both
// pictures must match our own rendering within a small tolerance.
#include "MetafileTestSupport.h"
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileRecorder.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace metafiletest;

namespace {

// The picture on white (the programs leave the page transparent).
QImage OnWhite(const QImage& image, QSize size) {
    QImage result = MakeImage(size.width(), size.height());
    QPainter painter(&result);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return result;
}

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Share of pixels whose colours differ clearly (antialiased edges are allowed for).
double DifferentShare(const QImage& a, const QImage& b) {
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Distance(a.pixel(x, y), b.pixel(x, y)) > 120) ++different;
    return static_cast<double>(different) / (a.width() * a.height());
}

bool RunProgram(const QString& program, const QStringList& arguments, int timeoutMs, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        *output = QStringLiteral("timed out");
        return false;
    }
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void DrawScene(TCanvas& c) {
    c.SetPen({0, 1, TPenStyle::psClear});
    c.SetBrush({0xE0C080, TBrushStyle::bsSolid});
    // The background fills the whole frame, so that the bounds of what is
    // drawn and the frame are the same (programs differ in which they show).
    c.Rectangle(0, 0, 201, 151);
    c.SetPen({0x000080, 6, TPenStyle::psSolid});
    c.SetBrush({0x0000FF, TBrushStyle::bsSolid});
    c.Rectangle(25, 25, 95, 85);
    c.SetBrush({0x00A000, TBrushStyle::bsSolid});
    c.Ellipse(105, 20, 180, 90);
    c.SetPen({0, 1, TPenStyle::psClear});
    c.SetBrush({0xC00000, TBrushStyle::bsSolid});
    const QPoint triangle[] = {{30, 130}, {100, 95}, {170, 130}};
    c.Polygon(triangle);
    c.SetPen({0x00FFFF, 8, TPenStyle::psSolid});
    c.MoveTo(110, 110);
    c.LineTo(185, 135);
    c.SetPen({0, 1, TPenStyle::psClear});
    c.SetBrush({0x808080, TBrushStyle::bsSolid});
    c.Rectangle(5, 100, 20, 145);
}

TEST(MetafileValidators, InkscapeRendersOurEnhancedMetafileAlike) {
    const QString inkscape = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    if (inkscape.isEmpty()) GTEST_SKIP() << "inkscape is not installed (scripts/install-deps.sh installs it)";
    constexpr int kW = 200, kH = 150;
    TMetafileRecorder recorder(kW, kH, 96.0);
    DrawScene(recorder);
    const TMetafile metafile = Load(recorder.FinishBytes());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString emf = dir.filePath(QStringLiteral("scene.emf"));
    const QString png = dir.filePath(QStringLiteral("scene.png"));
    ASSERT_TRUE(metafile.SaveToFile(emf));
    QString output;
    ASSERT_TRUE(RunProgram(inkscape,
                    {QStringLiteral("--export-type=png"), QStringLiteral("--export-filename=") + png,
                     QStringLiteral("--export-width=%1").arg(kW), QStringLiteral("--export-height=%1").arg(kH),
                     QStringLiteral("--export-area-page"), emf},
                    120000, &output))
        << output.toStdString();
    const QImage theirs(png);
    ASSERT_FALSE(theirs.isNull()) << output.toStdString();
    const QImage theirsOnWhite = OnWhite(theirs, QSize(kW, kH));

    QImage ours = MakeImage(kW, kH);
    {
        TQtCanvas canvas(&ours);
        PlayMetafile(canvas, metafile, {0, 0, kW, kH});
    }
    const double share = DifferentShare(ours, theirsOnWhite);
    if (share > 0.03) {
        ours.save(QStringLiteral("validator_emf_ours.png"));
        theirsOnWhite.save(QStringLiteral("validator_emf_inkscape.png"));
    }
    EXPECT_LT(share, 0.03);
}

TEST(MetafileValidators, LibwmfRendersTheOldStyleMetafileWeReadAlike) {
    const QString wmf2gd = QStandardPaths::findExecutable(QStringLiteral("wmf2gd"));
    if (wmf2gd.isEmpty()) GTEST_SKIP() << "wmf2gd (libwmf-bin) is not installed (scripts/install-deps.sh installs it)";
    // 1000 × 750 units at 1000 per inch, with its own window.
    THandWmf wmf;
    wmf.Placeable(0, 0, 1000, 750, 1000)
        .Record(0x020B, {0, 0})            // SETWINDOWORG
        .Record(0x020C, {750, 1000})       // SETWINDOWEXT
        .Record(0x02FC, {0, 0x80E0, 0x00C0, 0}) // CREATEBRUSHINDIRECT #C0E080 → slot 0
        .Record(0x02FA, {5, 0, 0, 0, 0})   // CREATEPENINDIRECT null → slot 1
        .Record(0x012D, {0})
        .Record(0x012D, {1})
        .Record(0x041B, {751, 1001, 0, 0}) // RECTANGLE bottom, right, top, left: the whole picture
        .Record(0x02FC, {0, 0x00FF, 0x0000, 0}) // red → slot 2
        .Record(0x012D, {2})
        .Record(0x041B, {450, 500, 100, 120}) // RECTANGLE
        .Record(0x02FC, {0, 0x0000, 0x00FF, 0}) // blue → slot 3
        .Record(0x012D, {3})
        .Record(0x0324, {3, 550, 650, 900, 650, 725, 150}) // POLYGON
        // An ellipse outline with a wide green pen and no brush (libwmf's
        // bitmap renderer leaves the insides of ellipses unfilled).
        .Record(0x02FA, {0, 30, 0, 0x8000, 0x0000}) // CREATEPENINDIRECT → slot 4
        .Record(0x012D, {4})
        .Record(0x02FC, {1, 0, 0, 0})           // BS_NULL → slot 5
        .Record(0x012D, {5})
        .Record(0x0418, {700, 450, 480, 80});   // ELLIPSE
    const std::vector<std::uint8_t> bytes = wmf.Finish();
    const TMetafile metafile = Load(bytes);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("scene.wmf"));
    const QString png = dir.filePath(QStringLiteral("scene.png"));
    ASSERT_TRUE(metafile.SaveToFile(file)); // the stored bytes are the old-style file itself
    QString output;
    ASSERT_TRUE(RunProgram(wmf2gd, {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("--maxwidth=200"),
                             QStringLiteral("--maxheight=150"), QStringLiteral("--maxsize"), QStringLiteral("-o"), png, file},
                    60000, &output))
        << output.toStdString();
    const QImage theirs(png);
    ASSERT_FALSE(theirs.isNull()) << output.toStdString();
    const QSize size = theirs.size();
    ASSERT_GT(size.width(), 100);
    const QImage theirsOnWhite = OnWhite(theirs, size);
    QImage ours = MakeImage(size.width(), size.height());
    {
        TQtCanvas canvas(&ours);
        PlayMetafile(canvas, metafile, {0, 0, size.width(), size.height()});
    }
    const double share = DifferentShare(ours, theirsOnWhite);
    if (share > 0.03) {
        ours.save(QStringLiteral("validator_wmf_ours.png"));
        theirsOnWhite.save(QStringLiteral("validator_wmf_libwmf.png"));
    }
    EXPECT_LT(share, 0.03);
}

} // namespace
