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

namespace {

bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int follow = 0;
        if (c < 0x80) follow = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) follow = 1;
        else if ((c & 0xF0) == 0xE0) follow = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) follow = 3;
        else return false;
        if (follow > 0 && i + static_cast<std::size_t>(follow) >= s.size()) return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

// Windows-1252 for the bytes 0x80–0x9F; the rest is Latin-1.
QString FromWindows1252(std::string_view s) {
    static constexpr char16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString text(static_cast<qsizetype>(s.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        text[static_cast<qsizetype>(i)] = QChar(c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char16_t(c));
    }
    return text;
}

} // namespace

QString DxfDecodeText(std::string_view bytes) {
    QString text = ValidUtf8(bytes) ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
                                    : FromWindows1252(bytes);
    qsizetype at = text.indexOf(QLatin1String("\\U+"));
    while (at >= 0) {
        bool ok = false;
        const uint code = at + 7 <= text.size() ? text.mid(at + 3, 4).toUInt(&ok, 16) : 0;
        if (ok) {
            text.replace(at, 7, QChar(static_cast<char16_t>(code)));
            at = text.indexOf(QLatin1String("\\U+"), at + 1);
        } else {
            at = text.indexOf(QLatin1String("\\U+"), at + 3);
        }
    }
    return text;
}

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
