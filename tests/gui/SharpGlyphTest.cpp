// The built-in glyphs on screens with two device pixels per pixel.
#include "gui/CadInterface.h"
#include "gui/GlyphStrips.h"
#include "gui/LayoutRecords.h"
#include "gui/bars/BarLook.h"

#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(SharpGlyph, BuiltInCellsAreDrawnAnewAtTwiceTheirSize) {
    const struct {
        QImage Glyph;
        QSize Sharp;
    } cases[] = {{TCadInterface::CommandGlyph(1, 1), QSize(32, 32)},
                 {TCadInterface::CommandGlyph(3, 3), QSize(32, 32)},
                 {TCadInterface::OptionGlyph(2, 4), QSize(64, 32)}};
    for (const auto& c : cases) {
        const QImage sharp = SharpGlyph(c.Glyph);
        ASSERT_FALSE(sharp.isNull());
        EXPECT_EQ(sharp.size(), c.Sharp);
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        // Found again after a trip through the layout file.
        EXPECT_EQ(SharpGlyph(LayoutFile::GlyphFromFile(LayoutFile::GlyphForFile(c.Glyph))), sharp);
    }
}

TEST(SharpGlyph, AUsersOwnPictureKeepsItsPixelsAsSquares) {
    QImage own(16, 16, QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    QPainter(&own).fillRect(QRect(4, 4, 3, 5), Qt::red);
    EXPECT_TRUE(SharpGlyph(own).isNull());
    const QPixmap doubled = BarLook::GlyphPixmap(own, 2);
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    const QImage pixels = doubled.toImage();
    ASSERT_EQ(pixels.size(), QSize(32, 32));
    EXPECT_EQ(pixels.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(pixels.pixelColor(13, 17), QColor(Qt::red));
    EXPECT_EQ(pixels.pixelColor(14, 8).alpha(), 0);
}

TEST(SharpGlyph, TheBarsTakeTheSharpCellOnADoubleDensityScreen) {
    // Drawn anew, at least one built-in glyph differs from its pixels doubled.
    int differing = 0;
    for (int row = 1; row <= 15; ++row)
        for (int col = 1; col <= 10; ++col) {
            const QImage glyph = TCadInterface::CommandGlyph(col, row);
            const QImage sharp = SharpGlyph(glyph);
            if (sharp.isNull()) continue;
            const QImage doubled = glyph.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                       .convertToFormat(QImage::Format_ARGB32);
            if (sharp.convertToFormat(QImage::Format_ARGB32) != doubled) ++differing;
            EXPECT_EQ(BarLook::GlyphPixmap(glyph, 2).toImage().convertToFormat(QImage::Format_ARGB32),
                      sharp.convertToFormat(QImage::Format_ARGB32));
        }
    EXPECT_GT(differing, 100);
}

} // namespace
