#pragma once
// One page scanned without a window into a drawing (quellin --scan): the
// manager is opened with a post target of a local event loop, the source
// named (else the default source) is opened, the resolution set when one is
// asked for, the native transfer chosen and the source enabled without its
// dialog; the announced page is transferred and taken into the drawing as the
// window "Scannen" takes it (ScanTakeOver.h). Everything is closed again.

#include <QString>

class TTwain;
class TDrawingDocument;

struct TScanRequest {
    // The source's product name; empty: the default source.
    QString Source;
    // Dots per inch across and down; 0: the source's own.
    int Dpi = 0;
    // Where the picture's files are written.
    QString WorkFolder;
    // How long the source may take to announce its page.
    int TimeoutMilliseconds = 120000;
};

// An empty text on success, else the German message (one line).
QString ScanIntoDrawing(TDrawingDocument& drawing, const TScanRequest& request, TTwain& twain);
QString ScanIntoDrawing(TDrawingDocument& drawing, const TScanRequest& request);
