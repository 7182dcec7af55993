#pragma once
// The start-up rule for the layout file: read it when it is there, else
// build the built-in commands and the default layout and write them.

#include <QString>

class TCadInterface;

struct TLayoutStartResult {
    // The layout came from the file (it may have been an empty one).
    bool Loaded = false;
    // The file was written anew.
    bool Written = false;
    // Where a damaged file was put aside; empty when none was.
    QString SetAsidePath;
    // A German text for the caller to show once; empty when all went well.
    QString Message;
};

// Never raises for a missing, damaged, unreadable or unwritable file: the
// interface then holds the defaults and Message says what happened.
TLayoutStartResult LoadOrCreateLayout(TCadInterface& cad, const QString& path);
