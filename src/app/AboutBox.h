#pragma once
// The about box "Info": the program's picture, its name and version, and OK.

#include <QDialog>

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// "KELDRA", the version "Version 2.0" and a blank: the window caption before the file name.
QString ProgramCaption();

// Opens the program's help page (a local HTML page) in the desktop's browser;
// false with a message when there is none.
bool ShowHelp(QWidget* parent);
