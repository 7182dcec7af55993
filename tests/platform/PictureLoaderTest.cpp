// The picture loader: bitmaps of every bit depth through our reader, JPEG
// through libjpeg, damaged and oversized files refused with a message.
#include "platform/Bmp.h"
#include "platform/Jpeg.h"
#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using TBytes = std::vector<std::uint8_t>;

void Put(TBytes& b, std::size_t at, std::uint32_t v, std::size_t size) {
    for (std::size_t k = 0; k < size && at + k < b.size(); ++k) b.at(at + k) = static_cast<std::uint8_t>(v >> (8 * k));
}
void Put16(TBytes& b, std::size_t at, std::uint16_t v) { Put(b, at, v, 2); }
void Put32(TBytes& b, std::size_t at, std::uint32_t v) { Put(b, at, v, 4); }

struct TBmpSpec {
    int Width = 4;
    int Height = 3; // negative: top-down
    int Bits = 24;
    std::uint32_t Compression = 0;
    std::uint32_t HeaderSize = 40;
    TBytes Masks;     // after the 40-byte header (or inside a longer one)
    TBytes Palette;   // 4 bytes per entry
    std::uint32_t ColoursUsed = 0;
    TBytes Pixels;
};

TBytes MakeBmp(const TBmpSpec& s) {
    const bool masksOutside = s.HeaderSize == 40 && s.Compression == 3;
    const std::size_t paletteAt = 14 + s.HeaderSize + (masksOutside ? s.Masks.size() : 0);
    const std::size_t pixelsAt = paletteAt + s.Palette.size();
    TBytes b(pixelsAt + s.Pixels.size(), 0);
    b.at(0) = 'B';
    b.at(1) = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(pixelsAt));
    Put32(b, 14, s.HeaderSize);
    Put32(b, 18, static_cast<std::uint32_t>(s.Width));
    Put32(b, 22, static_cast<std::uint32_t>(s.Height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint16_t>(s.Bits));
    Put32(b, 30, s.Compression);
    Put32(b, 38, 3543);
    Put32(b, 42, 3543);
    Put32(b, 46, s.ColoursUsed);
    std::copy(s.Masks.begin(), s.Masks.end(), b.begin() + 54);
    std::copy(s.Palette.begin(), s.Palette.end(), b.begin() + static_cast<std::ptrdiff_t>(paletteAt));
    std::copy(s.Pixels.begin(), s.Pixels.end(), b.begin() + static_cast<std::ptrdiff_t>(pixelsAt));
    return b;
}

// Rows of `stride` bytes, bottom-up, filled by `put`(row bytes, row index from the bottom).
TBytes Rows(int height, int stride, const std::function<void(std::uint8_t*, int)>& put) {
    TBytes out(static_cast<std::size_t>(height * stride), 0);
    for (int r = 0; r < height; ++r) put(&out[static_cast<std::size_t>(r * stride)], r);
    return out;
}

// Palette entries blue, green, red, 0 for the colours given as 0xRRGGBB.
TBytes Palette(std::initializer_list<QRgb> colours) {
    TBytes out;
    for (QRgb c : colours) {
        out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        out.push_back(static_cast<std::uint8_t>(qGreen(c)));
        out.push_back(static_cast<std::uint8_t>(qRed(c)));
        out.push_back(0);
    }
    return out;
}

TBytes Le32(std::initializer_list<std::uint32_t> values) {
    TBytes out;
    for (std::uint32_t v : values)
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    return out;
}

QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

} // namespace

// Every bit depth the reader takes: the pixel at the top-left and the one at the
// bottom-right of a 4 × 3 picture whose rows are stored bottom-up.
TEST(BmpReader, ReadsEveryBitDepthWithItsPaletteOrMasks) {
    struct Case {
        const char* name;
        TBmpSpec spec;
        QRgb topLeft;
        QRgb bottomRight;
    };
    const TBytes grey4 = Palette({0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
    std::vector<Case> cases;
    {
        TBmpSpec s; // 24 bits: top row red, the rest blue
        s.Pixels = Rows(3, 12, [](std::uint8_t* row, int r) {
            for (int x = 0; x < 4; ++x) {
                row[x * 3 + 0] = r == 2 ? 0 : 255;
                row[x * 3 + 2] = r == 2 ? 255 : 0;
            }
        });
        cases.push_back({"24 bits", s, 0xFF0000, 0x0000FF});
        s.Height = -3; // top-down: the first stored row is the top one
        cases.push_back({"24 bits top-down", s, 0x0000FF, 0xFF0000});
    }
    {
        TBmpSpec s;
        s.Bits = 32;
        s.Pixels = Rows(3, 16, [](std::uint8_t* row, int r) {
            for (int x = 0; x < 4; ++x) row[x * 4 + 1] = static_cast<std::uint8_t>(r == 2 ? 0x80 : 0x10);
        });
        cases.push_back({"32 bits", s, 0x008000, 0x001000});
        s.Compression = 3; // green in the top byte, red in the lowest
        s.Masks = Le32({0x000000FF, 0xFF000000, 0x00FF0000});
        s.Pixels = Rows(3, 16, [](std::uint8_t* row, int r) {
            for (int x = 0; x < 4; ++x) {
                row[x * 4 + 0] = static_cast<std::uint8_t>(r == 2 ? 0xFF : 0);
                row[x * 4 + 3] = static_cast<std::uint8_t>(r == 2 ? 0 : 0xFF);
            }
        });
        cases.push_back({"32 bits with masks", s, 0xFF0000, 0x00FF00});
        s.HeaderSize = 124; // the masks inside the long header
        cases.push_back({"32 bits, 124-byte header", s, 0xFF0000, 0x00FF00});
    }
    {
        TBmpSpec s; // 5-5-5: full red on top, full blue below
        s.Bits = 16;
        s.Pixels = Rows(3, 8, [](std::uint8_t* row, int r) {
            for (int x = 0; x < 4; ++x) {
                const std::uint16_t v = r == 2 ? 0x7C00 : 0x001F;
                std::memcpy(row + x * 2, &v, 2);
            }
        });
        cases.push_back({"16 bits 5-5-5", s, 0xFF0000, 0x0000FF});
        s.Compression = 3; // 5-6-5
        s.Masks = Le32({0xF800, 0x07E0, 0x001F});
        s.Pixels = Rows(3, 8, [](std::uint8_t* row, int r) {
            for (int x = 0; x < 4; ++x) {
                const std::uint16_t v = r == 2 ? 0x07E0 : 0xF800;
                std::memcpy(row + x * 2, &v, 2);
            }
        });
        cases.push_back({"16 bits 5-6-5", s, 0x00FF00, 0xFF0000});
    }
    {
        TBmpSpec s; // 1 bit: the top-left pixel set, the rest clear
        s.Bits = 1;
        s.Palette = Palette({0x000000, 0xFFFFFF});
        s.Pixels = Rows(3, 4, [](std::uint8_t* row, int r) { row[0] = r == 2 ? 0x80 : 0; });
        cases.push_back({"1 bit", s, 0xFFFFFF, 0x000000});
    }
    {
        TBmpSpec s; // 4 bits: index 1 at the top-left, 3 at the bottom-right
        s.Bits = 4;
        s.Palette = grey4;
        s.ColoursUsed = 4;
        s.Pixels = Rows(3, 4, [](std::uint8_t* row, int r) {
            if (r == 2) row[0] = 0x10;
            if (r == 0) row[1] = 0x03;
        });
        cases.push_back({"4 bits", s, 0xFF0000, 0x0000FF});
        // Run-length encoded: bottom row 4 × index 3, middle row 4 × 2, top row 1 then 0.
        s.Compression = 2;
        s.Pixels = {4, 0x33, 0, 0, 4, 0x22, 0, 0, 0, 4, 0x10, 0x00, 0, 1};
        cases.push_back({"4 bits RLE", s, 0xFF0000, 0x0000FF});
    }
    {
        TBmpSpec s;
        s.Bits = 8;
        s.Palette = grey4;
        s.ColoursUsed = 4;
        s.Pixels = Rows(3, 4, [](std::uint8_t* row, int r) {
            for (int x = 0; x < 4; ++x) row[x] = static_cast<std::uint8_t>(r == 2 ? 1 : 3);
        });
        cases.push_back({"8 bits", s, 0xFF0000, 0x0000FF});
        // Run-length encoded; a delta skips the middle row, which stays black.
        s.Compression = 1;
        s.Pixels = {4, 3, 0, 0, 0, 2, 0, 1, 0, 3, 1, 2, 3, 0, 1, 1, 0, 1};
        cases.push_back({"8 bits RLE", s, 0xFF0000, 0x0000FF});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QImage image = Bmp::Decode(MakeBmp(c.spec), &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
        EXPECT_EQ(image.size(), QSize(4, 3));
        EXPECT_EQ(Pixel(image, 0, 0), c.topLeft);
        EXPECT_EQ(Pixel(image, 3, 2), c.bottomRight);
        EXPECT_EQ(image.dotsPerMeterX(), 3543);
    }
}

TEST(BmpReader, WritesAndReadsBackTheSamePixels) {
    QImage image(5, 3, QImage::Format_RGB888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(x * 50, y * 100, 7));
    image.setDotsPerMeterX(3543);
    const TBytes bytes = Bmp::Encode(image);
    EXPECT_EQ(bytes.size(), 54u + 3 * 16);
    const QImage back = Bmp::Decode(bytes);
    EXPECT_EQ(back, image);
    EXPECT_EQ(back.dotsPerMeterX(), 3543);
}

// Each damage gives an empty image and a reason, without reading past the bytes.
TEST(BmpReader, RefusesDamagedFilesWithAReason) {
    TBmpSpec good;
    good.Pixels = TBytes(3 * 12, 0x40);
    const TBytes base = MakeBmp(good);
    struct Case {
        const char* name;
        std::function<void(TBytes&)> damage;
    };
    const std::vector<Case> cases = {
        {"not BM", [](TBytes& b) { b[0] = 'X'; }},
        {"cut in the header", [](TBytes& b) { b.resize(30); }},
        {"rows cut short", [](TBytes& b) { if (!b.empty()) b.pop_back(); }},
        {"unknown header size", [](TBytes& b) { Put32(b, 14, 41); }},
        {"zero width", [](TBytes& b) { Put32(b, 18, 0); }},
        {"negative width", [](TBytes& b) { Put32(b, 18, 0xFFFFFFFF); }},
        {"huge size", [](TBytes& b) { Put32(b, 18, 100000); Put32(b, 22, 100000); }},
        {"claims more rows than present", [](TBytes& b) { Put32(b, 22, 4000); }},
        {"bit depth 7", [](TBytes& b) { Put16(b, 28, 7); }},
        {"JPEG inside", [](TBytes& b) { Put32(b, 30, 4); }},
        {"RLE with 24 bits", [](TBytes& b) { Put32(b, 30, 1); }},
        {"pixels past the end", [](TBytes& b) { Put32(b, 10, 0x7FFFFFFF); }},
        {"palette of 1000 colours", [](TBytes& b) { Put16(b, 28, 8); Put32(b, 46, 1000); }},
        {"palette past the end", [](TBytes& b) { Put16(b, 28, 8); Put32(b, 46, 200); }},
        {"RLE too large for its bytes", [](TBytes& b) { Put16(b, 28, 8); Put32(b, 30, 1); Put32(b, 46, 1);
                                                       Put32(b, 18, 9000); Put32(b, 22, 9000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBytes bytes = base;
        c.damage(bytes);
        QString error;
        EXPECT_TRUE(Bmp::Decode(bytes, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(PictureLoader::LoadBytes(bytes).Image.isNull());
    }
}

// A damaged run-length stream ends the picture where it stands.
TEST(BmpReader, RunLengthDataCutShortKeepsWhatWasRead) {
    TBmpSpec s;
    s.Bits = 8;
    s.Compression = 1;
    s.Palette = Palette({0x000000, 0xFF0000});
    s.ColoursUsed = 2;
    s.Pixels = {4, 1, 0, 0, 0, 200, 1}; // an absolute run of 200 indices with one byte left
    const QImage image = Bmp::Decode(MakeBmp(s));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Pixel(image, 0, 2), 0xFF0000u);
    EXPECT_EQ(Pixel(image, 0, 0), 0x000000u);
}

TEST(JpegReader, ReadsAJpegWrittenWithLibjpegAndAnotherWrittenByQt) {
    QImage image(40, 30, QImage::Format_RGB888);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const TBytes ours = Jpeg::Encode(image);
    ASSERT_TRUE(Jpeg::LooksLikeJpeg(ours));
    QByteArray qtBytes;
    {
        QBuffer buffer(&qtBytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
    }
    for (const TBytes& bytes : {ours, TBytes(qtBytes.begin(), qtBytes.end())}) {
        const PictureLoader::TPicture picture = PictureLoader::LoadBytes(bytes);
        ASSERT_FALSE(picture.Image.isNull()) << picture.Error.toStdString();
        EXPECT_EQ(picture.Image.size(), QSize(40, 30));
        EXPECT_EQ(picture.Image.format(), QImage::Format_RGB888);
        const QRgb left = picture.Image.pixel(5, 15);
        const QRgb right = picture.Image.pixel(35, 15);
        EXPECT_GT(qRed(left), 200);
        EXPECT_LT(qBlue(left), 60);
        EXPECT_GT(qBlue(right), 200);
        EXPECT_LT(qRed(right), 60);
    }
}

TEST(JpegReader, DamagedAndOversizedFilesGiveAMessageNeverACrash) {
    QImage image(64, 48, QImage::Format_RGB888);
    image.fill(qRgb(10, 200, 30));
    const TBytes good = Jpeg::Encode(image);
    // The frame header (SOF0) holds the height and width after its length and precision.
    std::size_t sof = 0;
    for (std::size_t i = 2; i + 9 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_GT(sof, 0u);
    struct Case {
        const char* name;
        std::function<void(TBytes&)> damage;
    };
    const std::vector<Case> cases = {
        {"only the start marker", [](TBytes& b) { b.resize(3); }},
        {"cut after the headers", [sof](TBytes& b) { b.resize(sof + 12); }},
        {"no Huffman tables", [](TBytes& b) {
             for (std::size_t i = 2; i + 1 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC4) b[i + 1] = 0xC8; // JPG extension marker
         }},
        {"huge frame", [sof](TBytes& b) { b[sof + 5] = 0xFF; b[sof + 6] = 0xF0; b[sof + 7] = 0xFF; b[sof + 8] = 0xF0; }},
        {"zero width", [sof](TBytes& b) { b[sof + 7] = 0; b[sof + 8] = 0; }},
        {"garbage after the start", [](TBytes& b) { std::fill(b.begin() + 3, b.end(), 0x5A); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBytes bytes = good;
        c.damage(bytes);
        const Jpeg::TResult result = Jpeg::Decode(bytes);
        // A cut-off scan may still give the picture (libjpeg fills the rest);
        // otherwise there is a reason, and never a picture larger than allowed.
        if (result.Image.isNull()) EXPECT_FALSE(result.Error.isEmpty());
        else EXPECT_EQ(result.Image.size(), QSize(64, 48));
    }
    // A 60000 × 6000 frame in a file of a few hundred bytes is refused by its
    // header, before any pixel memory is taken.
    TBytes huge = good;
    huge[sof + 5] = 0x17; // height 6000
    huge[sof + 6] = 0x70;
    huge[sof + 7] = 0xEA; // width 60000
    huge[sof + 8] = 0x60;
    const Jpeg::TResult refused = Jpeg::Decode(huge);
    EXPECT_TRUE(refused.Image.isNull());
    EXPECT_TRUE(refused.Error.contains(QStringLiteral("60000"))) << refused.Error.toStdString();
}

TEST(PictureLoader, FilesAndFormats) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(7, 5, QImage::Format_RGB888);
    image.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("a.png")), "PNG"));
    const PictureLoader::TPicture png = PictureLoader::LoadFile(dir.filePath(QStringLiteral("a.png")));
    ASSERT_FALSE(png.Image.isNull()) << png.Error.toStdString();
    EXPECT_EQ(png.Image.size(), QSize(7, 5));
    EXPECT_EQ(png.Image.format(), QImage::Format_RGB888);

    EXPECT_TRUE(PictureLoader::LoadFile(dir.filePath(QStringLiteral("missing.bmp"))).Image.isNull());
    EXPECT_TRUE(PictureLoader::LoadFile(dir.path()).Image.isNull());
    EXPECT_TRUE(PictureLoader::LoadBytes(TBytes{'h', 'e', 'l', 'l', 'o'}).Image.isNull());
    EXPECT_EQ(PictureLoader::InvalidFormatMessage(), QStringLiteral("kein gültiges Bildformat"));
    EXPECT_TRUE(PictureLoader::IsMetafileName(QStringLiteral("x.Wmf")));
    EXPECT_TRUE(PictureLoader::IsMetafileName(QStringLiteral("x.EMF")));
    EXPECT_FALSE(PictureLoader::IsMetafileName(QStringLiteral("x.bmp")));
    EXPECT_TRUE(PictureLoader::FileFilter().contains(QStringLiteral("*.jpeg")));
}

TEST(PictureLoader, LeavesTheProcessWideLimitOfQtsImageReadersAsItFoundIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage small(4, 4, QImage::Format_RGB888);
    small.fill(qRgb(9, 9, 9));
    ASSERT_TRUE(small.save(dir.filePath(QStringLiteral("small.png")), "PNG"));
    const int before = QImageReader::allocationLimit();
    ASSERT_FALSE(PictureLoader::LoadFile(dir.filePath(QStringLiteral("small.png"))).Image.isNull());
    EXPECT_EQ(QImageReader::allocationLimit(), before);
    // A picture of 12 MB still reads through Qt afterwards.
    QImage large(2000, 1500, QImage::Format_RGB32);
    large.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(large.save(dir.filePath(QStringLiteral("large.png")), "PNG"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("large.png"))).isNull());
}
