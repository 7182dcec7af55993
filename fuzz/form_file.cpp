// Fuzz target: form files through the reader. Whatever reads must write back
// as canonical text that reads to the same tree and writes to the same text.
#include "script/forms/FormFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TFormObject form;
    try {
        form = ReadFormFile(bytes, "fuzz.txt");
    } catch (const EFormFileError&) {
        return 0;
    }
    const std::string text = WriteFormFile(form);
    // Character codes and indents can make the canonical text longer than the
    // largest file; every other bound holds for it as for the file.
    if (text.size() > kFormFileMaxSize) return 0;
    TFormObject back;
    try {
        back = ReadFormFile(text, "fuzz.txt");
    } catch (const EFormFileError&) {
        std::abort();
    }
    if (!SameFormTree(form, back) || WriteFormFile(back) != text) std::abort();
    return 0;
}
