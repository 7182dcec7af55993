#pragma once
// The fixed parts of the file: section frames, the tables' fixed records,
// the two layout blocks and the objects section, as line lists.

#include <span>
#include <string_view>

namespace Dxf::Templates {

using TLines = std::span<const std::string_view>;

TLines HeaderStart();     // A
TLines TablesStart();     // B: ends the header, VPORT table, LTYPE with BYBLOCK and BYLAYER
TLines LayerTableStart(); // C
TLines StyleTableStart(); // D: ends LAYER, STYLE table with STANDARD
TLines AppIdTables();     // E: ends STYLE, VIEW, UCS, APPID with ACAD
TLines DimStyle14();      // F
TLines DimStyle15();      // G
TLines BlockRecords();    // H
TLines Blocks();          // I: ends TABLES, the two layout blocks
TLines Objects14();       // J
TLines Objects15();       // K
TLines FileEnd();         // L

} // namespace Dxf::Templates
