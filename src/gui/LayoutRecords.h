#pragma once
// The pieces of the layout file ("German.dat") below the interface: the
// field readers and writers, and the records as read, before any command
// exists. Reading fills these plain records completely first, so that a
// damaged file is found before the interface is touched.

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TStream;
class TVexalCommand;
class TCommandInstance;

namespace LayoutFile {

// --- fields ---

// A zero-terminated Windows-1252 string; the terminator must come before the
// end of the stream. `what` names the field in the error message.
QString ReadString(TStream& stream, const char* what);
// Characters without a byte in the code page are written as "?", and so is
// a NUL, which would end the string early and shift every later field.
void WriteString(TStream& stream, const QString& text);
// Lines each followed by CR LF; reading drops the empty piece after the last.
QStringList ReadLines(TStream& stream, const char* what);
void WriteLines(TStream& stream, const QStringList& lines);
// A complete Windows bitmap file; its length is its header's size field.
QImage ReadBitmap(TStream& stream, const char* what);
void WriteBitmap(TStream& stream, const QImage& image);
// A count that is not negative and leaves at least `minBytesEach` bytes for
// each of its entries.
std::int64_t ReadCountI32(TStream& stream, std::int64_t minBytesEach, const char* what);
void CheckCount(const TStream& stream, std::int64_t count, std::int64_t minBytesEach, const char* what);

// Glyphs are kept with an alpha channel but stored as 24-bit bitmaps: the
// transparent pixels are stored in this key colour (0x00RRGGBB) and become
// transparent again when read. An opaque pixel of exactly the key colour is
// stored one step off it.
constexpr QRgb kTransparentKey = 0xFF00FF;
// The picture as stored: opaque, transparent pixels in the key colour.
QImage GlyphForFile(const QImage& glyph);
// The picture as kept: key-coloured pixels transparent.
QImage GlyphFromFile(const QImage& stored);

// --- records ---

// A member of a list or an item of a tool bar definition.
struct TItemRecord {
    std::int32_t CommandID = 0;
    QString CommandCaption;
    QString Caption;
    bool BeginGroup = false;
    bool CustomGlyph = false;
    bool HasGlyph = false;
    QImage Glyph;
};

struct TCommandRecord {
    QString ClassName;
    QString Caption;
    std::int32_t CommandID = 0;
    std::int32_t Category = -1;
    std::int32_t EventID = 0;
    QString GroupName;
    QImage Glyph;
    // TToolCommand
    std::uint8_t ToolKind = 0;
    bool Active = false;
    QString ToolClass;
    // TVXOptionsCommand
    QStringList Options;
    bool ShowCaptions = false;
    std::vector<QImage> OptionGlyphs;
    // TCommandList
    std::vector<TItemRecord> Members;
};

struct TGroupRecord {
    QString Name;
    std::int32_t EventID = 0;
};

struct TDefinitionRecord {
    QString Name;
    bool Visible = true;
    bool IsMenu = false;
    std::vector<TItemRecord> Items;
};

struct TLayoutRecord {
    // False: the file holds an empty interface; nothing else was read.
    bool Enabled = true;
    QStringList Categories;
    std::vector<TGroupRecord> Groups;
    std::vector<TCommandRecord> Commands;
    std::vector<TDefinitionRecord> Definitions;
};

TItemRecord ReadItem(TStream& stream);
// A placement as a list member or tool bar item.
void WriteItem(TStream& stream, const TCommandInstance& instance);
// The record of a command of the registered class `className` (checked by
// the caller), including the additions of its class.
TCommandRecord ReadCommand(TStream& stream, const QString& className);
void WriteCommand(TStream& stream, const TVexalCommand& command);

// The whole file; raises EReadError on damage.
TLayoutRecord ReadLayout(TStream& stream);

// The smallest stored sizes, for bounding counts against the bytes left.
constexpr std::int64_t kMinBitmapBytes = 14 + 12;
constexpr std::int64_t kMinItemBytes = 4 + 1 + 1 + 1 + 1 + 1;
constexpr std::int64_t kMinCommandBytes = 2 + 1 + 4 + 4 + 4 + 1 + 1;
constexpr std::int64_t kMinGroupBytes = 1 + 4;
constexpr std::int64_t kMinDefinitionBytes = 1 + 1 + 1 + 2 + 1;

} // namespace LayoutFile
