// Black-box checks of the exported page with independent programs: Inkscape
// renders the enhanced metafile, libwmf the old-style one; both pictures
// must match the program's own rendering of the page within a small
// tolerance.
#include "ExportSample.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 800; // the 200 × 100 mm sample page at four pixels per millimetre
constexpr int kHeight = 400;

// The picture on white (the programs leave the page transparent).
QImage OnWhite(const QImage& image) {
    QImage result(image.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Share of pixels whose colours differ clearly, where the other picture has
// no pixel of that colour close by either: antialiased and half-pixel-shifted
// edges are allowed for, a missing or misplaced shape is not.
double MissingShare(const QImage& a, const QImage& b) {
    int missing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            if (Distance(p, b.pixel(x, y)) <= 120) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < b.width() && ny < b.height() && Distance(p, b.pixel(nx, ny)) <= 120;
                }
            if (!near) ++missing;
        }
    return static_cast<double>(missing) / (a.width() * a.height());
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

class ExportValidator : public ::testing::Test {
protected:
    ExportValidator() { DrawExportSample(Doc); }

    // Both ways round: nothing of ours is missing in theirs, nothing of theirs in ours.
    void Compare(const QImage& theirs, const char* name) {
        const QImage ours = Doc.RenderPageImage(4.0).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(theirs.size(), ours.size());
        const double missing = std::max(MissingShare(ours, theirs), MissingShare(theirs, ours));
        if (missing > 0.002) {
            ours.save(QStringLiteral("export_%1_ours.png").arg(QLatin1String(name)));
            theirs.save(QStringLiteral("export_%1_theirs.png").arg(QLatin1String(name)));
        }
        EXPECT_LE(missing, 0.002);
    }

    QTemporaryDir Dir;
    TVXDrawing Doc;
};

TEST_F(ExportValidator, InkscapeDrawsTheEnhancedMetafileAsThePage) {
    const QString inkscape = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    if (inkscape.isEmpty()) GTEST_SKIP() << "inkscape is not installed (scripts/install-deps.sh installs it)";
    const QString emf = Dir.filePath(QStringLiteral("seite.emf"));
    const QString png = Dir.filePath(QStringLiteral("seite.png"));
    ASSERT_TRUE(Doc.ExportAsWmf(emf));
    QString output;
    ASSERT_TRUE(RunProgram(inkscape,
                           {QStringLiteral("--export-type=png"), QStringLiteral("--export-filename=") + png,
                            QStringLiteral("--export-width=%1").arg(kWidth),
                            QStringLiteral("--export-height=%1").arg(kHeight), QStringLiteral("--export-area-page"), emf},
                           120000, &output))
        << output.toStdString();
    const QImage theirs(png);
    ASSERT_FALSE(theirs.isNull()) << output.toStdString();
    Compare(OnWhite(theirs), "emf");
}

TEST_F(ExportValidator, LibwmfDrawsTheOldStyleMetafileAsThePage) {
    const QString wmf2gd = QStandardPaths::findExecutable(QStringLiteral("wmf2gd"));
    if (wmf2gd.isEmpty()) GTEST_SKIP() << "wmf2gd (libwmf-bin) is not installed (scripts/install-deps.sh installs it)";
    const QString wmf = Dir.filePath(QStringLiteral("seite.wmf"));
    const QString png = Dir.filePath(QStringLiteral("seite.png"));
    ASSERT_TRUE(Doc.ExportAsWmf(wmf));
    QString output;
    ASSERT_TRUE(RunProgram(wmf2gd,
                           {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("--maxwidth=%1").arg(kWidth),
                            QStringLiteral("--maxheight=%1").arg(kHeight), QStringLiteral("--maxsize"),
                            QStringLiteral("-o"), png, wmf},
                           60000, &output))
        << output.toStdString();
    const QImage theirs(png);
    ASSERT_FALSE(theirs.isNull()) << output.toStdString();
    Compare(OnWhite(theirs), "wmf");
}

} // namespace
