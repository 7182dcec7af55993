// The clipboard between two processes on a real X server: ctest runs these
// under xvfb-run with QT_QPA_PLATFORM=xcb (test document_clipboard_xcb);
// elsewhere they are skipped. This test program is started a second time as
// the process that copies and then serves the clipboard.
#include "document/ClipboardBlock.h"
#include "document/VXDrawing.h"
#include "platform/Bmp.h"
#include "platform/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#ifndef KELDRA_SAMPLES
#define KELDRA_SAMPLES ""
#endif

namespace {

// The folder the two processes meet in; set only for the serving process.
constexpr char kPeerFolder[] = "KELDRA_CLIPBOARD_PEER";

bool OnX() {
    return !qEnvironmentVariableIsEmpty("KELDRA_WINDOW_TESTS") && QGuiApplication::platformName() == u"xcb";
}

QString Sample() {
    return QStringLiteral(KELDRA_SAMPLES "/flansch.qld");
}

void WaitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ToBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace

// The copying process: copies every figure of the sample, leaves the block it
// put on the clipboard beside, and serves the clipboard until told to stop.
TEST(ClipboardPeer, CopiesTheSampleAndServesTheClipboard) {
    const QString folder = qEnvironmentVariable(kPeerFolder);
    if (folder.isEmpty() || !OnX()) GTEST_SKIP() << "started by ClipboardXcb.FiguresTravelToAnotherProcess";
    const QDir dir(folder);
    TVXDrawing drawing;
    ASSERT_TRUE(drawing.LoadFromFile(Sample()));
    drawing.SelectAll(0);
    drawing.CopyToClipBoard();
    ASSERT_TRUE(WriteFile(dir.filePath("block"), ToBytes(drawing.SelectionFigureBlock())));
    ASSERT_TRUE(WriteFile(dir.filePath("ready"), "1"));
    WaitFor([&] { return dir.exists("done"); }, 120'000);
    EXPECT_TRUE(dir.exists("done"));
}

TEST(ClipboardXcb, FiguresTravelToAnotherProcess) {
    if (!OnX()) GTEST_SKIP() << "needs an X server (ctest test document_clipboard_xcb under xvfb-run)";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPeerFolder), folder.path());
    peer.setProcessEnvironment(environment);
    peer.setProcessChannelMode(QProcess::MergedChannels);
    peer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ClipboardPeer.*")});
    ASSERT_TRUE(peer.waitForStarted(10'000));
    WaitFor([&] { return dir.exists("ready") || peer.state() == QProcess::NotRunning; }, 60'000);
    ASSERT_TRUE(dir.exists("ready")) << peer.readAll().toStdString();
    const QByteArray sent = ReadFile(dir.filePath("block"));
    ASSERT_GT(sent.size(), 4);

    // What the copy is expected to look like, from the same sample here.
    TVXDrawing target;
    ASSERT_TRUE(target.LoadFromFile(Sample()));
    const int figures = target.FigureCount();
    ASSERT_GT(figures, 3);
    target.SelectAll(0);
    const auto frame = target.SelectionFrame(TVXDrawing::kSelectionBitmapScale);
    ASSERT_TRUE(frame);
    target.Clear(0, false);

    // Every flavour the other process offers arrives.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QStringList formats = data->formats();
    for (const QString& name : QStringList{kFigureMimeType, kPngMimeType, kBmpMimeType} + EmfMimeTypes())
        EXPECT_TRUE(formats.contains(name))
            << name.toStdString() << " in " << formats.join(u' ').toStdString();
    EXPECT_EQ(data->data(kFigureMimeType), sent);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(kPngMimeType), "PNG"));
    EXPECT_EQ(png.size(), QSize(frame->Width, frame->Height));
    const QByteArray bmp = data->data(kBmpMimeType);
    EXPECT_EQ(Bmp::Decode(std::vector<std::uint8_t>(bmp.begin(), bmp.end())).size(),
              QSize(frame->Width, frame->Height));
    EXPECT_TRUE(data->data(kEmfMimeType).startsWith(QByteArray("\x01\x00\x00\x00", 4)));

    // Pasted here, the figures give the very records that were copied there.
    target.PasteFromClipBoard(-1);
    EXPECT_EQ(target.FigureCount(), figures);
    EXPECT_EQ(ToBytes(target.SelectionFigureBlock()), sent);

    ASSERT_TRUE(WriteFile(dir.filePath("done"), "1"));
    ASSERT_TRUE(peer.waitForFinished(30'000));
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAll().toStdString();
}
