/*
 * Turns the numeric codes of a call into the names used in the trace lines. Each name function
 * searches a small code-to-name table with NameIn and falls back to a hexadecimal form for unknown
 * codes. TraceHeadLine names the two sides of a call; TraceCallLine names its group, type and
 * message and, for capability calls, the capability.
 */
#include "twaindsm/Trace.h"

#include "twaindsm/protocol/Identity.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace acq {

namespace {

using TNames = std::initializer_list<std::pair<unsigned, const char*>>;

// A linear search, fine for these short tables. Code 42 has no name and comes out as "[ 002a ]".
std::string NameIn(TNames names, unsigned code)
{
    for (const auto& [value, name] : names)
        if (value == code) return name;
    char text[16];
    // Even a full 32-bit code, eight hex digits plus the brackets, fits in the 16-byte buffer.
    std::snprintf(text, sizeof text, "[ %04x ]", code);
    return text;
}

std::string Side(const TW_IDENTITY* identity)
{
    // A missing identity is still printed, so the line keeps its shape.
    if (!identity) return "NULL(0)";
    char id[24];
    std::snprintf(id, sizeof id, "(%ld)", static_cast<long>(identity->Id));
    // The id is printed in parentheses after the product name, for example "Scanner(3)".
    return TextOf(identity->ProductName) + id;
}

} // namespace

std::string DataGroupName(TW_UINT32 dg)
{
    // Only the single groups are named; a combined value such as 3 prints as "[ 0003 ]".
    return NameIn({{1, "CONTROL"}, {2, "IMAGE"}}, dg);
}

std::string DataTypeName(TW_UINT16 dat)
{
    return NameIn({{1, "CAPABILITY"},       {2, "EVENT"},          {3, "IDENTITY"},        {4, "PARENT"},
                   {5, "PENDINGXFERS"},     {6, "SETUPMEMXFER"},   {7, "SETUPFILEXFER"},   {8, "STATUS"},
                   {9, "USERINTERFACE"},    {10, "XFERGROUP"},     {0x101, "IMAGEINFO"},   {0x102, "IMAGELAYOUT"},
                   {0x103, "IMAGEMEMXFER"}, {0x104, "IMAGENATIVEXFER"}, {0x105, "IMAGEFILEXFER"},
                   {0x106, "CIECOLOR"},     {0x107, "GRAYRESPONSE"}, {0x108, "RGBRESPONSE"},
                   {0x109, "JPEGCOMPRESSION"}, {0x10A, "PALETTE8"}},
                  dat);
}

std::string MessageName(TW_UINT16 msg)
{
    return NameIn({{1, "GET"},           {2, "GETCURRENT"},    {3, "GETDEFAULT"}, {4, "GETFIRST"},
                   {5, "GETNEXT"},       {6, "SET"},           {7, "RESET"},      {0x101, "XFERREADY"},
                   {0x102, "CLOSEDSREQ"}, {0x201, "CHECKSTATUS"}, {0x301, "OPENDSM"}, {0x302, "CLOSEDSM"},
                   {0x401, "OPENDS"},    {0x402, "CLOSEDS"},   {0x403, "USERSELECT"}, {0x501, "DISABLEDS"},
                   {0x502, "ENABLEDS"},  {0x601, "PROCESSEVENT..."}, {0x701, "ENDXFER"}},
                  msg);
}

std::string CapabilityName(TW_UINT16 cap)
{
    return NameIn({{1, "XFERCOUNT"},          {0x100, "COMPRESSION"},      {0x101, "PIXELTYPE"},
                   {0x102, "UNITS"},          {0x103, "XFERMECH"},         {0x1002, "FEEDERENABLED"},
                   {0x1003, "FEEDERLOADED"},  {0x1007, "AUTOFEED"},        {0x1008, "CLEARPAGE"},
                   {0x1009, "FEEDPAGE"},      {0x1101, "BRIGHTNESS"},      {0x1103, "CONTRAST"},
                   {0x110A, "HIGHLIGHT"},     {0x110C, "IMAGEFILEFORMAT"}, {0x1113, "SHADOW"},
                   {0x1116, "XNATIVERESOLUTION"}, {0x1117, "YNATIVERESOLUTION"}, {0x1118, "XRESOLUTION"},
                   {0x1119, "YRESOLUTION"},   {0x111F, "PIXELFLAVOR"},     {0x1124, "XSCALING"},
                   {0x1125, "YSCALING"}},
                  cap);
}

std::string TraceHeadLine(const TW_IDENTITY* origin, const TW_IDENTITY* dest)
{
    return "CTWTRACE--" + Side(origin) + " to " + Side(dest) + ":";
}

std::string TraceCallLine(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, const void* data)
{
    std::string line = "CTWTRACE--" + DataGroupName(dg) + " " + DataTypeName(dat) + " " + MessageName(msg);
    if (dat == DAT_CAPABILITY && data) {
        TW_UINT16 cap = 0;
        // memcpy reads the capability's first two bytes without assuming the caller's record is
        // aligned.
        std::memcpy(&cap, data, sizeof cap);
        line += " " + CapabilityName(cap);
    }
    return line;
}

} // namespace acq
