#pragma once
// The about box "Info": the program's picture, its name and version, and OK.

#include <QDialog>

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// "KELDRA", the version "Version 2.0" and a blank: the window caption before the file name.
QString ProgramCaption();
