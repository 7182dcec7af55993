#pragma once
// The error a DXF file raises while it is read. Created with a line number
// (not negative) the message carries the line the reader was at.

#include <QString>
#include <stdexcept>

class DXF_read_exception : public std::runtime_error {
public:
    explicit DXF_read_exception(const QString& text, long line = -1)
        : std::runtime_error(Compose(text, line).toStdString()), FMessage(Compose(text, line)), FLine(line) {}

    const QString& Message() const { return FMessage; }
    long Line() const { return FLine; }

    static QString Compose(const QString& text, long line) {
        if (line < 0) return text;
        return text + QStringLiteral("\nError occured at or near line number ") + QString::number(line);
    }

private:
    QString FMessage;
    long FLine;
};
