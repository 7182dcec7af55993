#pragma once
// The window's command line: the edit of the catalogue's "Kommandos"
// command. Enter runs the text through the command (which records it in its
// history and hands it to the drawing control); Up and Down walk the history.

#include <QLineEdit>

class TEditCommand;

class TCommandLineEdit : public QLineEdit {
public:
    TCommandLineEdit(TEditCommand* command, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TEditCommand* FCommand;
};
