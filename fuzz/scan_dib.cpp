// Fuzz target: the bitmap a scanner's native transfer hands the program.
// The bytes are the transfer's block (malloc'ed, as a source gives it); the
// reader frees it in every case. A bitmap it takes becomes a picture of the
// header's size; one it refuses says why.
#include "scan/NativeDib.h"
#include "scan/TwainError.h"
#include "twaindsm/protocol/Dib.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) return 0;
    if (size) std::memcpy(block, data, size);
    acq::TDibLayout layout;
    const bool sound = acq::CheckDib(data, size, layout, nullptr);
    try {
        const TScannedPicture picture = ReadNativeDib(block);
        // A block of exactly the input's bytes may read where the input alone does not only
        // through malloc's rounding; the picture always has the header's size.
        if (picture.Image.isNull()) std::abort();
        if (sound && picture.Image.size() != QSize(layout.width, layout.height)) std::abort();
        if (picture.Dpi <= 0) std::abort();
    } catch (const ETwainError& error) {
        if (error.Message().isEmpty()) std::abort();
        if (sound) std::abort(); // what the check accepts, the reader reads
    }
    return 0;
}
