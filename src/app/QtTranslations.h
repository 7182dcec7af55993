#pragma once
// Qt's own texts in German: the standard dialogs (files, printing, colours,
// fonts) and the buttons of message boxes speak the program's language
// whatever the desktop's locale is.

class QCoreApplication;

// Installs Qt's German translations into the application (once); false when
// they are not installed on this machine (the dialogs then stay English).
bool InstallGermanQtTexts(QCoreApplication& application);
