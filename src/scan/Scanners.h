#pragma once
// The sources the manager offers the program (the scanner client's
// companion): their product names, for choosing one by name.

#include <QStringList>

class TTwain;

// The product names of every source that can scan for the program, in the
// manager's order (DG_CONTROL/DAT_IDENTITY/MSG_GETFIRST, MSG_GETNEXT). The
// manager must be open; none when it finds no source.
QStringList ScannerNames(TTwain& twain);
