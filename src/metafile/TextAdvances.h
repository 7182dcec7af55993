#pragma once
// The advances of a text's characters as the extended text records carry
// them, measured on a reference canvas that holds the text's font.

#include "platform/Canvas.h"

#include <cstdint>
#include <vector>

struct TTextAdvances {
    std::vector<std::int32_t> Dx; // one per character, the extra spacing included
    int Natural = 0;              // width of the whole text without the extra spacing
};

// Short texts take the advances from the extents of their beginnings, so that
// the running sum is rounded as the whole text's width is; long ones from
// single characters, the last one making up the whole width.
TTextAdvances MeasureAdvances(TCanvas& reference, const QString& text, int extra);
