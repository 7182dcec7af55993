// Fuzz target: the JPEG reader behind pictures. Damaged files end in a message,
// never in an exit of the process or a picture larger than the input allows.
#include "platform/Jpeg.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const Jpeg::TResult result = Jpeg::Decode(bytes);
    if (result.Image.isNull()) {
        if (result.Error.isEmpty()) std::abort();
        return 0;
    }
    const std::int64_t pixels = static_cast<std::int64_t>(result.Image.width()) * result.Image.height();
    if (result.Image.format() != QImage::Format_RGB888 ||
        pixels > Jpeg::kFreePixels + Jpeg::kPixelsPerByte * static_cast<std::int64_t>(size))
        std::abort();
    return 0;
}
