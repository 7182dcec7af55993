#pragma once
// Form files: the windows a macro shows are described in a text file beside
// the macro, in the text form of a component stream as Pascal form
// designers write it:
//
//   object Form1: TForm1
//     Caption = 'Schriftfeld f'#252'r Zeichnung'
//     Font.Style = [fsBold]
//     OnCreate = FormCreate
//     object ListBox1: TListBox
//       Items.Strings = (
//         'eins'
//         'zwei')
//     end
//   end
//
// This reader turns the bytes into a tree and checks the syntax only; which
// classes and properties exist is the form loader's business.
//
// Encoding: a file whose bytes are valid UTF-8 is read as UTF-8, and the
// text of its strings is converted to the engine's Windows-1252 bytes (a
// character without a Windows-1252 code is an error); any other file is
// taken as Windows-1252 already. A UTF-8 byte order mark is skipped and
// declares the file UTF-8: invalid UTF-8 after it is an error. #nnn codes in
// strings are Windows-1252 bytes (0 to 255) in either case. Lines end in LF
// or CRLF.
//
// Grammar (keywords in any case, identifiers kept as written):
//   form       = object
//   object     = ("object" | "inherited" | "inline") name ":" class
//                { property | object } "end"
//   property   = ident "=" value                 ident may be dotted (Font.Name)
//   value      = integer | float | string | ident | set | list | binary | collection
//   integer    = ["+" | "-"] digits | "$" hexdigits        fits a 32-bit Integer
//                ($80000000 … $FFFFFFFF are the negative Integers of those bits)
//   float      = ["+" | "-"] digits ["." digits] [("E" | "e") ["+" | "-"] digits]
//                (with a fraction or an exponent; otherwise it is an integer)
//   string     = part { part } { "+" part { part } }       parts adjacent, "+" between
//   part       = "'" chars "'" ("''" is one quote; a part ends on its line)
//              | "#" digits | "#$" hexdigits
//   set        = "[" [ident { "," ident }] "]"
//   list       = "(" { string } ")"
//   binary     = "{" { hexdigit | whitespace } "}"            an even count of digits
//   collection = "<" { "item" { property } "end" } ">"
// An object's head (keyword, name, colon, class) stands on one line; so do
// a property's name, "=" and the first token of its value. There are no
// comments.

#include "script/ScriptErrors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bounds of what a form file may hold. Each is far beyond a form a person
// designs; a file over a bound is refused with an error, never truncated.
inline constexpr std::size_t kFormFileMaxSize = 4 * 1024 * 1024;   // bytes of the file
inline constexpr int kFormFileMaxDepth = 32;                       // levels; the form is level 1, a
                                                                   // collection's items one below its owner
inline constexpr int kFormFileMaxObjects = 10000;                  // objects, the form included
inline constexpr int kFormFileMaxProperties = 100000;              // properties, collection items' included
inline constexpr std::size_t kFormFileMaxString = 1024 * 1024;     // bytes of one string value
inline constexpr std::size_t kFormFileMaxItems = 100000;           // members of a set, strings of a list,
                                                                   // items of a collection
inline constexpr std::size_t kFormFileMaxBinary = 4 * 1024 * 1024; // bytes of one binary value

struct TFormProperty;

struct TFormValue {
    enum TKind { fvInteger, fvFloat, fvString, fvIdent, fvSet, fvList, fvBinary, fvCollection };
    TKind Kind = fvInteger;
    std::int64_t Integer = 0;             // fvInteger, within the 32-bit range
    double Float = 0;                     // fvFloat
    std::string Text;                     // fvString: Windows-1252 bytes; fvIdent: the identifier
    std::vector<std::string> Items;       // fvSet: member identifiers; fvList: the strings
    std::vector<std::uint8_t> Bytes;      // fvBinary
    std::vector<std::vector<TFormProperty>> Collection; // fvCollection: each item's properties
};

struct TFormProperty {
    std::string Name; // as written, dots included (Font.Name)
    TFormValue Value;
    int Line = 0;     // of the name, from 1
};

struct TFormObject {
    enum TFlavour { foObject, foInherited, foInline };
    std::string Name;
    std::string ClassName; // as written; the form's own class (TForm1) for the root
    TFlavour Flavour = foObject;
    int Line = 0;          // of the keyword, from 1
    std::vector<TFormProperty> Properties; // in file order
    std::vector<TFormObject> Children;     // in file order
};

// "Form file <name>, line <line>: <text>", the name without its folders
// (after the last / or \). The name goes into the message byte for byte.
std::string FormFileMessage(std::string_view fileName, int line, std::string_view text);

// Every fault of a form file. what() is the whole message of FormFileMessage.
class EFormFileError : public EScriptError {
public:
    EFormFileError(std::string_view fileName, int line, std::string_view text);
    int Line = 0;
};

// Reads a whole form file; fileName only names it in messages.
TFormObject ReadFormFile(std::string_view bytes, std::string_view fileName);

// The canonical text of a tree: two spaces of indent per level, properties
// before children, strings as UTF-8 in quotes with control characters as
// #nnn. Reading it gives the same tree, line numbers aside (a tree holding
// a NaN or infinite float cannot be written readably; none is ever read).
// The text can be longer than the file it was read from.
std::string WriteFormFile(const TFormObject& form);

// True when two trees hold the same objects, properties and values; line
// numbers are not compared.
bool SameFormTree(const TFormObject& a, const TFormObject& b);
