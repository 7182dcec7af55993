#include "dxf/reader/DxfGroupReader.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

TDxfGroupReader::TDxfGroupReader() = default;
TDxfGroupReader::~TDxfGroupReader() = default;

bool TDxfGroupReader::Open(const QString& fileName) {
    FFile = std::make_unique<QFile>(fileName);
    if (!FFile->open(QIODevice::ReadOnly)) {
        FFile.reset();
        return false;
    }
    FFromMemory = false;
    Restore({});
    return true;
}

void TDxfGroupReader::OpenMemory(std::string_view bytes) {
    FFile.reset();
    FMemory = bytes;
    FFromMemory = true;
    Restore({});
}

bool TDxfGroupReader::Fill() {
    FBufferStart += FBufferLength;
    FBufferPos = 0;
    FBufferLength = 0;
    if (FFromMemory) {
        const std::int64_t left = static_cast<std::int64_t>(FMemory.size()) - FMemoryPos;
        if (left <= 0) return false;
        const int n = static_cast<int>(std::min<std::int64_t>(left, kBufferSize));
        std::memcpy(FBuffer, FMemory.data() + FMemoryPos, static_cast<std::size_t>(n));
        FMemoryPos += n;
        FBufferLength = n;
    } else {
        if (!FFile) return false;
        const qint64 n = FFile->read(FBuffer, kBufferSize);
        if (n <= 0) return false;
        FBufferLength = static_cast<int>(n);
    }
    return true;
}

inline int TDxfGroupReader::ReadByte() {
    if (FBufferPos >= FBufferLength && !Fill()) return -1;
    return static_cast<unsigned char>(FBuffer[FBufferPos++]);
}

bool TDxfGroupReader::ReadLine(char* line, int& length) {
    length = 0;
    if (FBufferPos >= FBufferLength && !Fill()) return false;
    ++FLine;
    for (;;) {
        // The line's bytes inside the buffer, up to its end or the buffer's.
        const char* from = FBuffer + FBufferPos;
        const char* to = FBuffer + FBufferLength;
        const char* stop = from;
        while (stop < to && *stop != '\n' && *stop != '\r') ++stop;
        const int take = std::min(static_cast<int>(stop - from), kMaxLine - length);
        if (take > 0) {
            std::memcpy(line + length, from, static_cast<std::size_t>(take));
            length += take;
        }
        FBufferPos = static_cast<int>(stop - FBuffer);
        if (stop < to) {
            ++FBufferPos;
            if (*stop == '\r') {
                const int next = ReadByte();
                if (next >= 0 && next != '\n') --FBufferPos; // the byte is still in the buffer
            }
            break;
        }
        if (!Fill()) break; // the last line of the input has no end
    }
    line[length] = '\0';
    return true;
}

int TDxfGroupReader::Next() {
    if (FPushed) {
        FPushed = false;
        return FCode;
    }
    char codeLine[kMaxLine + 1];
    int length = 0;
    std::string_view code;
    for (;;) {
        if (!ReadLine(codeLine, length)) {
            FCode = kEnd;
            FValueLength = 0;
            return FCode;
        }
        code = TrimView(std::string_view(codeLine, static_cast<std::size_t>(length)));
        if (!code.empty()) break;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    if (error != std::errc() || end != code.data() + code.size() || !ReadLine(FValue, FValueLength)) {
        FCode = kEnd;
        FValueLength = 0;
        return FCode;
    }
    FValueLine = FLine;
    FCode = value;
    return FCode;
}

void TDxfGroupReader::PushBack() { FPushed = true; }

std::string_view TDxfGroupReader::Trimmed() const { return TrimView(Value()); }

double TDxfGroupReader::Real() const {
    std::string_view s = Trimmed();
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        throw DXF_read_exception(QStringLiteral("Invalid Floating point conversion"), FValueLine);
    return value;
}

int TDxfGroupReader::Integer() const {
    std::string_view s = Trimmed();
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        throw DXF_read_exception(QStringLiteral("Invalid Integer conversion"), FValueLine);
    // Handles and 32-bit counts may exceed an int; they are clamped.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

TDxfReadPosition TDxfGroupReader::Position() const {
    TDxfReadPosition position;
    position.Offset = FBufferStart + FBufferPos;
    position.Line = FLine;
    return position;
}

void TDxfGroupReader::Restore(const TDxfReadPosition& position) {
    FPushed = false;
    FCode = kEnd;
    FValueLength = 0;
    FLine = position.Line;
    FBufferPos = 0;
    FBufferLength = 0;
    FBufferStart = position.Offset;
    if (FFromMemory) {
        FMemoryPos = std::min<std::int64_t>(position.Offset, static_cast<std::int64_t>(FMemory.size()));
    } else if (FFile) {
        FFile->seek(position.Offset);
    }
}
