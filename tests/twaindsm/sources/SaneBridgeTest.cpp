// The bridge to SANE against SANE's test backend, compared with SANE's own
// scanimage run with the same configuration.
#include "support/PackedValue.h"
#include "twaindsm/sources/SourceHarness.h"

#include "twaindsm/protocol/Dib.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace sourcetest;

namespace {

// Whether this file exists decides whether the SANE tests run or are skipped.
constexpr const char* kSaneTestConf = "/etc/sane.d/test.conf";

// SANE's configuration for the tests: the test backend alone, drawing its
// colour pattern. Made once per process, before SANE is first used.
QString SaneConfigFolder()
{
    // The folder is static, so it lives for the whole process and later calls return the same path
    // without rebuilding it.
    static std::unique_ptr<QTemporaryDir> folder;
    if (folder) return folder->path();
    folder = std::make_unique<QTemporaryDir>();
    QFile dll(folder->filePath(QStringLiteral("dll.conf")));
    if (!dll.open(QIODevice::WriteOnly)) return {};
    // With only "test" in dll.conf, SANE loads the test backend and no other.
    dll.write("test\n");
    dll.close();
    QFile original(QString::fromLatin1(kSaneTestConf));
    if (!original.open(QIODevice::ReadOnly)) return {};
    QByteArray conf = original.readAll();
    // If the default picture line is not in the installed file, the copy is written unchanged.
    conf.replace("test-picture \"Solid black\"", "test-picture \"Color pattern\"");
    QFile copy(folder->filePath(QStringLiteral("test.conf")));
    if (!copy.open(QIODevice::WriteOnly)) return {};
    copy.write(conf);
    copy.close();
    // SANE_CONFIG_DIR is set in this process before SANE is first used through the bridge, as the
    // comment above requires.
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(folder->path()));
    return folder->path();
}

class SaneBridge : public SourceFixture {
protected:
    SaneBridge() : SourceFixture(KELDRA_SANE_DS) {}

    void SetUp() override
    {
        if (!QFile::exists(QString::fromLatin1(kSaneTestConf)))
            GTEST_SKIP() << "SANE's test backend is not installed (no " << kSaneTestConf << ")";
        // The configuration is made before SourceFixture::SetUp loads the source and calls into
        // it.
        ASSERT_FALSE(SaneConfigFolder().isEmpty());
        SourceFixture::SetUp();
    }

    std::vector<TW_IDENTITY> Devices()
    {
        std::vector<TW_IDENTITY> devices;
        TW_IDENTITY identity{};
        TW_UINT16 rc = Source().Call(DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &identity);
        // At most 100 devices are collected. If GETNEXT kept succeeding, rc would stay
        // TWRC_SUCCESS and the EXPECT below would fail.
        while (rc == TWRC_SUCCESS && devices.size() < 100) {
            devices.push_back(identity);
            rc = Source().Call(DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &identity);
        }
        EXPECT_EQ(rc, TWRC_ENDOFLIST);
        return devices;
    }

    // Opens SANE's device test:0.
    void OpenFirst()
    {
        // The bridge puts SANE's device name, such as test:0, in ProductFamily.
        for (const TW_IDENTITY& device : Devices())
            if (acq::TextOf(device.ProductFamily) == "test:0") {
                ASSERT_EQ(Source().Open(device), TWRC_SUCCESS);
                return;
            }
        FAIL() << "test:0 is not listed";
    }
};

TEST_F(SaneBridge, EveryDeviceIsListedUnderAUniqueName)
{
    const std::vector<TW_IDENTITY> devices = Devices();
    // The test backend offers two devices with the same model name, so the second gets " #2"
    // appended.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(acq::TextOf(devices[0].ProductName), "SANE: Noname frontend-tester");
    EXPECT_EQ(acq::TextOf(devices[1].ProductName), "SANE: Noname frontend-tester #2");
    EXPECT_EQ(acq::TextOf(devices[0].ProductFamily), "test:0");
    EXPECT_EQ(acq::TextOf(devices[1].ProductFamily), "test:1");
    for (const TW_IDENTITY& device : devices) {
        EXPECT_TRUE(acq::IdentityTerminated(device));
        EXPECT_EQ(PackedValue(device.SupportedGroups), TW_UINT32(DG_CONTROL | DG_IMAGE));
    }
    // MSG_GET names the first.
    EXPECT_EQ(acq::TextOf(Source().Identity().ProductName), "SANE: Noname frontend-tester");
}

TEST_F(SaneBridge, OpensTheDeviceItIsAskedFor)
{
    const std::vector<TW_IDENTITY> devices = Devices();
    ASSERT_EQ(devices.size(), 2u);
    ASSERT_EQ(Source().Open(devices[1]), TWRC_SUCCESS);
    EXPECT_EQ(acq::TextOf(Source().Identity().ProductFamily), "test:1");
    // Open sends kSourceId as the Id, and the source reports it back.
    EXPECT_EQ(Source().Identity().Id, kSourceId);
    // The test backend offers grey and colour and a bed of 200 mm.
    TW_CAPABILITY cap{ICAP_PIXELTYPE, TWON_DONTCARE16, nullptr};
    ASSERT_EQ(Source().Call(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &cap), TWRC_SUCCESS);
    // The values are copied out of ItemList with memcpy because the list may sit at an unaligned
    // address.
    const auto* list = static_cast<const TW_ENUMERATION*>(cap.hContainer);
    ASSERT_EQ(PackedValue(list->NumItems), 2u);
    TW_UINT16 items[2];
    std::memcpy(items, list->ItemList, sizeof items);
    EXPECT_EQ(items[0], TWPT_GRAY);
    EXPECT_EQ(items[1], TWPT_RGB);
    std::free(cap.hContainer);
    // The physical width comes back in inches: 200 mm is 7.874 in, and 7.874 times 25.4 gives 200.
    EXPECT_NEAR(acq::ItemFix32(Source().Current(ICAP_PHYSICALWIDTH)->second) * 25.4, 200, 0.001);
    // Black and white is not among the two offered pixel types, so the set fails with
    // TWCC_BADVALUE.
    ASSERT_EQ(Source().SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_BADVALUE);
    // The source is unwound before it is opened again with another identity.
    Source().Unwind();

    // A name no device has.
    TW_IDENTITY unknown = devices[0];
    // The family still reads test:0 and only the name is changed. The failure therefore shows that
    // the name is what picks the device.
    acq::SetText(unknown.ProductName, "SANE: Niemand");
    EXPECT_EQ(Source().Open(unknown), TWRC_FAILURE);
    EXPECT_EQ(Source().Condition(), TWCC_NODS);
}

struct TPnm {
    int width = 0, height = 0, channels = 0;
    QByteArray pixels;
};

// The parser reads a binary PNM: the magic number, width, height and maximum value, skipping
// whitespace and # comments. Anything other than P5 or P6 with a maximum of 255 gives an empty
// TPnm with zero channels.
TPnm ReadPnm(const QByteArray& bytes)
{
    TPnm pnm;
    int pos = 0;
    const auto token = [&]() {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
            } else if (std::isspace(static_cast<unsigned char>(bytes[pos]))) {
                ++pos;
            } else break;
        }
        const int start = pos;
        while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
        return bytes.mid(start, pos - start);
    };
    const QByteArray magic = token();
    pnm.channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    pnm.width = token().toInt();
    pnm.height = token().toInt();
    const int maxValue = token().toInt();
    if (pnm.channels == 0 || maxValue != 255) return {};
    // pos + 1 skips the single whitespace byte that ends the header, before the samples start.
    pnm.pixels = bytes.mid(pos + 1);
    return pnm;
}

TEST_F(SaneBridge, ScansWhatScanimageScans)
{
    const QString scanimage = QStandardPaths::findExecutable(QStringLiteral("scanimage"));
    if (scanimage.isEmpty()) GTEST_SKIP() << "scanimage (sane-utils) is not installed: nothing to compare with";
    const struct {
        TW_UINT16 pixelType;
        const char* mode;
        int dpi;
    } cases[] = {{TWPT_GRAY, "Gray", 50}, {TWPT_GRAY, "Gray", 100}, {TWPT_RGB, "Color", 50}, {TWPT_RGB, "Color", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.dpi << " dpi");
        ASSERT_NO_FATAL_FAILURE(OpenFirst());
        ASSERT_EQ(Source().SetOne(ICAP_PIXELTYPE, TWTY_UINT16, c.pixelType), TWRC_SUCCESS);
        ASSERT_EQ(Source().SetOne(ICAP_XRESOLUTION, TWTY_FIX32, acq::Fix32Item(c.dpi)), TWRC_SUCCESS);
        // The frame runs from 10 to 90 mm across and from 20 to 120 mm down. scanimage takes width
        // and height instead, so it gets -x 80 and -y 100 below.
        ASSERT_EQ(Source().SetFrameMm(10, 20, 90, 120), TWRC_SUCCESS);
        ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
        TW_HANDLE dib = nullptr;
        ASSERT_EQ(Source().Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_XFERDONE);
        acq::TDibLayout layout;
        const char* reason = nullptr;
        // CheckDib fills layout, and reason explains a rejected bitmap.
        ASSERT_TRUE(acq::CheckDib(dib, acq::BlockSize(dib), layout, &reason)) << reason;
        EXPECT_EQ(layout.bitCount, c.pixelType == TWPT_RGB ? 24 : 8);
        EXPECT_EQ(acq::DotsPerInch(layout.xPelsPerMeter), c.dpi);
        // The source is unwound before scanimage runs. dib stays the test's and is freed at the
        // end of the case.
        Source().Unwind();

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // scanimage gets the same configuration folder, so both scans draw the same pattern.
        environment.insert(QStringLiteral("SANE_CONFIG_DIR"), SaneConfigFolder());
        process.setProcessEnvironment(environment);
        process.start(scanimage, {QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--mode"),
                                  QString::fromLatin1(c.mode), QStringLiteral("--depth"), QStringLiteral("8"),
                                  QStringLiteral("--resolution"), QString::number(c.dpi), QStringLiteral("-l"),
                                  QStringLiteral("10"), QStringLiteral("-t"), QStringLiteral("20"), QStringLiteral("-x"),
                                  QStringLiteral("80"), QStringLiteral("-y"), QStringLiteral("100"),
                                  QStringLiteral("--format=pnm")});
        // scanimage is given up to 60 seconds.
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        const TPnm pnm = ReadPnm(process.readAllStandardOutput());
        ASSERT_EQ(pnm.channels, c.pixelType == TWPT_RGB ? 3 : 1);
        ASSERT_EQ(layout.width, pnm.width);
        ASSERT_EQ(layout.height, pnm.height);
        // This makes sure the samples are really there before the loop indexes into them.
        ASSERT_GE(pnm.pixels.size(), qsizetype(pnm.width) * pnm.height * pnm.channels);
        int wrong = 0;
        // After five differing pixels the comparison stops, so a wrong image does not flood the
        // output.
        for (int y = 0; y < pnm.height && wrong < 5; ++y)
            for (int x = 0; x < pnm.width && wrong < 5; ++x) {
                const auto* sample = reinterpret_cast<const unsigned char*>(pnm.pixels.constData()) +
                                     (qsizetype(y) * pnm.width + x) * pnm.channels;
                // A grey sample is spread over all three channels, because PixelAt returns a grey
                // DIB's palette colour as RGB.
                const TDibPixel expected = pnm.channels == 3 ? TDibPixel{sample[0], sample[1], sample[2]}
                                                             : TDibPixel{sample[0], sample[0], sample[0]};
                const TDibPixel got = PixelAt(dib, layout, x, y);
                if (got != expected) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << got << " instead of " << expected;
                    ++wrong;
                }
            }
        std::free(dib);
    }
}

TEST_F(SaneBridge, ResetCancelsAndTheDeviceScansAgain)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirst());
    ASSERT_EQ(Source().SetOne(ICAP_XRESOLUTION, TWTY_FIX32, acq::Fix32Item(50)), TWRC_SUCCESS);
    // Two transfers are asked for, so MSG_ENDXFER should leave Count at 1 and then 0.
    ASSERT_EQ(Source().SetOne(CAP_XFERCOUNT, TWTY_INT16, 2), TWRC_SUCCESS);
    ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
    TW_IMAGEINFO info{};
    ASSERT_EQ(Source().Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
    // At 50 dpi the 200 mm bed is 200 / 25.4 × 50 ≈ 393.7 pixels wide.
    EXPECT_NEAR(PackedValue(info.ImageWidth), 200 / 25.4 * 50, 1); // the whole bed of 200 mm
    TW_PENDINGXFERS pending{};
    // MSG_RESET drops the pending transfers without taking any of them, and MSG_DISABLEDS then
    // leaves the source open but disabled.
    ASSERT_EQ(Source().Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_EQ(PackedValue(pending.Count), 0);
    TW_USERINTERFACE ui{};
    ASSERT_EQ(Source().Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
    ASSERT_EQ(Source().Enable(false), TWRC_SUCCESS);
    for (int page = 0; page < 2; ++page) {
        TW_HANDLE dib = nullptr;
        ASSERT_EQ(Source().Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_XFERDONE);
        acq::TDibLayout layout;
        EXPECT_TRUE(acq::CheckDib(dib, acq::BlockSize(dib), layout, nullptr));
        EXPECT_EQ(layout.width, PackedValue(info.ImageWidth));
        EXPECT_EQ(layout.height, PackedValue(info.ImageLength));
        std::free(dib);
        ASSERT_EQ(Source().Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
        EXPECT_EQ(PackedValue(pending.Count), 1 - page);
    }
    // Closed and opened again: the device was let go.
    Source().Unwind();
    // Opening again succeeds only if the device was let go when the source was closed.
    ASSERT_NO_FATAL_FAILURE(OpenFirst());
}

} // namespace
