#pragma once
// Block files (".qlb"): exactly one TBlock record. The block's name is the
// file name without folder and without its last four characters.

#include <QString>
#include <memory>

class TBlock;
class TFigureDocument;
class TLayer;

namespace BlockFile {

// Block files must start with these six characters.
inline constexpr char kSignature[] = "TBlock";
// Largest block file read.
inline constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

// The block name a block file gives: "C:/lib/Tür.qlb" → "Tür".
QString BlockNameOfFile(const QString& fileName);
// False for an empty name, path separators, "..", and control characters.
bool IsValidBlockName(const QString& name);

// Reads a block file into a block figure of `layer` and `document` (both may
// be none); none when the file cannot be read, is too large, does not start
// with the signature or holds no block.
std::unique_ptr<TBlock> ReadBlockFile(const QString& fileName, TLayer* layer, TFigureDocument* document);

} // namespace BlockFile
