#include "app/CommandLineEdit.h"

#include "gui/VexalCommand.h"

#include <QKeyEvent>

TCommandLineEdit::TCommandLineEdit(TEditCommand* command, QWidget* parent) : QLineEdit(parent), FCommand(command) {
    setObjectName(QStringLiteral("commandLine"));
    setPlaceholderText(QStringLiteral("Kommando, z. B. line 10,10,20,10"));
    connect(this, &QLineEdit::returnPressed, this, [this] {
        const QString line = text();
        clear();
        if (FCommand && !line.trimmed().isEmpty()) FCommand->Enter(line);
    });
}

void TCommandLineEdit::keyPressEvent(QKeyEvent* event) {
    if (FCommand && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        setText(event->key() == Qt::Key_Up ? FCommand->KeyUp() : FCommand->KeyDown());
        return;
    }
    QLineEdit::keyPressEvent(event);
}
