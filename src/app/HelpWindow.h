#pragma once
// The help page in a window of the program's own: it opens whether or not
// the desktop has a web browser. Links to other pages go to the browser.

#include <QDialog>

class QTextBrowser;

class THelpWindow : public QDialog {
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    QTextBrowser& Browser() const { return *FBrowser; }
    // The page shown: beside the program, where it is installed, or the
    // copy built into the program.
    static QString HelpPage();

private:
    QTextBrowser* FBrowser = nullptr;
};

// Shows the help window (one per parent; shown again and raised when it is
// open already); returns it.
THelpWindow* ShowHelp(QWidget* parent);
