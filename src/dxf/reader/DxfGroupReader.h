#pragma once
// Reads a DXF file group by group: a code line and a value line. The bytes
// come through a 4096-byte buffer from a file or from memory; a line ends at
// CR, LF or CR LF and keeps at most 255 characters (the rest is cut). Values
// stay text until a real or an integer is asked for. One group can be pushed
// back; the reading position can be saved and restored.

#include "dxf/reader/DxfReadException.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>

class QFile;

// Text of a DXF file: UTF-8 where the bytes are valid UTF-8 (later releases),
// else the single-byte Windows code page of older files; "\U+XXXX" stands
// for the character XXXX.
QString DxfDecodeText(std::string_view bytes);

// Where the reader stands: enough to come back to it.
struct TDxfReadPosition {
    std::int64_t Offset = 0;
    long Line = 0;
};

class TDxfGroupReader {
public:
    static constexpr int kBufferSize = 4096;
    static constexpr int kMaxLine = 255;
    // The code that ends the reading: end of file or a code that is no number.
    static constexpr int kEnd = -2;

    // Reads from a file; Open must succeed first.
    TDxfGroupReader();
    ~TDxfGroupReader();
    TDxfGroupReader(const TDxfGroupReader&) = delete;
    TDxfGroupReader& operator=(const TDxfGroupReader&) = delete;

    bool Open(const QString& fileName);
    // Reads from bytes the caller keeps alive.
    void OpenMemory(std::string_view bytes);

    // The next group's code (kEnd at the end); the value is then Value().
    int Next();
    // The group just read is returned again by the next Next().
    void PushBack();

    int Code() const { return FCode; }
    // The value line as read (at most 255 characters).
    std::string_view Value() const { return {FValue, static_cast<std::size_t>(FValueLength)}; }
    // The value without surrounding blanks.
    std::string_view Trimmed() const;
    bool Is(std::string_view word) const { return Trimmed() == word; }
    // The value as text (see DxfDecodeText).
    QString Text() const { return DxfDecodeText(Value()); }
    // Conversions of the value; DXF_read_exception with the line number when
    // the value is no number.
    double Real() const;
    int Integer() const;
    // The number of the last line read (1-based).
    long Line() const { return FLine; }

    TDxfReadPosition Position() const;
    void Restore(const TDxfReadPosition& position);

private:
    // One line into `line` (cut at 255); false at the end of the input.
    bool ReadLine(char* line, int& length);
    int ReadByte();
    bool Fill();

    std::unique_ptr<QFile> FFile;
    std::string_view FMemory;
    std::int64_t FMemoryPos = 0;
    bool FFromMemory = false;

    char FBuffer[kBufferSize];
    int FBufferLength = 0;
    int FBufferPos = 0;
    std::int64_t FBufferStart = 0; // offset of FBuffer[0] in the input

    long FLine = 0;
    int FCode = kEnd;
    char FValue[kMaxLine + 1];
    int FValueLength = 0;
    long FValueLine = 0;

    bool FPushed = false;
};
