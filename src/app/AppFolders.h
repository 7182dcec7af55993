#pragma once
// Where the program keeps what it writes beside itself (the tool bar layout
// "German.dat" and the folders blocks, plugins and macros): the program's
// folder when it is writable, else the user's data folder. KELDRA_HOME names
// another folder (a portable setup, or a test's own).

#include <QString>

// The folder, ending with "/"; created when missing.
QString ProgramFolder();

struct TAppFolders {
    QString Plugins;
    QString Macros;
    QString Blocks;
    // Settings that could not be written back (read-only configuration):
    // the folders are used all the same.
    bool SettingsUnwritable = false;
};

// Reads "PlgDir", "MacroDir" and "BlockDir" of the program's settings; each
// empty one becomes the folder plugins, macros or blocks in `programFolder`
// (created when missing) and is written back.
TAppFolders ResolveAppFolders(const QString& programFolder);
