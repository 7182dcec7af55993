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

#include <array>
#include <vector>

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

// Each pixel the average of the 4 × 4 pixels around it (a millimetre of the
// page): antialiased edges and lines drawn thinner but paler come out alike.
QImage Blurred(const QImage& image) {
    const int w = image.width(), h = image.height();
    // Sums over the rectangle from the origin, per channel.
    std::vector<std::array<std::int64_t, 3>> sums(static_cast<std::size_t>((w + 1) * (h + 1)));
    auto at = [&](int x, int y) -> std::array<std::int64_t, 3>& { return sums[static_cast<std::size_t>(y * (w + 1) + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            const int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 3; ++c) at(x + 1, y + 1)[c] = channel[c] + at(x, y + 1)[c] + at(x + 1, y)[c] - at(x, y)[c];
        }
    QImage result(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - 2), y0 = std::max(0, y - 2), x1 = std::min(w, x + 2), y1 = std::min(h, y + 2);
            const std::int64_t n = std::int64_t{x1 - x0} * (y1 - y0);
            int v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = static_cast<int>((at(x1, y1)[c] - at(x0, y1)[c] - at(x1, y0)[c] + at(x0, y0)[c]) / n);
            result.setPixel(x, y, qRgb(v[0], v[1], v[2]));
        }
    return result;
}

// The share of pixels outside `skip` of either blurred picture with no pixel
// of about its colour in the other within two pixels: other programs' edges
// may lie a pixel or two beside ours, a missing or misplaced shape does not
// pass.
double MissingShare(const QImage& a, const QImage& b, const QRect& skip) {
    const QImage x = Blurred(a), y = Blurred(b);
    auto foundIn = [](const QImage& in, QRgb colour, int col, int row) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int c = col + dx, r = row + dy;
                if (c >= 0 && r >= 0 && c < in.width() && r < in.height() && Distance(colour, in.pixel(c, r)) <= 90)
                    return true;
            }
        return false;
    };
    int missing = 0, counted = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            if (skip.contains(col, row)) continue;
            ++counted;
            if (!foundIn(y, x.pixel(col, row), col, row) || !foundIn(x, y.pixel(col, row), col, row)) ++missing;
        }
    return counted ? static_cast<double>(missing) / counted : 1.0;
}

// Pixels inside the box clearly darker than the background: the ink of a text.
int Ink(const QImage& image, const QRect& box) {
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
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

    // Both ways round: nothing of ours is missing in theirs, nothing of
    // theirs in ours. The text, drawn with other programs' fonts and
    // rasterisers, is only required to be there with about as much ink.
    void Compare(const QImage& theirs, const char* name) {
        const QImage ours = Doc.RenderPageImage(4.0).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(theirs.size(), ours.size());
        const TDoubleRect t = Doc.GetFigure(Doc.FigureCount() - 1)->GetBoundsRect();
        const QRect text = QRect(QPoint(static_cast<int>(t.Left * 4), static_cast<int>(t.Top * 4)),
                                 QPoint(static_cast<int>(t.Right * 4), static_cast<int>(t.Bottom * 4)))
                               .normalized()
                               .adjusted(-16, -16, 16, 16)
                               .intersected(ours.rect());
        const int ourInk = Ink(ours, text);
        const int theirInk = Ink(theirs, text);
        const double missing = MissingShare(ours, theirs, text);
        if (missing > 0.002 || theirInk < ourInk / 2 || theirInk > ourInk * 2) {
            ours.save(QStringLiteral("export_%1_ours.png").arg(QLatin1String(name)));
            theirs.save(QStringLiteral("export_%1_theirs.png").arg(QLatin1String(name)));
        }
        EXPECT_LE(missing, 0.002);
        // The measure itself notices a line gone missing.
        QImage broken = ours.copy();
        {
            QPainter painter(&broken);
            painter.setPen(QPen(QColor(0xE8, 0xF0, 0xF8), 6));
            painter.drawLine(40, 240, 760, 360);
        }
        EXPECT_GT(MissingShare(ours, broken, text), 0.002);
        EXPECT_GT(ourInk, 200);
        EXPECT_GE(theirInk, ourInk / 2);
        EXPECT_LE(theirInk, ourInk * 2);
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
