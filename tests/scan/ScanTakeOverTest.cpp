// A scanned picture taken into the drawing: its files, its size by its
// resolution, its flags, and one undo step for all of it.
#include "scan/ScanTakeOver.h"
#include "scan/TwainError.h"

#include "document/VXDrawing.h"
#include "metafile/Metafile.h"
#include "model/PictureFeatures.h"
#include "model/pictures/BMPObject.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// The colour of each pixel depends on its position, so a comparison pixel by pixel catches swapped
// axes or shifted rows. Red is x mod 256, green is y mod 256 and blue is x*y mod 256; for example,
// pixel (7, 3) is qRgb(7, 3, 21).
QImage ScanTestPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

// Width and height of a picture figure in millimetres.
QSizeF FigureSize(const TFigure& figure) {
    // Points 1, 2 and 3 are taken as consecutive corners. The width is the distance from 1 to 2
    // and the height the distance from 2 to 3, so the sizes hold even if the figure's corners are
    // not axis-aligned.
    const TDoublePoint a = figure.GetPoint(1), b = figure.GetPoint(2), c = figure.GetPoint(3);
    return {std::hypot(b.X - a.X, b.Y - a.Y), std::hypot(c.X - b.X, c.Y - b.Y)};
}

class ScanTakeOver : public ::testing::Test {
protected:
    ScanTakeOver() {
        Drawing.resize(640, 480);
        Drawing.ReLocate();
    }
    // The "temp" subfolder of the temporary directory does not exist until something writes to it.
    // NothingScannedYet relies on this to prove that a failed take-over created no folder.
    QString Folder() const { return Dir.filePath(QStringLiteral("temp")); }

    // Dir is declared before Drawing, so it is destroyed after Drawing and outlives everything the
    // drawing holds.
    QTemporaryDir Dir;
    TVXDrawing Drawing;
};

} // namespace

TEST_F(ScanTakeOver, SizeFollowsTheResolution) {
    const struct {
        int Dpi;
        double Scale; // of the size the drawing gives a picture (180 dpi)
    } rows[] = {{300, 0.6}, {180, 1.0}, {0, 1.0}, {90, 2.0}, {600, 0.3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Dpi);
        TFigure* figure = TakeScanIntoDrawing(Drawing, ScanTestPicture(360, 180), row.Dpi, Folder());
        ASSERT_NE(figure, nullptr);
        const QSizeF size = FigureSize(*figure);
        EXPECT_NEAR(size.width(), 360 / 180.0 * 25.4 * row.Scale, 1e-6);
        EXPECT_NEAR(size.height(), 180 / 180.0 * 25.4 * row.Scale, 1e-6);
        // Scaled about the world origin: the corner there stays.
        EXPECT_NEAR(std::min(figure->GetPoint(1).X, figure->GetPoint(3).X), 0.0, 1e-9);
        EXPECT_NEAR(std::min(figure->GetPoint(1).Y, figure->GetPoint(3).Y), 0.0, 1e-9);
    }
    // A 300 dpi page of 210 × 297 mm keeps its size.
    TFigure* page = TakeScanIntoDrawing(Drawing, ScanTestPicture(2480, 3508), 300, Folder());
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(FigureSize(*page).width(), 2480 * 25.4 / 300, 1e-6);
    EXPECT_NEAR(FigureSize(*page).height(), 3508 * 25.4 / 300, 1e-6);
}

TEST_F(ScanTakeOver, PictureFilesFlagsAndPixels) {
    const QImage picture = ScanTestPicture(40, 30);
    TFigure* figure = TakeScanIntoDrawing(Drawing, picture, 300, Folder());
    ASSERT_NE(figure, nullptr);
    // The figure goes onto the first layer and is left unselected, and the drawing has no
    // selection at all afterwards.
    EXPECT_EQ(figure->FLayer, Drawing.LayerAt(0));
    EXPECT_FALSE(figure->FSelected);
    EXPECT_EQ(Drawing.SelectedCount(), 0);
    auto* features = dynamic_cast<TPictureFeatures*>(figure);
    ASSERT_NE(features, nullptr);
    EXPECT_TRUE(features->Transparent());
    auto* bitmap = dynamic_cast<TBMPObject*>(figure);
    ASSERT_NE(bitmap, nullptr);
    // The figure refers to its bitmap by the bare name, without the folder.
    EXPECT_EQ(bitmap->FileName(), QStringLiteral("0001.bmp"));
    // Both sides are converted to RGB32, so only the pixels are compared and the stored format
    // does not matter.
    EXPECT_EQ(bitmap->Bitmap().convertToFormat(QImage::Format_RGB32), picture);
    // The files beside each other: the bitmap with the same pixels, the
    // metafile of the same pixel size.
    EXPECT_EQ(QImage(QDir(Folder()).filePath(QStringLiteral("0001.bmp"))).convertToFormat(QImage::Format_RGB32), picture);
    QFile emf(QDir(Folder()).filePath(QStringLiteral("0001.emf")));
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    const QByteArray bytes = emf.readAll();
    // 88 bytes cover every header field read below: the record type at 0, the bounds at 8 to 20
    // and the signature at 40. Each value is read as 32 bits in host byte order.
    ASSERT_GE(bytes.size(), 88);
    const auto at = [&bytes](int offset) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes.constData() + offset, 4);
        return value;
    };
    EXPECT_EQ(at(0), 1);  // EMR_HEADER
    EXPECT_EQ(at(40), 0x464D4520); // " EMF"
    // QRect built from two points includes both points. For a 40 × 30 picture, the bounds stored
    // at offsets 16 and 20 must therefore be 39 and 29.
    EXPECT_EQ(QRect(QPoint(at(8), at(12)), QPoint(at(16), at(20))), QRect(0, 0, 40, 30));
}

TEST_F(ScanTakeOver, OneUndoStep) {
    // The count is taken before the take-over, so any steps the fixture made do not matter. Files,
    // figure and size must form a single step that undo removes and redo restores. For example, 90
    // px at 300 dpi comes back as 7.62 mm.
    const int steps = Drawing.UndoStepCount();
    TFigure* figure = TakeScanIntoDrawing(Drawing, ScanTestPicture(90, 45), 300, Folder());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(Drawing.UndoStepCount(), steps + 1);
    EXPECT_EQ(Drawing.FigureCount(), 1);
    Drawing.UnDo();
    EXPECT_EQ(Drawing.FigureCount(), 0);
    Drawing.ReDo();
    ASSERT_EQ(Drawing.FigureCount(), 1);
    // Back with its scanned size.
    EXPECT_NEAR(FigureSize(*Drawing.GetFigure(0)).width(), 90 * 25.4 / 300, 1e-6);
}

TEST_F(ScanTakeOver, NothingScannedYet) {
    try {
        // A null image raises the error before anything else happens. No figure is added and the
        // folder is never created.
        TakeScanIntoDrawing(Drawing, QImage(), 300, Folder());
        ADD_FAILURE();
    } catch (const ETwainError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Es wurde noch kein Bild gescannt."));
    }
    EXPECT_EQ(Drawing.FigureCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(ScanTakeOver, UnwritableFolder) {
    // A plain file named "file" makes "file/temp" impossible to create as a folder. The take-over
    // must therefore throw and leave the drawing without a figure.
    QFile blocker(Dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(TakeScanIntoDrawing(Drawing, ScanTestPicture(4, 4), 300, Dir.filePath(QStringLiteral("file/temp"))),
                 ETwainError);
    EXPECT_EQ(Drawing.FigureCount(), 0);
}
