#include "dxf/writer/DxfTemplates.h"

namespace Dxf::Templates {
namespace {

constexpr std::string_view kA[] = {"  0", "SECTION", "  2", "HEADER"};

constexpr std::string_view kB[] = {"  0", "ENDSEC",
                                   "  0", "SECTION",
                                   "  2", "TABLES",
                                   "  0", "TABLE",
                                   "  2", "VPORT",
                                   "  5", "  1",
                                   "100", "AcDbSymbolTable",
                                   "  0", "ENDTAB",
                                   "  0", "TABLE",
                                   "  2", "LTYPE",
                                   "  5", "  2",
                                   "100", "AcDbSymbolTable",
                                   "  0", "LTYPE",
                                   "  5", "  3",
                                   "100", "AcDbSymbolTableRecord",
                                   "100", "AcDbLinetypeTableRecord",
                                   "  2", "BYBLOCK",
                                   " 70", "     0",
                                   "  0", "LTYPE",
                                   "  5", "  4",
                                   "100", "AcDbSymbolTableRecord",
                                   "100", "AcDbLinetypeTableRecord",
                                   "  2", "BYLAYER",
                                   " 70", "     0"};

constexpr std::string_view kC[] = {"  0", "ENDTAB", "  0", "TABLE", "  2", "LAYER",
                                   "  5", " 1A",    "330", "  0",   "100", "AcDbSymbolTable"};

constexpr std::string_view kD[] = {"  0", "ENDTAB",
                                   "  0", "TABLE",
                                   "  2", "STYLE",
                                   "  5", "  5",
                                   "100", "AcDbSymbolTable",
                                   "  0", "STYLE",
                                   "  5", "  6",
                                   "100", "AcDbSymbolTableRecord",
                                   "100", "AcDbTextStyleTableRecord",
                                   "  2", "STANDARD",
                                   " 70", "     0",
                                   " 40", "0.0",
                                   " 41", "1.0",
                                   " 50", "0.0",
                                   " 71", "     0",
                                   " 42", "10.0",
                                   "  3", "txt",
                                   "  4", ""};

constexpr std::string_view kE[] = {"  0", "ENDTAB",
                                   "  0", "TABLE",
                                   "  2", "VIEW",
                                   "  5", "  7",
                                   "100", "AcDbSymbolTable",
                                   "  0", "ENDTAB",
                                   "  0", "TABLE",
                                   "  2", "UCS",
                                   "  5", "  8",
                                   "100", "AcDbSymbolTable",
                                   "  0", "ENDTAB",
                                   "  0", "TABLE",
                                   "  2", "APPID",
                                   "  5", "  9",
                                   "100", "AcDbSymbolTable",
                                   "  0", "APPID",
                                   "  5", "  A",
                                   "100", "AcDbSymbolTableRecord",
                                   "100", "AcDbRegAppTableRecord",
                                   "  2", "ACAD",
                                   " 70", "0"};

constexpr std::string_view kF[] = {"  0", "ENDTAB",
                                   "  0", "TABLE",
                                   "  2", "DIMSTYLE",
                                   "  5", "  B",
                                   "100", "AcDbSymbolTable",
                                   "  0", "DIMSTYLE",
                                   "105", " 1B",
                                   "330", "B",
                                   "100", "AcDbSymbolTableRecord",
                                   "100", "AcDbDimStyleTableRecord",
                                   "  2", "STANDARD",
                                   " 70", "    0",
                                   "340", "  6"};

constexpr std::string_view kG[] = {"  0", "ENDTAB",
                                   "  0", "TABLE",
                                   "  2", "DIMSTYLE",
                                   "  5", "  B",
                                   "100", "AcDbSymbolTable",
                                   " 70", "     1",
                                   "100", "AcDbDimStyleTable",
                                   " 71", "     0",
                                   "  0", "DIMSTYLE",
                                   "105", " 1B",
                                   "330", "B",
                                   "100", "AcDbSymbolTableRecord",
                                   "100", "AcDbDimStyleTableRecord",
                                   "  2", "STANDARD",
                                   " 70", "    0",
                                   "340", "  6"};

constexpr std::string_view kH[] = {"  0", "ENDTAB",
                                   "  0", "TABLE",
                                   "  2", "BLOCK_RECORD",
                                   "  5", "  C",
                                   "100", "AcDbSymbolTable",
                                   "  0", "BLOCK_RECORD",
                                   "  5", "  D",
                                   "100", "AcDbSymbolTableRecord",
                                   "100", "AcDbBlockTableRecord",
                                   "  2", "*MODEL_SPACE",
                                   "  0", "BLOCK_RECORD",
                                   "  5", "  E",
                                   "100", "AcDbSymbolTableRecord",
                                   "100", "AcDbBlockTableRecord",
                                   "  2", "*PAPER_SPACE"};

constexpr std::string_view kI[] = {"  0", "ENDTAB",
                                   "  0", "ENDSEC",
                                   "  0", "SECTION",
                                   "  2", "BLOCKS",
                                   "  0", "BLOCK",
                                   "  5", "  F",
                                   "330", "  D",
                                   "100", "AcDbEntity",
                                   "  8", "0",
                                   "100", "AcDbBlockBegin",
                                   "  2", "*MODEL_SPACE",
                                   " 70", "     0",
                                   "  0", "ENDBLK",
                                   "  5", " 10",
                                   "100", "AcDbEntity",
                                   "  8", "0",
                                   "100", "AcDbBlockEnd",
                                   "  0", "BLOCK",
                                   "  5", " 11",
                                   "330", "  E",
                                   "100", "AcDbEntity",
                                   "  8", "0",
                                   "100", "AcDbBlockBegin",
                                   "  2", "*PAPER_SPACE",
                                   " 70", "     0",
                                   "  0", "ENDBLK",
                                   "  5", " 12",
                                   "100", "AcDbEntity",
                                   "  8", "0",
                                   "100", "AcDbBlockEnd"};

constexpr std::string_view kJ[] = {"  0", "ENDSEC",
                                   "  0", "SECTION",
                                   "  2", "OBJECTS",
                                   "  0", "DICTIONARY",
                                   "  5", "13",
                                   "100", "AcDbDictionary",
                                   "  3", "ACAD_GROUP",
                                   "350", "14",
                                   "  3", "ACAD_MLINESTYLE",
                                   "350", "15",
                                   "  0", "DICTIONARY",
                                   "  5", "14",
                                   "102", "{ACAD_REACTORS",
                                   "330", "13",
                                   "102", "}",
                                   "100", "AcDbDictionary",
                                   "  0", "DICTIONARY",
                                   "  5", "15",
                                   "102", "{ACAD_REACTORS",
                                   "330", "13",
                                   "102", "}",
                                   "100", "AcDbDictionary",
                                   " 3",  "STANDARD",
                                   "350", "16",
                                   "  0", "MLINESTYLE",
                                   "  5", "16",
                                   "102", "{ACAD_REACTORS",
                                   "330", "15",
                                   "102", "}",
                                   "100", "AcDbMlineStyle",
                                   "  2", "STANDARD",
                                   " 70", "     0",
                                   "  3", " ",
                                   " 62", "   256",
                                   " 51", "90.0",
                                   " 52", "90.0",
                                   " 71", "     2",
                                   " 49", "0.5",
                                   " 62", "   256",
                                   "  6", "BYLAYER",
                                   " 49", "-0.5",
                                   " 62", "   256",
                                   "  6", "BYLAYER"};

constexpr std::string_view kK[] = {"  0", "ENDSEC",
                                   "  0", "SECTION",
                                   "  2", "OBJECTS",
                                   "  0", "DICTIONARY",
                                   "  5", " 13",
                                   "330", "0",
                                   "100", "AcDbDictionary",
                                   "281", "     1",
                                   "  3", "ACAD_GROUP",
                                   "350", " 14",
                                   " 3",  "ACAD_MLINESTYLE",
                                   "350", " 16",
                                   "  3", "ACAD_PLOTSETTINGS",
                                   "350", " 17",
                                   "  3", "ACAD_PLOTSTYLENAME",
                                   "350", " 18",
                                   "  0", "DICTIONARY",
                                   "  5", " 14",
                                   "330", " 13",
                                   "100", "AcDbDictionary",
                                   "281", "     1",
                                   "  0", "DICTIONARY",
                                   "  5", " 16",
                                   "330", " 13",
                                   "100", "AcDbDictionary",
                                   "281", "     1",
                                   "  0", "DICTIONARY",
                                   "  5", " 17",
                                   "102", "{ACAD_REACTORS",
                                   "330", " 13",
                                   "102", "}",
                                   "330", " 13",
                                   "100", "AcDbDictionary",
                                   "281", "     1",
                                   "  0", "ACDBDICTIONARYWDFLT",
                                   "  5", " 18",
                                   "102", "{ACAD_REACTORS",
                                   "330", " 13",
                                   "102", "}",
                                   "330", " 13",
                                   "100", "AcDbDictionary",
                                   "281", "     1",
                                   "  3", "Normal",
                                   "350", " 19",
                                   "100", "AcDbDictionaryWithDefault",
                                   "340", " 19",
                                   "  0", "ACDBPLACEHOLDER",
                                   "  5", " 19",
                                   "102", "{ACAD_REACTORS",
                                   "330", " 18",
                                   "102", "}",
                                   "330", " 18"};

constexpr std::string_view kL[] = {"  0", "ENDSEC", "  0", "EOF"};

static_assert(std::size(kA) == 4 && std::size(kB) == 48 && std::size(kC) == 12 && std::size(kD) == 36);
static_assert(std::size(kE) == 42 && std::size(kF) == 26 && std::size(kG) == 32 && std::size(kH) == 30);
static_assert(std::size(kI) == 60 && std::size(kJ) == 86 && std::size(kK) == 104 && std::size(kL) == 4);

} // namespace

TLines HeaderStart() {
    return kA;
}
TLines TablesStart() {
    return kB;
}
TLines LayerTableStart() {
    return kC;
}
TLines StyleTableStart() {
    return kD;
}
TLines AppIdTables() {
    return kE;
}
TLines DimStyle14() {
    return kF;
}
TLines DimStyle15() {
    return kG;
}
TLines BlockRecords() {
    return kH;
}
TLines Blocks() {
    return kI;
}
TLines Objects14() {
    return kJ;
}
TLines Objects15() {
    return kK;
}
TLines FileEnd() {
    return kL;
}

} // namespace Dxf::Templates
