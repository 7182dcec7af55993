// Fuzz target: arbitrary bytes read as a block library file. Every name read
// must survive writing and reading again unchanged, and no name that would
// leave the block folder may give a block file.
#include "app/windows/BlockLibrary.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList names = BlockLibrary::DecodeLibrary(bytes);
    for (const QString& name : names) {
        if (name.isEmpty() || name.contains(QLatin1Char('\n'))) std::abort();
        const QString file = BlockLibrary::BlockFileOf(QStringLiteral("/blocks/"), name);
        if (!file.isEmpty() && (name.contains(QLatin1Char('/')) || name.contains(QStringLiteral(".."))))
            std::abort();
    }
    // What was read is written and read back unchanged.
    if (BlockLibrary::DecodeLibrary(BlockLibrary::EncodeLibrary(names)) != names) std::abort();
    return 0;
}
