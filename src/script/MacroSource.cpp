#include "script/MacroSource.h"

#include "platform/Cp1252.h"

#include <QStringDecoder>

std::string MacroSourceFromBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return bytes.toStdString();
    return Cp1252::Encode(text);
}
