// Fuzz target: arbitrary bytes read as an enhanced or old-style metafile,
// its records enumerated and played onto a small image and onto a recorder,
// whose own output must read back, and written out as an old-style metafile,
// which must read back too.
#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileRecorder.h"
#include "metafile/WmfWriter.h"

#include <QGuiApplication>
#include <cstdlib>

namespace {

QGuiApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QGuiApplication& app = Application();
    (void)app;
    TMetafile metafile;
    QString error;
    if (!metafile.LoadFromBytes(std::vector<std::uint8_t>(data, data + size), &error)) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    Emf::TRecordReader reader(metafile.EmfBytes());
    Emf::TRecord record;
    std::size_t records = 0;
    while (reader.Next(record)) {
        if (record.Size < 8 || record.Bytes.Size() != record.Size) std::abort();
        ++records;
    }
    if (records == 0 && reader.Error().isEmpty()) std::abort();

    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TQtCanvas canvas(&image);
        PlayMetafile(canvas, metafile, {0, 0, 48, 48});
        PlayMetafileAt(canvas, metafile, QPoint(2, 2));
    }
    TMetafileRecorder recorder(48, 48);
    PlayMetafile(recorder, metafile, {0, 0, 48, 48});
    TMetafile again;
    if (!again.LoadFromBytes(recorder.FinishBytes(), &error)) std::abort();
    if (!again.CheckRecords().isEmpty()) std::abort();

    // Either may be refused, always with a message: a damaged input for its
    // damage, and the recorder's sound copy where it keeps a transform an
    // old-style file cannot hold (one that folds the picture flat).
    for (const TMetafile* source : {&again, &metafile}) {
        Wmf::TOldStyleFile old;
        if (!Wmf::FromEnhanced(*source, old, &error)) {
            if (error.isEmpty()) std::abort();
            continue;
        }
        TMetafile back;
        if (!back.LoadFromBytes(std::move(old.Bytes), &error)) std::abort();
        if (!back.CheckRecords().isEmpty()) std::abort();
    }
    return 0;
}
