// Fuzz target: a formula as the user types it into a function plot. It
// compiles or is refused with a parser error, and a compiled one evaluates
// at a few values of x without trouble.
#include "model/parser/Parser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TParser parser;
    // The first byte chooses the number syntax.
    parser.PascalNumberformat = size == 0 || (data[0] & 1U) == 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        parser.SetExpression(text);
    } catch (const EMathParserError&) {
        if (!parser.FParserError || !parser.Operations().empty()) std::abort();
        return 0;
    }
    if (parser.Operations().size() > size + 1) std::abort();
    for (const double x : {-1e300, -2.5, -1.0, 0.0, 0.5, 3.0, 1e300}) {
        parser.X = x;
        parser.Y = -x;
        double y = 0;
        parser.Evaluate(y);
    }
    return 0;
}
