#pragma once
// An enhanced metafile written out as an old-style placeable metafile: its
// records are played onto the old-style recorder, which turns every drawing
// record into 16-bit records.
//
// The picture keeps its size: the placeable header gives its frame in tenths
// of a millimetre (coarser units for pictures longer than 3.2 m). Its records
// keep the enhanced metafile's device units, so a page exported at four
// units per millimetre stays at four; a picture wider or higher than 32,767
// units (a page longer than 8.19 m at four units) is scaled down until it
// fits the 16-bit coordinates.

#include "metafile/Metafile.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace Wmf {

struct TOldStyleFile {
    std::vector<std::uint8_t> Bytes;
    int Width = 0;  // logical units of the records
    int Height = 0;
    double Scale = 1.0; // logical units per device unit of the enhanced metafile
};

// False with a message when the picture is empty or a record is damaged.
bool FromEnhanced(const TMetafile& picture, TOldStyleFile& file, QString* error = nullptr);

} // namespace Wmf
