// Fuzz target: the bitmap reader behind pictures, stored pictures and previews.
// A bitmap that reads must write back and read again to the same pixels.
#include "platform/Bmp.h"
#include "platform/PictureLoader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    QString error;
    const QImage image = Bmp::Decode(bytes, &error);
    if (image.isNull()) {
        if (error.isEmpty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (image.format() != QImage::Format_RGB888) std::abort();
    const QImage again = Bmp::Decode(Bmp::Encode(image));
    if (again != image) std::abort();
    // The picture loader takes the same path for "BM" files.
    if (PictureLoader::LoadBytes(bytes).Image != image) std::abort();
    return 0;
}
